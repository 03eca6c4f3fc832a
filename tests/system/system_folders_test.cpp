// Entries in the system folder go in the system folder of their view, and
// each listed server to the registration tool of its own kind, driven
// whole. The 64-bit program here reaches the 32-bit system folder as
// syswow64, which holds no tool of its own here: a recorder stands in.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/installation.h"
#include "support/program_driver.h"

namespace {

using namespace test_support;

const char kClassKey[] = "CLSID\\{6F1B2E4A-3C5D-4E7F-8A9B-0C1D2E3F4A5B}";

std::string NamedFolder(UINT(WINAPI* name)(LPSTR, UINT)) {
    char folder[MAX_PATH] = {};
    return name(folder, MAX_PATH) == 0 ? std::string() : std::string(folder) + "\\";
}

std::string Upper(std::string text) {
    CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// What a test puts in the prefix's system folders goes with it.
struct PlacedInSystem {
    ~PlacedInSystem() {
        for (const std::string& path : paths) {
            DeleteFileA(path.c_str());
            RemoveDirectoryA(path.c_str());
        }
    }
    std::vector<std::string> paths;
};

TEST(SystemFolders, EachEntryGoesInTheFolderOfItsViewAndEachServerToTheToolOfItsKind) {
    const std::string system = NamedFolder(GetSystemDirectoryA);
    const std::string wow64 = NamedFolder(GetSystemWow64DirectoryA);
    ASSERT_FALSE(wow64.empty());
    // As an installer might write it: the comparison is case-blind.
    const std::string listed = Upper(system);
    const std::string tool32 = wow64 + "regsvr32.exe";
    ASSERT_FALSE(FileExists(tool32)) << "syswow64 holds a tool of its own here";
    PlacedInSystem placed;
    placed.paths.push_back(tool32);
    CopyFileTo(PathFromEnvironment("TEST_REGSVR32"), tool32);

    Installation inst("system-folders");
    const std::string& f = inst.Folder();
    const std::string record = inst.Scratch() / "record.txt";
    const std::string log = inst.Scratch() / "run.log";
    SetEnvironmentVariableA("REGSVR32_RECORD", record.c_str());

    // One copy of each name in either system folder: the view says which goes.
    struct Row {
        const char* section;
        const char* name;
        const char* view;  // null: none given
        bool server;       // a 32-bit server, listed as one
        bool in_system32_after;
        bool in_wow64_after;
        const char* told;  // after "<what> <path as listed>: "
    };
    const Row rows[] = {
        {"oth", "uninstaller-view32.dll", "32", false, true, false, "removed"},
        {"oth", "uninstaller-view64.dll", "64", false, false, true, "removed"},
        {"oth", "uninstaller-noview.dll", nullptr, false, false, true, "removed"},
        {"oth", "uninstaller-view16.dll", "16", false, true, true,
         "failed: its view is neither 32 nor 64"},
        {"oth", "uninstaller-server32.dll", "32", true, true, false, "removed"},
        {"oth", "uninstaller-server16.dll", "16", true, true, true,
         "failed: its view is neither 32 nor 64"},
        {"lnk", "uninstaller-view32.lnk", "32", false, true, false, "removed"},
        {"emptydir", "uninstaller-view32-folder", "32", false, true, false, "removed"},
    };
    std::string oth, lnk, emptydir;
    int files = 0, links = 0, folders = 0;
    for (const Row& row : rows) {
        for (const std::string& folder : {system, wow64}) {
            const std::string path = folder + row.name;
            placed.paths.push_back(path);
            if (std::string(row.section) == "emptydir") {
                MakeFolders(path);
            } else {
                WriteFileBytes(path, row.server ? ImageHeader(0x014c) : "x");
            }
        }
        std::string& list = std::string(row.section) == "oth"   ? oth
                            : std::string(row.section) == "lnk" ? lnk
                                                                : emptydir;
        int& n = std::string(row.section) == "oth"   ? files
                 : std::string(row.section) == "lnk" ? links
                                                     : folders;
        const std::string number = std::to_string(++n);
        list += number + "=" + listed + row.name + "\r\n";
        if (row.view) list += number + "view=" + row.view + "\r\n";
        if (row.server) list += number + "dllocx=1\r\n";
    }
    // Servers of each kind in the installation folder.
    CopyFileTo(PathFromEnvironment("TEST_COM_SERVER"), f + "server64.ocx");
    ASSERT_TRUE(RunAndWait(system + "regsvr32.exe /s \"" + f + "server64.ocx\""));
    ASSERT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey + std::string("\\InprocServer32")));
    WriteFileBytes(f + "server32.ocx", ImageHeader(0x014c));
    WriteFileBytes(f + "arm64.ocx", ImageHeader(0xAA64));
    for (const char* server : {"server64.ocx", "server32.ocx", "arm64.ocx"}) {
        const std::string number = std::to_string(++files);
        oth += number + "=" + f + server + "\r\n" + number + "dllocx=1\r\n";
    }
    inst.WriteDescription(SampleDescription(
        "[oth]\r\ncount=" + std::to_string(files) + "\r\n" + oth +
        "\r\n[lnk]\r\ncount=" + std::to_string(links) + "\r\n" + lnk +
        "\r\n[emptydir]\r\ncount=" + std::to_string(folders) + "\r\n" + emptydir));

