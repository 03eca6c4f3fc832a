/*
 * Checks an uninstall description's bytes the way the program would read them. Files over the size
 * limit read as empty; an ANSI description is scanned for non-ASCII bytes, and a Unicode one for
 * replaced bytes. The text is parsed into a document and a list of its lines, and Checks is run
 * over them. Checks reports each problem as a finding with a line number. It also walks the
 * recorded items with itself as the visitor, building the plan of steps the program would take,
 * each with the reason it would leave an item. The paths and keys remembered during the walk are
 * compared afterwards to find folders listed whole above other items and entries listed twice.
 * Findings end up sorted by line.
 */
#include "checker/check.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "rules/app_key.h"
#include "rules/pattern.h"
#include "rules/path_text.h"
#include "checker/code_page.h"
#include "checker/debris_rules.h"
#include "checker/install_place.h"
#include "checker/path_rules.h"
#include "checker/program_view.h"
#include "checker/vocabulary.h"
#include "rules/document_reader.h"
#include "rules/ini_document.h"
#include "rules/recorded_items.h"
#include "rules/root_names.h"

namespace checker {
namespace {

using description::EntryName;
using description::IniDocument;
using description::IniLine;

// Only ASCII letters are folded; all other bytes stay as they are, so the index is case-blind for
// ASCII names alone.
std::string Lower(std::string_view s) {
    std::string lower(s);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// An optional sign and decimal digits, nothing else.
bool IsWholeNumber(std::string_view s) {
    // For example, "+12" and "-3" pass, while "-", "12 " and "" fail.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The lines of the first section line and key line of each name.
class LineIndex {
public:
    // emplace keeps the first entry for a name, so a repeated section or key maps to the line
    // where it first appears. Section and key are joined by a newline into one map key.
    explicit LineIndex(const std::vector<IniLine>& lines) {
        for (const IniLine& line : lines) {
            if (line.key.empty()) {
                sections_.emplace(Lower(line.section), line.number);
            } else {
                keys_.emplace(Lower(line.section) + '\n' + Lower(line.key), line.number);
            }
        }
    }

    // The section's line, or 0 when it is missing.
    int Section(std::string_view section) const {
        auto found = sections_.find(Lower(section));
        return found == sections_.end() ? 0 : found->second;
    }

    // The key's line, or 0 when it is missing.
    int KeyOnly(std::string_view section, std::string_view key) const {
        auto found = keys_.find(Lower(section) + '\n' + Lower(key));
        return found == keys_.end() ? 0 : found->second;
    }

    // The key's line; its section's when the key is missing; else line 1.
    int Key(std::string_view section, std::string_view key) const {
        int line = KeyOnly(section, key);
        if (line == 0) line = Section(section);
        return line == 0 ? 1 : line;
    }

private:
    std::unordered_map<std::string, int> sections_;
    std::unordered_map<std::string, int> keys_;
};

// The unknown names a near known name is looked for.
constexpr size_t kMostHints = 1000;

// The names of the sections the program reads. The registry entries are the numbered sections
// "reg<n>", built where they are used.
const char kTexts[] = "uninstall12";
const char kFiles[] = "oth";
const char kShortcuts[] = "lnk";
const char kWholeFolders[] = "wholedir";
const char kWholeKeys[] = "wholekey";
const char kEmptyFolders[] = "emptydir";
const char kEmptyKeys[] = "emptykey";

// Why the program leaves an entry whose view is neither 32 nor 64.
const char kNoView[] = "left: its registry view is neither 32 nor 64";
const char kLeftForNoView[] = "the entry is left: the program does nothing with it";

// Empty text names no view and is not reported. Any other text that ViewFromText reads as Unknown
// is reported.
bool IsUnknownView(const std::string& text) {
    return !text.empty() && description::ViewFromText(text, "") == description::View::Unknown;
}

class Checks {
public:
    Checks(const IniDocument& document, const std::vector<IniLine>& lines,
           const CheckOptions& options, CheckResult& result)
        : doc_(document),
          lines_(lines),
          index_(lines),
          options_(options),
          // A Unicode description's text is UTF-8, where no byte is a
          // lead byte.
          lead_(document.Form() == description::TextForm::Unicode
                    ? win::NoLeadBytes
                    : LeadByteRule(options.code_page)),
          // An installation for all users is removed with full rights.
          full_rights_(!IsPerUser(options)),
          install_(ComparableFolder(options.install_dir, lead_)),
          result_(result) {}

    // The order matters. CheckTexts sets result_.app_key before the walk uses it. The walk fills
    // paths_, whole_keys_ and empty_keys_, which CheckFoldersGoingWhole and CheckListedTwice then
    // read. PlanFinish appends its steps after the walk's.
    void Run() {
        CheckLines();
        CheckVocabulary();
        CheckTexts();
        CheckList(kFiles, "count", {"", "dllocx", "view"});
        CheckRegistryList();
        CheckList(kShortcuts, "count", {"", "view"});
        CheckList(kWholeFolders, "count", {"", "view"});
        CheckList(kWholeKeys, "count", {"", "root", "view"});
        CheckList(kEmptyFolders, "count", {"", "view"});
        CheckList(kEmptyKeys, "count", {"", "root", "view"});
        CheckDescriptionViews();
        description::DocumentReader reader(doc_);
        removal::WalkRecordedItems(reader, result_.app_key, *this);
        CheckFoldersGoingWhole();
        CheckListedTwice();
        PlanFinish();
        // The window never opens: there is no click to plan.
        if (result_.stops_at_start) result_.plan.clear();
    }

    // The actions of the walk: each step is recorded and its entry checked.
    void File(int n, const std::string& path, bool com_server, description::View view) {
        // Each step records why it would be left. An Unknown view leaves it with kNoView;
        // otherwise FileRefusal gives the reason, which is empty when the program removes the
        // file.
        PlannedStep step;
        step.kind = PlannedStep::Kind::File;
        step.unregister = com_server;
        step.path = path;
        step.view = view;
        step.stays = view == description::View::Unknown ? kNoView : FileRefusal(path);
        result_.plan.push_back(step);
        CheckListView(kFiles, n, view);
        CheckSysnative(kFiles, n, path);
        CheckPath(kFiles, n, path);
        CheckVariable(index_.Key(kFiles, EntryName(n)), EntryOf(kFiles, n), path, "path");
        Remember(kFiles, n, path);
        // The flag is the entry's own key followed by "dllocx"; when it is present but not a
        // number, the warning shows how the program reads it.
        const std::string flag = EntryName(n) + "dllocx";
        if (const std::string* value = doc_.Find(kFiles, flag); value && !IsWholeNumber(*value)) {
            Add(index_.Key(kFiles, flag), Severity::Warning,
                Quoted(flag) + " is not a number (" + Quoted(*value) +
                    "): the program reads it as " + (com_server ? "yes" : "no"));
        }
        if (!com_server) return;
        // Compared case-blind, so "x.DLL" passes while "x.exe" flagged as a COM server is warned.
        std::string_view extension = ExtensionOf(FileNameOf(path, lead_));
        if (!SameAsciiCaseBlind(extension, ".dll") && !SameAsciiCaseBlind(extension, ".ocx") &&
            !SameAsciiCaseBlind(extension, ".ax")) {
            Add(index_.Key(kFiles, flag), Severity::Warning,
                "entry " + EntryName(n) +
                    " of [oth] is flagged as a COM server but is no .dll, .ocx or .ax: "
                    "regsvr32 is run on it all the same");
        }
    }

    void RegistryValue(int n, const std::string& root, const std::string& key,
                       const std::string& value, description::View view) {
        const std::string section = "reg" + EntryName(n);
        // The root the program selects, which can differ from the one written; CheckRoot reports
        // that difference below.
        const std::string selected = removal::kRootNames[removal::RootIndexFromName(root)];
        PlannedStep step;
        step.kind = PlannedStep::Kind::RegistryValue;
        step.root = selected;
        step.key = key;
        step.value = value;
        step.view = view;
        if (view == description::View::Unknown) step.stays = kNoView;
        result_.plan.push_back(step);
        CheckView(view, section, "view", "[" + section + "]");
        if (key.empty()) {
            Add(index_.Key(section, "key"), Severity::Error,
                "[" + section + "] has an empty key: the value is deleted in the root " + selected +
                    " itself");
        }
        // A key written as "HKEY_..\Software\.." also names its root inside the key. The program
        // looks for that whole text below the selected root.
        const std::string_view written_root = RootAtStartOf(key);
        if (!written_root.empty()) {
            Add(index_.Key(section, "key"), Severity::Error,
                "key " + Quoted(key) + " of [" + section + "] starts with the root name " +
                    std::string(written_root) + ": it is looked for below " + selected +
                    " and not found; give the root in root= and the path below it in key=");
        }
        CheckRoot(index_.Key(section, "root"), "[" + section + "]", root);
        CheckVariable(index_.Key(section, "key"), "key", key, "key", " of [" + section + "]");
        // Right for a file association's default value; a slip otherwise.
        if (value.empty()) {
            Add(index_.Key(section, "value"), Severity::Warning,
                "[" + section + "] deletes the default (unnamed) value of " +
                    (key.empty() ? selected : selected + "\\" + key) +
                    ", as for a file association: value= is empty");
        }
    }

    // Handled like File, without the COM server flag.
    void Shortcut(int n, const std::string& path, description::View view) {
        PlannedStep step;
        step.kind = PlannedStep::Kind::Shortcut;
        step.path = path;
        step.view = view;
        step.stays = view == description::View::Unknown ? kNoView : FileRefusal(path);
        result_.plan.push_back(step);
        CheckListView(kShortcuts, n, view);
        CheckSysnative(kShortcuts, n, path);
        CheckPath(kShortcuts, n, path);
        CheckVariable(index_.Key(kShortcuts, EntryName(n)), EntryOf(kShortcuts, n), path, "path");
        Remember(kShortcuts, n, path);
    }

    // WholeFolderProblem's finding is an error. FolderRefusal's reason only marks the step as
    // left.
    void WholeFolder(int n, const std::string& path, description::View view) {
        PlanFolder(PlannedStep::Kind::WholeFolder, kWholeFolders, n, path, view,
                   WholeFolderProblem(path, lead_, options_.install_dir),
                   view == description::View::Unknown
                       ? kNoView
                       : FolderRefusal(path, lead_, options_.install_dir, FolderList::Whole,
                                       full_rights_));
    }

    void WholeKey(int n, const std::string& root, const std::string& key, description::View view) {
        PlanKey(PlannedStep::Kind::WholeKey, kWholeKeys, n, root, key, view);
    }

    // One that holds the installation folder goes after it, from the batch file.
    void EmptyFolder(int n, const std::string& path, description::View view) {
        const std::string stays = view == description::View::Unknown
                                      ? kNoView
                                      : FolderRefusal(path, lead_, options_.install_dir,
                                                      FolderList::WhenEmpty, full_rights_);
        // Only a folder the program would act on is moved. It must hold the installation folder by
        // ComparableFolder text, and install_ may be empty.
        const bool after_installation =
            stays.empty() && Holds(ComparableFolder(path, lead_), install_);
        PlanFolder(PlannedStep::Kind::EmptyFolder, kEmptyFolders, n, path, view,
                   FolderProblem(path, lead_, options_.install_dir), stays);
        if (!after_installation) return;
        result_.plan.back().after_installation_folder = true;
        // PlanFolder has already checked and remembered the entry. Only its step moves from the
        // plan to the list that PlanFinish appends last.
        after_installation_.push_back(std::move(result_.plan.back()));
        result_.plan.pop_back();
    }

    void EmptyKey(int n, const std::string& root, const std::string& key, description::View view) {
        PlanKey(PlannedStep::Kind::EmptyKey, kEmptyKeys, n, root, key, view);
    }

    // Under HKEY_CURRENT_USER too, where a per-user installation puts it.
    void UninstallEntry(const std::string& key, description::View view) {
        // One step for each of the two roots, both in the same view. An Unknown view leaves both.
        result_.entry_view = view;
        for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
            PlannedStep step;
            step.kind = PlannedStep::Kind::UninstallEntry;
            step.root = root;
            step.key = key;
            step.view = view;
            if (view == description::View::Unknown) step.stays = kNoView;
            result_.plan.push_back(step);
        }
    }

private:
    // An entry of a list of folders: planned, and reported when unfit.
    void PlanFolder(PlannedStep::Kind kind, const char* section, int n, const std::string& path,
                    description::View view, const std::string& problem, const std::string& stays) {
        // The step is planned whatever the problem is; the problem only adds an error finding.
        PlannedStep step;
        step.kind = kind;
        step.path = path;
        step.view = view;
        step.stays = stays;
        result_.plan.push_back(step);
        CheckListView(section, n, view);
        const int line = index_.Key(section, EntryName(n));
        if (!problem.empty()) {
            Add(line, Severity::Error,
                EntryOf(section, n) + (path.empty() ? std::string() : " " + Quoted(path)) + ": " +
                    problem);
        }
        CheckVariable(line, EntryOf(section, n), path, "path");
        // Only an entry with no refusal and no problem is marked fit. Of those, only a [wholedir]
        // entry is then taken to go whole.
        Remember(section, n, path, stays.empty() && problem.empty());
    }

    // An entry of a list of keys: planned, and reported when unfit.
    void PlanKey(PlannedStep::Kind kind, const char* section, int n, const std::string& root,
                 const std::string& key, description::View view) {
        // The root is normalized through its index, so the plan and the comparisons use the name
        // the program selects.
        const size_t root_index = removal::RootIndexFromName(root);
        const std::string selected = removal::kRootNames[root_index];
        PlannedStep step;
        step.kind = kind;
        step.root = selected;
        step.key = key;
        step.view = view;
        step.stays =
            view == description::View::Unknown ? kNoView : KeyRefusal(root_index, key, lead_);
        result_.plan.push_back(step);
        CheckListView(section, n, view);
        const std::string entry = EntryName(n);
        const std::string of = EntryOf(section, n);
        const int line = index_.Key(section, entry);
        const std::string shown = Quoted(selected + "\\" + key);
        const std::string problem = KeyProblem(root_index, key, lead_);
        if (!problem.empty()) {
            Add(line, Severity::Error, of + " " + shown + ": " + problem);
        }
        CheckRoot(index_.Key(section, entry + "root"), of, root);
        CheckVariable(line, of, key, "key");
        // The vendor-key warning is given only to a whole key that has no problem of its own.
        if (kind == PlannedStep::Kind::WholeKey && problem.empty() &&
            IsVendorKey(root_index, key, lead_)) {
            Add(line, Severity::Warning,
                of + " " + shown +
                    " is a vendor's key, one level below Software, where each of its products "
                    "keeps its settings: everything in it goes, the other products' too; list "
                    "the application's own key (Software\\<vendor>\\<application>) in [" +
                    kWholeKeys + "] and this one in [" + kEmptyKeys + "]");
        }
        // Only keys without problems are remembered for CheckListedTwice, which compares them by
        // root, view bits and text.
        if (problem.empty()) {
            // A key that both views share is one key, whichever view names it.
            const int bits =
                RedirectedKey(32, selected, key).empty() ? 0 : StepViewBits(options_, view);
            (kind == PlannedStep::Kind::WholeKey ? whole_keys_ : empty_keys_)
                .push_back({n, line, root_index, bits, ComparableKey(key, lead_), shown});
        }
    }

    // For example, "entry 3 of [oth]".
    static std::string EntryOf(const char* section, int n) {
        return "entry " + EntryName(n) + " of [" + section + "]";
    }

    // An entry's own view text that names no view. One that comes from the
    // description's default is reported once, on the default's line.
    void CheckView(description::View view, const std::string& section, const std::string& key,
                   const std::string& subject) {
        if (view != description::View::Unknown) return;
        const std::string text = doc_.ReadString(section, key, "");
        // An empty own text means the Unknown view came from the description's default, and
        // CheckDescriptionViews reports that once.
        if (text.empty()) return;
        Add(index_.Key(section, key), Severity::Error,
            subject + " names view " + Quoted(text) + ", neither 32 nor 64: " + kLeftForNoView);
    }

    void CheckListView(const char* section, int n, description::View view) {
        CheckView(view, section, EntryName(n) + "view", EntryOf(section, n));
    }

    // The two defaults in [uninstall12]: "view" for entries that name none of their own, and
    // "entryview" for the uninstall entry.
    void CheckDescriptionViews() {
        const std::string all = doc_.ReadString(kTexts, "view", "");
        if (IsUnknownView(all)) {
            Add(index_.Key(kTexts, "view"), Severity::Error,
                "view " + Quoted(all) +
                    " of [uninstall12] is neither 32 nor 64: every entry that names no view of "
                    "its own is left: the program does nothing with them");
        }
        const std::string entry = doc_.ReadString(kTexts, "entryview", "");
        if (IsUnknownView(entry)) {
            Add(index_.Key(kTexts, "entryview"), Severity::Error,
                "entryview " + Quoted(entry) +
                    " of [uninstall12] is neither 32 nor 64: the uninstall entry is left: the "
                    "program does not delete it");
        }
    }

    // Only 32-bit programs see <Windows>\Sysnative: the 64-bit program
    // finds nothing there.
    void CheckSysnative(const char* section, int n, const std::string& path) {
        // Checked only when the options say the program is 64-bit.
        if (options_.program_bits != 64 || !IsInSysnative(path)) return;
        Add(index_.Key(section, EntryName(n)), Severity::Warning,
            EntryOf(section, n) + " " + Quoted(path) +
                ": only a 32-bit program sees Sysnative, and the 64-bit program finds nothing "
                "there; list it in System32, with " +
                EntryName(n) + "view=64");
    }

    // The first byte, the drive letter, is skipped and ":\Windows\Sysnative\" is compared
    // case-blind. The path must be longer than that text, so the substring stays within it and the
    // bare folder does not match. For example, "D:\windows\sysnative\a.dll" matches.
    static bool IsInSysnative(const std::string& path) {
        const std::string_view folder = ":\\Windows\\Sysnative\\";
        return path.size() > folder.size() &&
               SameAsciiCaseBlind(std::string_view(path).substr(1, folder.size()), folder);
    }

    // A "%NAME%" in a path or key, which the program takes as written.
    void CheckVariable(int line, const std::string& subject, const std::string& text,
                       const char* what, const std::string& after = {}) {
        // An empty result means the text has no unexpanded variable.
        const std::string_view variable = UnexpandedVariable(text, lead_);
        if (variable.empty()) return;
        Add(line, Severity::Warning,
            subject + " " + Quoted(text) + after + ": " + std::string(variable) +
                " is not expanded: the program takes the " + what +
                " as written, percent signs and all; write it as the installer resolved it");
    }

    // A listed file, shortcut or folder, as the lists are compared.
    struct ListedPath {
        const char* section;
        int n;
        std::string path;        // as listed
        std::string comparable;  // ComparableFolder's; empty when not full
        bool goes_whole;         // an entry of [wholedir] that the program takes at its word
    };
    // A listed key that the program takes at its word.
    struct ListedKey {
        int n;
        int line;
        size_t root;
        int view;                // its view's bits; 0 where the views share it
        std::string comparable;  // ComparableKey's
        std::string shown;       // quoted, with its root
    };
    // The section is compared by its text. Files and shortcuts take the default fit of false, so
    // they never go whole.
    void Remember(const char* section, int n, const std::string& path, bool fit = false) {
        const bool whole = section == std::string_view(kWholeFolders);
        paths_.push_back({section, n, path, ComparableFolder(path, lead_), whole && fit});
    }

    // A folder listed whole that holds other listed items may be the
    // vendor's, shared by its products. In the order of their text, what a
    // folder holds lies from where its own text and a "\" would be to where
    // its text and a "]", the byte after "\", would be: found at no more
    // cost than a sort, however long the lists.
    void CheckFoldersGoingWhole() {
        // Only entries with a full, comparable text take part; the stable sort keeps entries with
        // equal text in walk order.
        std::vector<const ListedPath*> sorted;
        for (const ListedPath& listed : paths_) {
            if (!listed.comparable.empty()) sorted.push_back(&listed);
        }
        auto text_before = [](const ListedPath* listed, const std::string& text) {
            return listed->comparable < text;
        };
        std::stable_sort(
            sorted.begin(), sorted.end(),
            [](const ListedPath* a, const ListedPath* b) { return a->comparable < b->comparable; });
        for (const ListedPath& whole : paths_) {
            if (!whole.goes_whole) continue;
            // For example, with the comparable texts "c:\a", "c:\a\b", "c:\a\c" and "c:\ab", whole
            // "c:\a" gives first at "c:\a\b". "c:\a]" sorts before "c:\ab" because ']' comes
            // before 'b', so last lands at "c:\ab". Two held items are found, and the entry itself
            // is excluded.
            const auto first = std::lower_bound(sorted.begin(), sorted.end(),
                                                whole.comparable + "\\", text_before);
            const auto last =
                std::lower_bound(first, sorted.end(), whole.comparable + "]", text_before);
            if (first == last) continue;
            // The first held item is named in full, and the rest are only counted; two held items
            // give "and 1 more listed item".
            const size_t more = static_cast<size_t>(last - first) - 1;
            Add(index_.Key(kWholeFolders, EntryName(whole.n)), Severity::Warning,
                EntryOf(kWholeFolders, whole.n) + " " + Quoted(whole.path) + " holds " +
                    EntryOf((*first)->section, (*first)->n) + " " + Quoted((*first)->path) +
                    (more == 0 ? std::string()
                               : " and " + std::to_string(more) + " more listed item" +
                                     (more == 1 ? "" : "s")) +
                    ": a folder above other listed items may be the vendor's, shared by its "
                    "products, and everything in it goes, the other products' files too; list "
                    "the application's own folder in [" +
                    kWholeFolders + "] and this one in [" + kEmptyFolders + "]");
        }
    }

    // A folder or key listed both to go whole and to go when empty, the
    // first such entry of the list of what goes when empty named.
    void CheckListedTwice() {
        const std::string advice =
            ": it goes whole, with everything in it, before the lists of what goes when empty "
            "are looked at; list it once, as what goes when empty where other products may keep "
            "something in it";
        std::vector<const ListedPath*> empty_folders;
        for (const ListedPath& listed : paths_) {
            if (listed.section == std::string_view(kEmptyFolders) && !listed.comparable.empty()) {
                empty_folders.push_back(&listed);
            }
        }
        // Ties are ordered by entry number, so lower_bound finds the lowest-numbered [emptydir]
        // entry with equal text.
        auto by_folder = [](const ListedPath* a, const ListedPath* b) {
            return a->comparable != b->comparable ? a->comparable < b->comparable : a->n < b->n;
        };
        std::sort(empty_folders.begin(), empty_folders.end(), by_folder);
        for (const ListedPath& whole : paths_) {
            if (whole.section != std::string_view(kWholeFolders) || whole.comparable.empty()) {
                continue;
            }
            const auto empty =
                std::lower_bound(empty_folders.begin(), empty_folders.end(), whole.comparable,
                                 [](const ListedPath* listed, const std::string& text) {
                                     return listed->comparable < text;
                                 });
            if (empty == empty_folders.end() || (*empty)->comparable != whole.comparable) continue;
            Add(index_.Key(kWholeFolders, EntryName(whole.n)), Severity::Warning,
                EntryOf(kWholeFolders, whole.n) + " " + Quoted(whole.path) + " is also " +
                    EntryOf(kEmptyFolders, (*empty)->n) + advice);
        }
        // Keys match only with the same root, view bits and text. The probe's n of 0 places it at
        // or before the lowest-numbered of its equals.
        auto by_key = [](const ListedKey& a, const ListedKey& b) {
            if (a.root != b.root) return a.root < b.root;
            if (a.view != b.view) return a.view < b.view;
            return a.comparable != b.comparable ? a.comparable < b.comparable : a.n < b.n;
        };
        std::sort(empty_keys_.begin(), empty_keys_.end(), by_key);
        for (const ListedKey& whole : whole_keys_) {
            const auto empty = std::lower_bound(
                empty_keys_.begin(), empty_keys_.end(),
                ListedKey{0, 0, whole.root, whole.view, whole.comparable, {}}, by_key);
            if (empty == empty_keys_.end() || empty->root != whole.root ||
                empty->view != whole.view || empty->comparable != whole.comparable) {
                continue;
            }
            Add(whole.line, Severity::Warning,
                EntryOf(kWholeKeys, whole.n) + " " + whole.shown + " is also " +
                    EntryOf(kEmptyKeys, empty->n) + advice);
        }
    }

    // A root= that is missing or none of the seven names selects the user's.
    void CheckRoot(int line, const std::string& subject, const std::string& root) {
        // An empty root and an unknown one get different messages, but either selects
        // HKEY_CURRENT_USER.
        if (root.empty()) {
            Add(line, Severity::Warning, subject + " names no root: HKEY_CURRENT_USER is used");
        } else if (!removal::IsRootName(root)) {
            Add(line, Severity::Warning,
                "root " + Quoted(root) + " of " + subject +
                    " is none of the seven root names: HKEY_CURRENT_USER is used");
        }
    }

    void Add(int line, Severity severity, std::string message) {
        result_.findings.push_back({line, severity, std::move(message)});
    }

    // Repeated sections and keys, and values longer than a read gives.
    void CheckLines() {
        // The parser sets repeated. The index points the message at the first appearance, whose
        // keys the repeated one joins.
        for (const IniLine& line : lines_) {
            if (line.key.empty()) {
                if (line.repeated) {
                    Add(line.number, Severity::Warning,
                        "section [" + line.section + "] repeats line " +
                            std::to_string(index_.Section(line.section)) +
                            ": its keys join that section, where the first of two equal keys "
                            "wins");
                }
                continue;
            }
            if (line.repeated) {
                Add(line.number, Severity::Warning,
                    "key " + Quoted(line.key) + " of [" + line.section + "] repeats line " +
                        std::to_string(index_.KeyOnly(line.section, line.key)) +
                        ": the first one is read");
            }
            // Longer values are warned on their own line, with the number of bytes the program
            // actually reads.
            if (line.value_length > description::kMaxValueLength) {
                Add(line.number, Severity::Warning,
                    "the value of " + Quoted(line.key) + " is " +
                        std::to_string(line.value_length) +
                        " bytes long: the program reads only its first " +
                        std::to_string(description::kMaxValueLength));
            }
        }
    }

    // Sections and keys that the program never reads, with the name likely
    // meant: for the first kMostHints of them, so that a file of many
    // unknown names takes no longer to check than any other of its size.
    void CheckVocabulary() {
        // hint() counts only names already known to be unknown, because the first check of each
        // name passes false. past_the_hints adds its note to one finding only, the one that goes
        // over the limit. With kMostHints at 1000, the 1001st unknown name gets the note and no
        // hint, and later ones get neither.
        size_t unknown = 0;
        // A hint is looked for; the first name past the last one says so.
        auto hint = [&] { return ++unknown <= kMostHints; };
        auto past_the_hints = [&] {
            return unknown == kMostHints + 1 ? " (no names are offered past the first " +
                                                   std::to_string(kMostHints) + " unknown ones)"
                                             : std::string();
        };
        for (const IniLine& line : lines_) {
            if (line.key.empty()) {
                // A cheap check without a hint comes first, so that a known name never uses up one
                // of the hints.
                if (CheckSectionName(line.section, false).known) continue;
                const NameCheck section = CheckSectionName(line.section, hint());
                Add(line.number, Severity::Warning,
                    "section [" + line.section + "] is not read by the program" +
                        (section.nearest.empty() ? std::string()
                                                 : ": did you mean [" + section.nearest + "]?") +
                        past_the_hints());
                continue;
            }
            // Reported once, on its section's line.
            if (!CheckSectionName(line.section, false).known) continue;
            if (CheckKeyName(line.section, line.key, false).known) continue;
            const NameCheck key = CheckKeyName(line.section, line.key, hint());
            std::string message =
                "key " + Quoted(line.key) + " of [" + line.section + "] is not read by the program";
            if (!key.nearest.empty()) {
                message += ": did you mean " + Quoted(key.nearest);
                if (!SameAsciiCaseBlind(key.nearest_section, line.section)) {
                    message += " of [" + key.nearest_section + "]";
                }
                message += "?";
            }
            Add(line.number, Severity::Warning, std::move(message) + past_the_hints());
        }
    }

    // The application's name and the window's texts in the order the program
    // reads them at start, the patterns formatted as it formats them.
    void CheckTexts() {
        // Without the section, app_name and app_key stay empty and no text is read.
        if (index_.Section(kTexts) == 0) {
            Add(1, Severity::Error,
                "no [uninstall12] section: the window shows no texts, and no uninstall entry is "
                "removed");
            return;
        }
        result_.app_name = doc_.ReadString(kTexts, "appname", "");
        // The walk that Run starts afterwards reads this key.
        result_.app_key = app::AppKeyFromName(result_.app_name);
        if (result_.app_name.empty()) {
            Add(index_.Key(kTexts, "appname"), Severity::Warning,
                "no application name: AppKey is empty and no uninstall entry is removed");
        }
        struct Text {
            const char* key;
            bool pattern;
            const char* when_empty;  // what the user then misses; null for optional notes
            std::string* shown;      // where the dry run shows it, if it does
        };
        ShownTexts& shown = result_.texts;
        std::string left_behind_note;
        // Patterns are formatted with the application's name. The entries without a when_empty
        // text are optional notes, and an empty one is not reported.
        const Text texts[] = {
            {"2", false, "the window has no title", nullptr},
            {"3", true, "the window has no subtitle and no caption", &shown.caption},
            {"1", false, "the cancel button has no caption", nullptr},
            {"5", false, "the uninstall button has no caption", nullptr},
            {"4", true, "the window has no explanatory text", nullptr},
            {"text", false, "the footer shows no text", nullptr},
            {"6", true, "the closing message shows no text", &shown.closing_message},
            {"7", true, nullptr, &shown.restart_note},
            {"8", true, nullptr, nullptr},
            {"9", true, nullptr, &left_behind_note},
        };
        for (const Text& text : texts) {
            const int line = index_.Key(kTexts, text.key);
            std::string value = doc_.ReadString(kTexts, text.key, "");
            if (text.pattern) {
                app::FormatResult formatted =
                    app::FormatPatternIn(doc_.Form(), value, result_.app_name);
                // The first pattern that fails is recorded in stops_at_start, which makes Run
                // clear the plan. A failed pattern's value is not shown.
                if (formatted.status != app::FormatResult::Status::Ok) {
                    const std::string message =
                        formatted.status == app::FormatResult::Status::Malformed ? formatted.message
                                                                                 : "Out of memory";
                    Add(line, Severity::Error,
                        std::string("pattern ") + text.key +
                            " stops the program before its window opens: " + Quoted(message));
                    if (!result_.stops_at_start) result_.stops_at_start = {text.key, message};
                    continue;
                }
                value = std::move(formatted.text);
            }
            if (text.when_empty && value.empty()) {
                // Numbered keys appear bare, as "key 2", and named ones quoted, as "key \"text\"".
                const std::string name = text.key[0] >= '0' && text.key[0] <= '9'
                                             ? std::string(text.key)
                                             : Quoted(text.key);
                Add(line, Severity::Warning,
                    "key " + name +
                        (doc_.Find(kTexts, text.key) ? " is empty: " : " is missing: ") +
                        text.when_empty);
            }
            if (text.shown) *text.shown = std::move(value);
        }
        // The note is shown only when key 9 exists; the other shown texts are set even when their
        // key is missing.
        if (doc_.Find(kTexts, "9")) shown.left_behind_note = std::move(left_behind_note);
    }

    // A count as the program reads it; a value that is not a number is an error.
    int Count(const char* section, const char* key, bool* present) {
        // ReadInteger's result, which defaults to 0 when the key is missing, is what the program
        // uses. A value that is not a number is reported together with that result.
        const std::string* value = doc_.Find(section, key);
        *present = value != nullptr;
        const int count = doc_.ReadInteger(section, key, 0);
        if (value && !IsWholeNumber(*value)) {
            Add(index_.Key(section, key), Severity::Error,
                Quoted(key) + " of [" + section + "] is not a number (" + Quoted(*value) +
                    "): the program reads it as " + std::to_string(count));
        }
        return count;
    }

    // How a list's entries and count are named in findings.
    struct ListNames {
        std::function<std::string(int)> entry;         // "entry 3 of [oth]"
        std::function<std::string(int, int)> entries;  // "entries 2 to 4 of [oth]"
        std::string count;                             // "its count"
        std::string no_count;                          // "[oth] has no count"
        std::function<int(int)> line_of_entry;
    };

    // Entries above the count, which are never removed, and numbers within
    // it that no entry has.
    void CheckNumbers(const ListNames& names, const std::vector<int>& present, int count,
                      bool has_count, int count_line) {
        // Relies on present being in ascending order. For example, with a count of 5 and present
        // {1, 2, 4, 7}, 7 is above the count, 3 is missing after 2, and 5 is missing at the end.
        // With no count key the count is 0, so every entry is reported as never removed.
        const std::string count_text = names.count + " (" + std::to_string(count) + ")";
        int expected = 1;
        for (int n : present) {
            if (n > count) {
                Add(names.line_of_entry(n), Severity::Warning,
                    has_count ? names.entry(n) + " is above " + count_text + ": it is never removed"
                              : names.entry(n) + " is never removed: " + names.no_count);
                continue;
            }
            if (n > expected) AddGap(names, expected, n - 1, count_text, count_line);
            expected = n + 1;
        }
        if (count >= expected) AddGap(names, expected, count, count_text, count_line);
    }

    void AddGap(const ListNames& names, int first, int last, const std::string& count_text,
                int line) {
        Add(line, Severity::Warning,
            first == last ? names.entry(first) + " is missing below " + count_text
                          : names.entries(first, last) + " are missing below " + count_text);
    }

    // An entry's line is the earliest line among its keys, one for each suffix ("" being the bare
    // entry key). It is 0 when none of them exists.
    void CheckList(const char* section, const char* count_key,
                   const std::vector<std::string_view>& suffixes) {
        bool has_count = false;
        const int count = Count(section, count_key, &has_count);
        const std::string of = std::string(" of [") + section + "]";
        ListNames names;
        names.entry = [of](int n) { return "entry " + EntryName(n) + of; };
        names.entries = [of](int first, int last) {
            return "entries " + EntryName(first) + " to " + EntryName(last) + of;
        };
        names.count = "its count";
        names.no_count = std::string("[") + section + "] has no count";
        names.line_of_entry = [&](int n) {
            int line = 0;
            for (std::string_view suffix : suffixes) {
                int at = index_.KeyOnly(section, EntryName(n) + std::string(suffix));
                if (at != 0 && (line == 0 || at < line)) line = at;
            }
            return line;
        };
        CheckNumbers(names, doc_.NumberedKeys(section, suffixes), count, has_count,
                     index_.Key(section, count_key));
    }

    // The count is regcount in [uninstall12], and the entries are the numbered sections "reg<n>".
    void CheckRegistryList() {
        bool has_count = false;
        const int count = Count(kTexts, "regcount", &has_count);
        const std::vector<int> present = doc_.NumberedSections("reg");
        ListNames names;
        names.entry = [](int n) { return "[reg" + EntryName(n) + "]"; };
        names.entries = [](int first, int last) {
            return "[reg" + EntryName(first) + "] to [reg" + EntryName(last) + "]";
        };
        names.count = "regcount";
        names.no_count = "[uninstall12] has no regcount";
        names.line_of_entry = [&](int n) { return index_.Section("reg" + EntryName(n)); };
        CheckNumbers(names, present, count, has_count, index_.Key(kTexts, "regcount"));
        for (int n : present) {
            // The numbers are ascending, so everything after the first one above the count is
            // above it as well.
            if (n > count) break;
            const std::string section = "reg" + EntryName(n);
            if (doc_.ReadString(section, "root", "").empty() &&
                doc_.ReadString(section, "key", "").empty() &&
                doc_.ReadString(section, "value", "").empty()) {
                // The section exists but all three values read empty.
                Add(index_.Section(section), Severity::Warning,
                    "[" + section + "] names no root, key or value: the program skips it");
            }
        }
    }

    // PathProblem's finding is an error on the entry's line.
    void CheckPath(const char* section, int n, const std::string& path) {
        std::string problem = PathProblem(path, lead_);
        if (problem.empty()) return;
        Add(index_.Key(section, EntryName(n)), Severity::Error,
            "entry " + EntryName(n) + " of [" + section + "]" +
                (path.empty() ? std::string() : " " + Quoted(path)) + ": " + problem);
    }

    // After the lists: the sweep of the folder, the description, and the
    // program itself through its batch file.
    void PlanFinish() {
        // With no installation folder given, the placeholder stands in; the description's and the
        // program's names are appended directly to that folder text.
        const std::string folder = InstallFolderText(options_);
        for (PlannedStep::Kind kind : {PlannedStep::Kind::Sweep, PlannedStep::Kind::Description,
                                       PlannedStep::Kind::Program}) {
            PlannedStep step;
            step.kind = kind;
            step.path = kind == PlannedStep::Kind::Sweep         ? folder
                        : kind == PlannedStep::Kind::Description ? folder + "Uninstall.ini"
                                                                 : folder + "Uninstall.exe";
            result_.plan.push_back(step);
        }
        // The batch file's, once the installation folder is gone.
        for (PlannedStep& step : after_installation_) result_.plan.push_back(std::move(step));
    }

    // doc_, lines_ and options_ are references, so a Checks must not outlive what it was given;
    // CheckDescription makes one as a temporary.
    const IniDocument& doc_;
    const std::vector<IniLine>& lines_;
    LineIndex index_;
    const CheckOptions& options_;
    win::LeadBytePredicate lead_;
    bool full_rights_;
    std::string install_;  // the installation folder, as ComparableFolder gives it; may be empty
    CheckResult& result_;
    std::vector<ListedPath> paths_;  // files, shortcuts and folders, in the walk's order
    std::vector<ListedKey> whole_keys_;
    std::vector<ListedKey> empty_keys_;
    std::vector<PlannedStep> after_installation_;  // folders the batch file removes last
};

// Lines that hold bytes outside ASCII, counted as the parser counts lines.
void CheckBytes(std::string_view text, int code_page, std::vector<Finding>& findings) {
    // Lines are numbered from 1 and split with NextLine, as the parser splits them, so the numbers
    // match the other findings. A line gets at most one finding, whatever number of high bytes it
    // holds.
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        ++number;
        const std::string_view line = description::NextLine(text, pos);
        if (std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; })) {
            findings.push_back({number, Severity::Warning,
                                "bytes outside ASCII: what they show depends on the code page "
                                "the program runs in (read here in code page " +
                                    std::to_string(code_page) + ")"});
        }
    }
}

}  // namespace

