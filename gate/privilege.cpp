#include "gate/privilege.h"

#include <windows.h>

#include "win/handles.h"
#include "win/process_token.h"

namespace gate {
namespace {

bool IsSystemAccount() {
    alignas(TOKEN_USER) char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    if (!win::QueryProcessToken(TokenUser, buffer, sizeof buffer)) return false;
    return IsWellKnownSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, WinLocalSystemSid) !=
           FALSE;
}

bool IsAdministrator() {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    BOOL member = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size) &&
           CheckTokenMembership(nullptr, sid, &member) && member;
}

Privilege Ask() {
    TOKEN_ELEVATION elevation{};
    if (!win::QueryProcessToken(TokenElevation, &elevation, sizeof elevation)) {
        return {true, false};
    }
    TokenFacts facts;
    facts.elevated = elevation.TokenIsElevated != 0;
    facts.system_account = IsSystemAccount();
    facts.administrator = IsAdministrator();
    return DecidePrivilege(facts);
}

}  // namespace

const Privilege& ProcessPrivilege() {
    // One thread asks; plain state serves (a guarded local static would
    // bring in the exception runtime).
    static bool asked = false;
    static Privilege privilege;
    if (!asked) {
        privilege = Ask();
        asked = true;
    }
    return privilege;
}

}  // namespace gate
