/*
 * Leads into a new season, with at most one case of `step` handled per Update. The season data is
 * prepared behind a loading task, which is removed once the screen is covered. After that come
 * menu 46, the dispatch of event 37 with menu 32 if a special scene is queued, and menu 6. The
 * last step makes the final preparations and requests the month start.
 */
#include "standard/app/MissionYearStart.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSeason.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EventHumanVariants.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_season_close.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/ui/ScreenFade.h"

namespace {

// Whether a queued event of category 9 has a special scene.
bool SpecialEventQueued() {
    // Static, so the event array takes no stack space; entries from an earlier call may remain,
    // but only the first `count` are read.
    static SimEvent buffer[kSimEventSlots];
    int32_t count = 0;
    sim_collect_events(&count, buffer, 9);
    for (int32_t i = 0; i < count && i < kSimEventSlots; ++i) {
        if (EventSceneId(&buffer[i]) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MissionYearStart::Init() {
    step = 0;
    SeasonMissionInit(1, true);
}

void MissionYearStart::Term() {
    // 20 is the number under which step 0 creates the loading task and step 3 deletes it.
    SeasonMissionTerm({20, 1, 2, 4});
}

void MissionYearStart::Update() {
    switch (step) {
        case 0:
        case 1:
        case 2:
            if (step == 0) {
                if (TaskBase* loading = gTaskManager->CreateTask(20, 0, nullptr)) {
                    static_cast<TaskLoadingFrame*>(loading)->SetKind(2);
                }
                MissionFadeIn();
            }
            // Serves steps 0 to 2 and moves `step` itself, ending at 3.
            if (SeasonThreadSteps(
                    step, 0, true,
                    [] {
                        sim_year_start_prepare();
                        sim_year_start_squad();
                    },
                    sim_year_start_reset_tables)) {
                MissionFadeOut();
            }
            break;
        case 3:
            // Deleting the loading task before the screen is covered would let the player see it
            // vanish.
            if (MenuStepCovered()) {
                gTaskManager->DeleteTask(20, 0);
                step = 4;
            }
            break;
        case 4:
            if (MissionResidentReady()) {
                SeasonTopBarDate();
                step = 5;
            }
            break;
        case 5:
        case 6:
        case 7:
            SeasonScreenSteps(step, 5, 46, true);
            break;
        case 8:
            // Dispatched before the check, so that events it queues are counted there.
            sim_event_dispatch(37);
            if (SpecialEventQueued()) {
                MenuStepOpen(32);
                step = 9;
            } else {
                step = 11;
            }
            break;
        case 9:
            // Waits for a running fade as well as the menu, so the fade-out starts from a clear
            // screen. Without a fade object the screen counts as clear.
            if (!MissionMenuRunning() && (gScreenFade == nullptr || gScreenFade->IsClear())) {
                MissionFadeOut();
                step = 10;
            }
            break;
        case 10:
            if (MenuStepCovered()) {
                step = 11;
            }
            break;
        case 11:
        case 12:
        case 13:
            SeasonScreenSteps(step, 11, 6, true);
            break;
        case 14:
            sim_year_start_final();
            gGameFlowRequest->Request(14);
            break;
        default:
            break;
    }
}