int CheckResult::Count(Severity severity) const {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.severity == severity;
    }));
}

std::string InstallFolderText(const CheckOptions& options) {
    return options.install_dir.empty() ? std::string("<installation folder>\\")
                                       : options.install_dir;
}

CheckResult CheckDescription(std::string_view file_bytes, const CheckOptions& options) {
    CheckResult result;
    std::string text;
    description::TextForm form = description::TextForm::Ansi;
    // An oversized file leaves the text empty and the form Ansi. The parse then sees nothing, and
    // the later checks report what is missing. The limit is shown in MB by shifting out 20 bits.
    if (file_bytes.size() > description::kMaxDescriptionBytes) {
        result.findings.push_back({1, Severity::Error,
                                   "larger than " +
                                       std::to_string(description::kMaxDescriptionBytes >> 20) +
                                       " MB: the program reads it as empty"});
    } else {
        description::DecodedText decoded = description::DecodeFile(file_bytes);
        form = decoded.form;
        text = std::move(decoded.text);
    }
    // A Unicode description names everything as written; only an ANSI one
    // depends on what the code page holds.
    result.form = form;
    if (form == description::TextForm::Ansi) {
        CheckBytes(text, options.code_page, result.findings);
    } else if (text.find("\xEF\xBF\xBD") != std::string::npos) {
        result.findings.push_back({1, Severity::Warning,
                                   "the file holds bytes that are no UTF-8 (or U+FFFD): the "
                                   "program reads each as U+FFFD"});
    }

    std::vector<IniLine> lines;
    IniDocument document = IniDocument::Parse(text, &lines, form);
    Checks(document, lines, options, result).Run();
    if (!options.install_dir.empty()) {
        const std::string warning = InstallPlaceWarning(
            options.install_dir,
            JudgeInstallPlace(options.install_dir, LeadByteRule(options.code_page)));
        if (!warning.empty()) result.findings.push_back({0, Severity::Warning, warning});
    }
    // The stable sort keeps findings on the same line in the order the checks gave them.
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return result;
}

}  // namespace checker
