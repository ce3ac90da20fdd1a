#pragma once
// Component 16, the play timeline: the rings of simulated plays, and the pitch grid the player
// decisions place their targets on. Only the rings' life is in place (their capacities from
// the match set-up until the match end); no play is simulated yet, so every ring stays empty
// and its newest serial is -1.
#include <cstdint>

#include "standard/human3d/AreaCellGrid.h"

#include "standard/pkb/core/PkbComponent.h"

class PkbPlayTimeline : public PkbComponent {
  public:
    static constexpr int32_t kId = 16;
    static constexpr int32_t kRings = 2;  // 0 the main ring, 1 the side ring

    // Sizes both rings for a match.
    void Init(int32_t mainCapacity, int32_t sideCapacity) {
        capacity_[0] = mainCapacity < 0 ? 0 : mainCapacity;
        capacity_[1] = sideCapacity < 0 ? 0 : sideCapacity;
        count_[0] = count_[1] = 0;
        newest_[0] = newest_[1] = -1;
        initialised_ = true;
    }
    void Release() {
        capacity_[0] = capacity_[1] = 0;
        count_[0] = count_[1] = 0;
        newest_[0] = newest_[1] = -1;
        initialised_ = false;
    }
    bool IsInitialised() const { return initialised_; }
    AreaCellGrid& GetGrid() { return grid_; }
    int32_t GetCapacity(int32_t ring) const { return IsRing(ring) ? capacity_[ring] : 0; }
    int32_t GetCount(int32_t ring) const { return IsRing(ring) ? count_[ring] : 0; }
    // The serial of the ring's newest play; -1 while it holds none.
    int32_t GetNewestSerial(int32_t ring) const { return IsRing(ring) ? newest_[ring] : -1; }

  private:
    static bool IsRing(int32_t ring) { return ring >= 0 && ring < kRings; }
    int32_t capacity_[kRings] = {0, 0};
    int32_t count_[kRings] = {0, 0};
    int32_t newest_[kRings] = {-1, -1};
    bool initialised_ = false;
    AreaCellGrid grid_;
};
