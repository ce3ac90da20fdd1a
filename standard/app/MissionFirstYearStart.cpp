/*
 * Runs the opening of the first year as two missions, each a state machine on step. The first does
 * the season set-up, shows its screens, opens menu 36, settles the sponsors and requests 13. The
 * second waits for the resident tasks, does the month-start work, shows its screens and requests a
 * week. Both hand step to shared helpers that carry it through a range of three steps.
 */
#include "standard/app/MissionFirstYearStart.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_season_close.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_sponsor.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"

void MissionFirstYearStart::Init() {
    step = 0;
    SeasonMissionInit(7, true);
    MissionCover();
}

void MissionFirstYearStart::Term() {
    SeasonMissionTerm({1, 2, 4});
}

void MissionFirstYearStart::Update() {
    switch (step) {
        case 0:
        case 1:
        case 2:
            // No case here assigns step: the helper gets it with the first step of its range, 0,
            // and moves it on to 3.
            SeasonThreadSteps(
                step, 0, true,
                [] {
                    sim_first_season_setup();
                    sim_year_start_squad();
                },
                sim_first_season_reset);
            break;
        case 3:
            if (MissionResidentReady()) {
                SeasonTopBarDate();
                step = 4;
            }
            break;
        case 4:
        case 5:
        case 6:
            SeasonScreenSteps(step, 4, 8, true);
            break;
        case 7:
            MenuStepOpen(36);
            step = 8;
            break;
        case 8:
            if (!MissionMenuRunning()) {
                // The sponsor screen signs the contracts; without it the season takes the
                // drawn offers.
                if (IsMenuControllerRegistered("MenuCtrl_Sponsor")) {
                    sim_sponsor_benefits_start();
                } else {
                    sim_sponsor_apply();
                }
                MissionFadeOut();
                step = 9;
            }
            break;
        case 9:
            // The request waits for the cover, so the fade begun in step 8 can finish before the
            // mission changes.
            if (MenuStepCovered()) {
                step = 10;
            }
            break;
        case 10:
            gGameFlowRequest->Request(13);
            break;
        default:
            break;
    }
}

void MissionFirstYearFirstMonthStart::Init() {
    step = 0;
    SeasonMissionInit(7, true);
    MissionCover();
    sound_play_bgm(2, 0, -1, 0);
}

void MissionFirstYearFirstMonthStart::Term() {
    SeasonMissionTerm({1, 2, 4});
}

void MissionFirstYearFirstMonthStart::LateUpdate() {
    switch (step) {
        // The resident wait comes first here, whereas the mission above does its thread work
        // before it. The thread range therefore starts at 1 and ends by reaching 4.
        case 0:
            if (MissionResidentReady()) {
                SeasonTopBarDate();
                step = 1;
            }
            break;
        case 1:
        case 2:
        case 3:
            SeasonThreadSteps(step, 1, false, SeasonMonthStartWork, sim_month_start_players);
            break;
        case 4:
        case 5:
        case 6:
            SeasonScreenSteps(step, 4, 6, true);
            break;
        case 7:
            // Step 7 has no successor, so the request is repeated until the mission ends.
            gGameFlowRequest->RequestWeek(0);
            break;
        default:
            break;
    }
}
