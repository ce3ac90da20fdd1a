#pragma once
// TaskEndingPhoto (task row 16): the ending's photo for its kind (the task's argument).
#include <cstdint>

#include "standard/app/TaskBase.h"

class TaskEndingPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    int32_t kind = 0;
    int32_t built = 0;
    int32_t drawFlag = 0;
    int32_t draws = 0;
};
