/*
 * Tests RootAndPathOfRealName, which turns a registry name beginning \REGISTRY\MACHINE or
 * \REGISTRY\USER, in any letter case, into a root index and the path below that root. Machine
 * names give index 2. User names give index 3 and keep the hive name in the path. A user hive
 * whose name ends in _Classes, in any case, gives index 0 and drops the hive from the path. Any
 * other start yields no value.
 */
#include <gtest/gtest.h>

#include "rules/real_key_name.h"

namespace {

using removal::RootAndPathOfRealName;

// The names the registry gives, and where the protected-key list looks
// for each.
TEST(RealKeyName, MapsEachHiveToItsRoot) {
    struct Case {
        const wchar_t* real;
        bool known;
        size_t root;
        const wchar_t* path;
    };
    const Case cases[] = {
        {L"\\REGISTRY\\MACHINE\\SOFTWARE\\Sample", true, 2, L"SOFTWARE\\Sample"},
        {L"\\Registry\\Machine\\Software", true, 2, L"Software"},
        {L"\\REGISTRY\\MACHINE", true, 2, L""},
        {L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000\\Software\\Sample", true, 3,
         L"S-1-5-21-1-2-3-1000\\Software\\Sample"},
        {L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000_Classes\\.txt", true, 0, L".txt"},
        {L"\\REGISTRY\\USER\\S-1-5-21-1-2-3-1000_classes", true, 0, L""},
        {L"\\REGISTRY\\USER", true, 3, L""},
        // A name that only starts like a hive's is none.
        {L"\\REGISTRY\\MACHINEX\\SOFTWARE", false, 0, L""},
        {L"\\REGISTRY\\USERS\\x", false, 0, L""},
        {L"", false, 0, L""},
        {L"HKEY_LOCAL_MACHINE\\SOFTWARE", false, 0, L""},
    };
    // A hive name must end at a backslash or at the end of the text, so MACHINEX and USERS are
    // unknown. ASSERT_EQ stops the whole test if the known/unknown answer is wrong, and for
    // unknown names the fields are not read.
    for (const Case& c : cases) {
        const auto found = RootAndPathOfRealName(c.real);
        ASSERT_EQ(found.has_value(), c.known) << testing::PrintToString(std::wstring(c.real));
        if (!found) continue;
        EXPECT_EQ(found->root_index, c.root);
        EXPECT_EQ(found->path, c.path);
    }
}

}  // namespace
