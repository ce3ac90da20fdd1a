/*
 * Lists the clubs of one region and opens either a club's player list or its detail view.
 * CreateScreens copies the club ids and makes the detail controller as a child; Start then places
 * the cursor and message. In Update, state 1 reads the list and the help window, 2 follows a
 * pushed player list, 3 and 4 run and end the detail view, and 5 waits for closing. exitAll_
 * points to a value supplied with the parameters and passed on to the player list; when it reads 1
 * on return, this menu leaves too.
 */
#include "standard/menu/info/MenuCtrl_InformationClubList.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/info/ControllerResourceSet.h"
#include "standard/menu/info/MenuCtrl_TeamDetailOther.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TeamSelectScreen.h"

namespace {

constexpr int32_t kCancel = 10000;
constexpr int32_t kDetailHelp = 0;
constexpr uint32_t kAllFlags = 31;
constexpr int32_t kListPack = 199;
constexpr int32_t kEmblemFile = 19;
constexpr int32_t kListRows = 23;

}  // namespace

MenuCtrl_InformationClubList::~MenuCtrl_InformationClubList() {
    MenuCtrl_InformationClubList::ReleaseScreens();
}

// Paired with Terminate, which releases the set under the same kResourceSet; the two ids must stay
// equal.
void MenuCtrl_InformationClubList::Init() {
    AcquireControllerResourceSet(*this, kResourceSet, kListPack, {kEmblemFile});
}

void MenuCtrl_InformationClubList::Terminate() {
    ReleaseControllerResourceSet(*this, kResourceSet);
}

// A null or too short block leaves the parameters zeroed, meaning region 0 and no exitAll pointer.
// A longer block is accepted and its first bytes are used.
void MenuCtrl_InformationClubList::Setup(const void* block, uint32_t size) {
    InformationClubListParams p{};
    if (block != nullptr && size >= sizeof p) {
        std::memcpy(&p, block, sizeof p);
    }
    SetParams(p);
}

void MenuCtrl_InformationClubList::SetParams(const InformationClubListParams& params) {
    exitAll_ = params.exitAll;
    region_ = params.region;
    // Comes last because CreateScreens reads region_ to fetch the clubs.
    CreateScreens();
}

TeamSelectScreen* MenuCtrl_InformationClubList::List() const {
    return dynamic_cast<TeamSelectScreen*>(GetScreen(list_));
}

void MenuCtrl_InformationClubList::CreateScreens() {
    AllocScreenHandles(4);
    list_ = AddSystemScreen<TeamSelectScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (messageFile_ == nullptr) {
        messageFile_ = AcquireMenuTextFile(*this, kMessageFile);
    }
    std::memset(clubs_, 0, sizeof clubs_);
    int32_t n = 0;
    int32_t* ids = nullptr;
    // ids is read only between the begin and end calls; everything later works on the copy in
    // clubs_.
    sim_club_list_begin();
    sim_clubs_of_region(&n, &ids, region_);
    // Static, so the message is printed once per run of the program, however many lists are too
    // long.
    static bool logged = false;
    if (n > kMaxClubs && !logged) {
        logged = true;
        std::fprintf(stderr, "information club list: region %d has %d clubs; the first %d listed\n",
                     static_cast<int>(region_), static_cast<int>(n), kMaxClubs);
    }
    n = n > kMaxClubs ? kMaxClubs : n;
    for (int32_t i = 0; ids != nullptr && i < n; ++i) {
        clubs_[i] = ids[i];
    }
    // A null id pointer gives an empty list even when a count was reported.
    count_ = ids != nullptr ? n : 0;
    sim_club_list_end();
    if (TeamSelectScreen* list = List()) {
        list->SetClubs(clubs_, count_);
    }
    // Making the screens again must not add a second detail child. Its first club is clubs_[0],
    // which is 0 for an empty region because the array was cleared above.
    if (ChildCount() == 0) {
        AllocChildren(1);
        const TeamDetailOtherParams detail{clubs_[0], MenuCtrl_TeamDetailOther::kChildMode, 0, 0};
        CreateChild<MenuCtrl_TeamDetailOther>(&detail, sizeof detail);
    }
    // No row matches -1, so the next ShowClub passes its club on to the detail view.
    shownRow_ = -1;
    state_ = 0;
}

void MenuCtrl_InformationClubList::ReleaseScreens() {
    ReleaseScreenHandles();
    list_ = -1;
    ReleaseMenuTextFile(*this, messageFile_);
    table_ = MessageTable();
}

