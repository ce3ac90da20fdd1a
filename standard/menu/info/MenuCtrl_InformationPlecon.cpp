/*
 * Runs the condition report as a state machine over a popup, a talk page, a list and a detail
 * grid, with the player card as child 0. Setup collects the records and builds the screens, Start
 * leaves the popup alone active, and Update then moves between the states. A state that ends a
 * screen stores its successor in next_, and a waiting state takes that over once the screen has
 * reached the needed status. States 1 to 3 serve the popup, 5 to 7 the list, 9 to 11 the detail,
 * 13 to 15 the card and 17 the exit.
 */
#include "standard/menu/info/MenuCtrl_InformationPlecon.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/event/ReportGridScreen.h"
#include "standard/menu/info/InfoPageStates.h"
#include "standard/menu/info/PleconListScreen.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr uint32_t kAllFlags = 31;
constexpr int32_t kCancel = 10000;
constexpr int32_t kCardHelp = 1;
constexpr int32_t kPhotoIndex = 2;

// Reads four bytes at a byte offset into the record. A word that would run past the end of the
// record gives 0: offset 876, for instance, needs a record of at least 880 bytes. The memcpy keeps
// the read valid whatever the alignment or the type of the field there.
int32_t RecordWord(const SeasonHistoryRecord& r, size_t offset) {
    int32_t v = 0;
    if (offset + sizeof v <= sizeof r) {
        std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, sizeof v);
    }
    return v;
}

}  // namespace

MenuCtrl_InformationPlecon::~MenuCtrl_InformationPlecon() {
    MenuCtrl_InformationPlecon::ReleaseScreens();
}

// Takes five words by byte offset from the record of zero seasons ago, so a change to the layout
// of SeasonHistoryRecord changes what is read here. The club comes from the live season state
// instead.
PhotoTalk MenuCtrl_InformationPlecon::CurrentTalk() {
    const SeasonHistoryRecord& r = *sim_history_record_ago(0);
    PhotoTalk t;
    t.speaker = RecordWord(r, 856);
    t.kind = RecordWord(r, 860);
    t.club = sim_state().own.squad.club_id;
    t.namePerson = RecordWord(r, 868);
    t.table6Text = RecordWord(r, 872);
    t.table7Text = RecordWord(r, 876);
    return t;
}

void MenuCtrl_InformationPlecon::Setup(const void* /*block*/, uint32_t /*size*/) {
    // The records must be collected first, because CreateScreens passes records_ and count_ to the
    // list and adjusts the popup when the count is 0.
    count_ = CollectConditionRecords(records_);
    CreateScreens();
}

void MenuCtrl_InformationPlecon::CreateScreens() {
    AllocScreenHandles(6);
    popup_ = AddSystemScreen<CmnMenu02PleconScreen>(*this);
    talk_ = AddSystemScreen<PleconPhotoTalkScreen>(*this);
    list_ = AddSystemScreen<PleconListScreen>(*this);
    if (auto* list = dynamic_cast<PleconListScreen*>(GetScreen(list_))) {
        list->SetRecords(records_, count_);
    }
    grid_ = AddSystemScreen<ReportGridScreen>(*this);
    messages_.Create(*this, kMessageFile);
    // With nothing to list, the popup's second row is given the value 1. Update backs this up: a
    // decision on that row then leads to the popup again and not to the list.
    if (count_ == 0) {
        if (auto* popup = dynamic_cast<CmnMenu02PleconScreen*>(GetScreen(popup_))) {
            popup->SetRowValue(1, 1);
        }
    }
    // -1 stands for no row, so the first valid row passed to ShowCard or ShowDetail is not taken
    // for one already shown.
    selected_ = cardRow_ = detailRow_ = -1;
    state_ = 0;
}

void MenuCtrl_InformationPlecon::ReleaseScreens() {
    ReleaseScreenHandles();
    popup_ = talk_ = list_ = grid_ = -1;
    messages_.Release(*this);
}

void MenuCtrl_InformationPlecon::SetLayer(int32_t layer) {
    layerBase_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // The grid goes one layer above the others because the list is not closed while a detail is
    // open over it.
    SetScreenLayer(grid_, layer + 1);
}

