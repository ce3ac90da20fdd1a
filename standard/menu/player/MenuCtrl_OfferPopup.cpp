/*
 * Leads the player through an offer: the row menu, a yes/no question and, in some modes, a second
 * question. SetParams must come before the first step, because state 1 places the popup and uses
 * the entry's offer state to pick the menu or the question. Each decision stores the following
 * step in next_, and a waiting state (4, 7 or 10) moves there once the screen involved is ready.
 * The outcome gathers in choice_ and followUp_, which the owner reads when IsIdle turns 1 in state
 * 14.
 */
#include "standard/menu/player/MenuCtrl_OfferPopup.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/OfferMenuScreens.h"
#include "standard/sim/sim_agreement.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kPromptLayer = 201;
constexpr int32_t kAsk = 2;
constexpr int32_t kAskSquadFull = 30;
constexpr int32_t kAskQuotaFull = 31;
constexpr int32_t kAskNegotiating = 32;

// The second question of each mode.
constexpr int32_t kFollowUpText[4] = {2, 38, 37, 2};

}  // namespace

void MenuCtrl_OfferPopup::SetParams(const PlayerListEntry& entry, const float anchor[2],
                                    int32_t mode) {
    entry_ = entry;
    anchor_[0] = anchor[0];
    anchor_[1] = anchor[1];
    // mode_ indexes the four entries of kFollowUpText, so it is held to 0..3: -2 becomes 0 and 7
    // becomes 3.
    mode_ = mode < 0 ? 0 : (mode > 3 ? 3 : mode);
    preset_ = entry.offer_state;
    // The choice starts as the offer the row already carries, so answering the question with 0
    // keeps that offer.
    choice_ = entry.offer_state;
    followUp_ = 0;
}

void MenuCtrl_OfferPopup::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(handles_[kPrompt], kPromptLayer);
}

void MenuCtrl_OfferPopup::CreateScreens() {
    AllocScreenHandles(2);
    handles_[kPopup] = AddSystemScreen<OfferMenuScreen>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_OfferPopup::Open() {
    OpenScreens();
    // A popup that had ended begins again at state 1, which looks at preset_ anew.
    if (state_ >= 12 && state_ <= 14) {
        state_ = 1;
    }
}

void MenuCtrl_OfferPopup::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    handles_[kPopup] = handles_[kPrompt] = -1;
}

void MenuCtrl_OfferPopup::Start() {
    SetScreenInput(handles_[kPopup], GetPadState());
    SetScreenInput(handles_[kPrompt], GetPadState());
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        p->SetMessageId(kAsk);
    }
    StartScreens();
    table_ = MenuTextFileTable(messages_);
    state_ = 1;
}

void MenuCtrl_OfferPopup::Show(int32_t handle) {
    // All five low flags go on and off together, so Show undoes just what Hide set.
    ClearScreenFlags(handle, kAllFlags);
    OpenScreen(handle);
}

void MenuCtrl_OfferPopup::Hide(int32_t handle) {
    SetScreenFlags(handle, kAllFlags);
}

void MenuCtrl_OfferPopup::Ask(int32_t text) {
    question_ = text;
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(handles_[kPrompt]))) {
        // The text is set before the prompt is shown, so the prompt does not open with the
        // previous question.
        p->SetMessageId(text);
    }
    Show(handles_[kPrompt]);
}

