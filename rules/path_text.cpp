#include "rules/path_text.h"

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

std::vector<std::string_view> PathComponents(std::string_view path, LeadBytePredicate is_lead_byte,
                                             std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size()) {
            const auto byte = static_cast<unsigned char>(path[i]);
            if (is_lead_byte && is_lead_byte(byte) && i + 1 < path.size()) {
                ++i;
                continue;
            }
            if (separators.find(path[i]) == std::string_view::npos) continue;
        }
        if (i > start) parts.push_back(path.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined(folder);
    if (!joined.empty() && joined.back() != L'\\') joined += L'\\';
    return joined.append(name);
}

bool IsFullPath(std::wstring_view path) {
    auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    auto is_letter = [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    if (path.size() >= 3 && is_letter(path[0]) && path[1] == L':' && is_separator(path[2])) {
        return true;
    }
    // "\\.\" names a device.
    const bool device = path.size() >= 4 && path[2] == L'.' && is_separator(path[3]);
    return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) &&
           !is_separator(path[2]) && !device;
}

std::wstring LongPathOf(std::wstring_view full_path) {
    const std::wstring_view prefix = full_path.substr(0, 4);
    if (prefix == L"\\\\?\\" || prefix == L"\\\\.\\") return std::wstring(full_path);
    if (full_path.substr(0, 2) == L"\\\\") {
        return L"\\\\?\\UNC\\" + std::wstring(full_path.substr(2));
    }
    return L"\\\\?\\" + std::wstring(full_path);
}

namespace {

// Where the path's root ends (one past its backslash), or 0 for none.
size_t RootLength(std::wstring_view path) {
    size_t at = 0;
    bool share = false;
    if (path.substr(0, 8) == L"\\\\?\\UNC\\") {
        at = 8;
        share = true;
    } else if (path.substr(0, 4) == L"\\\\?\\") {
        at = 4;
    } else if (path.substr(0, 2) == L"\\\\") {
        at = 2;
        share = true;
    }
    if (!share) {
        const bool drive = path.size() >= at + 3 && path[at + 1] == L':' && path[at + 2] == L'\\';
        return drive ? at + 3 : 0;
    }
    const size_t server_end = path.find(L'\\', at);
    if (server_end == at || server_end == std::wstring_view::npos) return 0;
    const size_t share_end = path.find(L'\\', server_end + 1);
    if (share_end == server_end + 1) return 0;
    return share_end == std::wstring_view::npos ? 0 : share_end + 1;
}

}  // namespace

std::wstring WithoutLongPrefix(std::wstring_view path) {
    if (path.substr(0, 8) == L"\\\\?\\UNC\\") return L"\\\\" + std::wstring(path.substr(8));
    if (path.substr(0, 4) == L"\\\\?\\") return std::wstring(path.substr(4));
    return std::wstring(path);
}

std::vector<std::wstring> PathsFromRoot(std::wstring_view full_path) {
    std::vector<std::wstring> paths;
    const size_t root = RootLength(full_path);
    if (root == 0) return paths;
    paths.emplace_back(full_path.substr(0, root));
    for (size_t at = root; at < full_path.size();) {
        size_t end = full_path.find(L'\\', at);
        if (end == std::wstring_view::npos) end = full_path.size();
        if (end > at) paths.emplace_back(full_path.substr(0, end));
        at = end + 1;
    }
    return paths;
}

}  // namespace win
