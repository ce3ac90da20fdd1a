#pragma once
// MenuCtrl_Start: the controller of "START", the club game's title: the logo, the press-start
// prompt, the title menu and its sub-menus (new game, network, versus club). Its one result is
// the title choice (0..9) for the title mission; it finishes once a choice is final. The logo
// overlay replays its opening after 900, 1050, 750, 1200 and 600 frames in turn.
// Module of the start and system menus.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

class MenuCtrl_Start : public MenuCtrl {
  public:
    enum Screen : int32_t {
        kPressStart = 0,
        kLogo,
        kLogoOverlay,
        kTitleMenu,
        kNewGameMenu,
        kNetworkMenu,
        kVersusClubMenu,
        kScreens
    };
    static constexpr int32_t kOverlayIntervals[5] = {900, 1050, 750, 1200, 600};

    MenuCtrl_Start(TaskBase* owner, CHeap* heap);

    void CreateScreens() override;
    void SetLayer(int32_t priority) override;
    void Open() override { OpenScreens(); }
    void Suspend(uint32_t /*flags*/) override {}
    void ReleaseScreens() override { ReleaseScreenHandles(); }
    void Start() override;
    int32_t Update() override;

    int32_t GetState() const { return state_; }
    // The last title choice written, -1 before any.
    int32_t GetChoice() const { return choice_; }
    int32_t ScreenHandle(int32_t screen) const { return handles_[screen]; }
    int32_t OverlayCounter() const { return overlayCounter_; }
    int32_t OverlayIndex() const { return overlayIndex_; }
    // Where the choices go (the title mission); none by default.
    static void SetChoiceSink(void (*sink)(int32_t choice));

  private:
    bool Is(int32_t screen, int32_t status) const {
        return IsScreenStatus(handles_[screen], status);
    }
    void Show(int32_t screen);
    void Hide(int32_t screen);
    int32_t Decision(int32_t screen) const { return GetScreenDecision(handles_[screen]); }
    void SetChoice(int32_t choice);
    void TickOverlay();

    int32_t state_ = 0;
    int32_t handles_[kScreens] = {-1, -1, -1, -1, -1, -1, -1};
    int32_t layer_ = 0;
    int32_t overlayCounter_ = 0;
    int32_t overlayIndex_ = 0;
    int32_t choice_ = -1;
};
