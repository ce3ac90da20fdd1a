#pragma once
// The unit body gauges (screen 20): up to 16 HP gauges, each following one unit and showing its
// remaining body value. Message 92 adds a gauge for a unit, 93 removes one (or all); a gauge
// asks for its own removal with 93 once it has shown its unit's change or cannot show.
#include <cstdint>

#include "tarn/if/slg/SlgIfHpGauge.h"
#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfUnitGauges : public SlgIfScreen {
  public:
    static constexpr int32_t kSlots = 16;

    explicit SlgIfUnitGauges(SlgInterfaceManager* manager);
    int OnMessage(IfParts* sender, IfMessage* message) override;
    SlgIfHpGauge* GetGauge(int32_t slot) const {
        return slot >= 0 && slot < kSlots ? gauges_[slot] : nullptr;
    }

  private:
    int add(int32_t unitId);
    int remove(int32_t unitId);

    SlgIfHpGauge* gauges_[kSlots] = {};
};
