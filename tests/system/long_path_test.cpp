// An executable whose path is longer than 260 bytes: the program takes its
// folder from the Unicode path, which is whole, so it reads its own
// description (not a parent's), sweeps its own folder and the batch file
// removes it; every parent keeps its description and its bystander.
// tests/long_path.sh starts the program there and then runs this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/program_driver.h"
#include "support/scratch.h"

namespace {

using namespace test_support;

bool ExistsLong(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    std::wstring wide = L"\\\\?\\" + std::wstring(path.begin(), path.end());
    return GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(LongPath, TheWholePathNamesTheFolder) {
    const char* folder_env = std::getenv("LONG_PATH_FOLDER");
    if (!folder_env) GTEST_SKIP() << "run by tests/long_path.sh";
    const std::string folder = std::string(folder_env) + "/";
    ASSERT_GT(folder.size() + sizeof "Uninstall.exe", 261u);

    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        main = FindWindowA("UninstallerForm", nullptr);
        return main && IsWindowVisible(main);
    }));
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    win::UniqueKernelHandle process(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    ASSERT_TRUE(process);

    EXPECT_EQ(TextOf(main), "Right folder");  // its own description, not a parent's
    PostMessageA(UninstallButtonOf(main), BM_CLICK, 0, 0);
    HWND box = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (box = FindWindowA("#32770", nullptr)) != nullptr; }, 20000));
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !ExistsLong(folder); }, kBatchFileBound));
    EXPECT_FALSE(ExistsLong(folder + "data/installed.txt"));

    // Every folder on the way keeps its description and its bystander.
    for (size_t end = folder.find('/', 3); end != std::string::npos && end + 1 < folder.size();
         end = folder.find('/', end + 1)) {
        const std::string each = folder.substr(0, end + 1);
        EXPECT_TRUE(ExistsLong(each + "bystander.txt")) << each;
        EXPECT_TRUE(ExistsLong(each + "Uninstall.ini")) << each;
    }
}

}  // namespace
