/*
 * Runs a page built round one list, with a style card that follows the cursor and a full player
 * card run as child 0. Setup gathers the records and builds the screens, Start enters state 1, and
 * Update then acts on state_: 1 opens the list, 2 follows the cursor, 3 leaves the list for the
 * target in next_, 5 to 7 run the full card and 9 waits for the close. ShowRow feeds both cards
 * from records_ and uses shown_ to skip a row already on show.
 */
#include "standard/menu/info/MenuCtrl_InformationDaihyou.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/info/NationalSquadListScreen.h"
#include "standard/sim/sim_national.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kCancel = 10000;
constexpr int32_t kCardHelp = 1;

}  // namespace

MenuCtrl_InformationDaihyou::~MenuCtrl_InformationDaihyou() {
    MenuCtrl_InformationDaihyou::ReleaseScreens();
}

void MenuCtrl_InformationDaihyou::Setup(const void* /*block*/, uint32_t /*size*/) {
    // Each step needs the one before: the ids select the records, and CreateScreens passes the
    // records to the list.
    sim_national_squad_ids(ids_);
    count_ = CollectNationalSquad(ids_, records_);
    CreateScreens();
}

void MenuCtrl_InformationDaihyou::CreateScreens() {
    AllocScreenHandles(4);
    list_ = AddSystemScreen<NationalSquadListScreen>(*this);
    if (auto* list = dynamic_cast<NationalSquadListScreen*>(GetScreen(list_))) {
        list->SetPlayers(records_, count_);
    }
    card_ = AddSystemScreen<PlayerStyleCard>(*this);
    messages_.Create(*this, kMessageFile);
    shown_ = -1;
    state_ = 0;
}

void MenuCtrl_InformationDaihyou::ReleaseScreens() {
    ReleaseScreenHandles();
    list_ = card_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_InformationDaihyou::SetLayer(int32_t layer) {
    layerBase_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_InformationDaihyou::Start() {
    for (int32_t h : {list_, card_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    messages_.Start();
    SetHelp(kCardHelp, -1);
    StartScreens();
    ShowMessage(140);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationDaihyou::Open() {
    OpenScreens();
    // Finished states restart at the list, while 8 resumes by starting the full card in state 5.
    if (state_ == 4 || state_ == 9 || state_ == 10) {
        state_ = 1;
    } else if (state_ == 8) {
        state_ = 5;
    }
}

void MenuCtrl_InformationDaihyou::ShowRow(int32_t i) {
    // A row past the end becomes the last one. With no players that gives -1, so the method
    // returns before it reads records_.
    if (i >= count_) {
        i = count_ - 1;
    }
    if (i == shown_) {
        return;
    }
    shown_ = i;
    if (i < 0) {
        return;
    }
    const InfoPlayerRecord& r = records_[i];
    if (auto* card = dynamic_cast<PlayerStyleCard*>(GetScreen(card_))) {
        card->SetPlayer(r.member, r.club_id);
    }
    if (auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        child->SetPlayer(r.member, &r.club_id, 0, 0);
    }
}

int32_t MenuCtrl_InformationDaihyou::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(list_, kAllFlags);
            OpenScreen(list_);
            ClearScreenFlags(helpWindowHandle_, kAllFlags);
            OpenScreen(helpWindowHandle_);
            state_ = 2;
            return 2;
        case 2: {
            const int32_t cursor = GetScreenCursor(list_);
            const int32_t c = cursor < 0 ? 0 : cursor;
            ShowRow(c);
            // Guards the read of records_ when there are no players, where c is still 0.
            if (c < count_) {
                const int32_t role = sim_national_role_of(records_[c].member.player_id);
                // Roles 0 to 8 give messages 140 to 148, and a role outside that range takes the
                // last: role 3 shows 143, role -1 shows 148.
                ShowMessage(140 + (role < 0 || role > 8 ? 8 : role));
            }
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            if (d == kCancel) {
                next_ = 9;
                state_ = 3;
            } else if (d >= 0) {
                next_ = 1;
                state_ = 3;
            } else if (count_ > 0 && GetScreenDecision(helpWindowHandle_) == kCardHelp) {
                next_ = 5;
                CloseScreen(helpWindowHandle_);
                state_ = 3;
            }
            return 2;
        }
        case 3:
            if (next_ == 1) {
                if (IsScreenStatus(list_, 4)) {
                    SetScreenFlags(list_, 12);
                    state_ = 1;
                }
            } else if (next_ == 5) {
                // The list stays open beside the card, so there is no wait for status 4 here as in
                // the other two branches.
                SetScreenFlags(list_, MenuScreen::kFlagNoEnterCancel);
                state_ = 5;
            } else if (IsScreenStatus(list_, 4)) {
                PopAndCloseScreens();
                state_ = 9;
            }
            return 2;
        case 5: {
            RunChild(0, 0);
            const int32_t cursor = GetScreenCursor(list_);
            // State 2 has usually shown this row already, and ShowRow would then return early;
            // resetting shown_ makes it fill the child that has just been started.
            shown_ = -1;
            ShowRow(cursor < 0 ? 0 : cursor);
            state_ = 6;
            return 2;
        }
        case 6: {
            auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
            if (card != nullptr && card->CanFollowCursor()) {
                ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                const int32_t cursor = GetScreenCursor(list_);
                ShowRow(cursor < 0 ? 0 : cursor);
            } else {
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
            }
            if (GetActiveChild() == nullptr) {
                // The way back runs through 7 to state 1, which opens the help window again after
                // state 2 closed it for the card.
                next_ = 1;
                ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                state_ = 7;
            }
            return 2;
        }
        case 7:
            state_ = next_;
            return 2;
        case 9:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 3;
    }
}
