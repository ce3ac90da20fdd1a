#pragma once
// The phase banner (product 28): one animated picture (sprite 13 of the battle model) telling
// whose phase begins. It opens, closes itself when its open motion ends or on any button, and
// keeps status bit 0 set while it exists (IsPhaseBannerUp). A banner that cannot show its
// picture asks to be closed at once, so the battle never waits on it.
#include <cstdint>

#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfPhaseBanner : public SlgIfScreen {
  public:
    static constexpr uint32_t kUp = 1u;

    explicit SlgIfPhaseBanner(SlgInterfaceManager* manager);
    ~SlgIfPhaseBanner() override;

    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

    // One frame of pad input (message 1 reads the routed pad): 1 when a press closed it.
    int HandleInput(uint32_t pressed);

    int32_t GetStep() const { return step_; }
    IfParts* GetBanner() const { return GetMain(); }

  private:
    void close();

    int32_t step_ = 0;
    bool closing_ = false;
};
