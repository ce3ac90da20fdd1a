#pragma once
// The game complete picture (screen 42): one picture of its own layout, opened, held for 180
// timer units and closed again, with voice stream 21 started when it is built. No button
// closes it. Bit 2 of the open-screen word holds while it exists.
#include <cstdint>

#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfCardScreen.h"

class SlgIfGameComplete : public SlgIfCardScreen {
  public:
    static constexpr float kHoldTime = 180.0f;
    static constexpr int32_t kStream = 21;

    explicit SlgIfGameComplete(SlgInterfaceManager* manager);
    ~SlgIfGameComplete() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;

  protected:
    void failed() override;
    void built() override;
    void opened() override;

  private:
    // 26 once the input was taken, then 16: the screen ends.
    void finish();

    BmIfSpriteSet layout_;
    bool finished_ = false;
};
