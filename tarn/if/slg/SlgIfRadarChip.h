#pragma once
// The chip of the radar: the part's own sprite, whose scene and motion show a unit's side or a
// stronghold's owner, placed on the 96-pixel radar.
#include "tarn/if/slg/SlgIfChipBase.h"

class SlgIfRadarChip : public SlgIfChipBase {
  public:
    static constexpr float kRadarSize = 96.0f;

    using SlgIfChipBase::SlgIfChipBase;

    void Draw(const SvVector* colour, float alpha) override { DrawSprite(colour, alpha); }
    void SetUnitId(int32_t unitId) override;
    void SetObjectId(int32_t objectId) override;
    int SetWorldPosition(const SvVector* point) override;
    void RefreshOwnerMark() override;

    const SvVector& GetLastWorldPosition() const { return last_; }

  private:
    void place(const SvVector* point);
    SvVector last_{0.0f, 0.0f, 0.0f, 1.0f};
};
