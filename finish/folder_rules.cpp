#include "finish/folder_rules.h"

#include "win/ascii.h"

namespace finish {

bool IsProtectedName(std::string_view name) {
    const std::string upper = win::UpperAscii(name);
    return upper == "UNINSTALL.EXE" || upper == "UNINSTALL.INI";
}

bool IsRootFolder(std::string_view folder) {
    if (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\') return true;
    if (folder.substr(0, 2) != "\\\\") return false;
    // \\server\share\ : the share root ends at the fourth backslash.
    size_t server_end = folder.find('\\', 2);
    if (server_end == std::string_view::npos) return true;
    size_t share_end = folder.find('\\', server_end + 1);
    return share_end == std::string_view::npos || share_end + 1 == folder.size();
}

bool IsOrContainsAny(std::string_view folder, const std::vector<std::string>& folders) {
    std::string upper = win::UpperAscii(folder);
    for (const std::string& known : folders) {
        std::string known_upper = win::UpperAscii(known);
        if (known_upper.compare(0, upper.size(), upper) == 0) return true;
    }
    return false;
}

}  // namespace finish
