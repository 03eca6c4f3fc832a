#include "gate/folder_probe.h"

#include "win/handles.h"
#include "rules/path_text.h"

namespace gate {

DWORD ProbeFolderChange(const std::wstring& folder) {
    // A name of this process's own; one already there (planted or left)
    // fails the creation, which answers "no": the safe side.
    wchar_t name[32];
    wsprintfW(name, L"Uninstall-%08lX.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
    win::UniqueFile probe(CreateFileW(
        win::LongPathOf(folder + name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return probe ? 0 : GetLastError();
}

}  // namespace gate
