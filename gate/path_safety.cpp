#include "gate/path_safety.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>

#include "gate/privilege.h"
#include "win/handles.h"
#include "rules/path_text.h"
#include "win/process_token.h"

namespace gate {
namespace {

std::string SidText(PSID sid) {
    char* text = nullptr;
    if (!sid || !ConvertSidToStringSidA(sid, &text)) return {};
    const win::UniqueLocal owner(text);
    return text;
}

}  // namespace

std::optional<win::SecurityModel> SecurityModelOf(HANDLE file) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT,
                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const win::UniqueLocal held(descriptor);
    win::SecurityModel model;
    model.owner = SidText(owner);
    model.has_dacl = dacl != nullptr;
    for (DWORD i = 0; dacl && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) return std::nullopt;
        // Allow and deny entries, plain or with a condition, share one layout.
        const bool allow = header->AceType == ACCESS_ALLOWED_ACE_TYPE ||
                           header->AceType == ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
        const bool deny = header->AceType == ACCESS_DENIED_ACE_TYPE ||
                          header->AceType == ACCESS_DENIED_CALLBACK_ACE_TYPE;
        if (!allow && !deny) continue;
        const auto* entry = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
        model.dacl.push_back(
            {SidText(const_cast<DWORD*>(&entry->SidStart)), entry->Mask, header->AceFlags, allow});
    }
    return model;
}

std::string RunningUserSid() {
    alignas(TOKEN_USER) char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    if (!win::QueryProcessToken(TokenUser, buffer, sizeof buffer)) return {};
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

bool PathSafety::OnlyAdministratorsCanChange(const std::wstring& full_path) {
    std::vector<std::wstring> paths = win::PathsFromRoot(win::LongPathOf(full_path));
    if (paths.empty()) return false;
    paths.pop_back();
    return std::all_of(paths.begin(), paths.end(), [&](const std::wstring& path) {
        return Judge(path, win::Guarded::Entries);
    });
}

bool PathSafety::OnlyAdministratorsCanChangeFolder(const std::wstring& full_path) {
    const std::vector<std::wstring> paths = win::PathsFromRoot(win::LongPathOf(full_path));
    return !paths.empty() && std::all_of(paths.begin(), paths.end(), [&](const std::wstring& path) {
        return Judge(path, win::Guarded::Entries);
    });
}

bool PathSafety::OnlyAdministratorsCanChangeLibrary(const std::wstring& full_path) {
    const std::vector<std::wstring> paths = win::PathsFromRoot(win::LongPathOf(full_path));
    if (paths.size() < 2) return false;
    for (size_t i = 0; i < paths.size(); ++i) {
        const bool library_or_its_folder = i + 2 >= paths.size();
        const win::Guarded guarded =
            library_or_its_folder ? win::Guarded::EntriesAndAdditions : win::Guarded::Entries;
        if (!Judge(paths[i], guarded)) return false;
    }
    return true;
}

bool PathSafety::Judge(const std::wstring& path, win::Guarded guarded) {
    std::wstring key = path;
    CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    for (const Verdict& known : verdicts_) {
        if (known.path == key && known.guarded == guarded) return known.passes;
    }
    // Only an administrator's own folders count as the administrators'.
    if (!user_) user_ = gate::ProcessPrivilege().trust_own_user ? RunningUserSid() : std::string();
    // The entry itself, a link as a link: what it leads to is judged as the
    // path goes on.
    const win::UniqueFile entry(CreateFileW(
        path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const std::optional<win::SecurityModel> model =
        entry ? SecurityModelOf(entry.get()) : std::nullopt;
    const bool passes = model && win::OnlyAdministratorsCanChange(*model, *user_, guarded);
    verdicts_.push_back({std::move(key), guarded, passes});
    return passes;
}

}  // namespace gate
