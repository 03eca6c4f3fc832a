// The checks of one description: what the program would read from it, what
// would stop it or act otherwise than its author may think, and what one
// click would remove. Reads through the program's own parser, pattern
// formatter, root names and walk over the lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ini_document.h"
#include "rules/registry_view.h"

namespace checker {

enum class Severity { Error, Warning };

struct Finding {
    int line = 1;  // of the key, or of its section when the key is missing; 0 for no line
    Severity severity = Severity::Warning;
    std::string message;
};

// One step of one click, in the program's order.
struct PlannedStep {
    enum class Kind {
        File,
        RegistryValue,
        Shortcut,
        WholeFolder,
        WholeKey,
        EmptyFolder,
        EmptyKey,
        UninstallEntry,
        Sweep,
        Description,
        Program
    };
    Kind kind = Kind::File;
    bool unregister = false;  // a file that is unregistered as a COM server first
    std::string path;         // file, shortcut or folder
    std::string root;         // registry steps: the root key, its name in full
    std::string key;          // below the root
    std::string value;        // a registry value's name; empty for the default value
    // The view the entry names; the program's own when it names none. The
    // program's closing steps (sweep, description, program) have none.
    description::View view = description::View::Program;
    // Why the program leaves the entry in place, whatever is there: the
    // outcome its log gives it, then the reason; empty where it tries.
    std::string stays;
    // A folder listed to go when empty that holds the installation folder:
    // the batch file removes it after that folder, if it is empty then.
    bool after_installation_folder = false;
};

// The texts the user reads, formatted as the program formats them at start.
struct ShownTexts {
    std::string caption;          // the window's, from key 3
    std::string closing_message;  // key 6
    std::string restart_note;     // key 7; added when something stays until the restart
    std::optional<std::string> left_behind_note;  // key 9; the program's own note when missing
};

// A pattern that fails at start: the program shows its error report and
// ends before its window opens, removing nothing.
struct StartFailure {
    std::string key;
    std::string message;  // as the error report gives it
};

struct CheckOptions {
    int code_page = 1252;     // the ANSI code page the program runs in
    std::string install_dir;  // the installation folder when known, with a trailing backslash
    int program_bits = 32;    // the program that runs: the shipped 32-bit one, or a 64-bit one
    bool per_user = false;    // an installation for one user, as its author says
};

struct CheckResult {
    // Unicode after a byte-order mark: then every text below is wide UTF-8
    // (win/utf16_text.h) and names things as written; else ANSI bytes.
    description::TextForm form = description::TextForm::Ansi;
    std::vector<Finding> findings;  // by line
    std::string app_name;
    std::string app_key;
    std::optional<StartFailure> stops_at_start;  // the first failure in the program's order
    description::View entry_view = description::View::Program;  // the uninstall entry's
    ShownTexts texts;                                           // when the program starts
    std::vector<PlannedStep> plan;                              // empty when it stops at start

    int Count(Severity severity) const;
};

CheckResult CheckDescription(std::string_view file_bytes, const CheckOptions& options);

// The installation folder as the dry run names it.
std::string InstallFolderText(const CheckOptions& options);

}  // namespace checker
