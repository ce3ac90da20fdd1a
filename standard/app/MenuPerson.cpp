/*
 * Turns requests such as showing the secretary or a player into descriptor words and start
 * parameters for the event-people task. The Show calls pass through SetupOf to Setup, which fills
 * a block and hands it to the task; the fade, motion and variant calls forward to the same slot.
 * The task is looked up anew on each call, and the only state kept here is the motion flag.
 */
#include "standard/app/MenuPerson.h"

#include <cstring>

#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kEventHumanRow = 4;
constexpr int32_t kSlot = 2;

// Null also when the row holds a task of another type, since the cast is checked.
TaskEventHuman* Task() {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskEventHuman*>(gTaskManager->GetTask(kEventHumanRow))
               : nullptr;
}

// a to d are the descriptor words and s0 to s2 the start parameters; the mode stays 0.
// ShowPlayer(17) sends {0, 1, 17, 9} and {2, 1, 0}.
void SetupOf(MenuPerson& p, int32_t a, int32_t b, int32_t c, int32_t d, int32_t s0, int32_t s1,
             int32_t s2) {
    const int32_t descriptor[4] = {a, b, c, d};
    p.Setup(descriptor, TaskEventHuman::StartParams{s0, s1, s2});
}

}  // namespace

int32_t MenuPerson::CurrentSecretary() {
    return sim_state().own.secretary_index;
}

int32_t MenuPerson::OwnScout() {
    return sim_state().own.scout_staff.staff_id;
}

void MenuPerson::Setup(const int32_t descriptor[4], const TaskEventHuman::StartParams& start,
                       int32_t mode) {
    if (TaskEventHuman* t = Task()) {
        // Braces initialise the whole block, so fields not written below reach the task with
        // defined values.
        TaskEventHuman::SetupBlock block{};
        block.mode = mode;
        // The copy takes its length from the block's entry, so a larger entry would read past the
        // four descriptor words.
        static_assert(sizeof block.people[0] == 4 * sizeof(int32_t));
        std::memcpy(&block.people[0], descriptor, sizeof block.people[0]);
        t->Setup(&block);
        t->SetStartParams(kSlot, start);
    }
}

void MenuPerson::Show(int32_t personId) {
    SetupOf(*this, 2, personId, 1, 0, 2, 1, 1);
}

void MenuPerson::ShowSecretary() {
    SetupOf(*this, 0, kSecretary, CurrentSecretary(), 0, 0, 1, 0);
}

void MenuPerson::ShowLeavingPerson(int32_t id, int32_t type) {
    SetupOf(*this, 6, type, id, 0, 0, 1, 0);
}

void MenuPerson::ShowSecretaryAtDesk() {
    SetupOf(*this, 2, kSecretary, CurrentSecretary(), 0, 0, 1, 0);
}

void MenuPerson::ShowScout() {
    SetupOf(*this, 2, kScout, OwnScout(), 1, 0, 1, 0);
}

void MenuPerson::ShowSecretaryChoice() {
    SetupOf(*this, 0, kSecretary, CurrentSecretary(), 0, 0, 1, 1);
}

void MenuPerson::ShowPlayer(int32_t id) {
    SetupOf(*this, 0, kPlayer, id, 9, 2, 1, 0);
}

void MenuPerson::ShowManager(int32_t id) {
    SetupOf(*this, 0, kManager, id, 1, 2, 1, 1);
}

void MenuPerson::SetParam3(int32_t value) {
    if (TaskEventHuman* t = Task()) {
        t->SetParam3(kSlot, value);
    }
}

void MenuPerson::SetMotion(int32_t value) {
    if (TaskEventHuman* t = Task()) {
        t->SetMotionPair(kSlot, value);
    }
}

void MenuPerson::SetAnimVariant(int32_t value) {
    if (TaskEventHuman* t = Task()) {
        t->SetAnimVariant(kSlot, value);
    }
}

// Acts on the whole task, not just this slot, and leaves motion_ as it was.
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
    // Set even without a task: the flag records that this object asked for motion, not that one
    // plays.
    motion_ = true;
}

void MenuPerson::StopMotion() {
    if (motion_) {
        if (TaskEventHuman* t = Task()) {
            t->StopMotion(kSlot);
        }
    }
    motion_ = false;
}

bool MenuPerson::IsReady() const {
    TaskEventHuman* t = Task();
    // A missing task counts as ready, otherwise a controller polling this would wait for as long
    // as the task is absent.
    return t == nullptr || t->IsReady();
}

bool MenuPerson::IsFadeDone() const {
    TaskEventHuman* t = Task();
    return t == nullptr || t->IsFadeDone();
}
