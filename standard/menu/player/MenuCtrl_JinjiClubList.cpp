/*
 * Lists the clubs of one area and drives the screens around that list through a state machine in
 * Update. Setup or SetParams stores the area and the shared leave flag, then builds the screens,
 * the copied club ids and one detail child. Start enters state 1, where a decided row, the help
 * guide or the start button leads to the players, the detail panel or the search. The two pushed
 * controllers receive the leave flag, and Open reads it on return to choose between listing again
 * and closing. The free functions at the top reach the detail panel through an installed hook, so
 * the hook has to be set before the panel can change club.
 */
#include "standard/menu/player/MenuCtrl_JinjiClubList.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/core/MemoryManager.h"
#include "standard/menu/player/MenuCtrl_PlayerListOtr.h"
#include "standard/sim/sim_ids.h"
#include "standard/sys/InputManager.h"
#include "standard/ui/HelpScreen.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerListEntry.h"
#include "standard/ui/TeamSelectScreen.h"

namespace {

void (*gSetClub)(MenuCtrl*, int32_t) = nullptr;

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kCancel = 10000;
constexpr int32_t kDetailGuide = 0;
constexpr int32_t kDetailMode = 2;
constexpr int32_t kBackground = 39;
constexpr uint32_t kPushFlags = 16;
constexpr uint32_t kListDetailFlag = MenuScreen::kFlagNoEnterCancel;
constexpr int32_t kListEntries = 50;
// The rows are built in the borrowed scratch buffer, so it must have room for all kListEntries of
// them.
static_assert(sizeof(PlayerListEntry) * kListEntries <= MemoryManager::kScratchSize);

}  // namespace

void SetClubDetailHook(void (*setClub)(MenuCtrl* detail, int32_t club)) {
    gSetClub = setClub;
}

// A panel that the owner cannot take as a child is destroyed here, because nothing else would own
// it.
void AddClubDetailChild(MenuCtrl& owner, int32_t club) {
    const int32_t block[4] = {club, kDetailMode, 0, 0};
    if (MenuCtrl* detail = CreateMenuCtrl("MenuCtrl_TeamDetailOther", owner.Owner(), block,
                                          sizeof block, owner.Heap())) {
        detail->Bind(&owner, owner.GetPadState(), 1);
        if (!owner.AddChild(detail)) {
            // The panel was created on the owner's heap, so that heap is made current for the
            // destruction; an owner without one uses the current heap.
            HeapScope scope(owner.Heap() != nullptr ? owner.Heap() : MemCurrentHeap());
            MenuCtrl::Destroy(detail);
        }
    }
}

void ShowClubDetail(MenuCtrl* detail, int32_t club) {
    if (gSetClub == nullptr) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "club list: no club detail hook; the panel keeps its club\n");
            logged = true;
        }
        return;
    }
    gSetClub(detail, club);
}

// A null or too short block leaves the parameters zeroed, which means area 0 and no leave flag.
// The screens are created either way.
void MenuCtrl_JinjiClubList::Setup(const void* block, uint32_t size) {
    JinjiClubListParams params{};
    if (block != nullptr && size >= sizeof params) {
        std::memcpy(&params, block, sizeof params);
    }
    SetParams(params);
}

void MenuCtrl_JinjiClubList::SetParams(const JinjiClubListParams& params) {
    area_ = params.area;
    leave_ = params.leave;
    CreateScreens();
}

void MenuCtrl_JinjiClubList::CollectClubs() {
    // Clearing first means clubs_[0] is 0 for an empty area, and CreateScreens hands that value to
    // the detail panel.
    std::memset(clubs_, 0, sizeof clubs_);
    int32_t n = 0;
    int32_t* ids = nullptr;
    sim_club_list_begin();
    sim_club_list_of_country_group(&n, &ids, area_);
    if (n > kMaxClubs) {
        static bool logged = false;
        if (!logged) {
            std::fprintf(stderr, "club list: area %d has %d clubs; the first %d are listed\n",
                         area_, n, kMaxClubs);
            logged = true;
        }
        n = kMaxClubs;
    }
    // A null id array or a count of zero or less gives an empty list, so the copy below never
    // reads through a null pointer.
    count_ = ids != nullptr && n > 0 ? n : 0;
    // The ids are copied before the end call, so later code depends only on clubs_ and not on the
    // sim's array.
    for (int32_t i = 0; i < count_; ++i) {
        clubs_[i] = ids[i];
    }
    sim_club_list_end();
}

void MenuCtrl_JinjiClubList::CreateScreens() {
    AllocScreenHandles(3);
    list_ = AddSystemScreen<TeamSelectScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    // The clubs must be collected before the list screen and the detail child are given their ids
    // below.
    CollectClubs();
    if (auto* list = dynamic_cast<TeamSelectScreen*>(GetScreen(list_))) {
        list->SetClubs(clubs_, count_);
    }
    AllocChildren(1);
    AddClubDetailChild(*this, clubs_[0]);
    // No row equals -1, so the first ShowDetail on a filled list always passes its club on.
    detailRow_ = -1;
    state_ = 0;
}

void MenuCtrl_JinjiClubList::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    // The general layer call above covers these two windows as well, so their fixed layers have to
    // be set after it.
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
}

// Coming back from the players (2) or the search (5), a leave flag of 1 pops this list and lets
// state 6 wait for the closing. Without the flag, or with a null pointer, the list simply resumes
// in state 1.
void MenuCtrl_JinjiClubList::Open() {
    ClearScreensFlags(MenuScreen::kFlagHidden);
    OpenScreens();
    if (state_ == 2 || state_ == 5) {
        if (leave_ != nullptr && *leave_ == 1) {
            PopAndCloseScreens();
            state_ = 6;
        } else {
            state_ = 1;
        }
    } else if (state_ == 6 || state_ == 7) {
        state_ = 1;
    }
}