void MenuCtrl_InformationClubList::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_InformationClubList::Start() {
    for (int32_t h : {list_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kDetailHelp, -1);
    StartScreens();
    // cursorRow_ is written when a player list opens, so a rebuilt list starts on the row that was
    // chosen.
    SetScreenCursor(list_, cursorRow_);
    table_ = MenuTextFileTable(messageFile_);
    message_ = MessageWindow::Message{&table_, kStartMessage};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
    state_ = 1;
}

void MenuCtrl_InformationClubList::ShowClub(int32_t row) {
    // State 3 calls this every frame; the comparison means the detail view is given a club only
    // when the cursor has moved to another row.
    if (row == shownRow_) {
        return;
    }
    shownRow_ = row;
    TeamSelectScreen* list = List();
    if (row >= 0 && list != nullptr) {
        if (auto* detail = dynamic_cast<MenuCtrl_TeamDetailOther*>(GetChild(0))) {
            detail->SetClub(list->GetClubId(row));
        }
    }
}

// Builds the club's rows in the shared scratch buffer and pushes the player list with them. It
// returns false when there is no buffer or the push fails, and state 1 then reopens the list.
bool MenuCtrl_InformationClubList::OpenPlayerList(int32_t row) {
    TeamSelectScreen* list = List();
    const int32_t club = list != nullptr ? list->GetClubId(row) : ClubAt(row);
    MemoryManager& mm = GetMemoryManager();
    auto* rows = static_cast<PlayerListEntry*>(mm.TakeScratchBuffer());
    if (rows == nullptr) {
        std::fprintf(stderr, "information club list: no scratch buffer for club %d's players\n",
                     static_cast<int>(club));
        return false;
    }
    // 24800 bytes: the 50 rows the player list can take.
    std::memset(static_cast<void*>(rows), 0, 24800);
    OtherClubListParams p{};
    p.result = exitAll_;
    p.clubId = club;
    p.count = BuildOtherClubEntries(rows, club);
    // A club with 30 entries is passed on as 23.
    p.count = p.count > kListRows ? kListRows : p.count;
    p.messageFile = kMessageFile;
    p.messageId = kPlayersMessage;
    p.noDecision = 1;
    p.noCancel = 0;
    p.entries = rows;
    MenuPushRequest r{
        "PLAYERLIST_OTR", 4608 * 1024, "MenuCtrl_PlayerListOtr", &p, sizeof p, 39, 16};
    // The player list copies its rows in its set-up, so the buffer goes back at once.
    const bool pushed = MenuPushController(*this, "information club list", r);
    // Must be reached whether or not the push succeeded, since the buffer was taken above.
    mm.ReturnScratchBuffer();
    return pushed;
}

void MenuCtrl_InformationClubList::Open() {
    OpenScreens();
    if (state_ == 2) {
        // The pointer may be null, in which case the menu simply goes back to its list.
        if (exitAll_ != nullptr && *exitAll_ == 1) {
            PopAndCloseScreens();
            state_ = 5;
        } else {
            state_ = 1;
        }
    } else if (state_ == 5 || state_ == 6) {
        state_ = 1;
    }
}

int32_t MenuCtrl_InformationClubList::Update() {
    switch (state_) {
        case 0:
            // Reports 0 while loading and 1 when ready; the later states use 2 to go on and 3 for
            // finished.
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            const int32_t cursor = GetScreenCursor(list_);
            // The help window is looked at only while the list has no answer, so a decision in the
            // list comes first.
            if (d < 0) {
                if (GetScreenDecision(helpWindowHandle_) == kDetailHelp && GetChild(0) != nullptr) {
                    if (HelpScreen* h = GetHelpWindow()) {
                        // Without the reset, the old decision would open the detail view again as
                        // soon as state 1 returned.
                        h->ResetDecision();
                    }
                    // The list can still move its cursor, which state 3 follows to change the club
                    // shown, but enter and cancel are kept from it.
                    SetScreenFlags(list_, MenuScreen::kFlagNoEnterCancel);
                    ShowClub(cursor < 0 ? 0 : cursor);
                    // Started after ShowClub, so the child begins with the club under the cursor.
                    RunChild(0, 0);
                    CloseScreen(helpWindowHandle_);
                    state_ = 3;
                }
            } else if (d == kCancel) {
                PopAndCloseScreens();
                state_ = 5;
            } else if (OpenPlayerList(d)) {
                cursorRow_ = d;
                state_ = 2;
            } else {
                // Nothing was created: the list takes input again.
                OpenScreen(list_);
            }
            return 2;
        }
        case 2:
            return IsScreenStatus(list_, 4) ? 3 : 2;
        case 3: {
            const int32_t cursor = GetScreenCursor(list_);
            ShowClub(cursor < 0 ? 0 : cursor);
            // No active child means the detail view has ended.
            if (GetActiveChild() == nullptr) {
                state_ = 4;
            }
            return 2;
        }
        case 4:
            // Reverses what state 1 did for the detail view: the flags are cleared, and the list
            // and the closed help window open again.
            ClearScreenFlags(list_, kAllFlags);
            OpenScreen(list_);
            OpenScreen(helpWindowHandle_);
            state_ = 1;
            return 2;
        case 5:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            return 3;
    }
}
