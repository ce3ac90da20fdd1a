#include "standard/app/TaskClubView.h"

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_state.h"

ClubModelView* gUniformEditView = nullptr;
ClubModelView* gEditTopView = nullptr;

TaskClubView::TaskClubView(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                           int32_t creatorRow, int32_t creatorArgument, ClubModelView** published)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument),
      published_(published) {}

void TaskClubView::Init() {
    const ClubRecord& own = sim_state().own.club_record;
    const int32_t club = own.club_id;
    view.Build(club, club == kSimOwnClubAlias ? &own : sim_club_record(club));
    *published_ = &view;
}

void TaskClubView::Term() {
    view.TearDown();
    if (*published_ == &view) {
        *published_ = nullptr;
    }
}

void TaskClubView::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        view.Draw();
    }
}

TaskUniformEdit3D::TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList,
                                     CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskClubView(row, argument, priorityList, workHeap, creatorRow, creatorArgument,
                   &gUniformEditView) {}

TaskEditTop3D::TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                             int32_t creatorRow, int32_t creatorArgument)
    : TaskClubView(row, argument, priorityList, workHeap, creatorRow, creatorArgument,
                   &gEditTopView) {}