void MenuCtrl_InformationPlecon::Start() {
    for (int32_t h : {popup_, talk_, list_, grid_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    messages_.Start();
    SetHelp(-1, -1);
    StartScreens();
    if (auto* talk = dynamic_cast<PhotoTalkScreen*>(GetScreen(talk_))) {
        talk->SetTalk(CurrentTalk(), kPhotoIndex);
    }
    // All four screens first lose drawing and input, then the popup gets both back. Update later
    // frees the other pages as they are needed.
    for (int32_t h : {popup_, talk_, list_, grid_}) {
        SetScreenFlags(h, MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff);
    }
    ClearScreenFlags(popup_, MenuScreen::kFlagNoDraw | MenuScreen::kFlagInputOff);
    SetScreenFlags(grid_, MenuScreen::kFlagHidden);
    if (count_ == 0) {
        SetScreenFlags(list_, MenuScreen::kFlagHidden);
    }
    ShowMessage(120);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationPlecon::Open() {
    OpenScreens();
    state_ = InfoResumeState(state_);
}

// Fills the grid for row i, and does nothing when that row is already the current one. The row is
// remembered before the range check, so a caller that wants the same row filled again must first
// reset detailRow_ to -1.
void MenuCtrl_InformationPlecon::ShowDetail(int32_t i) {
    if (i == detailRow_) {
        return;
    }
    detailRow_ = i;
    auto* grid = dynamic_cast<ReportGridScreen*>(GetScreen(grid_));
    if (i < 0 || i >= count_ || grid == nullptr) {
        return;
    }
    const ConditionRecord& r = records_[i];
    // The second condition is shown only if the member entry has target_kind 0 and second.kind is
    // set; every other record goes to the injury view.
    if (r.member.target_kind == 0 && r.second.kind != 0) {
        grid->ShowCondition(r.second.kind, r.second.amount);
    } else {
        grid->ShowInjury(r.member);
    }
}

// Works like ShowDetail, with cardRow_ as its memory: state 14 calls it on each update, and the
// card is given a new player only when the row changes.
void MenuCtrl_InformationPlecon::ShowCard(int32_t i) {
    if (i == cardRow_) {
        return;
    }
    cardRow_ = i;
    if (i < 0 || i >= count_) {
        return;
    }
    if (auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        const int32_t club = sim_state().own.squad.club_id;
        card->SetPlayer(records_[i].member, &club, 0, 0);
    }
}

int32_t MenuCtrl_InformationPlecon::Update() {
    switch (state_) {
        case 0:
            // Answers 1 once the screens have status 1 and the resources are loaded. Update does
            // not leave state 0 by itself; Start sets state 1.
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
            // A cursor other than 1, a negative one included, counts as the talk row, so the
            // message is 121 on the list row and 120 otherwise.
            const int32_t c = cursor == 1 ? 1 : 0;
            ShowMessage(120 + c);
            const int32_t d = IsScreenStatus(popup_, 4) ? GetScreenDecision(popup_) : -1;
            if (d == 0) {
                next_ = 1;
                state_ = 3;
            } else if (d == 1) {
                // An empty list is never entered: with count_ 0 the next state is 1, which opens
                // the popup again.
                next_ = count_ > 0 ? 5 : 1;
                state_ = 3;
            } else if (d >= 0) {
                next_ = 17;
                state_ = 3;
            } else {
                for (int32_t h : {talk_, list_, grid_}) {
                    SetScreenFlags(h, 14);
                }
                // The page under the cursor gets its drawing back on each update, after the flags
                // have been set on all three pages.
                ClearScreenFlags(c == 0 ? talk_ : list_, MenuScreen::kFlagNoDraw);
            }
            return 2;
        }
        case 3:
            if (!IsScreenStatus(popup_, 4)) {
                return 2;
            }
            SetScreenFlags(popup_, 12);
            if (next_ == 1 || next_ == 5) {
                state_ = next_;
            } else {
                // Only the exit, next_ 17, comes here. The screens are told to close now, and
                // state 17 waits until they have all reached status 6.
                ClearScreenFlags(popup_, MenuScreen::kFlagCursorInactive);
                PopAndCloseScreens();
                state_ = next_;
            }
            return 2;
        case 5:
            ClearScreenFlags(list_, kAllFlags);
            OpenScreen(list_);
            SetHelp(kCardHelp, -1);
            OpenScreen(helpWindowHandle_);
            state_ = 6;
            return 2;
        case 6: {
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            if (d == kCancel) {
                next_ = 1;
                state_ = 7;
            } else if (d >= 0) {
                selected_ = d;
                next_ = 9;
                state_ = 7;
            } else if (GetScreenDecision(helpWindowHandle_) == kCardHelp) {
                next_ = 13;
                CloseScreen(helpWindowHandle_);
                state_ = 7;
            }
            return 2;
        }
        case 7:
            // The card route does not wait for status 4, since the list was not decided. The list
            // stays open for its cursor to choose the player.
            if (next_ == 13) {
                SetScreenFlags(list_, MenuScreen::kFlagNoEnterCancel);
                state_ = 13;
            } else if (IsScreenStatus(list_, 4)) {
                SetScreenFlags(list_, next_ == 9 ? MenuScreen::kFlagInputOff : 12);
                state_ = next_;
            }
            return 2;
        case 9:
            ClearScreenFlags(grid_, kAllFlags);
            SetScreenFlags(grid_, MenuScreen::kFlagCursorInactive);
            OpenScreen(grid_);
            // Forgetting the last row makes ShowDetail fill the grid even when the same record is
            // opened twice in a row.
            detailRow_ = -1;
            ShowDetail(selected_);
            SetHelp(-1, -1);
            state_ = 10;
            return 2;
        case 10:
            if (IsScreenStatus(grid_, 4)) {
                CloseScreen(grid_);
                next_ = 5;
                state_ = 11;
            }
            return 2;
        case 11:
            if (IsScreenStatus(grid_, 6)) {
                SetScreenFlags(grid_, MenuScreen::kFlagHidden);
                state_ = next_;
            }
            return 2;
        case 13: {
            RunChild(0, 0);
            const int32_t cursor = GetScreenCursor(list_);
            cardRow_ = -1;
            // A list without a cursor gives a negative value, which is taken as row 0.
            ShowCard(cursor < 0 ? 0 : cursor);
            state_ = 14;
            return 2;
        }
        case 14: {
            auto* card = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
            // While the card allows it, the list keeps its input and the card follows its cursor;
            // otherwise the list is locked so that the two cannot drift apart.
            if (card != nullptr && card->CanFollowCursor()) {
                ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                const int32_t cursor = GetScreenCursor(list_);
                ShowCard(cursor < 0 ? 0 : cursor);
            } else {
                SetScreenFlags(list_, MenuScreen::kFlagInputOff);
            }
            // The card has ended: the list gets its input back, and state 15 passes on to state 5,
            // which opens the list and its help again.
            if (GetActiveChild() == nullptr) {
                next_ = 5;
                ClearScreenFlags(list_, MenuScreen::kFlagInputOff);
                state_ = 15;
            }
            return 2;
        }
        case 15:
            state_ = next_;
            return 2;
        case 17:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 3;
    }
}
