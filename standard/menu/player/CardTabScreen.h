#pragma once
// CardTabScreen: the tab bar over the player card's four pages: a grid of four cells (parts
// 192..195 of the card pack's "layout" item 0, the cursor frame item 196 of "parts") whose
// cursor, moved with L and R (wrapping at either end), is the page shown. Enter does nothing;
// cancel or triangle answers, which closes the card.
// Module of the player management screens; it uses the grid screens and the layouts.
#include <cstdint>

#include "standard/ui/CommonPackLayout.h"
#include "standard/ui/MenuGridScreen.h"

class FileBase;

class CardTabScreen : public MenuGridScreen {
  public:
    static constexpr int32_t kPack = 230;
    static constexpr int32_t kPages = 4;
    static constexpr int32_t kCancelAnswer = 10000;

    CardTabScreen(TaskBase* owner, int32_t id, CHeap* heap) : MenuGridScreen(owner, id, heap) {}
    ~CardTabScreen() override;

    void AcquireResources() override;
    void ReleaseResources() override;
    void OnStart() override;
    int32_t IsReady() override { return 1; }

  private:
    FileBase* pack_ = nullptr;
    CommonPackLayout layout_;
    CommonPackLayout parts_;
};
