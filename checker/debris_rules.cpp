#include "checker/debris_rules.h"

#include <iterator>
#include <vector>

#include "checker/path_rules.h"
#include "rules/profile_folders.h"
#include "rules/protected_keys.h"
#include "rules/share_path.h"

namespace checker {
namespace {

// Below a drive; "*" stands for any one name (a user's). Besides every
// profile's folders (rules/profile_folders.h), added below.
const wchar_t* const kSystemFolders[] = {
    L"Windows\\System32",
    L"Windows\\SysWOW64",
    L"Windows\\Fonts",
    L"Program Files\\Common Files",
    L"Program Files (x86)\\Common Files",
    L"ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
};

// The folders' names, ASCII every one.
std::vector<std::string> Names(const std::wstring& folder) {
    std::string narrow;
    for (wchar_t c : folder) narrow += static_cast<char>(c);
    std::vector<std::string> names;
    for (std::string_view name : win::PathComponents(narrow, nullptr, "\\")) {
        names.emplace_back(name);
    }
    return names;
}

// The well-known folders as names below a drive: the system's, and those
// of every profile (any user's, in both layouts' profiles folders, and the
// shared and accounts' profiles with the Windows folder where it usually
// is), as the program protects them.
const std::vector<std::vector<std::string>>& WellKnownFolders() {
    static const std::vector<std::vector<std::string>> folders = [] {
        std::vector<std::vector<std::string>> list;
        auto add = [&](const std::vector<std::wstring>& more) {
            for (const std::wstring& folder : more) list.push_back(Names(folder));
        };
        add({std::begin(kSystemFolders), std::end(kSystemFolders)});
        for (const wchar_t* profiles_name : {L"Users", L"Documents and Settings"}) {
            const std::wstring profiles = profiles_name;
            add(win::ProfileRootFolders(profiles, L"Windows"));
            add(win::ProfileKnownFolders(profiles + L"\\*"));
            for (const std::wstring& account : win::AccountProfiles(profiles, L"Windows")) {
                add(win::ProfileKnownFolders(account));
            }
        }
        return list;
    }();
    return folders;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The path without a trailing separator, for comparing folders.
std::string_view Trimmed(std::string_view path) {
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
    return path;
}

}  // namespace

bool IsWellKnownFolderText(std::string_view path, win::LeadBytePredicate is_lead_byte) {
    if (StartsWith(path, "\\\\?\\UNC\\")) path = path.substr(7);
    if (StartsWith(path, "\\\\?\\")) path = path.substr(4);
    const bool share = StartsWith(path, "\\\\") || StartsWith(path, "//");
    const std::vector<std::string_view> parts = win::PathComponents(path, is_lead_byte, "\\/");
    if (share) return parts.size() <= 2;  // the share's root
    if (parts.size() <= 1) return true;   // the drive's
    for (const std::vector<std::string>& pattern : WellKnownFolders()) {
        // The folder is a known one or lies on the way to one.
        if (parts.size() - 1 > pattern.size()) continue;
        bool on_the_way = true;
        for (size_t i = 1; i < parts.size() && on_the_way; ++i) {
            on_the_way = pattern[i - 1] == "*" || SameAsciiCaseBlind(parts[i], pattern[i - 1]);
        }
        if (on_the_way) return true;
    }
    return false;
}

std::string FolderProblem(std::string_view path, win::LeadBytePredicate is_lead_byte,
                          std::string_view install_dir) {
    if (path.empty()) return "empty path: nothing is removed";
    if (StartsWith(path, "\\\\.\\") || StartsWith(path, "//./")) {
        return "names a device, not a folder";
    }
    std::string_view rest = StartsWith(path, "\\\\?\\") ? path.substr(4) : path;
    if (rest.find_first_of("*?") != std::string_view::npos) {
        return "has wildcards: folders are removed by their exact name only";
    }
    const bool drive = rest.size() >= 3 && ((rest[0] | 0x20) >= 'a' && (rest[0] | 0x20) <= 'z') &&
                       rest[1] == ':' && (rest[2] == '\\' || rest[2] == '/');
    const bool share = StartsWith(rest, "\\\\") || StartsWith(rest, "//") || rest != path;
    if (!drive && !share) {
        return "not a full path: it would be taken from the program's current folder";
    }
    if (IsWellKnownFolderText(path, is_lead_byte)) {
        return "a protected folder (a root, a system folder, or one on the way to one): it is "
               "never removed";
    }
    if (share && win::ShareKindOf(std::wstring(path.begin(), path.end()), {}) ==
                     win::ShareKind::ThisMachine) {
        return "names this computer's own disk through a share (or a server that cannot be "
               "told from it): a run with full rights never acts through a share, and every "
               "rule judges a folder by its drive; list it as C:\\...";
    }
    if (!install_dir.empty() && SameAsciiCaseBlind(Trimmed(path), Trimmed(install_dir))) {
        return "the installation folder: it is not removed here; the batch file removes it "
               "at the end";
    }
    return {};
}

std::string WholeFolderProblem(std::string_view path, win::LeadBytePredicate is_lead_byte,
                               std::string_view install_dir) {
    std::string problem = FolderProblem(path, is_lead_byte, install_dir);
    if (!problem.empty() || install_dir.empty()) return problem;
    const std::string_view folder = Trimmed(path);
    const std::string_view install = Trimmed(install_dir);
    if (install.size() > folder.size() && install[folder.size()] == '\\' &&
        SameAsciiCaseBlind(install.substr(0, folder.size()), folder)) {
        return "holds the installation folder: it is never removed";
    }
    return {};
}

std::string KeyProblem(size_t root_index, std::string_view key,
                       win::LeadBytePredicate is_lead_byte) {
    if (key.find_first_of("*?") != std::string_view::npos) {
        return "has wildcards: keys are removed by their exact name only";
    }
    if (removal::IsProtectedKey(root_index, key, is_lead_byte)) {
        return key.empty() ? "names the root itself: it is never removed"
                           : "a protected key (a root or one of the system's branches): it is "
                             "never removed";
    }
    return {};
}

}  // namespace checker
