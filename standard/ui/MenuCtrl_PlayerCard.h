#pragma once
// MenuCtrl_PlayerCard: the player card sub-controller that a menu runs as its child to show a
// player beside its own screens: one player card screen (the plain card that keeps child part
// 7) opened when run, showing the player it is given, closed on request; idle again once the
// card has closed.
// The player folder's full card derives from it and is made through the card maker
// (MenuCtrlSetPlayerCardMaker); owners hold either through this class.
// Module of the screen framework; it uses the controller base and the player cards.
#include <cstdint>

#include "standard/ui/MenuCtrl.h"

struct SquadMember;
class PlayerCard;

class MenuCtrl_PlayerCard : public MenuCtrl {
  public:
    enum Step : int32_t { kIdle = 0, kOpening = 1, kShown = 2, kClosing = 3 };

    MenuCtrl_PlayerCard(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {}

    // The parameter record {b, a, c, 0, 0, 0} of MenuCtrl::CreatePlayerCard; then the screens.
    virtual void Setup(const int32_t params[6]);
    void CreateScreens() override;
    // The card draws at the layer the menu task gives its owner's child.
    void SetLayer(int32_t layer) override { SetScreensLayer(layer); }
    void ReleaseScreens() override;
    void Open() override;
    int32_t Update() override;
    int32_t IsIdle() override { return step_ == kIdle ? 1 : 0; }

    // Shows a squad member (the club and style are kept for the card's variants).
    virtual void SetPlayer(const SquadMember& member, const void* club, int32_t extra,
                           int32_t style);
    void SetRecord(const SquadMember& member, const void* club, int32_t style);
    // False while the card closes (or, on the full card, while an extra page is open).
    virtual bool CanFollowCursor() const { return step_ != kClosing; }
    virtual void RequestClose() { closeRequested_ = 1; }

    const int32_t* Params() const { return params_; }
    int32_t GetStep() const { return step_; }
    PlayerCard* GetCard() const;

  private:
    int32_t params_[6] = {};
    int32_t card_ = -1;
    int32_t step_ = kIdle;
    int32_t closeRequested_ = 0;
    int32_t style_ = 0;
};
