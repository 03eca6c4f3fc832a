#include "gate/rule.h"

#include "gate/privilege.h"
#include "win/handles.h"
#include "win/paths.h"

namespace gate {

bool RuleAllows(const std::wstring& asked, const std::wstring& final, bool by_path_later,
                PathSafety& safety) {
    if (!ProcessPrivilege().privileged) return true;
    const bool moved = final.empty() || !win::SamePathIgnoringCase(asked, final);
    if (!moved && !by_path_later) return true;
    if (!safety.OnlyAdministratorsCanChange(asked)) return false;
    return !moved || final.empty() || safety.OnlyAdministratorsCanChange(final);
}

bool RuleAllowsLibrary(const std::wstring& asked, const std::wstring& final, PathSafety& safety) {
    if (!ProcessPrivilege().privileged) return true;
    if (!safety.OnlyAdministratorsCanChangeLibrary(asked)) return false;
    return final.empty() || win::SamePathIgnoringCase(asked, final) ||
           safety.OnlyAdministratorsCanChangeLibrary(final);
}

bool MayLoadOrStart(const std::wstring& full_path, PathSafety& safety) {
    if (!ProcessPrivilege().privileged) return true;
    const win::UniqueFile file(CreateFileW(full_path.c_str(), FILE_READ_ATTRIBUTES,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, 0, nullptr));
    const std::optional<std::wstring> final = file ? win::FinalPathOf(file.get()) : std::nullopt;
    return final && RuleAllowsLibrary(full_path, *final, safety);
}

}  // namespace gate
