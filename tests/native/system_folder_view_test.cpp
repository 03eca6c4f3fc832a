#include "rules/system_folder_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using win::SystemFolders;

const SystemFolders k32On64{32, L"C:\\Windows\\system32\\", L"C:\\Windows\\SysWOW64\\"};
const SystemFolders k64{64, L"C:\\Windows\\system32\\", L"C:\\Windows\\SysWOW64\\"};
const SystemFolders k32Only{32, L"C:\\Windows\\system32\\", L""};

TEST(PathInView, ReachesTheViewsSystemFolderFromEitherKindOfProcess) {
    struct Case {
        const char* name;
        const SystemFolders* folders;
        const wchar_t* path;
        int view_bits;
        std::optional<std::wstring> reached;
    };
    const Case cases[] = {
        {"64-bit view from a 32-bit process", &k32On64, L"C:\\WINDOWS\\System32\\x.dll", 64,
         L"C:\\Windows\\Sysnative\\x.dll"},
        {"32-bit view from a 32-bit process", &k32On64, L"C:\\WINDOWS\\System32\\x.dll", 32,
         L"C:\\WINDOWS\\System32\\x.dll"},
        {"32-bit view from a 64-bit process", &k64, L"c:\\windows\\system32\\sub\\x.dll", 32,
         L"C:\\Windows\\SysWOW64\\sub\\x.dll"},
        {"64-bit view from a 64-bit process", &k64, L"C:\\Windows\\System32\\x.dll", 64,
         L"C:\\Windows\\System32\\x.dll"},
        {"the folder itself", &k64, L"C:\\Windows\\System32", 32, L"C:\\Windows\\SysWOW64"},
        {"the folder with its separator", &k32On64, L"C:\\Windows\\System32\\", 64,
         L"C:\\Windows\\Sysnative\\"},
        {"a name that only starts like it", &k64, L"C:\\Windows\\System32x\\x.dll", 32,
         L"C:\\Windows\\System32x\\x.dll"},
        {"outside the system folder", &k32On64, L"C:\\Program Files\\App\\x.dll", 64,
         L"C:\\Program Files\\App\\x.dll"},
        {"already SysWOW64", &k64, L"C:\\Windows\\SysWOW64\\x.dll", 64,
         L"C:\\Windows\\SysWOW64\\x.dll"},
        {"32-bit Windows has one folder for both views", &k32Only,
         L"C:\\Windows\\System32\\x.dll", 64, L"C:\\Windows\\System32\\x.dll"},
        {"but a 64-bit entry outside it is there", &k32Only, L"C:\\App\\x.dll", 64,
         L"C:\\App\\x.dll"},
        {"its own folder on 32-bit Windows", &k32Only, L"C:\\Windows\\System32\\x.dll", 32,
         L"C:\\Windows\\System32\\x.dll"},
        {"an unknown view", &k64, L"C:\\App\\x.dll", 0, std::nullopt},
        {"an unknown view in the system folder", &k32On64, L"C:\\Windows\\System32\\x.dll", 0,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(win::PathInView(c.path, c.view_bits, *c.folders), c.reached);
    }
}

TEST(PathForProcess, NamesTheFileAsTheOtherKindOfProcessSeesIt) {
    struct Case {
        const char* name;
        const SystemFolders* folders;
        const wchar_t* path;
        int to_bits;
        const wchar_t* named;
    };
    const Case cases[] = {
        {"Sysnative to a 64-bit tool", &k32On64, L"C:\\WINDOWS\\sysnative\\x.dll", 64,
         L"C:\\Windows\\system32\\x.dll"},
        {"System32, led to SysWOW64, to a 64-bit tool", &k32On64, L"C:\\Windows\\System32\\x.dll",
         64, L"C:\\Windows\\SysWOW64\\x.dll"},
        {"elsewhere to a 64-bit tool", &k32On64, L"C:\\App\\x.dll", 64, L"C:\\App\\x.dll"},
        {"System32 to a 32-bit tool", &k64, L"C:\\Windows\\System32\\x.dll", 32,
         L"C:\\Windows\\Sysnative\\x.dll"},
        {"SysWOW64 to a 32-bit tool", &k64, L"C:\\Windows\\SysWOW64\\x.dll", 32,
         L"C:\\Windows\\SysWOW64\\x.dll"},
        {"a tool of its own kind", &k32On64, L"C:\\Windows\\Sysnative\\x.dll", 32,
         L"C:\\Windows\\Sysnative\\x.dll"},
        {"a tool of its own kind, 64-bit", &k64, L"C:\\Windows\\System32\\x.dll", 64,
         L"C:\\Windows\\System32\\x.dll"},
        {"32-bit Windows", &k32Only, L"C:\\Windows\\System32\\x.dll", 64,
         L"C:\\Windows\\System32\\x.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(win::PathForProcess(c.path, c.to_bits, *c.folders), c.named);
    }
}

// The registration tool of each kind, from each kind of process: the path
// it is reached by, and the path the tool's own kind names it by.
TEST(PathInView, ReachesTheToolOfEachKind) {
    struct Case {
        const char* name;
        const SystemFolders* folders;
        int tool_bits;
        std::optional<std::wstring> reached;
        const wchar_t* named_by_tool;
    };
    const Case cases[] = {
        {"32-bit tool, 32-bit process", &k32On64, 32, L"C:\\Windows\\system32\\regsvr32.exe",
         L"C:\\Windows\\system32\\regsvr32.exe"},
        {"64-bit tool, 32-bit process", &k32On64, 64, L"C:\\Windows\\Sysnative\\regsvr32.exe",
         L"C:\\Windows\\system32\\regsvr32.exe"},
        {"32-bit tool, 64-bit process", &k64, 32, L"C:\\Windows\\SysWOW64\\regsvr32.exe",
         L"C:\\Windows\\SysWOW64\\regsvr32.exe"},
        {"64-bit tool, 64-bit process", &k64, 64, L"C:\\Windows\\system32\\regsvr32.exe",
         L"C:\\Windows\\system32\\regsvr32.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::wstring> reached =
            win::PathInView(c.folders->system + L"regsvr32.exe", c.tool_bits, *c.folders);
        EXPECT_EQ(reached, c.reached);
        if (reached) {
            EXPECT_EQ(win::PathForProcess(*reached, c.tool_bits, *c.folders), c.named_by_tool);
        }
    }
}

}  // namespace
