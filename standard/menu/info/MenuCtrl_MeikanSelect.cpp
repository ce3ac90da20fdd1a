/*
 * Lists the own squad's players and hands the confirmed one to the next menu, driven by the state
 * number in Update. State 2 browses, 4 to 6 run the full card as a child, 3, 7 and 8 ask for
 * confirmation, and 9 to 11 close and leave. BuildRows skips invalid slots, so a table row and a
 * squad slot are different numbers, and index_ turns one into the other in HandOver. Setup has to
 * fill the rows before CreateScreens passes them to the list. shown_ and cardRow_ remember the row
 * last given to the two cards, so repeated calls with the same cursor do nothing.
 */
#include "standard/menu/info/MenuCtrl_MeikanSelect.h"

#include <cstdio>

#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// SetLayer gives these fixed numbers to the two windows and the prompt, so they do not move with
// the controller's own layer.
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kPromptLayer = 202;
constexpr int32_t kBackground = 39;
constexpr uint32_t kAllFlags = 31;
// Set on the list while the card child runs; it is one of the bits in kAllFlags, so clearing those
// clears it too.
constexpr uint32_t kListFollows = 16;

// Without a renderer there is nothing to wait for, so the slot counts as done; otherwise state 9
// could never end. A slot that is ready but has a request pending is not done yet.
bool PhotoSlotDone() {
    RenderTextureHumanPhoto* r = gRenderTextureHumanPhoto;
    return r == nullptr || (r->IsSlotReady(0) != 0 && r->IsSlotPending(0) == 0);
}

}  // namespace

MenuCtrl_MeikanSelect::~MenuCtrl_MeikanSelect() {
    MenuCtrl_MeikanSelect::ReleaseScreens();
}

// Both arrays need kSquadSlots elements; entries past the returned count are left untouched. With
// valid players in slots 0, 2 and 5 alone, the count is 3 and squadIndex begins 0, 2, 5.
int32_t MenuCtrl_MeikanSelect::BuildRows(PlayerListEntry rows[kSquadSlots],
                                         int32_t squadIndex[kSquadSlots]) {
    const SeasonState& s = sim_state();
    int32_t n = 0;
    for (int32_t slot = 0; slot < kSquadSlots; ++slot) {
        const SquadMember& m = s.own.squad.members[slot];
        if (!sim_is_valid_player_id(m.player_id)) {
            continue;
        }
        rows[n] = PlayerListEntry{};
        rows[n].member = m;
        rows[n].club_id = s.own.club_record.club_id;
        squadIndex[n] = slot;
        ++n;
    }
    return n;
}

void MenuCtrl_MeikanSelect::Setup(const void* /*block*/, uint32_t /*size*/) {
    count_ = BuildRows(rows_, index_);
    CreateScreens();
}

void MenuCtrl_MeikanSelect::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(prompt_, kPromptLayer);
}

void MenuCtrl_MeikanSelect::CreateScreens() {
    shown_ = cardRow_ = chosen_ = -1;
    cancel_ = false;
    AllocScreenHandles(12);
    list_ = AddSystemScreen<PlayerListScreen>(*this);
    card_ = AddSystemScreen<PlainPlayerCard7>(*this);
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (auto* list = dynamic_cast<PlayerListScreen*>(GetScreen(list_))) {
        list->SetPlayers(rows_, count_);
    }
    guide_.Acquire(*this, kMessageFile);
    // ReleaseScreens destroys the children, so this normally holds; the check prevents a second
    // card child if the screens are created again without a release.
    if (ChildCount() == 0) {
        AllocChildren(1);
        CreatePlayerCard(0, 0, 1);
    }
    state_ = 0;
}

void MenuCtrl_MeikanSelect::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    list_ = card_ = prompt_ = -1;
    guide_.Release(*this);
}

// Opening again with a choice waiting (3) or the card just ended (6) resumes browsing; during the
// closing state (9) it pops the menu.
void MenuCtrl_MeikanSelect::Open() {
    OpenScreens();
    if (state_ == 3 || state_ == 6) {
        state_ = 2;
    } else if (state_ == 9) {
        PopAndCloseScreens();
    }
}

void MenuCtrl_MeikanSelect::Start() {
    // The select card is left out: it takes no input here and follows the list's cursor through
    // ShowRow.
    for (int32_t h : {list_, prompt_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kCardHelp, -1);
    StartScreens();
    guide_.Start();
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    // Fills the card before state 1 opens it; with an empty squad ShowRow returns without touching
    // it.
    ShowRow(0);
    state_ = 1;
}

void MenuCtrl_MeikanSelect::ShowRow(int32_t row) {
    if (row == shown_ || row < 0 || row >= count_) {
        return;
    }
    shown_ = row;
    if (auto* card = dynamic_cast<PlayerCard*>(GetScreen(card_))) {
        card->SetPlayer(rows_[row].member, rows_[row].value);
    }
}

void MenuCtrl_MeikanSelect::ShowCardRow(int32_t row) {
    if (row == cardRow_ || row < 0 || row >= count_) {
        return;
    }
    // cardRow_ changes only once the child is found, so a failed lookup is tried again on the next
    // call.
    if (auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        cardRow_ = row;
        child->SetPlayer(rows_[row].member, &rows_[row].club_id, 0, 0);
    }
}

bool MenuCtrl_MeikanSelect::HandOver() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    if (menu == nullptr || chosen_ < 0 || chosen_ >= count_) {
        return false;
    }
    // The fourth value is the squad slot, not the table row: with index_ starting 0, 2, 5 and
    // chosen_ 1, the block is {0, 5, 0, 2, 0}.
    const int32_t params[5] = {0, kSaveMode, 0, index_[chosen_], 0};
    return menu->PushParams(kHandOverKind, params, sizeof params, kBackground, 1);
}

