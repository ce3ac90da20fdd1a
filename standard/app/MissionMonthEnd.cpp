/*
 * Builds a report of the month, shows it unless an option turns it off, and then changes the
 * season data in one go before asking for the next mission. The order matters: the report is built
 * while the month log and the date are still those of the ending month.
 */
#include "standard/app/MissionMonthEnd.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_end_squad.h"
#include "standard/sim/sim_state.h"

void MissionMonthEnd::Init() {
    step = 0;
    SeasonMissionInit(1, true);
}

void MissionMonthEnd::Term() {
    SeasonMissionTerm({1, 2, 4});
}

void MissionMonthEnd::Update() {
    switch (step) {
        case 0:
            if (MissionResidentReady()) {
                SeasonTopBarDate();
                step = 1;
            }
            break;
        case 1:
            sim_build_month_end_report(report);
            step = 2;
            break;
        case 2:
            // A non-zero option 7 goes straight from step 2 to 4: only the menu is skipped, and
            // the month-end work still runs.
            if (sim_option_get(7) != 0) {
                step = 4;
            } else {
                MenuStepOpen(37);
                step = 3;
            }
            break;
        case 3:
            if (MenuStepClosed()) {
                step = 4;
            }
            break;
        case 4:
            // These calls run in a single frame and only once, as the step moves on. The five
            // before the date step still work with the ending month's date.
            sim_month_end_countdowns();
            sim_clear_month_log();
            sim_month_end_members();
            sim_month_end_squad();
            sim_month_end_counters();
            // The date moves on into the next month and the finished step's events retire.
            sim_date_step();
            sim_step_end_events();
            step = 5;
            break;
        case 5:
            if (MenuStepCovered()) {
                step = 6;
            }
            break;
        case 6:
            gGameFlowRequest->Request(14);
            break;
        default:
            break;
    }
}
