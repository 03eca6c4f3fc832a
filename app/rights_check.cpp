#include "app/rights_check.h"

#include <optional>
#include <string>

#include "app/program_state.h"
#include "rules/rights_decision.h"
#include "rules/recorded_items.h"
#include "win/code_page.h"
#include "gate/folder_probe.h"
#include "gate/registry_key.h"
#include "win/handles.h"
#include "rules/log_texts.h"
#include "rules/path_text.h"
#include "win/paths.h"
#include "win/process_token.h"
#include "gate/shell_library.h"

namespace app {
namespace {

// The description's own handle asks about its deletion as the access
// rules grant it (it is held, so no other open may); the probe asks the
// file system itself.
bool MayDeleteInFolder(const std::wstring& folder, win::Log& log) {
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD error = UninstallIni && UninstallIni->HeldForDeletion() ? 0 : ERROR_ACCESS_DENIED;
    if (error == 0) {
        win::UniqueFile opened(CreateFileW(win::LongPathOf(folder).c_str(), FILE_DELETE_CHILD,
                                           share, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!opened) error = GetLastError();
    }
    if (error == 0) {
        const std::optional<gate::HeldFolder> held = gate::HeldFolder::Open(folder);
        error = held ? gate::ProbeFolderChange(*held) : GetLastError();
    }
    log.Line(win::log_text::kRightsInFolder + folder + L": " +
             (error == 0 ? std::wstring(L"yes") : L"refused" + win::ErrorNote(error)));
    return error == 0;
}

// Asked in the view the entry is removed in.
EntryRights UninstallEntryRights(HKEY root, const wchar_t* root_name, description::View view,
                                 gate::KeyView in, win::Log& log) {
    const std::wstring key = ShownText(removal::kUninstallKey + AppKey);
    win::UniqueKey opened;
    const LONG result =
        RegOpenKeyExW(root, key.c_str(), 0, DELETE | static_cast<REGSAM>(in), opened.put());
    // Only a refusal says that an entry is there and may not be deleted; a
    // name the registry cannot hold names no entry.
    const EntryRights rights = result == ERROR_SUCCESS         ? EntryRights::MayDelete
                               : result == ERROR_ACCESS_DENIED ? EntryRights::Refused
                                                               : EntryRights::Absent;
    const std::wstring subject =
        std::wstring(root_name) + L"\\" + key + win::log_text::ViewNote(view);
    log.Line(win::log_text::kRightsToEntry + subject + L": " +
             (rights == EntryRights::MayDelete ? L"yes"
              : rights == EntryRights::Absent
                  ? win::log_text::kNoEntry
                  : L"refused (error " + win::Decimal(static_cast<unsigned long>(result)) + L")"));
    return rights;
}

ElevationType TokenElevation() {
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    if (!win::QueryProcessToken(TokenElevationType, &type, sizeof type)) {
        return ElevationType::Default;
    }
    switch (type) {
        case TokenElevationTypeFull:
            return ElevationType::Full;
        case TokenElevationTypeLimited:
            return ElevationType::Limited;
        default:
            return ElevationType::Default;
    }
}

// Starts this program again through "runas" with the same arguments and the
// marker, and waits for it; false when it did not start (declined, or no
// way to ask).
bool RunElevatedCopy(const std::wstring& arguments, DWORD& exit_code, win::Log& log) {
    const gate::ElevatedStart started = gate::StartThisProgramElevated(arguments);
    log.Line(win::log_text::kElevatedCopy + started.program + L" " + arguments +
             (started.error == 0 ? L": started"
                                 : L": not started (error " + win::Decimal(started.error) + L")"));
    if (started.error != 0) return false;
    exit_code = 0;
    if (started.process) {
        WaitForSingleObject(started.process.get(), INFINITE);
        GetExitCodeProcess(started.process.get(), &exit_code);
    }
    return true;
}

}  // namespace

RightsOutcome CheckRights(bool may_prompt, const std::wstring& copy_arguments, win::Log& log) {
    // Without a known installation nothing but listed items is removed, and
    // those are the user's own to judge.
    if (InstallDir.empty() || !DescriptionFound) return {};
    RightsAnswers answers;
    answers.may_delete_in_folder = MayDeleteInFolder(InstallDir, log);
    const description::View view =
        UninstallIni ? removal::UninstallEntryView(*UninstallIni) : description::View::Program;
    // An entry in an unknown view is not removed, so no rights to it are needed.
    const gate::KeyView in = gate::KeyViewOf(view);
    if (!AppKey.empty() && in != gate::KeyView::Unknown) {
        answers.machine_entry =
            UninstallEntryRights(HKEY_LOCAL_MACHINE, L"HKEY_LOCAL_MACHINE", view, in, log);
        answers.user_entry =
            UninstallEntryRights(HKEY_CURRENT_USER, L"HKEY_CURRENT_USER", view, in, log);
    }
    answers.elevation = TokenElevation();
    answers.may_prompt = may_prompt;
    switch (DecideRights(answers)) {
        case RightsDecision::Proceed:
            return {};
        case RightsDecision::Elevate: {
            // The copy holds the folder and reads the description itself.
            InstallFolder.reset();
            UninstallIni.reset();
            RunLock.reset();
            RightsOutcome outcome{RightsOutcome::Kind::Elevated, 0};
            if (RunElevatedCopy(copy_arguments, outcome.exit_code, log)) return outcome;
            break;  // declined: as when it cannot be elevated
        }
        case RightsDecision::Refuse:
            break;
    }
    log.Line(win::log_text::kRightsMissing);
    return {RightsOutcome::Kind::Refused};
}

void ShowMissingRights(const wchar_t* caption) {
    MessageBoxW(nullptr, ShownText(RightsMessage).c_str(), caption, MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace app
