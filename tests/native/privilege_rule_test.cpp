/*
 * Table test for DecidePrivilege, which turns three facts about the process token, given in
 * TokenFacts' field order, into privileged and trust_own_user. In these rows any fact set makes
 * the token privileged. Only the second or third fact also sets trust_own_user, as the elevated
 * backup operator row shows.
 */
#include <gtest/gtest.h>

#include "rules/privilege_rule.h"

namespace {

using gate::DecidePrivilege;
using gate::TokenFacts;

// Every token the system can hand the process, and what the gate makes of it.
TEST(PrivilegeRule, EveryKindOfToken) {
    struct Case {
        const char* who;
        TokenFacts token;
        bool privileged;
        bool trust_own_user;
    };
    const Case cases[] = {
        {"standard user", {false, false, false}, false, false},
        {"administrator, filtered by UAC", {false, false, false}, false, false},
        {"administrator, elevated", {true, false, true}, true, true},
        {"administrator without UAC", {false, false, true}, true, true},
        {"elevated backup operator", {true, false, false}, true, false},
        {"system account", {true, true, true}, true, true},
        {"system account, token without the group", {false, true, false}, true, true},
    };
    // The loop sets no trace, so each failure names its row through the streamed who text.
    for (const Case& c : cases) {
        const gate::Privilege privilege = DecidePrivilege(c.token);
        EXPECT_EQ(privilege.privileged, c.privileged) << c.who;
        EXPECT_EQ(privilege.trust_own_user, c.trust_own_user) << c.who;
    }
}

}  // namespace
