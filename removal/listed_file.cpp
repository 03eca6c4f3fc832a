#include "removal/listed_file.h"

#include <windows.h>

#include "win/code_page.h"
#include "win/restart_delete.h"

namespace removal {

bool DeleteListedFile(const std::string& path) {
    if (DeleteFileA(path.c_str())) return false;
    const DWORD error = GetLastError();
    const std::wstring wide = win::Widen(path, CP_ACP);
    return !wide.empty() && win::FailedBecauseInUse(wide, error) && win::DeleteAtRestart(wide);
}

}  // namespace removal
