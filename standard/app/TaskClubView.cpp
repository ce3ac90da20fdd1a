/*
 * Builds a 3D club view from a club's appearance record and publishes it through a global pointer.
 * Both tasks take the same path: Init finds the record and club number through ContextAppearance,
 * gives them to the view and then stores the pointer, while Term ends the view and withdraws the
 * pointer. Neither reads the context again after Init, so a change of club needs a new Init.
 */
#include "standard/app/TaskClubView.h"

#include "standard/app/NewGameSetup.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

UniformEdit3D* gUniformEditView = nullptr;
EditTop3D* gEditTopView = nullptr;

namespace {

constexpr int32_t kSetupClub = 226;

// The current club and its 320-byte appearance record.
int32_t CurrentClub() {
    return sim_state().own.club_record.club_id;
}
const TeamAppearance* CurrentAppearance() {
    return reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(CurrentClub()));
}

// The club-edit context: the set-up record's club, the new club (226) in the kits its designer
// has written, another club in its season record; the current club without a set-up record.
const TeamAppearance* ContextAppearance(int32_t& club) {
    const NewGameSetup* setup = gNewGameSetup;
    // Club 226 without a written kit block fails this test but passes the next one, since 226 > 0,
    // and so gets its club record instead.
    if (setup != nullptr && setup->clubId == kSetupClub && setup->KitBlockWritten()) {
        club = kSetupClub;
        return reinterpret_cast<const TeamAppearance*>(setup->block);
    }
    // A club id of 0 or less counts as no choice and falls back to the current club.
    if (setup != nullptr && setup->clubId > 0) {
        club = setup->clubId;
        return reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(club));
    }
    club = CurrentClub();
    return CurrentAppearance();
}

}  // namespace

TaskUniformEdit3D::TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList,
                                     CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {}

void TaskUniformEdit3D::Init() {
    int32_t club = 0;
    const TeamAppearance* appearance = ContextAppearance(club);
    view.Init(MemRootHeap(kHeapMode), appearance, club);
    gUniformEditView = &view;
}

void TaskUniformEdit3D::Term() {
    view.Term();
    // Cleared only while it still points at this view, so a pointer published since by another
    // task stays.
    if (gUniformEditView == &view) {
        gUniformEditView = nullptr;
    }
}

void TaskUniformEdit3D::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        view.Draw();
    }
}

TaskEditTop3D::TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                             int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {}

void TaskEditTop3D::Init() {
    int32_t club = 0;
    const TeamAppearance* appearance = ContextAppearance(club);
    view.Init(MemRootHeap(kHeapMode), appearance, club);
    gEditTopView = &view;
}

void TaskEditTop3D::Term() {
    view.Term();
    if (gEditTopView == &view) {
        gEditTopView = nullptr;
    }
}

void TaskEditTop3D::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        view.Draw();
    }
}
