// uninstall-check: reads descriptions as the uninstaller does and reports
// what would stop it or surprise their author, and what one click would do.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "checker/check.h"
#include "checker/code_page.h"
#include "checker/report.h"
#include "rules/ini_document.h"

namespace {

const char kUsage[] =
    "usage: uninstall-check [--codepage N] [--install-dir DIR] [--program 32|64] [--per-user]\n"
    "                       [--dry-run] [--json] [--strict] FILE...\n"
    "Checks uninstall descriptions (Uninstall.ini) as the uninstaller reads them.\n"
    "  --codepage N       the ANSI code page the uninstaller runs in (default 1252)\n"
    "  --install-dir DIR  the installation folder, to name it in the output and warn\n"
    "                     when others than administrators may change it\n"
    "  --program 32|64    the program that runs: the 32-bit Uninstall.exe (default) or\n"
    "                     the 64-bit one; its view is that of the entries that name none\n"
    "  --per-user         an installation for the current user only (also taken when\n"
    "                     the installation folder lies in a user's AppData)\n"
    "  --dry-run          list what one click would remove, in order; nothing is changed\n"
    "  --json             print the findings (and the dry run) as JSON\n"
    "  --strict           exit with 1 on warnings too\n"
    "Exit code: 0 no errors (and with --strict no warnings), 1 errors (or with --strict\n"
    "warnings), 2 usage or a file that cannot be read.\n";

const int kUsageError = 2;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "uninstall-check: %s\n%s", problem.c_str(), kUsage);
    return kUsageError;
}

// The file's bytes, one more than the program reads at most so that a
// larger file can be told; false with the reason when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const size_t limit = description::kMaxDescriptionBytes + 1;
    char buffer[65536];
    size_t got = 0;
    while (bytes.size() < limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.append(buffer, got);
    }
    const bool failed = std::ferror(file) != 0;
    if (failed) error = errno ? std::strerror(errno) : "read error";
    std::fclose(file);
    if (bytes.size() > limit) bytes.resize(limit);
    return !failed;
}

bool ParseCodePage(const char* text, int& code_page) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value <= 0 || value > 65535) return false;
    code_page = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    checker::ReportOptions options;
    bool json = false;
    bool strict = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::puts("uninstall-check " CHECKER_VERSION);
            return 0;
        } else if (arg == "--dry-run") {
            options.dry_run = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--strict") {
            strict = true;
        } else if (arg == "--codepage") {
            if (++i == argc || !ParseCodePage(argv[i], options.check.code_page)) {
                return Usage("--codepage needs a code page number");
            }
            if (!checker::CodePageAvailable(options.check.code_page)) {
                return Usage("code page " + std::to_string(options.check.code_page) +
                             " is not available here");
            }
        } else if (arg == "--program") {
            const std::string bits = ++i == argc ? std::string() : std::string(argv[i]);
            if (bits != "32" && bits != "64") return Usage("--program needs 32 or 64");
            options.check.program_bits = bits == "32" ? 32 : 64;
        } else if (arg == "--per-user") {
            options.check.per_user = true;
        } else if (arg == "--install-dir") {
            if (++i == argc || argv[i][0] == '\0') return Usage("--install-dir needs a folder");
            std::string dir = argv[i];
            if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
            options.check.install_dir = dir;
        } else if (arg == "--") {
            for (++i; i < argc; ++i) names.push_back(argv[i]);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else {
            names.push_back(arg);
        }
    }
    if (names.empty()) return Usage("no description given");

    std::vector<checker::FileReport> reports;
    bool unreadable = false;
    bool faults = false;  // errors, or with --strict any finding
    for (const std::string& name : names) {
        checker::FileReport report;
        report.name = name;
        std::string bytes;
        if (!ReadFileBytes(name, bytes, report.read_error)) {
            unreadable = true;
            if (!json) {
                std::fprintf(stderr, "%s: cannot read: %s\n", name.c_str(),
                             report.read_error.c_str());
            }
        } else {
            report.result = checker::CheckDescription(bytes, options.check);
            faults = faults || report.result.Count(checker::Severity::Error) > 0 ||
                     (strict && report.result.Count(checker::Severity::Warning) > 0);
            if (!json) std::fputs(checker::TextReport(report, options).c_str(), stdout);
        }
        reports.push_back(std::move(report));
    }
    if (json) std::fputs(checker::JsonReport(reports, options).c_str(), stdout);
    return unreadable ? kUsageError : faults ? 1 : 0;
}
