#include <gtest/gtest.h>

#include <vector>

#include "rules/rights_decision.h"

namespace {

using app::DecideRights;
using app::ElevationType;
using app::EntryRights;
using app::RightsAnswers;
using app::RightsDecision;

const ElevationType kElevations[] = {ElevationType::Default, ElevationType::Full,
                                     ElevationType::Limited};
const EntryRights kEntries[] = {EntryRights::Absent, EntryRights::MayDelete, EntryRights::Refused};

// Every combination where nothing refuses: the removal goes ahead, whoever
// runs it and whether or not the user may be asked.
TEST(RightsDecision, ProceedsWhenEveryRightIsThere) {
    for (EntryRights machine : {EntryRights::Absent, EntryRights::MayDelete}) {
        for (EntryRights user : {EntryRights::Absent, EntryRights::MayDelete}) {
            for (ElevationType elevation : kElevations) {
                for (bool may_prompt : {false, true}) {
                    const RightsAnswers answers{true, machine, user, elevation, may_prompt};
                    EXPECT_EQ(DecideRights(answers), RightsDecision::Proceed)
                        << int(machine) << int(user) << int(elevation) << may_prompt;
                }
            }
        }
    }
}

// Each way a right can be missing, against every token and prompt: only a
// filtered administrator who may be asked is sent to elevation.
TEST(RightsDecision, ElevatesOnlyAFilteredAdministratorWhoMayBeAsked) {
    struct Missing {
        bool folder;
        EntryRights machine;
        EntryRights user;
    };
    std::vector<Missing> missing;
    for (EntryRights machine : kEntries) {
        for (EntryRights user : kEntries) {
            for (bool folder : {false, true}) {
                const bool refused =
                    !folder || machine == EntryRights::Refused || user == EntryRights::Refused;
                if (refused) missing.push_back({folder, machine, user});
            }
        }
    }
    ASSERT_EQ(missing.size(), 14u);  // 18 combinations, 4 of them with every right

    struct Row {
        ElevationType elevation;
        bool may_prompt;
        RightsDecision expected;
    };
    const Row rows[] = {
        {ElevationType::Default, true, RightsDecision::Refuse},
        {ElevationType::Default, false, RightsDecision::Refuse},
        {ElevationType::Full, true, RightsDecision::Refuse},
        {ElevationType::Full, false, RightsDecision::Refuse},
        {ElevationType::Limited, true, RightsDecision::Elevate},
        {ElevationType::Limited, false, RightsDecision::Refuse},  // silent, or the elevated copy
    };
    for (const Missing& m : missing) {
        for (const Row& row : rows) {
            const RightsAnswers answers{m.folder, m.machine, m.user, row.elevation, row.may_prompt};
            EXPECT_EQ(DecideRights(answers), row.expected)
                << "folder " << m.folder << " machine " << int(m.machine) << " user " << int(m.user)
                << " elevation " << int(row.elevation) << " prompt " << row.may_prompt;
        }
    }
}

}  // namespace
