/*
 * Translates a mission kind into the function that creates that mission. Each case yields the
 * address of a CreateMission instantiation, so no mission exists until the caller invokes the
 * result. The case numbers are what callers select by, so renumbering one changes which mission
 * they get.
 */
#include "standard/app/Missions.h"

#include "standard/app/MissionBoot.h"
#include "standard/app/MissionClubRecord.h"
#include "standard/app/MissionDataInstall.h"
#include "standard/app/MissionFirstYearStart.h"
#include "standard/app/MissionGameEnding.h"
#include "standard/app/MissionGameOver.h"
#include "standard/app/MissionLoadGame.h"
#include "standard/app/MissionLogo.h"
#include "standard/app/MissionMatch.h"
#include "standard/app/MissionMonthEnd.h"
#include "standard/app/MissionMonthStart.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/MissionPlayerEdit.h"
#include "standard/app/MissionQuickMatch.h"
#include "standard/app/MissionStart.h"
#include "standard/app/MissionTitleHub.h"
#include "standard/app/MissionVersusEdit.h"
#include "standard/app/MissionWebPage.h"
#include "standard/app/MissionWeek.h"
#include "standard/app/MissionYearEnd.h"
#include "standard/app/MissionYearStart.h"

// Returns null for a kind without a case, so the result has to be tested before it is called.
MissionManager::Factory BuiltInMission(int32_t kind) {
    switch (kind) {
        case 0:
            return &CreateMission<MissionStart>;
        case 1:
            return &CreateMission<MissionLogo>;
        case 2:
            return &CreateMission<MissionTitleHub>;
        case 3:
            return &CreateMission<MissionNewGame>;
        case 4:
            return &CreateMission<MissionPlayerEdit>;
        case 5:
            return &CreateMission<MissionFirstYearStart>;
        case 6:
            return &CreateMission<MissionYearStart>;
        case 7:
            return &CreateMission<MissionMonthStart>;
        case 8:
            return &CreateMission<MissionFirstYearFirstMonthStart>;
        case 9:
            return &CreateMission<MissionWeek>;
        case 10:
            return &CreateMission<MissionMonthEnd>;
        // Kinds and flow requests are numbered separately: this mission is kind 11 but request 17,
        // and the year start is kind 6 but request 12.
        case 11:
            return &CreateMission<MissionYearEnd>;
        case 12:
            return &CreateMission<MissionMatch>;
        case 14:
            return &CreateMission<MissionQuickMatch>;
        case 15:
            return &CreateMission<MissionLoadGame>;
        case 16:
            return &CreateMission<MissionClubRecord>;
        case 17:
            return &CreateMission<MissionBoot>;
        case 19:
            return &CreateMission<MissionVersusEditPlayers>;
        case 20:
            return &CreateMission<MissionVersusEditClub>;
        case 21:
            return &CreateMission<MissionDataInstall>;
        case 22:
            return &CreateMission<MissionWebPage>;
        case 23:
            return &CreateMission<MissionGameEnding>;
        case 24:
            return &CreateMission<MissionGameOver>;
        case 25:
            // Adds nothing to MissionBase, but still gives the flow a real mission object where
            // null would mean no such kind.
            return &CreateMission<MissionIdle>;
        // 13 and 18 end up here too, so a check for 0 to 25 does not prove that a kind can be
        // built.
        default:
            return nullptr;
    }
}
