// Whether the program may remove the installation as it runs, may gain the
// rights by starting again elevated, or must refuse. A pure function of the
// system's answers, so that every combination is tested without it.
#pragma once

namespace app {

// The token's elevation type, as TokenElevationType tells it.
enum class ElevationType {
    Default,  // no linked token: elevation is off, or the user is no administrator
    Full,     // already elevated
    Limited,  // an administrator's filtered token: "runas" gains the full one
};

// What may be done with one uninstall entry.
enum class EntryRights {
    Absent,     // there is none; nothing is asked of it
    MayDelete,  // it can be opened for deletion
    Refused,    // it is there, and the system refuses its deletion
};

struct RightsAnswers {
    bool may_delete_in_folder = false;
    EntryRights machine_entry = EntryRights::Absent;  // under HKEY_LOCAL_MACHINE
    EntryRights user_entry = EntryRights::Absent;     // under HKEY_CURRENT_USER
    ElevationType elevation = ElevationType::Default;
    // False in a silent run and in the copy started elevated: neither may
    // ask the user again.
    bool may_prompt = false;
};

enum class RightsDecision {
    Proceed,  // the rights are there
    Elevate,  // start again elevated and end, showing nothing
    Refuse,   // tell the user, remove nothing, end with ERROR_ACCESS_DENIED
};

RightsDecision DecideRights(const RightsAnswers& answers);

}  // namespace app