int32_t MenuCtrl_OfferPopup::Update() {
    const int32_t popup = handles_[kPopup];
    const int32_t prompt = handles_[kPrompt];
    const auto answer = [&] { return IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1; };
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            SetScreenAnchor(popup, anchor_);
            // An offer already on the row goes straight to the question, with the menu hidden.
            if (preset_ == 1 || preset_ == 2) {
                Hide(popup);
                state_ = 5;
            } else {
                state_ = 2;
            }
            break;
        case 2:
            Show(popup);
            Hide(prompt);
            state_ = 3;
            break;
        case 3: {
            const int32_t d = IsScreenStatus(popup, 4) ? GetScreenDecision(popup) : -1;
            if (d < 0) {
                break;
            }
            if (d == 1) {
                choice_ = 1;
                next_ = 5;
            } else if (d == 0 && mode_ == 3) {
                notice_ = MessageWindow::Message{&table_, kRefusedMessage};
                if (MenuCtrl* owner = Parent()) {
                    owner->ShowTimedMessage(&notice_, 0, 1);
                }
                next_ = 2;
            } else if (d == 0) {
                choice_ = 2;
                next_ = 5;
            } else {
                choice_ = 0;
                followUp_ = 0;
                next_ = 13;
            }
            state_ = 4;
            break;
        }
        case 4:
            if (!IsScreenStatus(popup, 4)) {
                break;
            }
            // The menu stays open under the question; only the back row closes everything here.
            if (next_ == 2 || next_ == 5) {
                state_ = next_;
            } else {
                next_ = 13;
                CloseScreens();
                state_ = 13;
            }
            break;
        case 5: {
            const PlayerMaster* master = sim_player_master_of(&entry_.member);
            int32_t flagA = 0;
            int32_t flagB = 0;
            int32_t text = kAsk;
            // The limit check comes before the negotiations, so a full squad hides the negotiation
            // text. Either flag set gives text 31, neither gives 30. With room left, a running
            // negotiation gives 32 and otherwise the plain question 2 is asked.
            if (sim_incoming_over_limit(&flagA, &flagB, master) != 0) {
                text = flagA != 0 || flagB != 0 ? kAskQuotaFull : kAskSquadFull;
            } else if (sim_negotiation_a_is_set() || sim_negotiation_b_is_set()) {
                text = kAskNegotiating;
            }
            Ask(text);
            state_ = 6;
            break;
        }
        case 6: {
            const int32_t a = answer();
            if (a != 0 && a != 1) {
                break;
            }
            CloseScreen(prompt);
            // Answer 1 drops the choice. It returns to the menu, or ends the popup when the menu
            // was skipped because of a preset offer.
            if (a == 1) {
                choice_ = 0;
                followUp_ = 0;
                next_ = preset_ == 1 || preset_ == 2 ? 13 : 2;
            } else {
                // Only choice 2 in modes 1 and 2 has a second question; all else ends here with
                // the choice kept.
                next_ = choice_ == 2 && (mode_ == 1 || mode_ == 2) ? 8 : 13;
            }
            state_ = 7;
            break;
        }
        case 7:
        case 10:
            if (!IsScreenStatus(prompt, 6)) {
                break;
            }
            Hide(prompt);
            // Both questions share this wait for the prompt to close. Step 8 is accepted only from
            // state 7, so the second question cannot lead to itself.
            if (next_ == 2 || (next_ == 8 && state_ == 7)) {
                state_ = next_;
            } else {
                CloseScreens();
                state_ = 13;
            }
            break;
        case 8:
            // Mode 1 asks text 38 and mode 2 asks text 37.
            Ask(kFollowUpText[mode_]);
            state_ = 9;
            break;
        case 9: {
            const int32_t a = answer();
            if (a != 0 && a != 1) {
                break;
            }
            CloseScreen(prompt);
            if (a == 0) {
                followUp_ = 1;
                // Answer 1 means different things by mode. In mode 1 the offer stands with
                // followUp_ 0, while in mode 2 the whole choice is dropped, as with the first
                // question.
                next_ = 13;
            } else if (mode_ == 2) {
                choice_ = 0;
                followUp_ = 0;
                next_ = preset_ == 1 || preset_ == 2 ? 13 : 2;
            } else {
                followUp_ = 0;
                next_ = 13;
            }
            state_ = 10;
            break;
        }
        case 12:
            return 3;
        case 13:
            // State 14, and with it IsIdle, is reached only after all screens are in status 6.
            if (AreScreensStatus(6)) {
                state_ = 14;
            }
            break;
        case 14:
            return 3;
        default:
            break;
    }
    return 2;
}
