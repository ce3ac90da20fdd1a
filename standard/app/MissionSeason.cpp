/*
 * Gives the season missions their common building blocks. The two step functions work on the
 * caller's own step variable and keep no state, so a mission calls them on each update and chains
 * them by choosing the first step of each. The top-bar and tutorial functions read the current
 * season data and pass it on to the interface.
 */
#include "standard/app/MissionSeason.h"

#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/SeasonArchive.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_dispatch.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_jinji.h"
#include "standard/sim/sim_season_steps.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_youth.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr int32_t kScenes[] = {0, 4, 6};

TaskMenuResident* Resident() {
    // Null when there is no task manager or row 2 is empty; the top-bar functions then do nothing.
    // The cast relies on row 2 holding a TaskMenuResident.
    TaskBase* task = gTaskManager != nullptr ? gTaskManager->GetTask(2) : nullptr;
    return static_cast<TaskMenuResident*>(task);
}

}  // namespace

void SeasonMissionInit(int32_t background, bool showTopBar) {
    MissionResidentCreate(background, showTopBar);
    gTaskManager->CreateTask(4, 0, nullptr);
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
}

void SeasonMissionTerm(std::initializer_list<int32_t> rows) {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    for (int32_t row : rows) {
        gTaskManager->DeleteTask(row, 0);
    }
}

// Call this only while step lies between first and first + 2, because any other value ends up in
// the covered test. With first 4 the screen uses steps 4, 5 and 6, and the caller goes on at 7.
bool SeasonScreenSteps(int32_t& step, int32_t first, int32_t menu, bool plain) {
    if (step == first) {
        MenuStepOpen(menu);
        step = first + 1;
        return true;
    }
    if (step == first + 1) {
        // A missing fade object counts as clear; otherwise a menu that ends early waits here, so
        // the fade out does not cut into a running fade.
        const bool clear = plain || gScreenFade == nullptr || gScreenFade->IsClear();
        if (!MissionMenuRunning() && clear) {
            MissionFadeOut();
            step = first + 2;
        }
        return true;
    }
    if (MenuStepCovered()) {
        step = first + 3;
        return false;
    }
    return true;
}

// The alt flag must be the same on each call, as it picks both the start and the poll. The after
// function runs one call later than the join, when the archive has already been given back.
bool SeasonThreadSteps(int32_t& step, int32_t first, bool alt, void (*before)(), void (*after)()) {
    if (step == first) {
        // A refused file 298 is reported by the season data; the personnel work then runs on
        // the resident archive.
        SeasonArchiveBegin();
        before();
        if (alt) {
            sim_jinji_start_alt();
        } else {
            sim_jinji_start();
        }
        step = first + 1;
        return false;
    }
    if (step == first + 1) {
        if ((alt ? sim_jinji_poll_alt() : sim_jinji_poll()) == 0) {
            SeasonArchiveEnd();
            step = first + 2;
        }
        return false;
    }
    after();
    step = first + 3;
    return true;
}

void SeasonMonthStartWork() {
    sim_start_month_competitions(sim_state().date.month, 0);
    sim_month_reset_work();
    sim_story_month_tick();
    sim_youth_month_update();
    sim_event_dispatch(37);
}

void SeasonTopBarDate() {
    if (TaskMenuResident* r = Resident()) {
        r->UpdateTopBarDate();
    }
}

void SeasonTopBarShow(bool show) {
    if (TaskMenuResident* r = Resident()) {
        r->ShowTopBar(show);
    }
}

void SeasonTopBarFunds() {
    if (TaskMenuResident* r = Resident()) {
        r->SetTopBarFunds(sim_state().own.funds, 0, 0);
    }
}

void SeasonTutorialByDate() {
    if (gTutorialTrigger != nullptr) {
        const SeasonDate& d = sim_state().date;
        gTutorialTrigger->UpdateByDate(d.year_index, d.month, d.week, d.half);
    }
}
