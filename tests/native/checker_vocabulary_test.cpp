// The program's vocabulary: which names it reads, and the known name
// offered for one it does not.
#include "checker/vocabulary.h"

#include <gtest/gtest.h>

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

}  // namespace
