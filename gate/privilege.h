// The process's own privilege, asked of its token once.
#pragma once

#include "rules/privilege_rule.h"

namespace gate {

// Asked at the first call and kept: a token's user and groups do not
// change while the process runs. A token that does not answer counts as
// privileged, the safe side.
const Privilege& ProcessPrivilege();

}  // namespace gate
