// The fixed texts of the log's lines, in one place: the reference for
// installer authors lists them, and a test holds it to this table. No
// system calls.
#pragma once

#include "rules/outcome.h"
#include "rules/registry_view.h"

namespace win {

// What LogOutcome writes after the subject.
const wchar_t* OutcomeText(Outcome outcome);

inline constexpr Outcome kOutcomes[] = {
    Outcome::Removed,    Outcome::WasNotThere, Outcome::AtRestart, Outcome::Failed,
    Outcome::LeftUnsafe, Outcome::NotEmpty,    Outcome::Protected, Outcome::Link,
    Outcome::AfterInstallation,
};
static_assert(sizeof kOutcomes / sizeof *kOutcomes ==
                  static_cast<int>(Outcome::AfterInstallation) + 1,
              "every outcome is listed");

namespace log_text {

inline constexpr wchar_t kDescription[] = L"Description ";
inline constexpr wchar_t kFound[] = L"found";
inline constexpr wchar_t kNotFound[] = L"not found";
inline constexpr wchar_t kUnreadable[] = L"cannot be read: nothing removed";
inline constexpr wchar_t kSection[] = L"Section [";
inline constexpr wchar_t kSectionNotRead[] = L"]: not read: nothing in it is removed";
inline constexpr wchar_t kArgumentIgnored[] = L"Argument ignored: ";
inline constexpr wchar_t kExitCode[] = L"Exit code ";
inline constexpr wchar_t kRightsInFolder[] = L"rights to delete in ";
inline constexpr wchar_t kRightsToEntry[] = L"rights to delete the uninstall entry ";
inline constexpr wchar_t kNoEntry[] = L"there is none";
inline constexpr wchar_t kRightsMissing[] = L"the rights to remove are missing: nothing removed";
inline constexpr wchar_t kElevatedCopy[] = L"elevated copy ";
// The tool's exit code tells whether it unregistered the server: 0 only.
inline constexpr wchar_t kUnregistered[] = L"unregistered";
inline constexpr wchar_t kToolEnded[] = L"the registration tool ended with exit code ";
inline constexpr wchar_t kToolNotStarted[] = L"the registration tool did not start";
// The tool is chosen by the machine the server's headers name; none is
// guessed at for another.
inline constexpr wchar_t kNoImage[] = L"not unregistered: not readable as a PE image";
inline constexpr wchar_t kMachine[] = L"not unregistered: built for machine ";
inline constexpr wchar_t kMachineEnd[] = L", which no registration tool takes";
inline constexpr wchar_t kNo64BitTool[] =
    L"not unregistered: a 64-bit server, and this system has no 64-bit registration tool";
// An entry whose view is unknown, or names no system folder here, is left
// where it is.
inline constexpr wchar_t kViewUnknown[] = L"failed: its view is neither 32 nor 64";
inline constexpr wchar_t kSweepPassedOver[] = L"left: a link, or a name that could lead elsewhere";
inline constexpr wchar_t kSweepNotDone[] =
    L"not done: no installation that may be emptied; what is in it stays";
inline constexpr wchar_t kNothingInstalled[] =
    L"Nothing installed here: the folder holds only the program, and no uninstall entry names it";
inline constexpr wchar_t kWarning[] = L"Warning: ";
// The checker reports the same words for a folder it judges by its path.
inline constexpr wchar_t kOpenFolder[] =
    L"others than administrators may change the installation folder ";
inline constexpr wchar_t kOpenFolderEnd[] = L" or a folder above it";
inline constexpr wchar_t kProgramStays[] =
    L"Program stays: no description, and other files beside it";
inline constexpr wchar_t kAnotherRun[] = L"Another run is in progress here: nothing removed";
inline constexpr wchar_t kShellTold[] = L"Shell told that file associations changed";
inline constexpr wchar_t kBatchFile[] = L"batch file ";
inline constexpr wchar_t kStarted[] = L"started";
inline constexpr wchar_t kNotStarted[] = L"not started";

// After the subject of an entry that names its view; an entry that names
// none keeps its line as it was, and one whose view is unknown is told by
// kViewUnknown.
inline constexpr wchar_t kView32[] = L" (32-bit view)";
inline constexpr wchar_t kView64[] = L" (64-bit view)";

// In the order of description::View.
inline constexpr const wchar_t* kViewNotes[] = {L"", kView32, kView64, L""};
static_assert(static_cast<int>(description::View::Unknown) == 3, "a note for every view");

inline const wchar_t* ViewNote(description::View view) {
    return kViewNotes[static_cast<int>(view)];
}

inline constexpr const wchar_t* kAll[] = {
    kDescription,      kFound,         kNotFound,       kUnreadable,      kSection,         kSectionNotRead,  kArgumentIgnored, kExitCode,
    kRightsInFolder,   kRightsToEntry, kNoEntry,        kRightsMissing,   kElevatedCopy,
    kUnregistered,     kToolEnded,     kToolNotStarted, kNoImage,         kMachine,
    kMachineEnd,       kNo64BitTool,   kViewUnknown,     kView32,        kView64,
    kSweepPassedOver,  kSweepNotDone,
    kNothingInstalled, kProgramStays,  kAnotherRun, kShellTold, kBatchFile,     kStarted,        kNotStarted,      kWarning,
    kOpenFolder,       kOpenFolderEnd,
};

}  // namespace log_text
}  // namespace win
