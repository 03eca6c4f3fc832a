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
#include "support/unix_side.h"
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

// A tree behind a link: "app" holds a link "data" to "target". Where others
// may change the folder that holds the link, or the folder the link leads
// into, nothing behind it goes: neither a listed file nor an empty folder.
TEST(BehindALink, NothingGoesWhereOthersMayChangeEitherChain) {
    struct Case {
        const char* name;
        bool others_change_link_folder;
        bool others_change_target;
        bool goes;
    };
    const Case cases[] = {
        {"a link only administrators made, into their folder", false, false, true},
        {"a link in a folder that others may change", true, false, false},
        {"a link into a folder that others may change", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch("behind-a-link");
        MakeFolders(scratch / "app");
        MakeFolders(scratch / "target\\empty");
        WriteFileBytes(scratch / "target\\listed.txt", "x");
        RunUnix("/bin/ln -s " + UnixPathOf(scratch / "target") + " " +
                    UnixPathOf(scratch / "app") + "/data",
                [&] { return FolderExists(scratch / "app\\data"); });
        if (c.others_change_link_folder) AnyoneMayChange(scratch / "app");
        if (c.others_change_target) AnyoneMayChange(scratch / "target");

        const removal::StepResult file = DeleteAndSettle(scratch / "app\\data\\listed.txt");
        win::PathSafety safety;
        const removal::StepResult folder =
            removal::RemoveEmptyFolder(Wide(scratch / "app\\data\\empty"), {}, safety);

        EXPECT_EQ(file.outcome, c.goes ? win::Outcome::Removed : win::Outcome::LeftUnsafe);
        EXPECT_EQ(folder.outcome, c.goes ? win::Outcome::Removed : win::Outcome::LeftUnsafe);
        EXPECT_EQ(FileExists(scratch / "target\\listed.txt"), !c.goes);
        EXPECT_EQ(FolderExists(scratch / "target\\empty"), !c.goes);
    }
}

}  // namespace
