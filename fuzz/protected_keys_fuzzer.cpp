// The protected key rule on arbitrary key paths: normalising is stable and
// never changes which keys are protected, whatever the spelling.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checker/path_rules.h"
#include "rules/protected_keys.h"
#include "rules/root_names.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t root = data[0] % removal::kRootNameCount;
    const std::string_view key(reinterpret_cast<const char*>(data + 1), size - 1);
    for (win::LeadBytePredicate lead :
         {static_cast<win::LeadBytePredicate>(nullptr), checker::LeadByteRule(932)}) {
        const std::string normal = removal::NormalKeyPath(key, lead);
        Check(removal::NormalKeyPath(normal, lead) == normal);
        const bool is_protected = removal::IsProtectedKey(root, key, lead);
        Check(removal::IsProtectedKey(root, normal, lead) == is_protected);
        // Stray separators in front change nothing.
        Check(removal::IsProtectedKey(root, "\\\\" + std::string(key), lead) == is_protected);
        if (!lead) {
            Check(normal.find("\\\\") == std::string::npos);
            Check(normal.empty() || (normal.front() != '\\' && normal.back() != '\\'));
        }
    }
    // Nothing is protected that the root itself does not already hold.
    if (removal::IsProtectedKey(root, key, nullptr)) return 0;
    Check(!removal::NormalKeyPath(key, nullptr).empty());
    return 0;
}
