#include "checker/install_place.h"

#include <vector>

#include "checker/path_rules.h"
#include "rules/log_texts.h"

namespace checker {
namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// A name that the system would read as another, or that may name another
// folder than the one it spells: ".", "..", a device, a short name's "~", a
// stream's ":", a trailing dot or blank (dropped), wildcards and control
// bytes. The trailing byte of a two-byte character is none of these.
bool IsPlainName(std::string_view name, win::LeadBytePredicate is_lead_byte) {
    if (name == "." || name == ".." || name.back() == '.' || name.back() == ' ' ||
        !DeviceOf(name).empty()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (is_lead_byte && is_lead_byte(byte)) {
            ++i;
            continue;
        }
        if (byte < 0x20 || std::string_view("~:*?\"<>|").find(name[i]) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool Is(std::string_view name, std::string_view expected) {
    return SameAsciiCaseBlind(name, expected);
}

// The folders of the Windows folder where users may create files or
// folders by default, as the names below C:\Windows.
bool IsOpenInWindows(const std::vector<std::string_view>& names) {
    if (names.size() >= 2 &&
        (Is(names[1], "Temp") || Is(names[1], "Tasks") || Is(names[1], "tracing"))) {
        return true;
    }
    return names.size() >= 3 && (Is(names[1], "System32") || Is(names[1], "SysWOW64")) &&
           (Is(names[2], "Tasks") || Is(names[2], "spool"));
}

// The log's fixed texts are ASCII.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; *text != L'\0'; ++text) narrow += static_cast<char>(*text);
    return narrow;
}

const char kReplaced[] =
    "; whoever may change it may replace the program or its description before a run with "
    "full rights";

}  // namespace

InstallPlace JudgeInstallPlace(std::string_view folder, win::LeadBytePredicate is_lead_byte) {
    if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
        // "\\?\", "\\.\" and the like take the name as the system's, not as a path.
        const std::vector<std::string_view> names =
            win::PathComponents(folder, is_lead_byte, "\\/");
        if (names.size() < 2 || names[0] == "?" || names[0] == ".") return InstallPlace::NotJudged;
        for (std::string_view name : names) {
            if (!IsPlainName(name, is_lead_byte)) return InstallPlace::NotJudged;
        }
        return InstallPlace::Share;
    }
    const bool drive =
        folder.size() >= 3 &&
        ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z')) &&
        folder[1] == ':' && IsSeparator(folder[2]);
    if (!drive) return InstallPlace::NotJudged;
    const std::vector<std::string_view> names =
        win::PathComponents(folder.substr(3), is_lead_byte, "\\/");
    for (std::string_view name : names) {
        if (!IsPlainName(name, is_lead_byte)) return InstallPlace::NotJudged;
    }
    for (std::string_view name : names) {
        if (Is(name, "AppData")) return InstallPlace::OneUsers;
    }
    if (names.empty() || (folder[0] != 'C' && folder[0] != 'c')) {
        return InstallPlace::OthersMayChange;
    }
    if (Is(names[0], "Program Files") || Is(names[0], "Program Files (x86)")) {
        return InstallPlace::OnlyAdministrators;
    }
    if (Is(names[0], "Windows")) {
        return IsOpenInWindows(names) ? InstallPlace::OthersMayChange
                                      : InstallPlace::OnlyAdministrators;
    }
    if (Is(names[0], "Users") && names.size() >= 2 && !Is(names[1], "Public")) {
        return InstallPlace::OneUsers;
    }
    return InstallPlace::OthersMayChange;
}

std::string InstallPlaceWarning(std::string_view folder, InstallPlace place) {
    const std::string base = Narrow(win::log_text::kOpenFolder) + std::string(folder) +
                             Narrow(win::log_text::kOpenFolderEnd);
    switch (place) {
        case InstallPlace::OnlyAdministrators:
            return {};
        case InstallPlace::OthersMayChange:
            return base +
                   ": its place (outside C:\\Windows, C:\\Program Files and C:\\Program Files "
                   "(x86), or in a folder of theirs where users may create) gives signed-in "
                   "users the rights to change it" +
                   kReplaced;
        case InstallPlace::Share:
            return base + ": a share, whose rights are its server's" + kReplaced;
        case InstallPlace::OneUsers:
            return base +
                   ": a user's own folder, which that user may change; this concerns only a run "
                   "with full rights by another account (an administrator removing that user's "
                   "installation, or the system account); a run as that user is not "
                   "concerned";
        case InstallPlace::NotJudged:
            return "the installation folder " + std::string(folder) +
                   " is not a plain full path (\".\" or \"..\", a short name, a stream, a "
                   "device, a \"\\\\?\\\" form, or no drive): whether others than administrators "
                   "may change it cannot be judged by its name";
    }
    return {};
}

}  // namespace checker
