#pragma once
// The command point gauge (screen 25): the command points of the player whose phase runs as a
// gauge of 20 cells, the turn number and a side emblem. A change of points is counted towards
// one cell at a time with a rising or falling sound; while an action is chosen, the cells its
// cost would use are marked. The last points per side and the turn survive in a memento.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class IfPartsNumber;
class SlgIfGauge;

class SlgIfCommandPoints : public SlgIfScreen {
  public:
    static constexpr int32_t kCells = 20;
    // Status word bits.
    static constexpr uint32_t kBusy = 0x1;
    static constexpr uint32_t kTurnSet = 0x2;

    explicit SlgIfCommandPoints(SlgInterfaceManager* manager);

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    IfProductMemo* TakeMemo() override;
    void SetMemo(IfProductMemo* memo) override;
    int CreateInterface() override;

    int32_t GetStep() const { return step_; }
    int32_t GetCostPreview() const { return costPreview_; }
    int32_t GetSidePoints(int32_t side) const {
        return side == 0 || side == 1 ? sidePoints_[side] : 0;
    }
    int32_t GetTurnShown() const { return turnShown_; }
    int32_t GetLastPoints() const { return lastPoints_; }
    SlgIfGauge* GetGauge() const { return gauge_; }
    IfParts* GetPart(int32_t id) const { return id >= 0 && id < 4 ? parts_[id] : nullptr; }
    IfPartsNumber* GetTurnNumber() const { return turn_; }

  private:
    void showCostPreview(int32_t cost);
    void countStep();
    void refresh();
    void close();
    void setBusy(bool on);

    int32_t step_ = 0;
    int32_t costPreview_ = 0;
    int32_t sidePoints_[2] = {};
    int32_t turnShown_ = 0;
    int32_t lastPoints_ = 0;
    IfParts* parts_[4] = {};
    IfPartsNumber* turn_ = nullptr;
    SlgIfGauge* gauge_ = nullptr;
};
