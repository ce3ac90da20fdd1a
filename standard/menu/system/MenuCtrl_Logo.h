#pragma once
// MenuCtrl_Logo: the controller of "LOGO": the two logo screens one after the other, each held
// for 60 frames once it has opened; the second opens only after the first has closed. Then it
// pops itself.
// Module of the start and system menus.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Logo : public MenuCtrl {
  public:
    static constexpr int32_t kHoldFrames = 60;
    using MenuCtrl::MenuCtrl;

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override { ReleaseScreenHandles(); }
    void Start() override;
    int32_t Update() override;

    int32_t GetStep() const { return step_; }
    int32_t ScreenHandle(int32_t k) const { return handles_[k & 1]; }

  private:
    int32_t step_ = 0;
    int32_t handles_[2] = {-1, -1};
    int32_t layer_ = 0;
    int32_t countdown_ = 0;
};
