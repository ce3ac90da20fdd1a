#pragma once
// TaskClubView: the hosts of task rows 11 (TaskUniformEdit3D) and 12 (TaskEditTop3D), a view of the
// player's current club (club 226 is the own club record, others come from the club table),
// published from Init to Term.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/ClubModelView.h"

class TaskClubView : public TaskBase {
  public:
    TaskClubView(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                 int32_t creatorRow, int32_t creatorArgument, ClubModelView** published);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    ClubModelView view;
    int32_t enabled = 1;

  private:
    ClubModelView** published_;
};
class TaskUniformEdit3D : public TaskClubView {
  public:
    TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                      int32_t creatorRow, int32_t creatorArgument);
};
class TaskEditTop3D : public TaskClubView {
  public:
    TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                  int32_t creatorRow, int32_t creatorArgument);
};
extern ClubModelView* gUniformEditView;
extern ClubModelView* gEditTopView;
