// The sweep against Wine's real file system: every real name at any depth
// goes, nothing outside the folder is touched, not even through a name
// that looks like a way out or a hard link that shares a file's attributes.
#include "gate/folder_sweep.h"
#include "gate/judged_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch.h"
#include "support/unix_side.h"
#include "win/handles.h"

namespace {

using namespace test_support;

// The sweep as the finishing runs it: on the folder, held for its length.
gate::SweepCounts Sweep(const std::wstring& folder,
                        const gate::SweepRules& rules = gate::kInstallationSweep) {
    std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder);
    EXPECT_TRUE(held.has_value()) << testing::PrintToString(folder);
    const gate::FolderJudgement judged = gate::JudgeInstallationFolder(held);
    EXPECT_TRUE(judged.folder.has_value()) << testing::PrintToString(folder);
    if (!judged.folder) return {};
    gate::PathSafety safety;
    win::NoLog no_log;
    return gate::SweepFolder(*judged.folder, safety, no_log, rules);
}

// An installation folder inside a scratch folder, with bystanders beside
// it and in a folder elsewhere.
struct SweptFolder {
    explicit SweptFolder(const std::string& name)
        : scratch(name),
          elsewhere(name + "-elsewhere"),
          parent(Wide(scratch.Path())),
          folder(parent + L"App\\") {
        MakeFolders(folder);
        MakeFolders(parent + L"sibling");
        for (const std::wstring& bystander : Bystanders()) WriteFileBytes(bystander, "keep");
    }

    std::vector<std::wstring> Bystanders() const {
        return {parent + L"bystander.txt", parent + L"x", parent + L"sibling\\keep.txt",
                Wide(elsewhere.Path()) + L"keep.txt"};
    }

    void ExpectBystandersKept() const {
        for (const std::wstring& bystander : Bystanders()) {
            EXPECT_EQ(ReadFileBytes(bystander), "keep") << testing::PrintToString(bystander);
        }
    }

    ScratchFolder scratch;
    ScratchFolder elsewhere;
    std::wstring parent;  // ends in a backslash
    std::wstring folder;  // ends in a backslash
};

