// A reader for the security descriptor strings the tests write, into the
// model the folder rule judges: owner, access list (or "NO_ACCESS_CONTROL"
// for a NULL one), allow and deny entries with rights in hex or as the
// usual letters, and the usual SID aliases.
#pragma once

#include <string_view>

#include "rules/change_rule.h"

namespace test_native {

// Stops the test at text outside what it knows.
win::SecurityModel ReadSddl(std::string_view sddl);

}  // namespace test_native
