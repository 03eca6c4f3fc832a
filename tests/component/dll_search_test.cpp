// The limit on the library search that the program sets at start-up: a
// library placed beside a program is found by its bare name without it,
// and never with it.
#include "win/dll_search.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/scratch.h"
#include "win/handles.h"

namespace {

using namespace test_support;

DWORD ExitCodeOf(std::string command_line) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return 99;
    }
    win::UniqueKernelHandle process_handle(process.hProcess);
    win::UniqueKernelHandle thread_handle(process.hThread);
    WaitForSingleObject(process_handle.get(), 30000);
    DWORD code = 99;
    GetExitCodeProcess(process_handle.get(), &code);
    return code;
}

TEST(LimitDllSearchToSystemFolder, KeepsALibraryBesideTheProgramFromLoading) {
    ScratchFolder scratch("dll-search");
    const std::string probe = scratch / "probe.exe";
    CopyFileTo(PathFromEnvironment("TEST_DLL_PROBE"), probe);
    CopyFileTo(PathFromEnvironment("TEST_COM_SERVER"), scratch / "planted_probe.dll");
    struct Case {
        const char* argument;
        DWORD loaded;
    };
    const Case cases[] = {{"", 1}, {" limit", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ExitCodeOf("\"" + probe + "\"" + c.argument), c.loaded);
    }
}

}  // namespace
