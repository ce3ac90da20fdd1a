#pragma once
// The member status panel (screen 35): in a connected match one plate per playing member (at
// most four) with the member's name and command points, alternating every half cycle with the
// area the member's unit stands in or the notice that its phase is over. Outside a connected
// match it reports ready at once and builds nothing.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfMemberPanel : public SlgIfScreen {
  public:
    static constexpr int kParts = 22;
    static constexpr float kRefreshTime = 10.0f;

    explicit SlgIfMemberPanel(SlgInterfaceManager* manager);

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;
    int32_t GetStateWord() const override { return state_; }

    float GetCycle() const { return cycle_; }
    IfParts* GetPart(int i) const { return i >= 0 && i < kParts ? parts_[i] : nullptr; }

  private:
    void refresh();

    int32_t state_ = 0;
    float cycle_ = 0.0f;
    IfParts* parts_[kParts] = {};
};
