/*
 * Runs two menus for buying loaned-in players: a question put by the secretary, then the squad
 * list it leads to. The first is a step machine over states 0 to 4: load, start the speech, wait
 * for it to be acknowledged, read the answer, wait for the screens to close. State 0 is left only
 * through Start, which builds the message table from the text file acquired in CreateScreens. The
 * second menu overrides steps of the shared player list and hands the chosen player on as a
 * parameter block.
 */
#include "standard/menu/player/MenuCtrl_BuyRental.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/sim/sim_offer.h"
#include "standard/sys/MessageTexts.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kBuyListKind = 3;
constexpr int32_t kTransferKind = 4;
constexpr uint32_t kNegotiationBlocked = 0x1000u;
constexpr int32_t kSecretaryGuide = 3;

}  // namespace

void MenuCtrl_BuyRental::Setup(const void*, uint32_t) {
    musicId = GetMenuBgm();
    CreateScreens();
}

// The message window gets its fixed layer after the common call, so that the common call cannot
// replace it.
void MenuCtrl_BuyRental::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
}

void MenuCtrl_BuyRental::CreateScreens() {
    AllocScreenHandles(3);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    state_ = 0;
}

void MenuCtrl_BuyRental::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    secretary_.Release();
    prompt_ = -1;
}

void MenuCtrl_BuyRental::Start() {
    SetScreenInput(prompt_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    StartScreens();
    const int32_t descriptor[4] = {2, MenuPerson::kSecretary, MenuPerson::CurrentSecretary(), 0};
    secretary_.Setup(descriptor, TaskEventHuman::StartParams{0, 0, 0});
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    state_ = 1;
}

// Returns 0 while loading, 1 once loaded, 2 while running, and 3 when state 4 finds the screens at
// status 6.
int32_t MenuCtrl_BuyRental::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            if (secretary_.IsReady()) {
                if (MessageWindow* w = GetMessageWindow()) {
                    w->SetNameText(SysMsgTable21Text(MenuPerson::CurrentSecretary()));
                }
                // The message keeps a pointer to table_, so both are members that outlive this
                // call.
                message_ = MessageWindow::Message{&table_, kMessageId};
                SetGuide(kSecretaryGuide, &message_, 0);
                state_ = 2;
            }
            break;
        case 2:
            // talking_ remembers whether the motion runs, so play and stop are called on a change
            // and not on each update.
            if (IsMessageWindowClosed() && !talking_) {
                secretary_.PlayMotion();
                talking_ = true;
            } else if (!IsMessageWindowClosed() && talking_) {
                secretary_.StopMotion();
                talking_ = false;
            }
            if (IsMessageAcknowledged()) {
                if (auto* p = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
                    p->SetMessageId(0);
                }
                ClearScreenFlags(prompt_, 31);
                OpenScreen(prompt_);
                state_ = 3;
            }
            break;
        case 3: {
            if (!IsScreenStatus(prompt_, 4)) {
                break;
            }
            const int32_t a = GetScreenDecision(prompt_);
            auto* menu = dynamic_cast<TaskMenu*>(Owner());
            // Any answer but 0 leaves the menu. So does a yes when the owner is no TaskMenu,
            // because the list cannot be pushed then.
            if (a == 0 && menu != nullptr) {
                menu->PushParams(kBuyListKind, nullptr, 0, TaskMenu::kKeepImage, 0);
            } else {
                PopAndCloseScreens();
            }
            secretary_.StopMotion();
            secretary_.FadeOut();
            CloseScreens();
            state_ = 4;
            break;
        }
        case 4:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}

// Only the count matters here; the ids go into a local buffer and are dropped.
bool MenuCtrl_BuyRentalList::HasLoanedInPlayer() {
    int32_t ids[23];
    return sim_loaned_in_players(ids, 0) > 0;
}

void MenuCtrl_BuyRentalList::Open() {
    // State 13 means the menu is already leaving, so the test keeps a second Open from popping
    // again.
    if (state_ != 13 && !HasLoanedInPlayer()) {
        PopAndCloseScreens();
        state_ = 13;
    }
    MenuCtrl_PlayerList::Open();
}

int32_t MenuCtrl_BuyRentalList::IsUnavailable(const PlayerListEntry& e) {
    // One reason is enough to bar a row: no loaned-in player at all, no parent club for this one,
    // or the blocked flag.
    if (!HasLoanedInPlayer() || sim_loan_parent_club(e.member.player_id) == 0 ||
        (e.member.flags & kNegotiationBlocked) != 0) {
        return 1;
    }
    return 0;
}

int32_t MenuCtrl_BuyRentalList::OnDecide() {
    const int32_t player = entries_[decided_].member.player_id;
    // Three integers, 12 bytes: the event kind 4, the player and the parent club he would be
    // bought from.
    const int32_t block[3] = {kTransferKind, player, sim_loan_parent_club(player)};
    if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
        menu->PushParams(kTransferKind, block, sizeof block, TaskMenu::kKeepImage, 0);
    }
    CloseScreens();
    return 3;
}

int32_t MenuCtrl_BuyRentalList::OnResume() {
    // Counted again on return, since the last loaned-in player may be gone by now; 13 is the same
    // leaving state that Open sets.
    if (HasLoanedInPlayer()) {
        return 1;
    }
    PopAndCloseScreens();
    return 13;
}

int32_t MenuCtrl_BuyRentalList::OnCancel() {
    // The question is set before state 10 is returned, so the shared prompt does not show an
    // earlier text.
    if (auto* p = static_cast<YesNoPrompt*>(GetScreen(Handle(kPrompt)))) {
        p->SetMessageId(kCancelQuestion);
    }
    return 10;
}
