// The program's vocabulary: which names it reads, and the known name
// offered for one it does not.
#include "checker/vocabulary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/description_texts.h"
#include "rules/recorded_items.h"

namespace {

struct NameCase {
    const char* section;
    const char* key;  // null for the section's own name
    bool known;
    const char* nearest;
    const char* nearest_section;
};

const NameCase kNames[] = {
    {"UNINSTALL12", nullptr, true, "", ""},
    {"reg12", nullptr, true, "", ""},
    {"emptydir", nullptr, true, "", ""},
    {"EmptyKey", nullptr, true, "", ""},
    {"lnks", nullptr, false, "lnk", ""},
    {"otth", nullptr, false, "oth", ""},
    {"hto", nullptr, false, "", ""},  // two slips in three letters
    {"reg", nullptr, false, "reg1", ""},
    {"reg0", nullptr, false, "reg1", ""},
    {"reg007", nullptr, false, "reg7", ""},
    {"regs3", nullptr, false, "reg3", ""},
    {"files", nullptr, false, "", ""},
    {"uninstall12", "AppName", true, "", ""},
    {"uninstall12", "9", true, "", ""},
    {"uninstall12", "10", false, "10", "oth"},
    {"uninstall12", "appnme", false, "appname", "uninstall12"},
    {"uninstall12", "regcont", false, "regcount", "uninstall12"},
    {"uninstall12", "count", false, "count", "oth"},
    {"oth", "12DLLOCX", true, "", ""},
    {"oth", "0", false, "1", "oth"},
    {"oth", "01", false, "1", "oth"},
    {"oth", "3dlocx", false, "3dllocx", "oth"},
    {"oth", "3root", false, "3root", "emptykey"},
    {"reg4", "value", true, "", ""},
    {"reg4", "valeu", false, "value", "reg4"},
    {"reg4", "1", false, "1", "uninstall12"},
    {"lnk", "2dllocx", false, "2dllocx", "oth"},
    {"emptykey", "2root", true, "", ""},
    {"emptydir", "2root", false, "2root", "emptykey"},
    {"WholeDir", nullptr, true, "", ""},
    {"wholekey", "3ROOT", true, "", ""},
    {"wholedir", "3root", false, "3root", "emptykey"},
    {"wholedirs", nullptr, false, "wholedir", ""},
    {"wholkey", nullptr, false, "wholekey", ""},
    {"nowhere", "count", false, "", ""},  // keys of an unknown section are not looked at
};

TEST(CheckerVocabulary, KnowsWhatTheProgramReadsAndOffersTheNearestName) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(std::string(c.section) + " " + (c.key ? c.key : "(section)"));
        const checker::NameCheck check =
            c.key ? checker::CheckKeyName(c.section, c.key) : checker::CheckSectionName(c.section);
        EXPECT_EQ(check.known, c.known);
        EXPECT_EQ(check.nearest, c.nearest);
        EXPECT_EQ(check.nearest_section, c.nearest_section);
    }
}

