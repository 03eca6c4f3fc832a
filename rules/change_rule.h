// Whether only administrators can change a folder, judged from its owner
// and the entries of its access list. No system calls: the system's
// descriptor is read into this model elsewhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// One entry of an access list; the SID in its text form ("S-1-5-18").
struct AccessEntry {
    std::string sid;
    uint32_t mask = 0;
    uint8_t flags = 0;  // inheritance flags as the system keeps them
    bool allow = true;  // false: a deny entry
};

struct SecurityModel {
    std::string owner;  // empty when the descriptor names none
    // False for a missing or NULL access list, which lets anyone do anything.
    bool has_dacl = false;
    std::vector<AccessEntry> dacl;
};

// What others must not be able to do to a folder's entries.
enum class Guarded {
    // Remove, rename or re-permission them: what lies on a path stays.
    // Adding beside them is harmless there, and the system's drive root
    // lets every user add folders.
    Entries,
    // Also add to them: the folder of a library that is to be loaded,
    // where the loader looks for the libraries it needs.
    EntriesAndAdditions,
};

// A folder passes when it is owned by SYSTEM, Administrators,
// TrustedInstaller or the running user, its access list is not NULL, and
// no one else is allowed, by an entry that applies to the folder itself,
// a right that does what is guarded.
// A deny entry is given no credit: it may be outweighed by the order of
// the list, and granting nothing is what counts.
bool OnlyAdministratorsCanChange(const SecurityModel& folder, std::string_view running_user,
                                 Guarded guarded = Guarded::Entries);

}  // namespace win
