#include "checker/program_view.h"

#include <string_view>

#include "rules/ascii.h"

namespace checker {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() &&
           win::UpperAscii(text.substr(0, start.size())) == win::UpperAscii(start);
}

}  // namespace

bool IsPerUser(const CheckOptions& options) {
    return options.per_user ||
           win::UpperAscii(options.install_dir).find("\\APPDATA\\") != std::string::npos;
}

// HKEY_LOCAL_MACHINE\Software is redirected below Software\WOW6432Node.
std::string RedirectedKey(const CheckOptions& options, const std::string& root,
                          const std::string& key) {
    if (options.program_bits != 32 || root != "HKEY_LOCAL_MACHINE") return {};
    const std::string_view software = "Software";
    if (!StartsWithIgnoringCase(key, software)) return {};
    const std::string_view rest = std::string_view(key).substr(software.size());
    if (!rest.empty() && rest.front() != '\\') return {};
    if (StartsWithIgnoringCase(rest, "\\WOW6432Node") && (rest.size() == 12 || rest[12] == '\\')) {
        return {};
    }
    return root + "\\" + key.substr(0, software.size()) + "\\WOW6432Node" + std::string(rest);
}

// <drive>:\Windows\System32 is SysWOW64 to a 32-bit program.
std::string RedirectedPath(const CheckOptions& options, const std::string& path) {
    if (options.program_bits != 32 || path.size() < 2 || path[1] != ':') return {};
    const std::string_view system = ":\\Windows\\System32";
    const std::string_view rest = std::string_view(path).substr(1);
    if (!StartsWithIgnoringCase(rest, system)) return {};
    if (rest.size() != system.size() && rest[system.size()] != '\\') return {};
    return path.substr(0, 1) + ":\\Windows\\SysWOW64" + std::string(rest.substr(system.size()));
}

}  // namespace checker
