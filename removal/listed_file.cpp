#include "removal/listed_file.h"

#include "win/code_page.h"
#include "win/restart_delete.h"

namespace removal {

FileDeletion DeleteListedFile(const std::string& path) {
    if (DeleteFileA(path.c_str())) return {};
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return {win::Outcome::WasNotThere, 0};
    }
    const std::wstring wide = win::Widen(path, CP_ACP);
    if (!wide.empty() && win::FailedBecauseInUse(wide, error) && win::DeleteAtRestart(wide)) {
        return {win::Outcome::AtRestart, 0};
    }
    return {win::Outcome::Failed, error};
}

}  // namespace removal
