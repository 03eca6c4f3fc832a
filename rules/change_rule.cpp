#include "rules/change_rule.h"

namespace win {
namespace {

const char kSystem[] = "S-1-5-18";
const char kAdministrators[] = "S-1-5-32-544";
const char kTrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// The rights that change what a folder holds or who may change it: delete,
// delete child, write attributes, write DAC, write owner, generic write and
// generic all; and those that add to it: add file, add subfolder.
constexpr uint32_t kChangeRights =
    0x00010000 | 0x0040 | 0x0100 | 0x00040000 | 0x00080000 | 0x40000000 | 0x10000000;
constexpr uint32_t kAddRights = 0x0002 | 0x0004;
// The entry only passes on to what the folder will hold.
constexpr uint8_t kInheritOnly = 0x08;

bool IsTrusted(std::string_view sid, std::string_view running_user) {
    return sid == kSystem || sid == kAdministrators || sid == kTrustedInstaller ||
           (!running_user.empty() && sid == running_user);
}

}  // namespace

bool OnlyAdministratorsCanChange(const SecurityModel& folder, std::string_view running_user,
                                 Guarded guarded) {
    if (!folder.has_dacl || !IsTrusted(folder.owner, running_user)) return false;
    const uint32_t rights =
        kChangeRights | (guarded == Guarded::EntriesAndAdditions ? kAddRights : 0);
    for (const AccessEntry& entry : folder.dacl) {
        if (!entry.allow || (entry.flags & kInheritOnly)) continue;
        if ((entry.mask & rights) && !IsTrusted(entry.sid, running_user)) return false;
    }
    return true;
}

}  // namespace win