    std::optional<DWORD> code;
    {
        ProgramRun run(inst.Exe(), inst.Scratch().Path(), "/S \"/LOG=" + log + "\"");
        code = run.WaitForExit(60000);
    }
    SetEnvironmentVariableA("REGSVR32_RECORD", nullptr);

    EXPECT_TRUE(code.has_value());
    const std::string logged = ReadFileBytes(log);
    size_t before = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Exists(Wide(system + row.name)), row.in_system32_after);
        EXPECT_EQ(Exists(Wide(wow64 + row.name)), row.in_wow64_after);
        const char* what = std::string(row.section) == "oth"   ? "file "
                           : std::string(row.section) == "lnk" ? "shortcut "
                                                               : "empty folder ";
        // Named as listed, with the view it names, wherever it was reached,
        // in the order listed.
        const std::string view = row.view == nullptr          ? ""
                                 : std::string(row.view) == "32" ? " (32-bit view)"
                                 : std::string(row.view) == "64" ? " (64-bit view)"
                                                                 : "";
        const size_t at =
            logged.find(what + listed + row.name + view + ": " + row.told + "\r\n");
        EXPECT_NE(at, std::string::npos) << logged;
        EXPECT_GT(at, before) << logged;
        before = at;
    }
    // Each 32-bit server, wherever it lies, to syswow64's tool, named as a
    // 32-bit process names it; the 64-bit one to Wine's own, which took its
    // registration away; none for another machine.
    EXPECT_EQ(ReadFileBytes(record), "\"" + tool32 + "\" /u /s \"" + wow64 +
                                         "uninstaller-server32.dll\"|flags=1|show=4\n" + "\"" +
                                         tool32 + "\" /u /s \"" + f +
                                         "server32.ocx\"|flags=1|show=4\n");
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, kClassKey));
    for (const std::string& line :
         {"COM server " + listed + "uninstaller-server32.dll (32-bit view): unregistered",
          "COM server " + listed +
              "uninstaller-server16.dll: failed: its view is neither 32 nor 64",
          "COM server " + f + "server64.ocx: unregistered",
          "COM server " + f + "server32.ocx: unregistered",
          "COM server " + f +
              "arm64.ocx: not unregistered: built for machine 0xAA64, which no registration "
              "tool takes"}) {
        EXPECT_NE(logged.find(line + "\r\n"), std::string::npos) << line << "\n" << logged;
    }
}

}  // namespace
