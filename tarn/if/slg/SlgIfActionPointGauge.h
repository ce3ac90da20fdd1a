#pragma once
// The action-point gauge (screen 19, root "ap"): the action points of the acting unit, of a
// chosen unit, or of a member of a player's group, on two gauges of range 600 (sprite 3 of the
// battle model), refreshed by its timer. Message 38 shows (6) or hides (5) it; 63 and 71 pick
// what it shows.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class BmMember;
class SvObject;
class SvSprite;

class SlgIfActionPointGauge : public SlgIfScreen {
  public:
    static constexpr int32_t kSprite = 3;
    static constexpr int32_t kRange = 600;

    explicit SlgIfActionPointGauge(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;

    int32_t GetUnitId() const { return unitId_; }
    int32_t GetSecondId() const { return secondId_; }
    uint8_t GetGroupIndex() const { return groupIndex_; }
    int32_t IsShown() const { return shown_; }

  private:
    void build();
    void tick(IfParts* sender);
    // The member of player `groupIndex_`'s group with member id `secondId_`, or null.
    BmMember* groupMember() const;

    int32_t unitId_ = -1;
    int32_t secondId_ = -1;
    uint8_t groupIndex_ = 255;
    int32_t shown_ = 0;
    SvSprite* sprite_ = nullptr;
    SvObject* texture_ = nullptr;
};
