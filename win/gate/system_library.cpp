#include "win/gate/system_library.h"

#include <string>

#include "win/paths.h"

namespace win::gate {

HMODULE LoadSystemLibrary(const wchar_t* file_name) {
    HMODULE loaded = LoadLibraryExW(file_name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (loaded || GetLastError() != ERROR_INVALID_PARAMETER) return loaded;
    // Systems without that flag take the library by its full path.
    const std::wstring folder = SystemFolderW();
    if (folder.empty()) return nullptr;
    return LoadLibraryExW((folder + file_name).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace win::gate
