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

}  // namespace

TaskUniformEdit3D::TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList,
                                     CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {}

void TaskUniformEdit3D::Init() {
    view.Init(MemRootHeap(kHeapMode), CurrentAppearance(), CurrentClub());
    gUniformEditView = &view;
}

void TaskUniformEdit3D::Term() {
    view.Term();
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
    // In the new-game set-up: the club of the set-up record, the new club (226) in the kits
    // its designer has written.
    const NewGameSetup* setup = gNewGameSetup;
    if (setup != nullptr && setup->clubId == kSetupClub && setup->KitBlockWritten()) {
        view.Init(MemRootHeap(kHeapMode), reinterpret_cast<const TeamAppearance*>(setup->block),
                  kSetupClub);
    } else if (setup != nullptr && setup->clubId > 0) {
        view.Init(MemRootHeap(kHeapMode),
                  reinterpret_cast<const TeamAppearance*>(sim_club_extra_record(setup->clubId)),
                  setup->clubId);
    } else {
        view.Init(MemRootHeap(kHeapMode), CurrentAppearance(), CurrentClub());
    }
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
