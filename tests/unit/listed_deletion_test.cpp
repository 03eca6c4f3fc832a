// Listed files and folders through the gate, against Wine's real file
// system: what counts as removed, and what lies behind a link.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "removal/accepted_deletions.h"
#include "removal/empty_folder.h"
#include "removal/listed_file.h"
#include "support/scratch.h"
#include "win/handles.h"

namespace {

using namespace test_support;

// Deletes one listed file and confirms it as the removal does.
removal::StepResult DeleteAndSettle(const std::string& path) {
    win::PathSafety safety;
    removal::ListedFileResult deleted = removal::DeleteListedFile(Wide(path), safety);
    if (deleted.accepted.empty()) return deleted.result;
    removal::AcceptedDeletions accepted;
    accepted.Add({L"file", Wide(path), deleted.accepted});
    removal::StepResult settled;
    accepted.Settle([&](const removal::AcceptedDeletions::Item&, removal::StepResult result) {
        settled = result;
    });
    return settled;
}

// A file counts as removed only when a fresh open finds it gone or pending
// deletion: another process that holds it with delete access can take the
// request back before the last close. (Wine tells no pending deletion, so
// a file merely held open by another reads as still there too.)
TEST(ListedFileOutcome, RemovedOnlyWhenAFreshOpenFindsItGoneOrPending) {
    ScratchFolder scratch("listed-outcome");
    const std::string plain = scratch / "plain.txt";
    const std::string taken_back = scratch / "taken-back.txt";
    for (const std::string& path : {plain, taken_back}) WriteFileBytes(path, "x");
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    win::UniqueFile other(CreateFileA(taken_back.c_str(), DELETE | GENERIC_READ, share, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(other);

    EXPECT_EQ(DeleteAndSettle(plain).outcome, win::Outcome::Removed);
    EXPECT_FALSE(FileExists(plain));

    win::PathSafety safety;
    removal::ListedFileResult deleted = removal::DeleteListedFile(Wide(taken_back), safety);
    ASSERT_FALSE(deleted.accepted.empty());
    FILE_DISPOSITION_INFO keep{FALSE};
    ASSERT_TRUE(SetFileInformationByHandle(other.get(), FileDispositionInfo, &keep, sizeof keep));
    removal::AcceptedDeletions accepted;
    accepted.Add({L"file", Wide(taken_back), deleted.accepted});
    removal::StepResult settled;
    accepted.Settle([&](const removal::AcceptedDeletions::Item&, removal::StepResult result) {
        settled = result;
    });
    EXPECT_EQ(settled.outcome, win::Outcome::Failed);
    EXPECT_TRUE(FileExists(taken_back));
}

// A tree behind a link (made by make_links.sh): "app" holds a link "data"
// to "target". Where others may change the folder that holds the link, or
// the folder the link leads into, nothing behind it goes: neither a listed
// file nor an empty folder.
TEST(BehindALink, NothingGoesWhereOthersMayChangeEitherChain) {
    struct Case {
        const char* name;
        const char* folder;
        bool goes;
    };
    const Case cases[] = {
        {"a link only administrators made, into their folder", "admin", true},
        {"a link in a folder that others may change", "open-link", false},
        {"a link into a folder that others may change", "open-target", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string("C:\\uninstaller-links\\gate\\") + c.folder + "\\";
        ASSERT_TRUE(FileExists(base + "app\\data\\listed.txt")) << "make_links.sh did not run";

        const removal::StepResult file = DeleteAndSettle(base + "app\\data\\listed.txt");
        win::PathSafety safety;
        const removal::StepResult folder =
            removal::RemoveEmptyFolder(Wide(base + "app\\data\\empty"), {}, safety);

        EXPECT_EQ(file.outcome, c.goes ? win::Outcome::Removed : win::Outcome::LeftUnsafe);
        EXPECT_EQ(folder.outcome, c.goes ? win::Outcome::Removed : win::Outcome::LeftUnsafe);
        EXPECT_EQ(FileExists(base + "target\\listed.txt"), !c.goes);
        EXPECT_EQ(FolderExists(base + "target\\empty"), !c.goes);
    }
}

}  // namespace
