#pragma once
// The game-over screen (product 44): loads its own picture ("tnif_ba_gameover.hsp" and ".htx"
// of "data/resource/if/end_battle"), fades it in over 90 frame units, shows the prompt, waits
// 120 units, asks for confirm and hands control back to the manager (messages 16 and 26). A
// picture that cannot be loaded is reported once and the screen closes as if confirmed, so the
// battle never waits on it.
#include <cstdint>

#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfScreen.h"

class SlgIfGameOver : public SlgIfScreen {
  public:
    explicit SlgIfGameOver(SlgInterfaceManager* manager);
    ~SlgIfGameOver() override;

    void Phase1Begin() override;
    void Phase2Begin() override;
    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateParts(IfPartsFactory* factory) override;

    // One frame of pad input (message 1 reads the routed pad): 1 when handled.
    int HandleInput(uint32_t pressed);

    int32_t GetLoadStep() const { return loadStep_; }
    float GetFadeAlpha() const { return fadeAlpha_; }
    int IsWaitingForButton() const { return waitingForButton_; }
    int HasFailed() const { return failed_; }
    IfParts* GetPrompt() const { return prompt_; }

  private:
    void finish();

    int32_t loadStep_ = 0;
    float fadeAlpha_ = 0.0f;
    int32_t waitingForButton_ = 0;
    int32_t failed_ = 0;
    int32_t finished_ = 0;
    uint64_t resources_[2] = {};  // layout, texture
    BmIfSpriteSet layout_;
    IfParts* cover_ = nullptr;   // part 0: the full-screen picture
    IfParts* prompt_ = nullptr;  // part 1: the prompt
};
