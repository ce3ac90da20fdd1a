#pragma once
// TaskEndingPhoto (task row 16): the ending's photo for its kind (the task's argument), placed
// on the screen and given each scene's setting and player: the setting 9 becomes 13 when the
// first-division flag is 1, and the 3D photo (EndingPhoto) poses that player in it, drawn while
// the photo is shown.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/EndingPhoto.h"

class TaskEndingPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Draw(int sceneSlot) override;

    // Built, and the photo's model and files loaded.
    bool IsReady() { return built != 0 && photo.IsReady(); }
    void SetPosition(float px, float py) {
        x = px;
        y = py;
        photo.SetOffset(static_cast<int32_t>(px), static_cast<int32_t>(py));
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
    EndingPhoto photo;
};
