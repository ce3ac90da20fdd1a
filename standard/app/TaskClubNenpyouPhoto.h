#pragma once
// TaskClubNenpyouPhoto (task row 15): the club chronicle's photo; a request made before it is ready
// waits (the last one).
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/ui/ClubNenpyouPhoto.h"

class TaskClubNenpyouPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    void Request(int32_t a, int32_t b, int32_t c, int32_t d);

    ClubNenpyouPhoto photo;
    int32_t drawFlag = 0;
    int32_t pending[4] = {-1, 0, 0, 0};
};
