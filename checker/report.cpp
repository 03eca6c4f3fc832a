#include "checker/report.h"

#include <cstdio>

#include "checker/code_page.h"
#include "checker/program_view.h"
#include "rules/recorded_items.h"
#include "rules/utf16_text.h"

namespace checker {
namespace {

const char* SeverityName(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

std::string Plural(int n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// What the user meets when a pattern fails at start.
std::string StopText(const StartFailure& stop) {
    return "the program stops before its window opens: pattern " + stop.key + " fails with \"" +
           stop.message +
           "\"; it shows \"Application Error\", ends with exit code 1 and removes nothing";
}

std::string UninstallString(const CheckOptions& options) {
    return "\"" + InstallFolderText(options) + "Uninstall.exe\"";
}

// What deployment tools run when no one is at the screen.
std::string QuietUninstallString(const CheckOptions& options) {
    return UninstallString(options) + " /S";
}

std::string RegistryPath(const std::string& root, const std::string& key) {
    return key.empty() ? root : root + "\\" + key;
}

std::string EntryRoot(const CheckOptions& options) {
    return IsPerUser(options) ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// Which registry view the entry is written in, for the installer's author.
std::string EntryViewNote(const CheckOptions& options, description::View view) {
    const int bits = StepViewBits(options, view);
    if (bits == 0) {
        return "  (in no registry view: the description names one that is neither 32 nor 64, "
               "and the program leaves the entry)\n";
    }
    if (IsPerUser(options)) {
        return "  (HKEY_CURRENT_USER\\Software\\Microsoft is the same in both registry views)\n";
    }
    const std::string in_view =
        "  (on 64-bit Windows in the " + std::to_string(bits) + "-bit registry view, ";
    if (view != description::View::Program) return in_view + "as the description names it)\n";
    return in_view + "where a " + std::to_string(bits) + "-bit installer writes it)\n";
}

// The view a step's entry names, which the plan shows: where it names none,
// the step is done in the program's own.
std::string ViewText(const PlannedStep& step) {
    return step.view == description::View::Bits32   ? " (32-bit view)"
           : step.view == description::View::Bits64 ? " (64-bit view)"
                                                    : "";
}

// Where the running program reaches a step's registry key or path on
// 64-bit Windows, where that is elsewhere.
std::string RedirectedTarget(const PlannedStep& step, const CheckOptions& options) {
    const int bits = StepViewBits(options, step.view);
    return step.root.empty() ? RedirectedPath(bits, step.path)
                             : RedirectedKey(bits, step.root, step.key);
}

// The view as JSON gives it: its bits, or null where there is none.
std::string JsonView(const CheckOptions& options, description::View view) {
    const int bits = StepViewBits(options, view);
    return bits == 0 ? "null" : std::to_string(bits);
}

// The steps that act in a view: all but the program's closing ones.
bool HasView(PlannedStep::Kind kind) {
    return kind != PlannedStep::Kind::Sweep && kind != PlannedStep::Kind::Description &&
           kind != PlannedStep::Kind::Program;
}

// UTF-8 text escaped for a JSON string.
std::string JsonEscaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// A JSON string of UTF-8 text.
std::string Json(const std::string& utf8) {
    return "\"" + JsonEscaped(utf8) + "\"";
}

bool IsSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}

// A JSON string of a Unicode description's text (wide UTF-8): every
// character kept, a lone surrogate as its \u escape.
std::string JsonOfUnicode(const std::string& text) {
    const win::Utf16String wide = win::WideUtf8ToUtf16(text);
    std::string out = "\"";
    size_t run = 0;  // start of the well-formed text not yet written
    for (size_t i = 0; i < wide.size(); ++i) {
        const bool pair = i + 1 < wide.size() && wide[i] >= 0xD800 && wide[i] <= 0xDBFF &&
                          wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
        if (pair) {
            ++i;
            continue;
        }
        if (!IsSurrogate(wide[i])) continue;
        out += JsonEscaped(win::Utf16ToUtf8(wide.substr(run, i - run)));
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(wide[i]));
        out += escaped;
        run = i + 1;
    }
    return out + JsonEscaped(win::Utf16ToUtf8(wide.substr(run))) + "\"";
}

// A Unicode description's text for people: UTF-8, whatever the code page.
std::string Utf8OfUnicode(const std::string& text) {
    return win::Utf16ToUtf8(win::WideUtf8ToUtf16(text));
}

}  // namespace

std::string UninstallEntryKey(const std::string& app_key, const CheckOptions& options) {
    return EntryRoot(options) + "\\" + std::string(removal::kUninstallKey) + app_key;
}

namespace {

// A step's words as it reads when the program tries it.
struct Words {
    std::string step;
    std::string action;
    std::string target;
    const char* json_kind;
};

Words DescribePlannedStep(const PlannedStep& step) {
    using Kind = PlannedStep::Kind;
    switch (step.kind) {
        case Kind::File:
            return {"file", step.unregister ? "unregister, then delete" : "delete", step.path,
                    "file"};
        case Kind::RegistryValue:
            return {"registry value", "delete",
                    RegistryPath(step.root, step.key) + (step.value.empty()
                                                             ? std::string(", the default value")
                                                             : ", value \"" + step.value + "\""),
                    "registry_value"};
        case Kind::Shortcut:
            return {"shortcut", "delete", step.path, "shortcut"};
        case Kind::WholeFolder:
            return {"folder",
                    "remove it and everything in it (never a link, a protected folder, the "
                    "installation folder or a folder above it; links inside go as links, never "
                    "followed)",
                    step.path, "whole_folder"};
        case Kind::WholeKey:
            return {"key",
                    "remove it and everything in it, values and subkeys (never a link or a "
                    "protected key; links inside go as links, never followed)",
                    RegistryPath(step.root, step.key), "whole_key"};
        case Kind::EmptyFolder:
            if (step.after_installation_folder) {
                return {"empty folder",
                        "remove after the installation folder, if it is empty then (batch file)",
                        step.path, "empty_folder"};
            }
            return {"empty folder",
                    "remove if empty (never a link, a protected folder or its contents)", step.path,
                    "empty_folder"};
        case Kind::EmptyKey:
            return {"empty key",
                    "remove if it has no values and no subkeys (never a protected key)",
                    RegistryPath(step.root, step.key), "empty_key"};
        case Kind::UninstallEntry:
            return {"uninstall entry", "delete (when it has no subkeys)",
                    RegistryPath(step.root, step.key), "uninstall_entry"};
        case Kind::Sweep:
            return {"folder",
                    "empty, sparing Uninstall.exe and Uninstall.ini and following no links "
                    "(only a folder that holds Uninstall.ini and is no drive or share root "
                    "nor system folder)",
                    step.path, "folder_sweep"};
        case Kind::Description:
            return {"description", "delete", step.path, "description"};
        case Kind::Program:
            return {"program",
                    "delete after it has exited, then remove the folder if it was emptied "
                    "(batch file)",
                    step.path, "program"};
    }
    return {};
}

}  // namespace

StepText DescribeStep(const PlannedStep& step) {
    Words words = DescribePlannedStep(step);
    StepText text{std::move(words.step), std::move(words.action), std::move(words.target),
                  words.json_kind, step.stays};
    if (!step.stays.empty()) text.action = "stays";
    return text;
}

std::string TextReport(const FileReport& file, const ReportOptions& options) {
    const int code_page = options.check.code_page;
    const CheckResult& r = file.result;
    const std::string prefix = file.name + ": ";
    auto line = [&](const std::string& head, const std::string& text) {
        return head +
               (r.form == description::TextForm::Unicode ? Utf8OfUnicode(text)
                                                         : ForTerminal(text, code_page)) +
               "\n";
    };
    std::string out;
    for (const Finding& f : r.findings) {
        const std::string place = f.line ? ":" + std::to_string(f.line) : std::string();
        out += line(file.name + place + ": " + SeverityName(f.severity) + ": ", f.message);
    }
    if (r.app_key.empty()) {
        out += prefix + "AppKey is empty: no uninstall entry to create or remove\n";
    } else {
        out += line(prefix + "AppKey: ", r.app_key);
        const CheckOptions& check = options.check;
        out += line(prefix + "the installer creates ", UninstallEntryKey(r.app_key, check));
        out += line(IsPerUser(check) ? "  (an installation for all users: HKEY_LOCAL_MACHINE\\"
                                     : "  (an installation for one user: HKEY_CURRENT_USER\\",
                    std::string(removal::kUninstallKey) + r.app_key + "; both are removed)");
        out += line("  DisplayName = ", r.app_name);
        out += line("  UninstallString = ", UninstallString(options.check));
        out += line("  QuietUninstallString = ", QuietUninstallString(options.check));
        out += EntryViewNote(check, r.entry_view);
    }
    if (options.dry_run && r.stops_at_start) {
        out += line(prefix + "dry run, nothing is changed: ", StopText(*r.stops_at_start));
    } else if (options.dry_run) {
        out += prefix + "dry run, nothing is changed\n";
        out += line("  window caption: ", r.texts.caption);
        out += line("  closing message: ", r.texts.closing_message);
        if (!r.texts.restart_note.empty()) {
            out += line("    and after a blank line when something stays until the next restart: ",
                        r.texts.restart_note);
        }
        out += line("    and after a blank line when something else stays: ",
                    r.texts.left_behind_note ? *r.texts.left_behind_note
                                             : std::string("(no key 9: the program's own note)"));
        out += prefix + "one click would, in this order:\n";
        int n = 0;
        for (const PlannedStep& step : r.plan) {
            StepText text = DescribeStep(step);
            // Where an entry that stays would be is beside the point.
            const std::string redirected =
                text.reason.empty() ? RedirectedTarget(step, options.check) : std::string();
            out += line("  " + std::to_string(++n) + ". ",
                        text.step + ": " + text.action + ": " + text.target + ViewText(step) +
                            (text.reason.empty() ? std::string() : " (" + text.reason + ")") +
                            (redirected.empty() ? std::string()
                                                : " (on 64-bit Windows: " + redirected + ")"));
        }
    }
    out += prefix + Plural(r.Count(Severity::Error), "error") + ", " +
           Plural(r.Count(Severity::Warning), "warning") + "\n";
    return out;
}

std::string JsonReport(const std::vector<FileReport>& files, const ReportOptions& options) {
    const int code_page = options.check.code_page;
    bool unicode = false;  // the current file's form
    auto text = [&](const std::string& s) {
        return unicode ? JsonOfUnicode(s) : Json(ToUtf8(s, code_page));
    };
    std::string out = "{\n  \"code_page\": " + std::to_string(code_page) +
                      ",\n  \"program_bits\": " + std::to_string(options.check.program_bits) +
                      ",\n  \"per_user\": " + (IsPerUser(options.check) ? "true" : "false") +
                      ",\n  \"files\": [";
    for (size_t i = 0; i < files.size(); ++i) {
        const FileReport& file = files[i];
        const CheckResult& r = file.result;
        unicode = r.form == description::TextForm::Unicode;
        out += i ? ",\n    {" : "\n    {";
        out += "\n      \"file\": " + Json(FileNameToUtf8(file.name));
        if (!file.read_error.empty()) {
            out += ",\n      \"read_error\": " + Json(FileNameToUtf8(file.read_error)) + "\n    }";
            continue;
        }
        out += ",\n      \"errors\": " + std::to_string(r.Count(Severity::Error));
        out += ",\n      \"warnings\": " + std::to_string(r.Count(Severity::Warning));
        out += ",\n      \"findings\": [";
        for (size_t k = 0; k < r.findings.size(); ++k) {
            const Finding& f = r.findings[k];
            out += std::string(k ? "," : "") + "\n        {\"line\": " +
                   (f.line ? std::to_string(f.line) : std::string("null")) + ", \"severity\": \"" +
                   SeverityName(f.severity) + "\", \"message\": " + text(f.message) + "}";
        }
        out += r.findings.empty() ? "]" : "\n      ]";
        out += ",\n      \"app_name\": " + text(r.app_name);
        out += ",\n      \"app_key\": " + text(r.app_key);
        out += ",\n      \"uninstall_entry\": ";
        if (r.app_key.empty()) {
            out += "null";
        } else {
            out += "{\"root\": \"" + EntryRoot(options.check) +
                   "\", \"key\": " + text(removal::kUninstallKey + r.app_key) +
                   ", \"DisplayName\": " + text(r.app_name) +
                   ", \"UninstallString\": " + text(UninstallString(options.check)) +
                   ", \"QuietUninstallString\": " + text(QuietUninstallString(options.check)) +
                   ", \"view\": " + JsonView(options.check, r.entry_view) + "}";
        }
        if (options.dry_run) {
            out += ",\n      \"stops_at_start\": ";
            if (r.stops_at_start) {
                out += "{\"key\": " + Json(r.stops_at_start->key) +
                       ", \"message\": " + text(r.stops_at_start->message) + "}";
                out += ",\n      \"texts\": null";
            } else {
                const ShownTexts& shown = r.texts;
                out += "null,\n      \"texts\": {\"caption\": " + text(shown.caption) +
                       ", \"closing_message\": " + text(shown.closing_message) +
                       ", \"restart_note\": " + text(shown.restart_note) +
                       ", \"left_behind_note\": " +
                       (shown.left_behind_note ? text(*shown.left_behind_note) : "null") + "}";
            }
            out += ",\n      \"plan\": [";
            for (size_t k = 0; k < r.plan.size(); ++k) {
                const PlannedStep& planned = r.plan[k];
                const StepText described = DescribeStep(planned);
                out += std::string(k ? "," : "") + "\n        {\"kind\": \"" + described.json_kind +
                       "\", \"action\": " + Json(described.action);
                if (planned.root.empty()) {
                    out += ", \"path\": " + text(planned.path);
                } else {
                    out += ", \"root\": " + text(planned.root) + ", \"key\": " + text(planned.key);
                }
                if (planned.kind == PlannedStep::Kind::RegistryValue) {
                    out += ", \"value\": " + text(planned.value);
                }
                if (HasView(planned.kind)) {
                    out += ", \"view\": " + JsonView(options.check, planned.view);
                }
                const std::string redirected = described.reason.empty()
                                                   ? RedirectedTarget(planned, options.check)
                                                   : std::string();
                if (!redirected.empty()) {
                    out += ", \"on_64_bit_windows\": " + text(redirected);
                }
                if (!described.reason.empty()) out += ", \"reason\": " + Json(described.reason);
                if (planned.after_installation_folder) {
                    out += ", \"after_installation_folder\": true";
                }
                if (planned.kind == PlannedStep::Kind::File) {
                    out +=
                        std::string(", \"unregister\": ") + (planned.unregister ? "true" : "false");
                }
                out += "}";
            }
            out += r.plan.empty() ? "]" : "\n      ]";
        }
        out += "\n    }";
    }
    out += files.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace checker
