// A folder's entries through its open handle, against Wine's real file
// system: the whole listing over many calls, opening one entry by its one
// name and nothing else, and the check that an opened entry lies inside,
// also for a name that had become a link by the time it was opened.
#include "gate/folder_entries.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/scratch.h"
#include "gate/held_folder.h"

namespace {

using namespace test_support;

std::optional<gate::FolderPlace> PlaceOf(const gate::HeldFolder& folder) {
    const std::optional<win::VolumePath> volume_path = win::VolumePathOf(folder.Handle());
    if (!volume_path) return std::nullopt;
    return gate::FolderPlace{folder.Path(), *volume_path};
}

TEST(FolderEntries, ListingGivesEveryEntryOverManyCalls) {
    ScratchFolder scratch("folder-listing");
    const std::wstring folder = Wide(scratch.Path());
    std::set<std::wstring> expected = {L".", L"..", L"sub"};
    MakeFolders(folder + L"sub");
    // Far more than one call's buffer holds.
    for (int i = 0; i < 300; ++i) {
        const std::wstring name = L"entry-with-a-name-of-some-length-" + std::to_wstring(i) +
                                  L"-\u0444\u0430\u0439\u043b.txt";
        WriteFileBytes(folder + name, "x");
        expected.insert(name);
    }
    const std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder);
    ASSERT_TRUE(held.has_value());

    gate::FolderListing listing(held->Handle());
    std::set<std::wstring> listed;
    while (const std::optional<gate::FolderListing::Entry> entry = listing.Next()) {
        EXPECT_TRUE(listed.insert(std::wstring(entry->name)).second) << "listed twice";
        const bool is_folder = (entry->attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        EXPECT_EQ(is_folder, entry->name == L"sub" || entry->name == L"." || entry->name == L"..")
            << testing::PrintToString(std::wstring(entry->name));
    }
    EXPECT_EQ(listed, expected);
}

TEST(FolderEntries, OpensOneEntryOfTheFolderByItsNameOnly) {
    ScratchFolder scratch("folder-open");
    const std::wstring parent = Wide(scratch.Path());
    const std::wstring folder = parent + L"App\\";
    MakeFolders(folder + L"sub");
    WriteFileBytes(folder + L"sub\\inner.txt", "x");
    WriteFileBytes(folder + L"file.txt", "inside");
    WriteFileBytes(parent + L"outside.txt", "outside");
    const std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder);
    ASSERT_TRUE(held.has_value());

    struct Case {
        const wchar_t* name;
        bool as_folder;
        DWORD error;  // 0: opens
    };
    const Case cases[] = {
        {L"file.txt", false, 0},
        {L"sub", true, 0},
        {L"sub", false, ERROR_ACCESS_DENIED},  // a folder is no file
        {L"file.txt", true, ERROR_DIRECTORY},  // nor a file a folder
        {L"missing.txt", false, ERROR_FILE_NOT_FOUND},
        {L"..", true, ERROR_INVALID_NAME},
        {L".", true, ERROR_INVALID_NAME},
        {L"", true, ERROR_INVALID_NAME},
        {L"sub\\inner.txt", false, ERROR_INVALID_NAME},
        {L"sub/inner.txt", false, ERROR_INVALID_NAME},
        {L"..\\outside.txt", false, ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        SetLastError(0);
        const win::UniqueFile entry =
            gate::OpenInFolder(held->Handle(), c.name, FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, c.as_folder);
        const DWORD error = GetLastError();
        EXPECT_EQ(static_cast<bool>(entry), c.error == 0);
        if (c.error == ERROR_INVALID_NAME || c.error == ERROR_FILE_NOT_FOUND) {
            EXPECT_EQ(error, c.error);
        }
        if (!entry) continue;
        const std::optional<std::wstring> where = win::FinalPathOf(entry.get());
        ASSERT_TRUE(where.has_value());
        EXPECT_EQ(*where, held->Path() + L"\\" + c.name);
    }
}

// Whatever a listing said before, a name that is a link when it is opened
// is never taken to lie inside: the system may have opened what it leads
// to. Plain entries at any depth are inside, also where the system gives
// no final path, and not inside a folder beside them.
TEST(FolderEntries, OnlyWhatLiesBelowTheFolderIsInside) {
    const std::wstring links = L"C:\\uninstaller-links\\swapped\\";
    ASSERT_TRUE(Exists(links + L"file")) << "made by tests/make_links.sh";
    WriteFileBytes(links + L"plain.txt", "x");
    const std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(links);
    ASSERT_TRUE(held.has_value());
    const std::optional<gate::FolderPlace> place = PlaceOf(*held);
    ASSERT_TRUE(place.has_value());
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    for (const auto& [name, as_folder] : {std::pair{L"file", false}, std::pair{L"folder", true}}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const win::UniqueFile entry =
            gate::OpenInFolder(held->Handle(), name, FILE_READ_ATTRIBUTES, kShareAll, as_folder);
        if (entry) {
            EXPECT_FALSE(gate::LiesInside(entry.get(), *place));
        }
    }
    const win::UniqueFile plain =
        gate::OpenInFolder(held->Handle(), L"plain.txt", FILE_READ_ATTRIBUTES, kShareAll, false);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(gate::LiesInside(plain.get(), *place));

    ScratchFolder scratch("folder-inside");
    const std::wstring folder = Wide(scratch.Path()) + L"App\\";
    std::wstring deep = folder + L"deep";
    while (deep.size() < 400) deep += L"\\level-of-a-deep-tree";
    MakeFolders(deep);
    MakeFolders(Wide(scratch.Path()) + L"Apple");
    WriteFileBytes(deep + L"\\leaf.txt", "x");
    const std::optional<gate::HeldFolder> deep_held = gate::HeldFolder::Open(deep);
    ASSERT_TRUE(deep_held.has_value());
    const win::UniqueFile leaf = gate::OpenInFolder(deep_held->Handle(), L"leaf.txt",
                                                    FILE_READ_ATTRIBUTES, kShareAll, false);
    ASSERT_TRUE(leaf);
    for (const auto& [top, inside] : {std::pair{folder, true}, std::pair{deep + L"\\", true},
                                      std::pair{Wide(scratch.Path()) + L"Apple\\", false}}) {
        SCOPED_TRACE(testing::PrintToString(top));
        const std::optional<gate::HeldFolder> top_held = gate::HeldFolder::Open(top);
        ASSERT_TRUE(top_held.has_value());
        const std::optional<gate::FolderPlace> top_place = PlaceOf(*top_held);
        ASSERT_TRUE(top_place.has_value());
        EXPECT_EQ(gate::LiesInside(leaf.get(), *top_place), inside);
    }
}

}  // namespace
