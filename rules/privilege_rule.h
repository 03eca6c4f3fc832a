// Whether the process holds rights that others could turn against the
// system, and whether its own user may be trusted like an administrator.
// No system calls: the token's answers are gathered elsewhere.
#pragma once

namespace gate {

// What the process's token says.
struct TokenFacts {
    bool elevated = false;        // TokenIsElevated
    bool system_account = false;  // the user is LocalSystem
    bool administrator = false;   // the Administrators group is enabled in the token
};

struct Privilege {
    // Whatever it deletes, creates, loads or starts may be something that
    // its own user could not: the rule over the folders on the way applies.
    bool privileged = false;
    // Folders the process's own user may change count as the
    // administrators' (a per-user installation of an administrator who
    // runs without UAC); no other user's do.
    bool trust_own_user = false;
};

Privilege DecidePrivilege(const TokenFacts& token);

}  // namespace gate
