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
          {"regcount"}}},
        {"oth", false, {{"count"}, {"", true}, {"dllocx", true}}},
        {"reg", true, {{"root"}, {"key"}, {"value"}}},
        {"lnk", false, {{"count"}, {"", true}}},
        {"emptydir", false, {{"count"}, {"", true}}},
        {"emptykey", false, {{"count"}, {"", true}, {"root", true}}},
        {"wholedir", false, {{"count"}, {"", true}}},
        {"wholekey", false, {{"count"}, {"", true}, {"root", true}}},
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

// How far a key is from a known one; a number written otherwise than the
// program reads it (0, 01) is one slip, whatever its length.
size_t KeyDistance(const KnownKey& known, std::string_view name, const std::string& candidate) {
    if (KeyMatches(known, name)) return 0;
    if (known.numbered && SameAsciiCaseBlind(name.substr(LeadingDigits(name)), known.name)) {
        return 1;
    }
    const size_t distance = NameDistance(name, candidate);
    return distance * 3 <= std::max(name.size(), candidate.size()) ? distance : kFar;
}

const KnownSection* SectionOf(std::string_view name) {
    for (const KnownSection& known : Vocabulary()) {
        if (SectionMatches(known, name)) return &known;
    }
    return nullptr;
}

// Near enough to be the name meant: at most one slip in three letters.
bool IsNear(std::string_view written, const std::string& candidate, size_t distance) {
    return distance > 0 && distance * 3 <= std::max(written.size(), candidate.size());
}

}  // namespace

size_t NameDistance(std::string_view a, std::string_view b) {
    // Rows of the optimal string alignment distance.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && Fold(a[i - 1]) == Fold(b[j - 2]) &&
                Fold(a[i - 2]) == Fold(b[j - 1])) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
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

NameCheck CheckSectionName(std::string_view section) {
    NameCheck check;
    if (SectionOf(section)) {
        check.known = true;
        return check;
    }
    size_t best = 0;
    for (const KnownSection& known : Vocabulary()) {
        std::string candidate = SectionCandidate(known, section);
        const size_t distance = NameDistance(section, candidate);
        if (IsNear(section, candidate, distance) && (check.nearest.empty() || distance < best)) {
            check.nearest = std::move(candidate);
            best = distance;
        }
    }
    return check;
}

NameCheck CheckKeyName(std::string_view section, std::string_view key) {
    NameCheck check;
    const KnownSection* own = SectionOf(section);
    if (!own) return check;
    for (const KnownKey& known : own->keys) {
        if (KeyMatches(known, key)) {
            check.known = true;
            return check;
        }
    }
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
