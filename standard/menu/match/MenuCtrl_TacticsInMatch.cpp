/*
 * Drives the tactics task through a small state machine. CreateScreens sets state 0, in which
 * Update polls and returns 1 once screens, resources and task are ready. Start moves to state 1,
 * whose Update opens the controller, closes the screens and goes on to state 2, which returns 3
 * once the screens reach status 6. The task is looked up again at each use, so no pointer to it is
 * kept.
 */
#include "standard/menu/match/MenuCtrl_TacticsInMatch.h"

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"

namespace {

constexpr int32_t kTacticsRow = 3;
bool (*gRestricted)() = nullptr;

}  // namespace

void MenuCtrl_TacticsInMatch::SetRestrictedSource(bool (*source)()) {
    gRestricted = source;
}

// Null also when row 3 holds a task of another type; ReleaseScreens then leaves that task alone.
TaskMenuTactics* MenuCtrl_TacticsInMatch::Task() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

void MenuCtrl_TacticsInMatch::CreateScreens() {
    if (gTaskManager != nullptr) {
        auto* t = dynamic_cast<TaskMenuTactics*>(gTaskManager->CreateTask(kTacticsRow, 0, Owner()));
        if (t != nullptr) {
            t->SetMode(2);
        }
    }
    state_ = 0;
}

void MenuCtrl_TacticsInMatch::ReleaseScreens() {
    ReleaseScreenHandles();
    if (gTaskManager != nullptr && Task() != nullptr) {
        gTaskManager->DeleteTask(kTacticsRow, 0);
    }
}

void MenuCtrl_TacticsInMatch::Start() {
    StartScreens();
    state_ = 1;
}

int32_t MenuCtrl_TacticsInMatch::Update() {
    switch (state_) {
        case 0: {
            const TaskMenuTactics* t = Task();
            return AreScreensStatus(1) && AreResourcesLoaded() && t != nullptr && t->IsStarted()
                       ? 1
                       : 0;
        }
        case 1:
            // Without a task the screens still close and the state still advances, so the caller
            // is not left waiting in state 1.
            if (TaskMenuTactics* t = Task()) {
                const bool restricted = gRestricted != nullptr && gRestricted();
                t->OpenController(0, restricted ? 2u : 0u);
            }
            CloseScreens();
            state_ = 2;
            return 2;
        case 2:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 2;
    }
}
