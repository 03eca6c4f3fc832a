/*
 * Checks which registry view each item of a description resolves to. The INI text is parsed,
 * wrapped in a DocumentReader and walked by WalkRecordedItems with the name "App". The recorder
 * logs every callback, in call order, as its kind and the ViewBits of its View for a 32-bit
 * program. The rows show the precedence: an item's own view key first, then the view key of
 * [uninstall12], then the program's own 32 bits. The uninstall entry reads entryview first, then
 * that section's view. Values such as 46 or x64 give 0, while surrounding spaces are ignored.
 */
#include "rules/registry_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/document_reader.h"
#include "rules/ini_document.h"
#include "rules/recorded_items.h"

namespace {

using description::View;

// Each action as "<what> <view bits for a 32-bit program>".
struct ViewRecorder {
    void File(int, const std::string&, bool, View v) { Add("file", v); }
    void RegistryValue(int, const std::string&, const std::string&, const std::string&, View v) {
        Add("value", v);
    }
    void Shortcut(int, const std::string&, View v) { Add("shortcut", v); }
    void WholeFolder(int, const std::string&, View v) { Add("wholedir", v); }
    void WholeKey(int, const std::string&, const std::string&, View v) { Add("wholekey", v); }
    void EmptyFolder(int, const std::string&, View v) { Add("emptydir", v); }
    void EmptyKey(int, const std::string&, const std::string&, View v) { Add("emptykey", v); }
    void UninstallEntry(const std::string&, View v) { Add("entry", v); }
    // ViewBits(v, 32) resolves the view for a 32-bit program. An item that names no view therefore
    // logs 32, and one with an unusable value logs 0.
    void Add(const char* what, View v) {
        seen.push_back(std::string(what) + " " + std::to_string(description::ViewBits(v, 32)));
    }
    std::vector<std::string> seen;
};

// Parses, wraps and walks the text, then returns the log in the order the callbacks came.
std::vector<std::string> Views(const std::string& text) {
    const description::IniDocument doc = description::IniDocument::Parse(text);
    description::DocumentReader reader(doc);
    ViewRecorder recorder;
    removal::WalkRecordedItems(reader, "App", recorder);
    return recorder.seen;
}

// One item of every kind. Each section ends in a "%s" where EveryList puts that section's extra
// lines, in the order the sections appear.
const char kEveryList[] =
    "[oth]\ncount=1\n1=C:\\a.dll\n%s"
    "[uninstall12]\nregcount=1\n%s"
    "[reg1]\nroot=HKEY_LOCAL_MACHINE\nkey=Software\\A\nvalue=V\n%s"
    "[lnk]\ncount=1\n1=C:\\a.lnk\n%s"
    "[wholedir]\ncount=1\n1=C:\\A\n%s"
    "[wholekey]\ncount=1\n1=Software\\A\n1root=HKEY_LOCAL_MACHINE\n%s"
    "[emptydir]\ncount=1\n1=C:\\B\n%s"
    "[emptykey]\ncount=1\n1=Software\\B\n1root=HKEY_LOCAL_MACHINE\n%s";

// Each pass replaces the first "%s" still left, so the i-th part goes to the i-th section. Exactly
// eight parts are needed. With fewer, "%s" stays in the text; with more, find returns npos and
// replace throws std::out_of_range. A part must not contain "%s" itself.
std::string EveryList(const std::vector<std::string>& own) {
    std::string text = kEveryList;
    for (const std::string& part : own) text.replace(text.find("%s"), 2, part);
    return text;
}

TEST(RegistryView, EachEntryNamesItsOwnOrTheDescriptionsOrThePrograms) {
    // none adds nothing anywhere. all64 gives every list item its own 1view and [reg1] its view.
    // It leaves [uninstall12] empty, so the entry falls back to 32.
    const std::vector<std::string> none(8, "");
    const std::vector<std::string> all64 = {"1view=64\n", "", "view=64\n", "1view=64\n",
                                            "1view=64\n", "1view=64\n", "1view=64\n", "1view=64\n"};
    struct Case {
        std::string description;
        std::vector<std::string> expected;
    } cases[] = {
        // Nothing said: the program's own, for every entry.
        {EveryList(none),
         {"file 32", "value 32", "shortcut 32", "wholedir 32", "wholekey 32", "emptydir 32",
          "emptykey 32", "entry 32"}},
        // Each entry its own; the uninstall entry says nothing.
        {EveryList(all64),
         {"file 64", "value 64", "shortcut 64", "wholedir 64", "wholekey 64", "emptydir 64",
          "emptykey 64", "entry 32"}},
        // The description's default, which an entry may override.
        {EveryList({"1view=32\n", "view=64\n", "", "", "", "1view=32\n", "", ""}),
         {"file 32", "value 64", "shortcut 64", "wholedir 64", "wholekey 32", "emptydir 64",
          "emptykey 64", "entry 64"}},
        {EveryList({"", "entryview=64\n", "", "", "", "", "", ""}),
         {"file 32", "value 32", "shortcut 32", "wholedir 32", "wholekey 32", "emptydir 32",
          "emptykey 32", "entry 64"}},
        // A view that is neither: no view is guessed at.
        {EveryList({"1view=46\n", "entryview=x64\n", "view= 64 \n", "", "", "", "", ""}),
         {"file 0", "value 64", "shortcut 32", "wholedir 32", "wholekey 32", "emptydir 32",
          "emptykey 32", "entry 0"}},
    };
    // On failure, the description text is streamed to show which row broke.
    for (const Case& c : cases) EXPECT_EQ(Views(c.description), c.expected) << c.description;
}

}  // namespace
