// Where the 32-bit registry view keeps the classes of HKEY_LOCAL_MACHINE
// and HKEY_CURRENT_USER on 64-bit Windows: both views share
// Software\Classes (file types, ProgIDs), but for a few keys that are kept
// apart for 32-bit programs below the classes' own WOW6432Node ("Registry
// Keys Affected by WOW64"). The system's redirector knows this only for a
// path opened in one call; a key opened name by name, as the program opens
// them, steps onto Software\WOW6432Node\Classes, a registry link.
// Pure text logic: no system calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace description {

template <typename Char>
bool SameAsciiName(std::basic_string_view<Char> name, std::string_view expected) {
    if (name.size() != expected.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const Char c = name[i] >= 'a' && name[i] <= 'z' ? static_cast<Char>(name[i] - 32) : name[i];
        const char e = expected[i] >= 'a' && expected[i] <= 'z' ? expected[i] - 32 : expected[i];
        if (c != static_cast<Char>(e)) return false;
    }
    return true;
}

// Whether a first name below the classes is one kept apart for 32-bit programs.
template <typename Char>
bool IsKeptApartClassesKey(std::basic_string_view<Char> name) {
    for (std::string_view kept : {"CLSID", "DirectShow", "Interface", "Media Type", "MediaFoundation"}) {
        if (SameAsciiName(name, kept)) return true;
    }
    return false;
}

// The names of a key path below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER as
// they really lie for the 32-bit view, to be opened in the 64-bit one:
// true, with WOW6432Node put in where a kept-apart key is named, for a path
// in Software\Classes; false, names untouched, for any other.
template <typename Char>
bool ClassesIn32BitView(std::vector<std::basic_string<Char>>& names) {
    using Name = std::basic_string_view<Char>;
    if (names.size() < 2 || !SameAsciiName(Name(names[0]), "Software") ||
        !SameAsciiName(Name(names[1]), "Classes")) {
        return false;
    }
    if (names.size() > 2 && IsKeptApartClassesKey(Name(names[2]))) {
        const Char node[] = {'W', 'O', 'W', '6', '4', '3', '2', 'N', 'o', 'd', 'e', 0};
        names.insert(names.begin() + 2, node);
    }
    return true;
}

}  // namespace description
