#include "gate/rule.h"

#include "gate/privilege.h"
#include "rules/image_machine.h"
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

namespace {

// The file as the loader will open it.
win::UniqueFile OpenLibrary(const std::wstring& full_path, DWORD access) {
    return win::UniqueFile(CreateFileW(full_path.c_str(), access,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
}

bool AllowsOpened(const std::wstring& full_path, const win::UniqueFile& file, PathSafety& safety) {
    if (!ProcessPrivilege().privileged) return true;
    const std::optional<std::wstring> final = file ? win::FinalPathOf(file.get()) : std::nullopt;
    return final && RuleAllowsLibrary(full_path, *final, safety);
}

}  // namespace

bool MayLoadOrStart(const std::wstring& full_path, PathSafety& safety) {
    if (!ProcessPrivilege().privileged) return true;
    return AllowsOpened(full_path, OpenLibrary(full_path, FILE_READ_ATTRIBUTES), safety);
}

JudgedLibrary JudgeLibrary(const std::wstring& full_path, PathSafety& safety) {
    const win::UniqueFile file = OpenLibrary(full_path, FILE_READ_DATA | FILE_READ_ATTRIBUTES);
    JudgedLibrary judged{AllowsOpened(full_path, file, safety), std::nullopt};
    // Linkers put the headers in the first page; one that puts them further
    // on makes a file that is told as no image.
    unsigned char head[4096];
    DWORD read = 0;
    if (judged.allowed && file && ReadFile(file.get(), head, sizeof head, &read, nullptr)) {
        judged.machine = win::ImageMachine(head, read);
    }
    return judged;
}

}  // namespace gate
