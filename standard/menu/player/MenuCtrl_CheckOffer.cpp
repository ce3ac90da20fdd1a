/*
 * Lets the user answer transfer offers, driven by a step machine in Update. Setup copies the open
 * offers into offers_ before the screens are made, because the list screen is given that array and
 * its count. From state 1 the flow branches: a decided row goes through the reply popup (2, 5, 6,
 * 7) and the question (8, 9, 10), while the help choice goes through the player card (4, 11, 12).
 * Both branches return to state 1 unless the user leaves or confirms an answer, which leads to
 * state 13. Row numbers index offers_, and each record keeps the index of its season entry so the
 * answer reaches the right one.
 */
#include "standard/menu/player/MenuCtrl_CheckOffer.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/CardChildStep.h"
#include "standard/menu/player/OfferMenuScreens.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMusic = 6;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCardGuide = 1;
constexpr int32_t kCancel = 10000;
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kLeaving = 0x2000u;
constexpr int32_t kAskRefuse = 40;
constexpr int32_t kAskAcceptFew = 41;
constexpr int32_t kAskAccept = 39;
constexpr int32_t kFewPlayers = 8;

}  // namespace

void MenuCtrl_CheckOffer::Setup(const void*, uint32_t) {
    CollectOffers();
    musicId = kMusic;
    CreateScreens();
}

void MenuCtrl_CheckOffer::CollectOffers() {
    count_ = 0;
    // Zeroing first gives an offer whose player is not found in the own squad an all-zero member
    // record.
    std::memset(static_cast<void*>(offers_), 0, sizeof offers_);
    for (int32_t i = 0; i < kOfferEntries; ++i) {
        const OfferEntry& e = sim_offer_entry(i);
        // An entry with a nonzero answer has been dealt with and is left out, as is one without a
        // valid player.
        if (!sim_is_valid_player_id(e.player) || e.answer != 0) {
            continue;
        }
        const SquadMember* m = sim_own_member_by_player(e.player);
        // A player carrying flag 0x2000 is skipped even though his offer is still unanswered.
        if (m != nullptr && (m->flags & kLeaving) != 0) {
            continue;
        }
        OfferRecord& r = offers_[count_++];
        // The row number and the entry index can differ: if entry 0 is answered and entry 1 is
        // open, row 0 holds index 1.
        r.index = i;
        if (m != nullptr) {
            std::memcpy(r.member, m, sizeof r.member);
        }
        std::memcpy(r.offer, &e, sizeof r.offer);
    }
}

void MenuCtrl_CheckOffer::Init() {}

void MenuCtrl_CheckOffer::Terminate() {}

void MenuCtrl_CheckOffer::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // The special layers follow the common call so that they stay in force. With layer 10 the
    // popup gets 11, while the question shares 201 with the help window, above the message
    // window's 200.
    SetScreenLayer(handles_[kPopup], layer + 1);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kPrompt], kHelpWindowLayer);
}

void MenuCtrl_CheckOffer::CreateScreens() {
    AllocScreenHandles(10);
    handles_[kList] = AddSystemScreen<OfferListScreen>(*this);
    handles_[kPopup] = AddSystemScreen<OfferReplyMenuScreen>(*this);
    handles_[kPanel] = AddSystemScreen<PlayerFlagCard>(*this);
    handles_[kPrompt] = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    // The list takes offers_ and count_ as they stand now, so CollectOffers must have run before.
    if (auto* list = static_cast<OfferListScreen*>(GetScreen(handles_[kList]))) {
        list->SetOffers(offers_, count_);
    }
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    AllocChildren(1);
    CreatePlayerCard(0, 0, 0);
    // No row is shown yet; -1 matches no row, so the first valid one passes the check in
    // ShowOnPanel and ShowOnCard.
    panelOffer_ = -1;
    cardOffer_ = -1;
    state_ = 0;
}

void MenuCtrl_CheckOffer::Open() {
    OpenScreens();
    if (state_ == 12) {
        state_ = 1;
    }
}

