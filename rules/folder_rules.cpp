#include "rules/folder_rules.h"

#include "rules/ascii.h"

namespace win {
namespace {

bool IsSeparatorOrColon(unsigned int c) {
    return c == '\\' || c == '/' || c == ':';
}

}  // namespace

bool IsProtectedName(std::wstring_view name) {
    const std::wstring upper = win::UpperAscii(name);
    return upper == L"UNINSTALL.EXE" || upper == L"UNINSTALL.INI";
}

bool IsSingleComponent(std::wstring_view name, std::string_view ansi_image,
                       win::LeadBytePredicate is_lead_byte) {
    if (name.empty() || name == L"." || name == L".." || ansi_image == "." || ansi_image == "..") {
        return false;
    }
    for (wchar_t c : name) {
        if (IsSeparatorOrColon(static_cast<unsigned int>(c))) return false;
    }
    for (size_t i = 0; i < ansi_image.size(); ++i) {
        const auto byte = static_cast<unsigned char>(ansi_image[i]);
        if (is_lead_byte && is_lead_byte(byte) && i + 1 < ansi_image.size()) {
            ++i;  // the trailing byte belongs to the character
        } else if (IsSeparatorOrColon(byte)) {
            return false;
        }
    }
    return true;
}

bool IsRootFolder(std::wstring_view folder) {
    const std::wstring short_form = WithoutLongPrefix(folder);
    folder = short_form;
    if (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\') return true;
    if (folder.substr(0, 2) != L"\\\\") return false;
    // \\server\share\ : the share root ends at the fourth backslash.
    size_t server_end = folder.find('\\', 2);
    if (server_end == std::wstring_view::npos) return true;
    size_t share_end = folder.find('\\', server_end + 1);
    return share_end == std::wstring_view::npos || share_end + 1 == folder.size();
}

bool IsInside(std::wstring_view path, std::wstring_view folder) {
    if (folder.empty() || path.size() <= folder.size() || path.substr(0, folder.size()) != folder) {
        return false;
    }
    // A root ends in its backslash already; any other folder is followed by one.
    if (folder.back() == '\\') return true;
    return path[folder.size()] == '\\' && path.size() > folder.size() + 1;
}

bool IsSameOrInsideIgnoringCase(std::wstring_view path, std::wstring_view folder) {
    const std::wstring upper_path = win::UpperAscii(path);
    const std::wstring upper_folder = win::UpperAscii(folder);
    return upper_path == upper_folder || IsInside(upper_path, upper_folder);
}

}  // namespace win