void MenuCtrl_JinjiClubList::ReleaseScreens() {
    DestroyChildren();
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    list_ = -1;
}

void MenuCtrl_JinjiClubList::Start() {
    for (int32_t h : {list_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kDetailGuide, -1);
    StartScreens();
    // restoreRow_ is 0 at first and later the row from which the players or the search were
    // opened.
    SetScreenCursor(list_, restoreRow_);
    table_ = MenuTextFileTable(messages_);
    message_ = MessageWindow::Message{&table_, kMessageId};
    SetMessage(&message_, 0, 0);
    OpenMessageWindow(0);
    state_ = 1;
}

// Runs on each update while the panel is active, so an unchanged row returns early and the hook is
// called only when the cursor moves.
void MenuCtrl_JinjiClubList::ShowDetail(int32_t row) {
    if (row == detailRow_ || count_ == 0) {
        return;
    }
    detailRow_ = row;
    auto* list = dynamic_cast<TeamSelectScreen*>(GetScreen(list_));
    ShowClubDetail(GetChild(0), list != nullptr ? list->GetClubId(row) : clubs_[0]);
}

// Builds the club's rows in the scratch buffer and pushes the players' controller. It returns
// false when the buffer is taken or the push fails, and the caller then keeps the list open.
bool MenuCtrl_JinjiClubList::OpenPlayers(int32_t row) {
    auto* list = dynamic_cast<TeamSelectScreen*>(GetScreen(list_));
    const int32_t club = list != nullptr ? list->GetClubId(row) : ClubAt(row);
    MemoryManager& mm = GetMemoryManager();
    auto* entries = static_cast<PlayerListEntry*>(mm.TakeScratchBuffer());
    if (entries == nullptr) {
        std::fprintf(stderr, "club list: no scratch buffer for club %d's players\n", club);
        return false;
    }
    std::memset(static_cast<void*>(entries), 0, sizeof(PlayerListEntry) * kListEntries);
    OtherClubListParams p{};
    p.result = leave_;
    p.clubId = club;
    p.count = BuildOtherClubEntries(entries, club);
    p.messageFile = kMessageFile;
    p.messageId = kPlayersMessage;
    p.entries = entries;
    MenuPushRequest r{"PLAYERLIST_OTR", 4718592u,  "MenuCtrl_PlayerListOtrEx", &p, sizeof p,
                      kBackground,      kPushFlags};
    const bool pushed = MenuPushController(*this, "club list", r);
    // The buffer is handed back whether or not the push worked, since it is borrowed only for this
    // call.
    mm.ReturnScratchBuffer();
    return pushed;
}

// The block holds the flag's pointer, not its value, so the search writes to the same flag that
// Open reads.
bool MenuCtrl_JinjiClubList::OpenSearch() {
    int32_t* const block[1] = {leave_};
    MenuPushRequest r{"SEARCH_PLAYER", 2097152u,  "MenuCtrl_SearchPlayer", block, sizeof block,
                      kBackground,     kPushFlags};
    return MenuPushController(*this, "club list", r);
}

// Returns 0 while loading, 1 once ready to start, 2 while running and 3 when the controller has
// nothing left to do for now.
int32_t MenuCtrl_JinjiClubList::Update() {
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 0;
        case 1: {
            const int32_t d = IsScreenStatus(list_, 4) ? GetScreenDecision(list_) : -1;
            const int32_t c = GetScreenCursor(list_);
            // Cancel is 10000 and would also pass the row test d >= 0, so it has to be checked
            // first.
            if (d == kCancel) {
                PopAndCloseScreens();
                state_ = 2;
            } else if (d >= 0) {
                restoreRow_ = d;
                if (OpenPlayers(d)) {
                    CloseScreens();
                    state_ = 2;
                } else {
                    OpenScreen(list_);
                }
            } else if (GetScreenDecision(helpWindowHandle_) == kDetailGuide &&
                       GetChild(0) != nullptr) {
                // Without the reset the old guide decision would still be there in state 1 and
                // open the panel again.
                if (HelpScreen* h = GetHelpWindow()) {
                    h->ResetDecision();
                }
                // The list ignores enter and cancel while the panel has control, but its cursor is
                // still read in state 3 to change the club.
                SetScreenFlags(list_, kListDetailFlag);
                ShowDetail(c < 0 ? 0 : c);
                RunChild(0, 0);
                CloseScreen(helpWindowHandle_);
                state_ = 3;
            } else if (GetPadState() != nullptr && GetPadState()->IsPressed(kPadStart)) {
                restoreRow_ = c < 0 ? 0 : c;
                // The search closes the screens before its push, so a failed push has to open them
                // again.
                CloseScreens();
                if (OpenSearch()) {
                    state_ = 5;
                } else {
                    OpenScreens();
                }
            }
            break;
        }
        case 3: {
            const int32_t c = GetScreenCursor(list_);
            ShowDetail(c < 0 ? 0 : c);
            if (GetActiveChild() == nullptr) {
                state_ = 4;
            }
            break;
        }
        case 4:
            ClearScreenFlags(list_, MenuScreen::kFlagHidden | kListDetailFlag);
            OpenScreen(list_);
            OpenScreen(helpWindowHandle_);
            state_ = 1;
            break;
        case 5:
            // Hiding waits until the screens reach status 6, the end of their closing; Open clears
            // the hidden flag on return.
            if (AreScreensStatus(6)) {
                SetScreensFlags(MenuScreen::kFlagHidden);
                return 3;
            }
            break;
        case 2:
        case 7:
            return 3;
        case 6:
            return AreScreensStatus(6) ? 3 : 2;
        default:
            break;
    }
    return 2;
}
