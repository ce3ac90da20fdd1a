/*
 * Drives the page as a state machine. Setup collects the squad and builds the screens, Start shows
 * the popup, and Update then acts on state_ each time it is called. States 1 to 3 run the popup,
 * the two lists share UpdateList with states counted from 5 and from 13, and 21 waits for the
 * screens to close. A state that leaves a screen puts its target in next_, and the following state
 * moves there. Update returns 1 when loading is done, 2 while the page runs and 3 at its end.
 */
#include "standard/menu/info/MenuCtrl_InformationClubScore.h"

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/player/PlayerScoreListScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kCancel = 10000;
constexpr int32_t kCardHelp = 1;
constexpr int32_t kLeagueBase = 5;
constexpr int32_t kTotalsBase = 13;
constexpr int32_t kCloseState = 21;

}  // namespace

MenuCtrl_InformationClubScore::~MenuCtrl_InformationClubScore() {
    MenuCtrl_InformationClubScore::ReleaseScreens();
}

void MenuCtrl_InformationClubScore::Setup(const void* /*block*/, uint32_t /*size*/) {
    // The squad has to come first, because CreateScreens hands records_ and count_ to both lists.
    count_ = CollectClubScoreSquad(records_);
    CreateScreens();
}

int32_t MenuCtrl_InformationClubScore::BuildClubResult(ClubResultYearParams& p,
                                                       ClubResultYearEntry* list) {
    return BuildClubResultYear(p, list);
}

void MenuCtrl_InformationClubScore::CreateScreens() {
    AllocScreenHandles(6);
    popup_ = AddSystemScreen<CmnMenu02ClubScoreScreen>(*this);
    result_ = AddSystemScreen<ClubResultYearScreen>(*this);
    if (auto* view = dynamic_cast<ClubResultYearScreen*>(GetScreen(result_))) {
        // The entries live in the scratch buffer (a local list while none is free) until the
        // view has copied the record.
        MemoryManager& mm = GetMemoryManager();
        void* scratch = mm.TakeScratchBuffer();
        ClubResultYearEntry local[24];
        auto* list = scratch != nullptr ? static_cast<ClubResultYearEntry*>(scratch) : local;
        ClubResultYearParams p{};
        BuildClubResult(p, list);
        view->SetParams(&p);
        // Only a buffer that was really taken is given back; the local array simply ends with this
        // block.
        if (scratch != nullptr) {
            mm.ReturnScratchBuffer();
        }
    }
    league_ = AddSystemScreen<PlayerScoreListScreen>(*this);
    if (auto* list = dynamic_cast<PlayerScoreListScreen*>(GetScreen(league_))) {
        list->SetLeagueRecords(records_, count_, sim_own_club_division());
    }
    totals_ = AddSystemScreen<PlayerScoreListScreen>(*this);
    if (auto* list = dynamic_cast<PlayerScoreListScreen*>(GetScreen(totals_))) {
        list->SetTotalRecords(records_, count_);
    }
    messages_.Create(*this, kMessageFile);
    cardRow_ = -1;
    state_ = 0;
}

