// The checks of one description: what the program would read from it, what
// would stop it or act otherwise than its author may think, and what one
// click would remove. Reads through the program's own parser, pattern
// formatter, root names and walk over the lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace checker {

enum class Severity { Error, Warning };

struct Finding {
    int line = 1;  // of the key, or of its section when the key is missing
    Severity severity = Severity::Warning;
    std::string message;
};

// One step of one click, in the program's order.
struct PlannedStep {
    enum class Kind {
        File,
        RegistryValue,
        Shortcut,
        EmptyFolder,
        EmptyKey,
        UninstallEntry,
        Sweep,
        Description,
        Program
    };
    Kind kind = Kind::File;
    bool unregister = false;  // a file that is unregistered as a COM server first
    std::string path;         // file, shortcut, key of the uninstall entry, or folder
    std::string root;         // registry value or empty key: the root key it is below
    std::string key;
    std::string value;
};

struct CheckOptions {
    int code_page = 1252;     // the ANSI code page the program runs in
    std::string install_dir;  // the installation folder when known, with a trailing backslash
};

struct CheckResult {
    std::vector<Finding> findings;  // by line
    std::string app_name;
    std::string app_key;
    std::vector<PlannedStep> plan;

    int Count(Severity severity) const;
};

CheckResult CheckDescription(std::string_view file_bytes, const CheckOptions& options);

// The installation folder as the dry run names it.
std::string InstallFolderText(const CheckOptions& options);

}  // namespace checker
