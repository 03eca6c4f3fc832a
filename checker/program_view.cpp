#include "checker/program_view.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "rules/ascii.h"
#include "rules/classes_view.h"

namespace checker {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           win::UpperAscii(text.substr(0, start.size())) == win::UpperAscii(start);
}

// The names of a key path's first levels, as written: enough to tell the
// views apart, which only ASCII names decide.
std::vector<std::string_view> FirstNames(std::string_view key, size_t count) {
    std::vector<std::string_view> names;
    size_t start = 0;
    while (names.size() < count && start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string_view::npos) end = key.size();
        names.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool Is(std::string_view name, std::string_view expected) {
    return name.size() == expected.size() && StartsWithIgnoringCase(name, expected);
}

// The classes key path below classes_end (the length of "Software\Classes"
// or of nothing, below HKEY_CLASSES_ROOT) as a 32-bit program reaches it.
std::string InClasses(const std::string& root, const std::string& key, size_t classes_end) {
    const std::string_view below =
        std::string_view(key).substr(classes_end == 0 ? 0 : std::min(key.size(), classes_end + 1));
    const std::vector<std::string_view> names = FirstNames(below, 1);
    if (below.empty() || !description::IsKeptApartClassesKey(names[0])) return {};
    return root + "\\" + key.substr(0, classes_end) + (classes_end == 0 ? "" : "\\") +
           "WOW6432Node\\" + std::string(below);
}

}  // namespace

bool IsPerUser(const CheckOptions& options) {
    return options.per_user ||
           win::UpperAscii(options.install_dir).find("\\APPDATA\\") != std::string::npos;
}

int StepViewBits(const CheckOptions& options, description::View view) {
    return description::ViewBits(view, options.program_bits);
}

// In the 32-bit view: HKEY_LOCAL_MACHINE\Software is redirected below
// Software\WOW6432Node, but for its classes, which are shared but for a few
// keys redirected below the classes' own WOW6432Node; those keys are so in
// the current user's classes and in HKEY_CLASSES_ROOT, their merged view.
std::string RedirectedKey(int view_bits, const std::string& root, const std::string& key) {
    if (view_bits != 32) return {};
    if (root == "HKEY_CLASSES_ROOT") return InClasses(root, key, 0);
    if (root != "HKEY_LOCAL_MACHINE" && root != "HKEY_CURRENT_USER") return {};
    const std::vector<std::string_view> names = FirstNames(key, 2);
    if (!Is(names[0], "Software")) return {};
    if (names.size() > 1 && Is(names[1], "Classes")) {
        return InClasses(root, key, names[0].size() + 1 + names[1].size());
    }
    if (root != "HKEY_LOCAL_MACHINE") return {};
    if (names.size() > 1 && Is(names[1], "WOW6432Node")) return {};
    const std::string_view rest = std::string_view(key).substr(names[0].size());
    return root + "\\" + key.substr(0, names[0].size()) + "\\WOW6432Node" + std::string(rest);
}

// <drive>:\Windows\System32 is SysWOW64 in the 32-bit view.
std::string RedirectedPath(int view_bits, const std::string& path) {
    if (view_bits != 32 || path.size() < 2 || path[1] != ':') return {};
    const std::string_view system = ":\\Windows\\System32";
    const std::string_view rest = std::string_view(path).substr(1);
    if (!StartsWithIgnoringCase(rest, system)) return {};
    if (rest.size() != system.size() && rest[system.size()] != '\\') return {};
    return path.substr(0, 1) + ":\\Windows\\SysWOW64" + std::string(rest.substr(system.size()));
}

}  // namespace checker
