#pragma once
// MenuCtrl_ScreenShot: the controller of "SCREENSHOT": a message, then the club's summary
// board, which the player keeps as a picture through the system screenshot utility (enter
// with the analog stick held down) any number of times before leaving with enter or cancel.
// Module of the start and system menus; it uses the screen controller base, the board
// screen, the screenshot task (row 17), the menu task and the menu message file (341).
#include <cstdint>

#include "standard/menu/system/MenuGuideFile.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/MessageWindow.h"

class MenuCtrl_ScreenShot : public MenuCtrl {
  public:
    static constexpr int32_t kScreenshotRow = 17;
    static constexpr int32_t kMessageFile = 341;
    static constexpr int32_t kMessagePage = 10000;

    MenuCtrl_ScreenShot(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    void SetLayer(int32_t priority) override;
    void CreateScreens() override;
    void Open() override;
    void ReleaseScreens() override;
    void Start() override;
    int32_t Update() override;

    int32_t GetPhase() const { return phase_; }
    int32_t BoardHandle() const { return board_; }
    // Pictures requested in this menu.
    int32_t PicturesRequested() const { return pictures_; }

  private:
    void ApplyLayers();

    int32_t board_ = -1;
    int32_t window_ = -1;
    int32_t layer_ = 0;
    int32_t phase_ = 0;
    MenuGuideFile guide_;
    int32_t pictures_ = 0;
};
