// The process's own privilege, asked of its token once.
#pragma once

#include "win/gate/privilege_rule.h"

namespace win::gate {

// Asked at the first call and kept: a token's user and groups do not
// change while the process runs. A token that does not answer counts as
// privileged, the safe side.
const Privilege& ProcessPrivilege();

}  // namespace win::gate
