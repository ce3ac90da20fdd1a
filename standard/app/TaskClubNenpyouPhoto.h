#pragma once
// TaskClubNenpyouPhoto (task row 15): hosts the club chronicle's photo. A request made before
// the photo is ready waits (the last one) and is sent by the first update that finds it ready.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/ClubNenpyouPhoto.h"

class TaskClubNenpyouPhoto : public TaskBase {
  public:
    using TaskBase::TaskBase;
    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    // Photo, player, flag and shirt number (ClubNenpyouPhoto::SetPhoto).
    void Request(int32_t photoNumber, int32_t player, int32_t flag, int32_t number);
    // The chronicle's photo n of a player of a position line at a size.
    void RequestPhoto(int32_t photoNumber, int32_t player, int32_t line, int32_t size) {
        Request(photoNumber, player, line, size);
    }

    ClubNenpyouPhoto photo;
    int32_t drawFlag = 0;
    int32_t pending[4] = {-1, 0, 0, 0};
};
