#pragma once
// The radar (screen 38, root "rader"): the battle area's map in a 96-pixel square with a chip
// per unit and per marked map object, three spare chips for units that allied network players
// control, up to five area-change points of the area, and a marker on the acting unit. All its
// parts are built in code; it refreshes from part timers only.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsGroup;
class SlgIfRadarChip;

class SlgIfRadar : public SlgIfScreen {
  public:
    static constexpr int32_t kParts = 12;
    static constexpr int32_t kFirstAreaPoint = 5;
    static constexpr int32_t kAreaPoints = 5;
    static constexpr int32_t kMarker = 10;
    static constexpr int32_t kList = 11;
    static constexpr int32_t kFirstChip = 20;
    static constexpr int32_t kSpareChips = 3;
    static constexpr float kIdleTicks = 5.0f;
    static constexpr float kChipTicks = 2.0f;

    explicit SlgIfRadar(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

    IfParts* GetPart(int32_t id) const { return id >= 0 && id < kParts ? parts_[id] : nullptr; }
    IfPartsGroup* GetChipList() const;
    int32_t GetArea() const { return area_; }

  private:
    void buildChips();
    void armCurrentChip();
    void update(IfParts* sender);
    void placeCursor(const IfParts* chip);
    void showAreaPoints();
    void restartRoot();

    int32_t area_ = -1;
    IfParts* parts_[kParts] = {};
};