void MenuCtrl_InformationClubScore::ReleaseScreens() {
    ReleaseScreenHandles();
    popup_ = result_ = league_ = totals_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_InformationClubScore::SetLayer(int32_t layer) {
    layerBase_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_InformationClubScore::Start() {
    for (int32_t h : {popup_, result_, league_, totals_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    messages_.Start();
    SetHelp(-1, -1);
    StartScreens();
    // All four start undrawn and without input, then the popup alone is released; state 2 uncovers
    // a page once it knows the cursor.
    for (int32_t h : {popup_, result_, league_, totals_}) {
        SetScreenFlags(h, MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff);
    }
    ClearScreenFlags(popup_, MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff);
    ShowMessage(130);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationClubScore::Open() {
    OpenScreens();
    // A page entered again after its end restarts at the popup. One that stopped inside a list's
    // range resumes in that list: 8 goes to 5 and 16 to 13, which open the list, while 12 goes to
    // 9 and 20 to 17, which start the card.
    switch (state_) {
        case 4:
        case 21:
        case 22:
            state_ = 1;
            break;
        case 8:
            state_ = 5;
            break;
        case 12:
            state_ = 9;
            break;
        case 16:
            state_ = 13;
            break;
        case 20:
            state_ = 17;
            break;
        default:
            break;
    }
}

void MenuCtrl_InformationClubScore::ShowCard(int32_t i) {
    if (i == cardRow_) {
        return;
    }
    // The row is stored before the range check, so a row outside the list, such as 0 in an empty
    // one, is dropped once and not tried again on each pass.
    cardRow_ = i;
    if (i < 0 || i >= count_) {
        return;
    }
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        const int32_t club = sim_state().own.squad.club_id;
        card->SetPlayer(records_[i].member, &club, 0, 0);
    }
}

// Runs both lists with the same steps, counted from base: 0 opens the list, 1 waits for a choice,
// 2 leaves it, 4 starts the player card, 5 keeps the card on the cursor's row and 6 goes back.
// With base 13 the card starts in state 17 and the way back ends in 13. Offsets 3 and 7 have no
// step and return 3.
int32_t MenuCtrl_InformationClubScore::UpdateList(int32_t list, int32_t base) {
    const int32_t card = base + 4;
    switch (state_ - base) {
        case 0:
            ClearScreenFlags(list, kAllFlags);
            OpenScreen(list);
            SetHelp(kCardHelp, -1);
            OpenScreen(helpWindowHandle_);
            state_ = base + 1;
            return 2;
        case 1: {
            const int32_t d = IsScreenStatus(list, 4) ? GetScreenDecision(list) : -1;
            // Cancel is 10000 and would also pass the d >= 0 test, so it has to be checked first.
            if (d == kCancel) {
                next_ = 1;
                state_ = base + 2;
            } else if (d >= 0) {
                next_ = base;
                state_ = base + 2;
            } else if (GetScreenDecision(helpWindowHandle_) == kCardHelp) {
                next_ = card;
                CloseScreen(helpWindowHandle_);
                state_ = base + 2;
            }
            return 2;
        }
        case 2:
            // For the card the list stays open, so this branch does not wait for status 4 as the
            // other one does.
            if (next_ == card) {
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                state_ = card;
            } else if (IsScreenStatus(list, 4)) {
                if (next_ == 1) {
                    SetScreenFlags(list, 12);
                }
                state_ = next_;
            }
            return 2;
        case 4: {
            // The child is started before ShowCard, which reaches the card through GetChild(0).
            RunChild(0, 0);
            const int32_t cursor = GetScreenCursor(list);
            ShowCard(cursor < 0 ? 0 : cursor);
            state_ = base + 5;
            return 2;
        }
        case 5: {
            auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
            if (child != nullptr && child->CanFollowCursor()) {
                // The list takes input only while the card can follow it; moving the cursor then
                // changes the player in the open card.
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                const int32_t cursor = GetScreenCursor(list);
                ShowCard(cursor < 0 ? 0 : cursor);
            } else {
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
            }
            if (GetActiveChild() == nullptr) {
                next_ = base;
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                state_ = base + 6;
            }
            return 2;
        }
        case 6:
            state_ = next_;
            return 2;
        default:
            return 3;
    }
}

int32_t MenuCtrl_InformationClubScore::Update() {
    if (state_ >= kLeagueBase && state_ < kTotalsBase) {
        return UpdateList(league_, kLeagueBase);
    }
    // The totals range stops at 19; 20 falls to the switch below and returns 3, as 12 does inside
    // UpdateList.
    if (state_ >= kTotalsBase && state_ < kCloseState - 1) {
        return UpdateList(totals_, kTotalsBase);
    }
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            ClearScreenFlags(popup_, kAllFlags);
            OpenScreen(popup_);
            SetHelp(-1, -1);
            OpenScreen(helpWindowHandle_);
            state_ = 2;
            return 2;
        case 2: {
            const int32_t cursor = GetScreenCursor(popup_);
            const int32_t c = cursor < 0 ? 0 : cursor > 2 ? 2 : cursor;
            ShowMessage(130 + c);
            const int32_t d = IsScreenStatus(popup_, 4) ? GetScreenDecision(popup_) : -1;
            if (d >= 0) {
                // Entry 0 has no state of its own and reopens the popup, 1 and 2 lead to the
                // lists, and other values, cancel's 10000 among them, close the page.
                next_ = d == 0 ? 1 : d == 1 ? kLeagueBase : d == 2 ? kTotalsBase : kCloseState;
                state_ = 3;
            } else {
                const int32_t pages[3] = {result_, league_, totals_};
                for (int32_t h : pages) {
                    SetScreenFlags(h, 14);
                }
                ClearScreenFlags(pages[c], MenuScreen::kFlagNoDraw);
            }
            return 2;
        }
        case 3:
            if (!IsScreenStatus(popup_, 4)) {
                return 2;
            }
            SetScreenFlags(popup_, MenuScreen::kFlagInputOff);
            if (next_ != kCloseState) {
                state_ = next_;
            } else {
                PopAndCloseScreens();
                state_ = next_;
            }
            return 2;
        case 4:
        case kCloseState:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 3;
    }
}
