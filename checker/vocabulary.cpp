#include "checker/vocabulary.h"

#include <algorithm>
#include <vector>

#include "checker/path_rules.h"
#include "rules/ini_document.h"

namespace checker {
namespace {

struct KnownKey {
    const char* name;
    bool numbered = false;  // an entry number followed by the name: "2dllocx", "3" for ""
};

struct KnownSection {
    const char* name;
    bool numbered;  // the name followed by an entry number: "reg1"
    std::vector<KnownKey> keys;
};

// The one table of what the program reads.
const std::vector<KnownSection>& Vocabulary() {
    static const std::vector<KnownSection> vocabulary = {
        {"uninstall12",
         false,
         {{"appname"},
          {"1"},
          {"2"},
          {"3"},
          {"4"},
          {"5"},
          {"6"},
          {"7"},
          {"8"},
          {"9"},
          {"text"},
          {"regcount"},
          {"view"},
          {"entryview"}}},
        {"oth", false, {{"count"}, {"", true}, {"dllocx", true}, {"view", true}}},
        {"reg", true, {{"root"}, {"key"}, {"value"}, {"view"}}},
        {"lnk", false, {{"count"}, {"", true}, {"view", true}}},
        {"emptydir", false, {{"count"}, {"", true}, {"view", true}}},
        {"emptykey", false, {{"count"}, {"", true}, {"root", true}, {"view", true}}},
        {"wholedir", false, {{"count"}, {"", true}, {"view", true}}},
        {"wholekey", false, {{"count"}, {"", true}, {"root", true}, {"view", true}}},
    };
    return vocabulary;
}

constexpr size_t kFar = static_cast<size_t>(-1);

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsCaseBlind(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameAsciiCaseBlind(s.substr(0, prefix.size()), prefix);
}

// The entry number a misspelt name carries, as the program would want it
// written: its digits without leading zeros, or 1 when it has none.
std::string NumberIn(std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    if (digits.empty() || first == std::string_view::npos) return "1";
    return std::string(digits.substr(first));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool SectionMatches(const KnownSection& known, std::string_view name) {
    if (!known.numbered) return SameAsciiCaseBlind(name, known.name);
    if (!StartsCaseBlind(name, known.name)) return false;
    std::string_view rest;
    return description::LeadingEntryNumber(name.substr(std::string_view(known.name).size()),
                                           &rest) > 0 &&
           rest.empty();
}

// The known section's name spelt with the written name's number.
std::string SectionCandidate(const KnownSection& known, std::string_view name) {
    if (!known.numbered) return known.name;
    size_t digits = name.size();
    while (digits > 0 && IsDigit(name[digits - 1])) --digits;
    return known.name + NumberIn(name.substr(digits));
}

bool KeyMatches(const KnownKey& known, std::string_view name) {
    if (!known.numbered) return SameAsciiCaseBlind(name, known.name);
    std::string_view rest;
    return description::LeadingEntryNumber(name, &rest) > 0 && SameAsciiCaseBlind(rest, known.name);
}

size_t LeadingDigits(std::string_view name) {
    size_t digits = 0;
    while (digits < name.size() && IsDigit(name[digits])) ++digits;
    return digits;
}

std::string KeyCandidate(const KnownKey& known, std::string_view name) {
    if (!known.numbered) return known.name;
    return NumberIn(name.substr(0, LeadingDigits(name))) + known.name;
}

// The most slips a near name may hold: one in three letters.
size_t Reach(std::string_view written, std::string_view candidate) {
    return std::max(written.size(), candidate.size()) / 3;
}

// How far a key is from a known one; a number written otherwise than the
// program reads it (0, 01) is one slip, whatever its length.
size_t KeyDistance(const KnownKey& known, std::string_view name, const std::string& candidate) {
    if (KeyMatches(known, name)) return 0;
    if (known.numbered && SameAsciiCaseBlind(name.substr(LeadingDigits(name)), known.name)) {
        return 1;
    }
    const size_t distance = BoundedNameDistance(name, candidate, Reach(name, candidate));
    return distance <= Reach(name, candidate) ? distance : kFar;
}

const KnownSection* SectionOf(std::string_view name) {
    for (const KnownSection& known : Vocabulary()) {
        if (SectionMatches(known, name)) return &known;
    }
    return nullptr;
}

// Near enough to be the name meant: at most one slip in three letters.
bool IsNear(std::string_view written, const std::string& candidate, size_t distance) {
    return distance > 0 && distance <= Reach(written, candidate);
}

}  // namespace

size_t NameDistance(std::string_view a, std::string_view b) {
    return BoundedNameDistance(a, b, std::max(a.size(), b.size()));
}

size_t BoundedNameDistance(std::string_view a, std::string_view b, size_t limit) {
    const size_t far = limit + 1;
    // Each length told apart takes one slip.
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > limit) return far;
    // Rows of the optimal string alignment distance, each only within limit
    // of its diagonal: a cell further from it is further than limit, as is
    // every cell of a row past the first whose cells all are, since no row
    // holds less than the least of the row before.
    const size_t m = b.size();
    std::vector<size_t> before(m + 1, far), previous(m + 1, far), current(m + 1, far);
    for (size_t j = 0; j <= std::min(m, limit); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        const size_t low = i > limit ? i - limit : 0;
        const size_t high = std::min(m, i + limit);
        size_t least = far;
        if (low == 0) {
            current[0] = i;
            least = i;
        } else {
            current[low - 1] = far;
        }
        for (size_t j = std::max<size_t>(low, 1); j <= high; ++j) {
            const size_t cost = Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1;
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost, far});
            if (i > 1 && j > 1 && Fold(a[i - 1]) == Fold(b[j - 2]) &&
                Fold(a[i - 2]) == Fold(b[j - 1])) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
            least = std::min(least, current[j]);
        }
        if (high < m) current[high + 1] = far;
        if (least > limit) return far;
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

std::vector<std::string> KnownNames() {
    std::vector<std::string> names;
    for (const KnownSection& section : Vocabulary()) {
        const std::string prefix = std::string(section.name) + (section.numbered ? "#/" : "/");
        names.push_back(prefix);
        for (const KnownKey& key : section.keys) {
            names.push_back(prefix + (key.numbered ? "#" : "") + key.name);
        }
    }
    return names;
}

NameCheck CheckSectionName(std::string_view section, bool with_hint) {
    NameCheck check;
    if (SectionOf(section)) {
        check.known = true;
        return check;
    }
    if (!with_hint || section.size() > kLongestHintedName) return check;
    size_t best = 0;
    for (const KnownSection& known : Vocabulary()) {
        std::string candidate = SectionCandidate(known, section);
        const size_t distance = BoundedNameDistance(section, candidate, Reach(section, candidate));
        if (IsNear(section, candidate, distance) && (check.nearest.empty() || distance < best)) {
            check.nearest = std::move(candidate);
            best = distance;
        }
    }
    return check;
}

NameCheck CheckKeyName(std::string_view section, std::string_view key, bool with_hint) {
    NameCheck check;
    const KnownSection* own = SectionOf(section);
    if (!own) return check;
    for (const KnownKey& known : own->keys) {
        if (KeyMatches(known, key)) {
            check.known = true;
            return check;
        }
    }
    if (!with_hint || key.size() > kLongestHintedName) return check;
    size_t best = 0;
    auto consider = [&](const KnownSection& in) {
        for (const KnownKey& known : in.keys) {
            std::string candidate = KeyCandidate(known, key);
            const size_t distance = KeyDistance(known, key, candidate);
            if (distance != kFar && (check.nearest.empty() || distance < best)) {
                check.nearest = std::move(candidate);
                check.nearest_section =
                    &in == own ? std::string(section) : SectionCandidate(in, section);
                best = distance;
            }
        }
    };
    consider(*own);
    for (const KnownSection& other : Vocabulary()) {
        if (&other != own) consider(other);
    }
    return check;
}

}  // namespace checker
