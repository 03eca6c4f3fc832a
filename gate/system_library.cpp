#include "gate/system_library.h"

#include <string>

#include "win/paths.h"

namespace gate {

HMODULE LoadSystemLibrary(const wchar_t* file_name) {
    HMODULE loaded = LoadLibraryExW(file_name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (loaded || GetLastError() != ERROR_INVALID_PARAMETER) return loaded;
    // Systems without that flag: a name that the manifest redirects to a
    // side-by-side copy (the common controls' version 6) is taken by its
    // name, which the loader resolves to that copy before it looks in any
    // folder; any other by its full path in the system folder.
    ACTCTX_SECTION_KEYED_DATA redirected{};
    redirected.cbSize = sizeof redirected;
    if (FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, file_name,
                                 &redirected))
        return LoadLibraryW(file_name);
    const std::wstring folder = win::SystemFolderW();
    if (folder.empty()) return nullptr;
    return LoadLibraryExW((folder + file_name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace gate
