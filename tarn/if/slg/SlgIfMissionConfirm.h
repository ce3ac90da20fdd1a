#pragma once
// The mission confirmation card (screen 34): the current mission's name, map and area, type,
// two numbers and rank picture, the victory and defeat conditions and, in a network battle,
// the opposing side's influence gauge. Either face button closes it; on its way out it hands
// control to the top menu (104 for screen 30). While it exists the area selection is held.
#include <cstdint>

#include "tarn/if/menu/BmIfMenuKit.h"
#include "tarn/if/slg/SlgIfCardScreen.h"

class SlgIfMissionConfirm : public SlgIfCardScreen {
  public:
    explicit SlgIfMissionConfirm(SlgInterfaceManager* manager);
    ~SlgIfMissionConfirm() override;

    int OnMessage(IfParts* sender, IfMessage* message) override;
    int CreateInterface() override;
    // One frame of pad input: 1 when handled.
    int HandleInput(uint32_t pressed);

    int IsNetworkBattle() const { return networkBattle_; }
    // The condition lines built (victory, defeat).
    int32_t GetVictoryLines() const { return lines_[0]; }
    int32_t GetDefeatLines() const { return lines_[1]; }

  protected:
    void failed() override;
    void opened() override;

  private:
    void buildConditions(IfPartsFactory* f, IfParts* card);
    void buildGauge(IfPartsFactory* f, IfParts* window);
    // 26, 16 and, with no sender, 104 for screen 30 (26 only once the input was taken).
    void finish(bool exclusive);

    int32_t networkBattle_ = 0;
    int32_t lines_[2] = {};
    bool finished_ = false;
    BmIfSpriteSet layout_;
    BmIfSpriteSet digits_;
    BmIfSpriteSet window_;
};
