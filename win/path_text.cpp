/*
 * Works on paths purely as text. FolderOfPath keeps everything up to the last "\" or ":",
 * IsFullPath accepts drive and network roots but not device names, and LongPathOf adds the "\\?\"
 * prefix.
 */
#include "win/path_text.h"

namespace win {

std::string FolderOfPath(std::string_view path, LeadBytePredicate is_lead_byte) {
    size_t end = 0;  // one past the last separator
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<unsigned char>(path[i]);
        // A null predicate treats every byte alone; "C:\dir\a" gives "C:\dir\", and "C:x" gives
        // "C:".
        if (is_lead_byte && is_lead_byte(byte) && i + 1 < path.size()) {
            ++i;  // the trailing byte belongs to the character
            continue;
        }
        if (byte == '\\' || byte == ':') end = i + 1;
    }
    return std::string(path.substr(0, end));
}

std::wstring FolderOfPath(std::wstring_view path) {
    // Wide characters need no lead-byte check; "name" gives an empty string.
    const size_t last = path.find_last_of(L"\\:");
    return std::wstring(last == std::wstring_view::npos ? path.substr(0, 0)
                                                        : path.substr(0, last + 1));
}

bool IsFullPath(std::wstring_view path) {
    auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    auto is_letter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    // A drive root such as "C:\" or "c:/"; "C:x" is relative to the drive's current folder and
    // falls through to false.
    if (path.size() >= 3 && is_letter(path[0]) && path[1] == L':' && is_separator(path[2])) {
        return true;
    }
    // "\\.\" names a device.
    const bool device = path.size() >= 4 && path[2] == L'.' && is_separator(path[3]);
    // The network form "\\server\..."; "\\\" and "\\.\" are refused, while "\\?\" passes.
    return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) &&
           !is_separator(path[2]) && !device;
}

std::wstring LongPathOf(std::wstring_view full_path) {
    const std::wstring_view prefix = full_path.substr(0, 4);
    // Prefixed paths are kept; "\\server\share" becomes "\\?\UNC\server\share", and "C:\x" becomes
    // "\\?\C:\x".
    if (prefix == L"\\\\?\\" || prefix == L"\\\\.\\") return std::wstring(full_path);
    if (full_path.substr(0, 2) == L"\\\\") {
        return L"\\\\?\\UNC\\" + std::wstring(full_path.substr(2));
    }
    return L"\\\\?\\" + std::wstring(full_path);
}

}  // namespace win
