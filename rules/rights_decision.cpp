#include "rules/rights_decision.h"

namespace app {

RightsDecision DecideRights(const RightsAnswers& answers) {
    const bool may_remove = answers.may_delete_in_folder &&
                            answers.machine_entry != EntryRights::Refused &&
                            answers.user_entry != EntryRights::Refused;
    if (may_remove) return RightsDecision::Proceed;
    // Only a filtered administrator's token gains rights by elevation; a
    // standard user would be asked for someone else's password.
    if (answers.elevation == ElevationType::Limited && answers.may_prompt) {
        return RightsDecision::Elevate;
    }
    return RightsDecision::Refuse;
}

}  // namespace app