TEST(CheckerVocabulary, DistanceCountsEachSlipOnce) {
    struct Case {
        const char* a;
        const char* b;
        size_t distance;
    };
    const Case cases[] = {
        {"", "", 0},       {"lnk", "LNK", 0},          {"lnk", "lnks", 1}, {"appnme", "appname", 1},
        {"oht", "oth", 1}, {"root", "rot", 1},         {"abc", "", 3},     {"kitten", "sitting", 3},
        {"ca", "abc", 3},  {"regcont", "regcount", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checker::NameDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
        EXPECT_EQ(checker::NameDistance(c.b, c.a), c.distance) << c.b << " " << c.a;
    }
}

// Bounded, the distance is exact up to its limit and above it past that,
// long names and all.
TEST(CheckerVocabulary, BoundedDistanceStopsPastItsLimit) {
    struct Case {
        std::string a;
        std::string b;
        size_t limit;
        size_t distance;  // exact when at most the limit
    };
    const Case cases[] = {
        {"regcont", "regcount", 2, 1},
        {"kitten", "sitting", 3, 3},
        {"kitten", "sitting", 2, 3},
        {"ca", "abc", 3, 3},
        {"", "", 0, 0},
        {"count", "", 4, 5},
        {std::string(5000, 'x'), "count", 3, 4},
        {std::string(5000, 'x'), std::string(5000, 'y'), 10, 11},
        {std::string(5000, 'x') + "a", std::string(5000, 'x') + "b", 1, 1},
        {std::string(5000, 'x') + "ab", std::string(5000, 'x') + "ba", 3, 1},
        {"ab" + std::string(5000, 'x'), "ba" + std::string(4999, 'x'), 3, 2},
        {std::string(300, 'x'), std::string(300, 'y'), 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.substr(0, 20) + " " + c.b.substr(0, 20));
        const size_t bounded = checker::BoundedNameDistance(c.a, c.b, c.limit);
        if (c.distance <= c.limit) {
            EXPECT_EQ(bounded, c.distance);
        } else {
            EXPECT_GT(bounded, c.limit);
        }
        EXPECT_EQ(checker::BoundedNameDistance(c.b, c.a, c.limit), bounded);
    }
}

// Known names are short: a name longer than kLongestHintedName is offered
// none, however near it would be, and none is looked for when not asked.
TEST(CheckerVocabulary, OffersNoNameForALongName) {
    const size_t longest = checker::kLongestHintedName;
    // A number written otherwise than the program reads it is one slip.
    const std::string at_most = std::string(longest - 7, '0') + "1dllocx";
    const std::string longer = "0" + at_most;
    ASSERT_EQ(at_most.size(), longest);
    EXPECT_EQ(checker::CheckKeyName("oth", at_most).nearest, "1dllocx");
    EXPECT_EQ(checker::CheckKeyName("oth", longer).nearest, "");
    EXPECT_FALSE(checker::CheckKeyName("oth", longer).known);
    EXPECT_EQ(checker::CheckKeyName("oth", "3dlocx", false).nearest, "");
    EXPECT_FALSE(checker::CheckKeyName("oth", "3dlocx", false).known);
    EXPECT_TRUE(checker::CheckKeyName("oth", "3dllocx", false).known);

    // One letter too many before a number too long to be an entry's.
    std::string digits;
    while (digits.size() < longest - 4) digits += std::to_string(1 + digits.size() % 9);
    const std::string section = "regs" + digits;
    ASSERT_EQ(section.size(), longest);
    EXPECT_EQ(checker::CheckSectionName(section).nearest, "reg" + digits);
    EXPECT_EQ(checker::CheckSectionName(section + "0").nearest, "");
    EXPECT_EQ(checker::CheckSectionName("lnks", false).nearest, "");
    EXPECT_TRUE(checker::CheckSectionName("lnk", false).known);
}

// A description source that records every name the program asks it for,
// in the form KnownNames spells them, and claims one entry in every list so
// that each walk reads all it would read of an entry. Which names carry an
// entry number it learns as the walks ask for the numbers present.
class RecordingSource {
public:
    void SetSection(std::string section) {
        section_ = Lower(section);
        for (const std::string& prefix : numbered_sections_) {
            if (section_.size() > prefix.size() &&
                section_.compare(0, prefix.size(), prefix) == 0 &&
                AllDigits(section_.substr(prefix.size()))) {
                section_ = prefix + "#";
            }
        }
        names_.insert(section_ + "/");
    }
    std::string ReadString(std::string_view key, const std::string&) {
        Record(key);
        return "x";
    }
    int ReadInteger(std::string_view key, int) {
        Record(key);
        return 1;
    }
    bool ReadBoolean(std::string_view key, bool) {
        Record(key);
        return true;
    }
    std::vector<int> NumberedKeys(const std::vector<std::string_view>& suffixes) {
        for (std::string_view suffix : suffixes) numbered_keys_[section_].insert(Lower(suffix));
        return {1};
    }
    std::vector<int> NumberedSections(std::string_view prefix) {
        numbered_sections_.insert(Lower(prefix));
        return {1};
    }

    const std::set<std::string>& Names() const { return names_; }

private:
    static std::string Lower(std::string_view name) {
        std::string lower(name);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return lower;
    }
    static bool AllDigits(std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    void Record(std::string_view key) {
        std::string name = Lower(key);
        const size_t digits = name.find_first_not_of("0123456789");
        const std::string suffix = digits == std::string::npos ? "" : name.substr(digits);
        const auto numbered = numbered_keys_.find(section_);
        // An entry's own keys ("2view") are read only of entries present.
        if (digits != 0 && numbered != numbered_keys_.end()) {
            name = "#" + suffix;
        }
        names_.insert(section_ + "/" + name);
    }

    std::string section_;
    std::set<std::string> numbered_sections_;
    std::map<std::string, std::set<std::string>> numbered_keys_;
    std::set<std::string> names_;
};

// What the removal's walks do with each entry: nothing here.
struct IgnoredActions {
    void File(int, const std::string&, bool, description::View) {}
    void RegistryValue(int, const std::string&, const std::string&, const std::string&,
                       description::View) {}
    void Shortcut(int, const std::string&, description::View) {}
    void WholeFolder(int, const std::string&, description::View) {}
    void WholeKey(int, const std::string&, const std::string&, description::View) {}
    void EmptyFolder(int, const std::string&, description::View) {}
    void EmptyKey(int, const std::string&, const std::string&, description::View) {}
    void UninstallEntry(const std::string&, description::View) {}
};

// The checker warns of every name outside its vocabulary, so the
// vocabulary must be exactly what the program reads: a name it lacks is a
// false warning, a name the program no longer reads a missed one.
TEST(CheckerVocabulary, IsWhatTheProgramReads) {
    RecordingSource source;
    std::string texts[11];
    app::ReadDescriptionTexts(source, {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                       texts[6], texts[7], texts[8], texts[9], texts[10]});
    IgnoredActions actions;
    removal::WalkRecordedItems(source, "Sample_Viewer_1_5", actions);

    std::vector<std::string> known = checker::KnownNames();
    std::sort(known.begin(), known.end());
    const std::vector<std::string> read(source.Names().begin(), source.Names().end());
    EXPECT_EQ(read, known);
    for (const std::string& name : read) {
        const size_t slash = name.find('/');
        std::string section = name.substr(0, slash);
        if (section.back() == '#') section.back() = '1';
        std::string key = name.substr(slash + 1);
        if (!key.empty() && key.front() == '#') key.front() = '1';
        const checker::NameCheck check =
            key.empty() ? checker::CheckSectionName(section) : checker::CheckKeyName(section, key);
        EXPECT_TRUE(check.known) << name;
    }
}

}  // namespace
