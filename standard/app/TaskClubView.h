#pragma once
// The club views of task rows 11 (TaskUniformEdit3D, the uniform editor's two mannequins) and
// 12 (TaskEditTop3D, one person in the club's kit): built for the club of the club-edit context
// (the new-game set-up record: club 226 in the kits its designer has written, another club in its
// season record; the player's current club without one), published from Init to Term, drawn in
// scene slot 1 while shown.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/EditTop3D.h"
#include "standard/human3d/UniformEdit3D.h"

class TaskUniformEdit3D : public TaskBase {
  public:
    TaskUniformEdit3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                      int32_t creatorRow, int32_t creatorArgument);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    UniformEdit3D view;
    int32_t enabled = 1;
};

class TaskEditTop3D : public TaskBase {
  public:
    TaskEditTop3D(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                  int32_t creatorRow, int32_t creatorArgument);
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    EditTop3D view;
    int32_t enabled = 1;
};

extern UniformEdit3D* gUniformEditView;
extern EditTop3D* gEditTopView;
