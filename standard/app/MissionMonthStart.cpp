/*
 * Works through the month's opening screens and jobs from LateUpdate, where RunStep answers true
 * when the frame is done and false when the next step may follow at once. Most screens own three
 * step numbers, and the shared helpers move the step within them from the base they are given. A
 * helper's false means that its screen is finished or was skipped.
 */
#include "standard/app/MissionMonthStart.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/sound.h"

// Months 2 to 10 fall into three groups of three, and the rest share the last music: month 4 gives
// 30, month 5 gives 31, and months 11, 0 and 1 give 33.
int32_t MissionMonthStart::MonthMusic(int32_t month) {
    if (month >= 2 && month <= 4) {
        return 30;
    }
    if (month >= 5 && month <= 7) {
        return 31;
    }
    if (month >= 8 && month <= 10) {
        return 32;
    }
    return 33;
}

void MissionMonthStart::Init() {
    SeasonMissionInit(1, false);
    sound_play_bgm(MonthMusic(sim_state().date.month), 0, -1, 0);
}

void MissionMonthStart::Term() {
    SeasonMissionTerm({19, 20, 1, 2, 4});
}

void MissionMonthStart::LateUpdate() {
    // A skipped screen goes on in the same frame.
    for (int guard = 0; guard < 32 && !RunStep(); ++guard) {
    }
}

bool MissionMonthStart::RunStep() {
    const int32_t month = sim_state().date.month;
    switch (step) {
        case 0:
            if (MissionResidentReady()) {
                SeasonTopBarDate();
                SeasonTutorialByDate();
                step = 1;
            }
            return true;
        case 1:
            MenuStepOpen(48);
            step = 2;
            return true;
        case 2:
            if (!MissionMenuRunning()) {
                SeasonTopBarShow(true);
                step = 3;
            }
            return true;
        case 3:
            sim_apply_arrivals();
            arrivalCount = sim_count_arrivals(arrivals);
            // Without arrivals the offers and menu 28 are passed over, from step 3 straight to the
            // loading work at 10.
            step = arrivalCount == 0 ? 10 : 4;
            return true;
        case 4: {
            int32_t first = 0;
            int32_t more = 0;
            const int32_t offers = sim_find_fa_offers(&first, &more, nullptr, 0);
            // A negative value means not counted yet, so only the first pass stores the number.
            // With 2 offers it falls to 1 and then 0, a screen each time, and the third pass goes
            // to step 7. The offers thus end even if a screen leaves its offer open.
            if (offersLeft < 0) {
                offersLeft = offers;
            }
            if (offers > 0 && offersLeft > 0) {
                --offersLeft;
                return SeasonScreenSteps(step, 4, 43, false);
            }
            step = 7;
            return false;
        }
        case 5:
        case 6:
            if (!SeasonScreenSteps(step, 4, 43, false)) {
                step = 4;  // the next offer, if any
                return false;
            }
            return true;
        case 7:
        case 8:
        case 9:
            return SeasonScreenSteps(step, 7, 28, false);
        case 10:
        case 11:
        case 12:
            // The loading task and the fade-in belong to the first of the three steps; 11 and 12
            // only follow the thread's work.
            if (step == 10) {
                if (TaskBase* loading = gTaskManager->CreateTask(20, 0, nullptr)) {
                    static_cast<TaskLoadingFrame*>(loading)->SetKind(2);
                }
                MissionFadeIn();
            }
            if (SeasonThreadSteps(step, 10, false, SeasonMonthStartWork, sim_month_start_players)) {
                MissionFadeOut();
            }
            return true;
        case 13:
            // The loading task stays until the fade has covered it, so its removal is not seen.
            if (MenuStepCovered()) {
                gTaskManager->DeleteTask(20, 0);
                step = 14;
            }
            return true;
        case 14:
            // Month 0 shows menu 73 in any case, other months only with arrivals: month 3 with
            // none goes on to step 17 in the same frame.
            if (month != 0 && arrivalCount <= 0) {
                step = 17;
                return false;
            }
            return SeasonScreenSteps(step, 14, 73, false);
        case 15:
        case 16:
            return SeasonScreenSteps(step, 14, 73, false);
        case 17:
        case 18:
        case 19:
            if (!SeasonScreenSteps(step, 17, 5, false)) {
                // The competitions start once menu 5 has closed, and before the players are tested
                // for discontent in step 20.
                sim_start_month_competitions(month, 1);
                step = 20;
            }
            return true;
        case 20: {
            int32_t list[23];
            // Asked at step 20 only. Steps 21 and 22 carry on the open screen without a new test,
            // so a list that empties meanwhile cannot cut it short.
            if (sim_collect_discontented(list) >= 1) {
                return SeasonScreenSteps(step, 20, 30, false);
            }
            step = 23;
            return false;
        }
        case 21:
        case 22:
            return SeasonScreenSteps(step, 20, 30, false);
        case 23:
            gGameFlowRequest->RequestWeek(0);
            return true;
        default:
            return true;
    }
}