void MenuCtrl_CheckOffer::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_CheckOffer::Start() {
    for (int32_t h : {handles_[kList], handles_[kPopup], handles_[kPrompt], messageWindowHandle_,
                      helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    // Text and guide are set up while the popup and the question stay hidden; each is revealed by
    // the state that opens it.
    SetHelp(kCardGuide, -1);
    StartScreens();
    SetScreenFlags(handles_[kPopup], MenuScreen::kFlagHidden);
    SetScreenFlags(handles_[kPrompt], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    message_ = MessageWindow::Message{&table_, kMessageId};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
    ShowOnPanel(0);
    state_ = 1;
}

void MenuCtrl_CheckOffer::ShowOnPanel(int32_t row) {
    // State 1 calls this on every update, so an unchanged row returns early. The range check also
    // covers a list without offers, where row 0 is not valid.
    if (row == panelOffer_ || row < 0 || row >= count_) {
        return;
    }
    panelOffer_ = row;
    SquadMember m;
    // The record stores the member as raw bytes, so they are copied into a real SquadMember before
    // use.
    std::memcpy(&m, offers_[row].member, sizeof m);
    if (auto* panel = static_cast<PlayerCard*>(GetScreen(handles_[kPanel]))) {
        panel->SetPlayer(m, sim_state().own.squad.club_id);
    }
}

// Works like ShowOnPanel but remembers its row separately, because the card can be reset without
// touching the panel.
void MenuCtrl_CheckOffer::ShowOnCard(int32_t row) {
    if (row == cardOffer_ || row < 0 || row >= count_) {
        return;
    }
    cardOffer_ = row;
    SquadMember m;
    std::memcpy(&m, offers_[row].member, sizeof m);
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        card->SetPlayer(m, nullptr, sim_state().own.squad.club_id, 0);
    }
}

// Returns 0 while loading, 1 when loaded, 2 while running and 3 once state 13 finds the screens
// closed.
int32_t MenuCtrl_CheckOffer::Update() {
    const int32_t list = handles_[kList];
    const int32_t popup = handles_[kPopup];
    const int32_t prompt = handles_[kPrompt];
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            SetHelp(kCardGuide, -1);
            ShowOnPanel(GetScreenCursor(list));
            // The decision counts only at status 4; otherwise -1 lets the help window's choice be
            // looked at. A decision on the list therefore wins over the help choice.
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            if (d < 0) {
                if (GetScreenDecision(helpWindowHandle_) == kCardGuide) {
                    SetScreenFlags(list, MenuScreen::kFlagInputOff);
                    CloseScreen(helpWindowHandle_);
                    state_ = 4;
                }
            } else if (d == kCancel) {
                PopAndCloseScreens();
                state_ = 13;
            } else if (d >= 0 && d < count_) {
                decided_ = d;
                float at[2] = {0, 0};
                GetScreenCursorPos(list, at);
                // The popup is placed 4 right of and 14 below the cursor: a cursor at (100, 50)
                // gives (104, 64).
                at[0] += 4;
                at[1] += 14;
                SetScreenAnchor(popup, at);
                state_ = 2;
            } else {
                // A decision outside the offers is dropped by opening the list again.
                OpenScreen(list);
            }
            break;
        }
        case 2:
            // The list stops taking input while the popup is up, so one key press cannot act on
            // both.
            SetScreenFlags(list, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
            ClearScreenFlags(popup, kAllFlags);
            OpenScreen(popup);
            SetHelp(-1, -1);
            state_ = 5;
            break;
        case 5:
            if (IsScreenStatus(popup, 4)) {
                state_ = 6;
            }
            break;
        case 6: {
            const int32_t d = GetScreenDecision(popup);
            // Popup rows and stored answers run in opposite order: row 0 accepts and gives 2, row
            // 1 refuses and gives 1. Anything else means back and gives 0.
            if (d == 0 || d == 1) {
                answer_ = d == 0 ? 2 : 1;
                state_ = 8;
            } else {
                answer_ = 0;
                CloseScreen(popup);
                state_ = 7;
            }
            break;
        }
        case 7:
            // The list gets its input back only after the popup has closed, and the popup is
            // hidden again until the next decision.
            if (IsScreenStatus(popup, 6)) {
                ClearScreenFlags(list, MenuScreen::kFlagInputOff | MenuScreen::kFlagNoEnterCancel);
                SetScreenFlags(popup, MenuScreen::kFlagHidden);
                OpenScreen(list);
                state_ = 1;
            }
            break;
        case 8: {
            int32_t text = kAskRefuse;
            if (answer_ == 2) {
                // Accepting with a small squad asks a different question: 8 players give text 41,
                // 9 give 39.
                text = sim_squad_player_count() <= kFewPlayers ? kAskAcceptFew : kAskAccept;
            }
            if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt))) {
                p->SetMessageId(text);
            }
            ClearScreenFlags(prompt, kAllFlags);
            OpenScreen(prompt);
            state_ = 9;
            break;
        }
        case 9: {
            const int32_t a = IsScreenStatus(prompt, 4) ? GetScreenDecision(prompt) : -1;
            // Without a decision -1 is read, and the state simply waits for a yes (0) or a no (1).
            if (a != 0 && a != 1) {
                break;
            }
            CloseScreen(prompt);
            if (a == 0) {
                // The answer goes to the season's own entry, found through the stored index, and
                // not to the copy in offers_.
                sim_answer_offer(sim_offer_entry(offers_[decided_].index), answer_);
                PopAndCloseScreens();
                state_ = 13;
            } else {
                state_ = 10;
            }
            break;
        }
        case 10:
            // The popup opens again for the same offer.
            if (IsScreenStatus(prompt, 6)) {
                SetScreenFlags(prompt, MenuScreen::kFlagHidden);
                OpenScreen(popup);
                state_ = 5;
            }
            break;
        case 4:
            // The card starts only after the help window has closed. The list takes input again so
            // the cursor can move under the card, but enter and cancel stay off.
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                RunCardChild(*this, layer_ + 8);
                // Forgetting the shown row makes ShowOnCard fill the card even if the cursor has
                // not moved since last time.
                cardOffer_ = -1;
                ShowOnCard(GetScreenCursor(list) < 0 ? 0 : GetScreenCursor(list));
                state_ = 11;
            }
            break;
        case 11: {
            const CardChildStep step = StepCardChild(*this, list);
            if (step == CardChildStep::kFinished) {
                state_ = 12;
            } else if (step == CardChildStep::kFollowing) {
                const int32_t c = GetScreenCursor(list);
                // Panel and card follow the cursor together while the card is open.
                ShowOnPanel(c);
                ShowOnCard(c);
            }
            break;
        }
        case 12:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            // Without this reset, state 1 would read the old help choice and open the card again
            // at once.
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(helpWindowHandle_);
            state_ = 1;
            break;
        case 13:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
