/*
 * Runs one player card screen as a small state machine: setup adds the screen node, Open unhides
 * it and enters the opening step, and Update polls the screen until it has closed. The screen is
 * held only by its node id and looked up at each use. Update returns 2 while the card is in
 * progress and 3 once it is idle.
 */
#include "standard/ui/MenuCtrl_PlayerCard.h"

#include <cstring>

#include "standard/ui/PlayerCard.h"

void MenuCtrl_PlayerCard::Setup(const int32_t params[6]) {
    std::memcpy(params_, params, sizeof params_);
    CreateScreens();
}

void MenuCtrl_PlayerCard::CreateScreens() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    // While a card id is held, a repeated call adds no second node.
    if (card_ >= 0 || Owner() == nullptr || hooks.addNode == nullptr) {
        return;
    }
    AllocScreenHandles(1);
    card_ =
        hooks.addNode(Owner(), Heap(), [](TaskBase* task, int32_t id, CHeap* heap) -> TaskNode* {
            return new PlainPlayerCard7(task, id, heap);
        });
    if (card_ >= 0) {
        AddScreenHandle(card_);
        SetScreenInput(card_, GetPadState());
    }
}

void MenuCtrl_PlayerCard::ReleaseScreens() {
    ReleaseScreenHandles();
    card_ = -1;
    step_ = kIdle;
}

PlayerCard* MenuCtrl_PlayerCard::GetCard() const {
    return static_cast<PlayerCard*>(GetScreen(card_));
}

void MenuCtrl_PlayerCard::Open() {
    // A request left over from an earlier showing would close the card as soon as it is shown.
    closeRequested_ = 0;
    ClearScreenFlags(card_, MenuScreen::kFlagHidden);
    step_ = kOpening;
}

int32_t MenuCtrl_PlayerCard::Update() {
    PlayerCard* card = GetCard();
    switch (step_) {
        case kOpening:
            if (card == nullptr) {
                step_ = kIdle;
                return 3;
            }
            if (card->state == MenuScreen::kReady) {
                // Starting and moving on take separate updates: the step stays kOpening until a
                // later call sees the started state.
                card->Start();
            } else if (card->state == MenuScreen::kStarted) {
                if (card->GetStatus() == 6) {
                    card->ResetDecision();  // closed before: open again
                }
                step_ = kShown;
            }
            return 2;
        case kShown:
            // An answer on the card (its cancel) asks to close it.
            if (card != nullptr && card->GetStatus() == 4) {
                closeRequested_ = 1;
            }
            // The card's own answer and RequestClose meet in this flag; a request made during
            // opening waits here until the card is shown.
            if (closeRequested_ != 0) {
                CloseScreen(card_);
                step_ = kClosing;
            }
            return 2;
        case kClosing:
            if (IsScreenStatus(card_, 6)) {
                // A closed card is not drawn until it opens again.
                SetScreenFlags(card_, MenuScreen::kFlagHidden);
                step_ = kIdle;
                return 3;
            }
            return 2;
        default:
            return 3;
    }
}

void MenuCtrl_PlayerCard::SetPlayer(const SquadMember& member, const void*, int32_t extra,
                                    int32_t style) {
    style_ = style;
    // Without a card the player is dropped and only the style is kept.
    if (PlayerCard* card = GetCard()) {
        card->SetPlayer(member, extra);
    }
}

void MenuCtrl_PlayerCard::SetRecord(const SquadMember& member, const void* club, int32_t style) {
    SetPlayer(member, club, 0, style);
}
