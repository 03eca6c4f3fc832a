#include "win/path_text.h"

namespace win {

std::string FolderOfPath(std::string_view path, LeadBytePredicate is_lead_byte) {
    size_t end = 0;  // one past the last separator
    for (size_t i = 0; i < path.size(); ++i) {
        auto byte = static_cast<unsigned char>(path[i]);
        if (is_lead_byte && is_lead_byte(byte) && i + 1 < path.size()) {
            ++i;  // the trailing byte belongs to the character
            continue;
        }
        if (byte == '\\' || byte == ':') end = i + 1;
    }
    return std::string(path.substr(0, end));
}

std::wstring FolderOfPath(std::wstring_view path) {
    const size_t last = path.find_last_of(L"\\:");
    return std::wstring(last == std::wstring_view::npos ? path.substr(0, 0)
                                                        : path.substr(0, last + 1));
}

std::wstring LongPathOf(std::wstring_view full_path) {
    const std::wstring_view prefix = full_path.substr(0, 4);
    if (prefix == L"\\\\?\\" || prefix == L"\\\\.\\") return std::wstring(full_path);
    if (full_path.substr(0, 2) == L"\\\\") {
        return L"\\\\?\\UNC\\" + std::wstring(full_path.substr(2));
    }
    return L"\\\\?\\" + std::wstring(full_path);
}

}  // namespace win
