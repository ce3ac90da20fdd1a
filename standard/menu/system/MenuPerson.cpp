/*
 * Passes requests for one displayed person on to the event-people task. The task is looked up
 * again on every call, so no pointer to it outlives the call. The only state kept here is the
 * motion flag, which PlayMotion sets and StopMotion clears.
 */
#include "standard/menu/system/MenuPerson.h"

#include "standard/app/TaskEventHuman.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"

namespace {

constexpr int32_t kEventHumanRow = 4;
constexpr int32_t kSlot = 2;
bool gMotionPlaying = false;

TaskEventHuman* Task() {
    // The cast also gives null when the row holds a task of another type, so callers need a single
    // test.
    return gTaskManager != nullptr
               ? dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(kEventHumanRow))
               : nullptr;
}

}  // namespace

void MenuPerson::Show(int32_t personId) {
    if (TaskEventHuman* t = Task()) {
        TaskEventHuman::SetupBlock block{};
        block.mode = 0;
        block.people[0] = EventHumanDescriptor{2, personId, 1, 0};
        t->Setup(&block);
        t->SetStartParams(kSlot, TaskEventHuman::StartParams{2, 1, 1});
    }
}

void MenuPerson::SetParam(int32_t value) {
    if (TaskEventHuman* t = Task()) {
        t->SetParam3(kSlot, value);
    }
}

void MenuPerson::Release() {
    if (TaskEventHuman* t = Task()) {
        t->ReleaseAll();
    }
}

void MenuPerson::FadeIn() {
    if (TaskEventHuman* t = Task()) {
        t->FadeIn(kSlot, 1);
    }
}

void MenuPerson::FadeOut() {
    if (TaskEventHuman* t = Task()) {
        t->FadeOut(kSlot, 1);
    }
}

void MenuPerson::PlayMotion() {
    if (TaskEventHuman* t = Task()) {
        t->PlayMotion(kSlot);
    }
    // Set even when there was no task, so the flag tells that a motion was requested, not what the
    // task is doing.
    gMotionPlaying = true;
}

void MenuPerson::StopMotion() {
    if (!gMotionPlaying) {
        return;
    }
    if (TaskEventHuman* t = Task()) {
        t->StopMotion(kSlot);
    }
    gMotionPlaying = false;
}

bool MenuPerson::IsReady() {
    TaskEventHuman* t = Task();
    // A missing task counts as ready, so a caller waiting on this does not wait forever.
    return t == nullptr || t->IsReady();
}

bool MenuPerson::IsFadeDone() {
    TaskEventHuman* t = Task();
    return t == nullptr || t->IsFadeDone();
}

bool MenuPerson::IsMotionPlaying() {
    return gMotionPlaying;
}