int32_t MenuCtrl_MeikanSelect::Update() {
    switch (state_) {
        case 0:
            // State 0 is left by Start, not here; until then this keeps reporting whether loading
            // is complete.
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1:
            for (int32_t h : {list_, card_}) {
                ClearScreenFlags(h, kAllFlags);
                OpenScreen(h);
            }
            OpenMessageWindow(0);
            guide_.Show(*this, kGuide);
            state_ = 2;
            return 2;
        case 2: {
            const int32_t cursor = GetScreenCursor(list_);
            ShowRow(cursor < 0 ? 0 : cursor);
            // The decision counts only at list status 4. Rows end at 22, so kCancel can never be
            // mistaken for one.
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            if (d == kCancel) {
                cancel_ = true;
                CloseScreens();
                state_ = 9;
            } else if (d >= 0 && d < count_) {
                chosen_ = d;
                // The photo is requested before the prompt opens, so it can be made while the user
                // answers; state 9 waits for it. Answering no does not withdraw the request.
                if (RenderTextureHumanPhoto* r = gRenderTextureHumanPhoto) {
                    r->RequestPlayerPhoto(0, rows_[d].member.player_id);
                    r->Update();
                }
                // The card needs a player to show, so its help request is ignored when the table
                // is empty.
                state_ = 3;
            } else if (count_ > 0 && GetScreenDecision(helpWindowHandle_) == kCardHelp) {
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
                CloseScreen(helpWindowHandle_);
                state_ = 4;
            }
            return 2;
        }
        case 3:
            if (IsScreenStatus(list_, 4)) {
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
                ClearScreenFlags(prompt_, kAllFlags);
                OpenScreen(prompt_);
                CloseScreen(helpWindowHandle_);
                state_ = 7;
            }
            return 2;
        case 4:
            ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
            SetScreenFlags(list_, kListFollows);
            RunChild(0, 0);
            // Forgetting the last row makes ShowCardRow set the player again even if the cursor
            // has not moved since the card was last open.
            cardRow_ = -1;
            ShowCardRow(shown_);
            state_ = 5;
            return 2;
        case 5:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
                // The list takes input only while the child allows following; then one cursor
                // drives both the select card and the full card.
                if (child != nullptr && child->CanFollowCursor()) {
                    ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                    const int32_t cursor = GetScreenCursor(list_);
                    ShowRow(cursor < 0 ? 0 : cursor);
                    ShowCardRow(cursor < 0 ? 0 : cursor);
                } else {
                    SetScreenFlags(list_, MenuScreen::kFlagInputOff);
                }
                // Once the child has ended, input is given back whatever the branch above decided,
                // or the list would stay locked when browsing resumes.
                if (GetActiveChild() == nullptr) {
                    ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                    state_ = 6;
                }
            }
            return 2;
        case 6:
            ClearScreenFlags(list_, kListFollows);
            OpenScreen(helpWindowHandle_);
            if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
                menu->SetBackdropLevel(0);
            }
            state_ = 2;
            return 2;
        case 7:
            if (IsScreenStatus(prompt_, 4) && GetScreenDecision(prompt_) >= 0) {
                CloseScreen(prompt_);
                state_ = 8;
            }
            return 2;
        case 8:
            if (IsScreenStatus(prompt_, 6)) {
                if (GetScreenDecision(prompt_) != YesNoPrompt::kYes) {
                    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
                    ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                    OpenScreen(list_);
                    OpenScreen(helpWindowHandle_);
                    state_ = 2;
                } else {
                    CloseScreens();
                    state_ = 9;
                }
            }
            return 2;
        case 9:
            if (!AreScreensStatus(6)) {
                return 2;
            }
            // The order matters: the screens are closed, then hidden, and the hand-over waits
            // until the photo slot is done.
            SetScreensFlags(MenuScreen::kFlagHidden);
            if (!PhotoSlotDone()) {
                return 2;
            }
            // A successful hand-over ends here without a pop. A cancel or a failed hand-over goes
            // through state 10, which pops the menu.
            if (!cancel_) {
                if (HandOver()) {
                    state_ = 11;
                    return 3;
                }
                std::fprintf(stderr,
                             "player directory: the save menu cannot be opened; the menu pops\n");
            }
            state_ = 10;
            return 2;
        case 10:
            PopAndCloseScreens();
            state_ = 11;
            return 3;
        default:
            return 3;
    }
}
