/*
 * Lets a mission drive a menu and its companion tasks without keeping pointers to them. The task
 * helpers look their task up by row number on each call and cast it to the class expected there,
 * so a task that has ended shows up as a null row instead of a stale pointer. The menu sequence is
 * a step counter owned by the caller: wait for readiness, open and fade in, wait for the menu task
 * to be gone, fade out, wait for the cover. One call does at most one step, so a mission calls it
 * once a frame.
 */
#include "standard/app/MissionSteps.h"

#include <cstdio>

#include "standard/app/GameFlowRequest.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/ScreenFade.h"

#include "standard/app/TaskHtmlViewer.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/app/TaskPanel.h"
#include "standard/app/TaskSystemDialog.h"

namespace {

constexpr int32_t kMenuRow = 1;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kPanelRow = 13;
constexpr int32_t kWebViewerRow = 21;
constexpr int32_t kDialogRow = 25;
constexpr float kFadeSeconds = 0.2f;

TaskBase* Row(int32_t row) {
    return gTaskManager != nullptr ? gTaskManager->GetTask(row) : nullptr;
}

TaskBase* CreateRow(int32_t row) {
    return gTaskManager != nullptr ? gTaskManager->CreateTask(row, 0, nullptr) : nullptr;
}

}  // namespace

// A menu task that is already in the row is reused, so a second menu opened while one runs goes to
// the same task.
void MissionOpenMenu(int32_t menu) {
    TaskBase* task = Row(kMenuRow);
    if (task == nullptr) {
        task = CreateRow(kMenuRow);
    }
    if (task != nullptr) {
        static_cast<TaskMenu*>(task)->OpenMenu(menu);
    }
}

bool MissionMenuRunning() {
    return Row(kMenuRow) != nullptr;
}

// A started tactics task counts as done even while the menu row is still occupied. One that exists
// but has not started keeps the caller waiting.
bool MissionPreMatchMenusDone(bool& logged, const char* who) {
    const auto* tactics = static_cast<const TaskMenuTactics*>(TaskRow(3));
    if (tactics != nullptr && tactics->IsStarted()) {
        return true;
    }
    if (tactics != nullptr || MissionMenuRunning()) {
        return false;
    }
    if (!logged) {
        logged = true;
        std::fprintf(stderr, "%s: the pre-match menus ended without the tactics screens\n", who);
    }
    return true;
}

void MissionFadeIn() {
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeIn(0, kFadeSeconds);
    }
}

void MissionFadeOut() {
    if (gScreenFade != nullptr) {
        gScreenFade->StartFadeOut(0, kFadeSeconds);
    }
}

void MissionCover() {
    if (gScreenFade != nullptr) {
        gScreenFade->Cover(0);
    }
}

void MenuStepOpen(int32_t menu) {
    MissionOpenMenu(menu);
    MissionFadeIn();
}

bool MenuStepClosed() {
    if (MissionMenuRunning()) {
        return false;
    }
    MissionFadeOut();
    return true;
}

// Without a screen fade object the cover counts as reached, otherwise a sequence would wait here
// for good.
bool MenuStepCovered() {
    return gScreenFade == nullptr || gScreenFade->IsCovered();
}

// True also covers the frames spent waiting at step 0. `menu` is called only at step 1, so its
// answer may depend on things that are known only once `ready` has held. If `ready` first holds in
// frame 10, frame 11 opens the menu and frame 12 is the first to test whether it has closed.
bool MissionMenuOpenSteps(int32_t& step, const std::function<bool()>& ready,
                          const std::function<int32_t()>& menu) {
    if (step == 0) {
        if (ready()) {
            step = 1;
        }
        return true;
    }
    if (step == 1) {
        MenuStepOpen(menu());
        step = 2;
        return true;
    }
    return false;
}

bool MissionResidentMenuOpenSteps(int32_t& step, int32_t menu) {
    return MissionMenuOpenSteps(step, MissionResidentReady, [menu] { return menu; });
}

void MissionMenuSteps(int32_t& step, const std::function<bool()>& ready,
                      const std::function<int32_t()>& menu) {
    if (MissionMenuOpenSteps(step, ready, menu)) {
        return;
    }
    switch (step) {
        case 2:
            if (MenuStepClosed()) {
                step = 3;
            }
            break;
        case 3:
            if (MenuStepCovered()) {
                step = 4;
            }
            break;
        default:
            break;
    }
}

// Step 4 is tested before the steps run, so the first request goes out in the call after the one
// that saw the cover.
void MissionOneMenuUpdate(int32_t& step, const std::function<bool()>& ready,
                          const std::function<int32_t()>& menu) {
    if (step == 4) {
        gGameFlowRequest->Request(3);
        return;
    }
    MissionMenuSteps(step, ready, menu);
}

void MissionResidentCreate(int32_t background, bool showTopBar) {
    TaskBase* task = CreateRow(kResidentRow);
    if (task != nullptr) {
        auto* resident = static_cast<TaskMenuResident*>(task);
        // A negative background leaves the one the task was created with; likewise the top bar is
        // touched only to hide it.
        if (background >= 0) {
            resident->SetBackground(background);
        }
        if (!showTopBar) {
            resident->ShowTopBar(false);
        }
    }
}

// A missing resident task counts as not ready, so a mission that waits on this has to call
// MissionResidentCreate first.
bool MissionResidentReady() {
    TaskBase* task = Row(kResidentRow);
    return task != nullptr && static_cast<TaskMenuResident*>(task)->IsReady();
}

void MissionResidentSetFigures(int32_t a, int32_t b) {
    if (TaskBase* task = Row(kResidentRow)) {
        static_cast<TaskMenuResident*>(task)->SetTopBarFigures(a, b);
    }
}

void MissionDialogRequest(int32_t kind) {
    if (TaskBase* task = Row(kDialogRow)) {
        static_cast<TaskSystemDialog*>(task)->SetRequest(kind);
    }
}

int32_t MissionDialogPhase() {
    TaskBase* task = Row(kDialogRow);
    return task != nullptr ? static_cast<TaskSystemDialog*>(task)->GetPhase() : 0;
}

// Without a dialog task the result is -1, while MissionDialogPhase reads as idle.
int32_t MissionDialogResult() {
    TaskBase* task = Row(kDialogRow);
    return task != nullptr ? static_cast<TaskSystemDialog*>(task)->GetResult() : -1;
}

void MissionDialogClose() {
    if (TaskBase* task = Row(kDialogRow)) {
        static_cast<TaskSystemDialog*>(task)->Close();
    }
}

void MissionPanelCreate(int32_t variant) {
    TaskBase* task = CreateRow(kPanelRow);
    if (task != nullptr) {
        static_cast<TaskPanel*>(task)->CreatePanel(variant);
    }
}

void MissionPanelSetVisible(bool visible) {
    if (TaskBase* task = Row(kPanelRow)) {
        static_cast<TaskPanel*>(task)->SetVisible(visible);
    }
}

void MissionPanelSetContent(int32_t a, int32_t b) {
    if (TaskBase* task = Row(kPanelRow)) {
        static_cast<TaskPanel*>(task)->SetContent(a, b);
    }
}

void MissionWebViewerStart() {
    if (TaskBase* task = Row(kWebViewerRow)) {
        static_cast<TaskHtmlViewer*>(task)->start = 1;
    }
}

// A missing viewer counts as finished, so a mission waiting for it moves on.
bool MissionWebViewerFinished() {
    TaskBase* task = Row(kWebViewerRow);
    return task == nullptr || static_cast<TaskHtmlViewer*>(task)->finished != 0;
}