TEST(SweepFolder, RemovesEveryRealNameAtAnyDepth) {
    SweptFolder swept("sweep-names");
    const std::wstring& f = swept.folder;
    std::wstring deep = f + L"deep";
    while (deep.size() < 400) deep += L"\\level-of-a-deep-tree";
    const std::vector<std::wstring> gone = {
        f + L"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac.txt",
        f + L"\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430\\\u0444\u0430\u0439\u043b",
        f + L"\u65e5\u672c\u8a9e\\\u30bd\u30d5\u30c8.dll",
        f + L"Caf\u00e9\\menu.txt",
        deep + L"\\leaf.txt",
        f + L"\xFF35ninstall.exe",  // only looks like a protected name
        f + L"trailing dot.",
        deep + L"\\Uninstall.ini",  // the program's name deeper down is the application's
    };
    for (const std::wstring& file : gone) {
        MakeFolders(file.substr(0, file.rfind(L'\\')));
        WriteFileBytes(file, "x");
        ASSERT_TRUE(Exists(file)) << testing::PrintToString(file);
    }
    const std::wstring read_only = f + L"\u0444\u0430\u0439\u043b.ro";
    WriteFileBytes(read_only, "x");
    SetFileAttributesW(read_only.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    const std::vector<std::wstring> kept = {f + L"Uninstall.exe", f + L"uninstall.INI"};
    for (const std::wstring& file : kept) WriteFileBytes(file, "kept");

    Sweep(f);

    for (const std::wstring& file : gone)
        EXPECT_FALSE(Exists(file)) << testing::PrintToString(file);
    EXPECT_FALSE(Exists(read_only));
    EXPECT_FALSE(Exists(f + L"\u041a\u0438\u0440\u0438\u043b\u043b\u0438\u0446\u0430"));
    EXPECT_FALSE(Exists(f + L"Caf\u00e9"));
    EXPECT_FALSE(Exists(f + L"\u65e5\u672c\u8a9e"));
    for (const std::wstring& file : kept) EXPECT_EQ(ReadFileBytes(file), "kept");
    swept.ExpectBystandersKept();
}

// A data folder removed whole keeps none of the program's own names: they
// are the application's there, not the running program's.
TEST(SweepFolder, AWholeFolderSparesNoName) {
    SweptFolder swept("sweep-whole");
    const std::wstring& f = swept.folder;
    const std::vector<std::wstring> files = {f + L"Uninstall.exe", f + L"deep\\uninstall.INI",
                                             f + L"deep\\data.bin"};
    for (const std::wstring& file : files) {
        MakeFolders(file.substr(0, file.rfind(L'\\')));
        WriteFileBytes(file, "x");
    }
    const gate::SweepCounts counts = Sweep(f, gate::kWholeFolderSweep);
    EXPECT_EQ(counts.spared, 0);
    EXPECT_EQ(counts.removed, 4);  // three files and a folder
    for (const std::wstring& file : files) {
        EXPECT_FALSE(Exists(file)) << testing::PrintToString(file);
    }
    swept.ExpectBystandersKept();
}

// Names whose image in the ANSI code page is "..", "." or holds a
// separator or colon: each is passed over, and what it would name if it
// were taken as a path stays.
TEST(SweepFolder, NamesThatLookLikeAWayOutAreNeverFollowed) {
    struct Case {
        const char* label;
        const wchar_t* name;
        bool folder;
    };
    const Case cases[] = {
        {"folder ..\\", L"\xFF0E\xFF0E\xFF3C", true},
        {"folder ..", L"\xFF0E\xFF0E", true},
        {"folder .", L"\xFF0E", true},
        {"file ..\\bystander.txt",
         L"\xFF0E\xFF0E\xFF3C"
         L"bystander.txt",
         false},
        {"file ../x",
         L"\xFF0E\xFF0E\xFF0F"
         L"x",
         false},
        {"folder ..\\sibling",
         L"\xFF0E\xFF0E\xFF3C"
         L"sibling",
         true},
        {"file C:x", L"C\xFF1Ax", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SweptFolder swept("sweep-lookalike");
        const std::wstring entry = swept.folder + c.name;
        if (c.folder) {
            MakeFolders(entry);
            WriteFileBytes(entry + L"\\inner.txt", "inner");
        } else {
            WriteFileBytes(entry, "entry");
        }
        WriteFileBytes(swept.folder + L"plain.txt", "x");
        ASSERT_TRUE(Exists(entry));

        Sweep(swept.folder);

        swept.ExpectBystandersKept();
        EXPECT_TRUE(Exists(entry));  // passed over, as it cannot be named safely
        EXPECT_FALSE(Exists(swept.folder + L"plain.txt"));
    }
}

// A hard link inside shares its file, and that file's attributes, with a
// name outside: the link goes, the file's attributes stay as they were.
TEST(SweepFolder, HardLinksLeaveTheSharedFilesAttributes) {
    for (DWORD attributes : {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_HIDDEN},
                             DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM}}) {
        SCOPED_TRACE(attributes);
        SweptFolder swept("sweep-hard-link");
        const std::wstring outside = swept.parent + L"shared.dat";
        const std::wstring link = swept.folder + L"link.dat";
        WriteFileBytes(outside, "shared");
        ASSERT_TRUE(CreateHardLinkW(link.c_str(), outside.c_str(), nullptr));
        SetFileAttributesW(outside.c_str(), attributes);
        const DWORD before = GetFileAttributesW(outside.c_str());
        ASSERT_EQ(before & attributes, attributes);

        Sweep(swept.folder);

        EXPECT_FALSE(Exists(link));
        EXPECT_EQ(ReadFileBytes(outside), "shared");
        EXPECT_EQ(GetFileAttributesW(outside.c_str()), before);
        SetFileAttributesW(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
        swept.ExpectBystandersKept();
    }
}

// A folder that another program holds open (its current folder, say) can
// be neither held for deletion nor removed, yet what it holds goes: it is
// entered all the same, emptied, and stays with its reason told.
TEST(SweepFolder, FolderHeldOpenByAnotherIsEmptiedAndStays) {
    SweptFolder swept("sweep-held-folder");
    const std::wstring held = swept.folder + L"held";
    MakeFolders(held + L"\\inner");
    WriteFileBytes(held + L"\\data.txt", "x");
    WriteFileBytes(held + L"\\inner\\more.txt", "x");
    WriteFileBytes(swept.folder + L"plain.txt", "x");
    const win::UniqueFile holder(CreateFileW(held.c_str(), FILE_LIST_DIRECTORY,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(holder);

    const gate::SweepCounts counts = Sweep(swept.folder);

    EXPECT_FALSE(Exists(held + L"\\data.txt"));
    EXPECT_FALSE(Exists(held + L"\\inner"));
    EXPECT_FALSE(Exists(swept.folder + L"plain.txt"));
    EXPECT_TRUE(Exists(held));
    EXPECT_EQ(counts.removed, 4);
    EXPECT_EQ(counts.at_restart + counts.Left(), 1);
    swept.ExpectBystandersKept();
}

// A link to a file, at any depth, that leads out of the folder: some
// systems open what it leads to even when asked for the link, and their
// listings show it as that file, so the file it leads to is never taken
// for one inside. Whatever became of the link, the file outside stays.
TEST(SweepFolder, AFileLinkLeadingOutsideLeavesItsFileAlone) {
    for (const char* place : {"link.txt", "sub\\link.txt"}) {
        SCOPED_TRACE(place);
        SweptFolder swept("sweep-file-link");
        MakeFolders(swept.folder + L"sub");
        WriteFileBytes(swept.folder + L"plain.txt", "x");
        const std::string outside = swept.elsewhere / "keep.txt";
        const std::string link = swept.scratch / ("App\\" + std::string(place));
        RunUnix({"/bin/ln", "-s", UnixPathOf(outside), UnixPathOf(link)},
                [&] { return ReadFileBytes(link) == "keep"; });

        Sweep(swept.folder);

        swept.ExpectBystandersKept();
        EXPECT_FALSE(Exists(swept.folder + L"plain.txt"));
        // Wine cannot remove a link whose target is gone: it goes first.
        RunUnix({"/bin/rm", "-f", UnixPathOf(link)}, [&] { return !FileExists(link); });
    }
}

}  // namespace
