#pragma once
// TaskEndingPhoto (task row 16): the ending's photo for its kind (the task's argument): ready
// once initialised, placed on the screen and given each scene's setting and player. The
// setting 9 becomes 13 when the first-division flag is 1. Nothing of the player's model is
// drawn yet: the task keeps what it was told and counts the frames it would draw.
#include <cstdint>

#include "standard/app/TaskBase.h"

class TaskEndingPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    bool IsReady() const { return built != 0; }
    void SetPosition(float px, float py) {
        x = px;
        y = py;
    }
    void SetScene(int32_t setting, int32_t playerId, int32_t positionLine, int32_t figureByte);

    int32_t kind = 0;
    int32_t built = 0;
    int32_t drawFlag = 0;
    int32_t draws = 0;
    int32_t firstDivision = 0;
    int32_t shown = 0;
    int32_t finish = 0;
    int32_t setting = -1;
    int32_t player = -1;
    int32_t line = 0;
    int32_t figure = 0;
    int32_t scenesSet = 0;
    float x = 0, y = 0;
};
