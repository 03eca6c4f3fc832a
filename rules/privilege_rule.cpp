#include "rules/privilege_rule.h"

namespace gate {

Privilege DecidePrivilege(const TokenFacts& token) {
    Privilege privilege;
    // An elevated token that is not an administrator's (a backup operator's)
    // still holds rights its user's other processes lack.
    privilege.privileged = token.elevated || token.system_account || token.administrator;
    privilege.trust_own_user = token.administrator || token.system_account;
    return privilege;
}

}  // namespace gate
