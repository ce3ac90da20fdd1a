/*
 * Runs the information hub as a state machine: Update polls one list at a time, notes the chosen
 * branch in next_, and follows it in the next state. States 1 to 3 serve the main list, 5 to 7 the
 * club sub-menu, 9 to 11 the world one and 13 to 15 the collections. States 4, 8, 12 and 16 wait
 * for the screens to close under a pushed page, and 17 waits for them on leaving. The state number
 * outlives the screens: CreateScreens moves it to resume_, Start puts it back and Open maps it to
 * a menu, so the hub returns to where a page was opened.
 */
#include "standard/menu/info/MenuCtrl_Information.h"

#include "standard/app/MagazineGlobals.h"
#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/menu/info/CmnMenuInfoScreen.h"
#include "standard/menu/info/InfoPageStates.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/sim_state.h"
#include "standard/ui/CmnMenuList.h"
#include "standard/ui/MenuScreen.h"

namespace {

// The low five bits, so one ClearScreenFlags call drops five flags together.
constexpr uint32_t kAllFlags = 31;
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;
constexpr uint32_t kInputOff = MenuScreen::kFlagInputOff;

struct PageEntry {
    const char* screenId;
    // In units of 1024 bytes, which OpenPage multiplies out: 1536 becomes 1572864 bytes, and 7 *
    // 1024 becomes 7 MB.
    uint32_t kb;
    const char* className;
    int32_t background;
};
// In the order of MenuCtrl_Information::Page.
constexpr PageEntry kPages[] = {
    {"MAGAZINE", 7 * 1024, "MenuCtrl_Magazine", 39},
    {"CLUB_RECORD", 4 * 1024, "MenuCtrl_ClubRecord", 0},
    {"INFORMATION_MANAGEMENT", 6 * 1024, "MenuCtrl_InformationManagement", 39},
    {"SPVOICE", 1536, "MenuCtrl_SpVoice", 39},
    {"INFORMATION_PLECON", 5 * 1024, "MenuCtrl_InformationPlecon", 39},
    {"INFORMATION_CLUBSCORE", 5 * 1024, "MenuCtrl_InformationClubScore", 39},
    {"INFORMATION_DAIHYOU", 5 * 1024, "MenuCtrl_InformationDaihyou", 39},
    {"INFORMATION_MAP", 1024, "MenuCtrl_InformationMap", 39},
    {"INFORMATION_CHARACOLLE", 2 * 1024, "MenuCtrl_InformationCharaColle", 39},
    {"INFORMATION_EVECOLLE", 2 * 1024, "MenuCtrl_InformationEveColle", 39},
};

// N is deduced from the braced list at the call, so a sub-menu gets exactly as many entries as
// texts are given. If the handle does not lead to a CmnMenuList, the cast yields null and the
// handle is returned with no entries added.
template <size_t N>
int32_t AddSubMenu(MenuCtrl& ctrl, const int32_t (&texts)[N]) {
    const int32_t h = AddSystemScreen<CmnMenuList>(ctrl);
    if (auto* list = dynamic_cast<CmnMenuList*>(ctrl.GetScreen(h))) {
        for (int32_t t : texts) {
            list->AddEntry({t, 0});
        }
        list->SetAnchorOffset(1);
    }
    return h;
}

}  // namespace

MenuCtrl_Information::MenuCtrl_Information(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = kMusic;
}

MenuCtrl_Information::~MenuCtrl_Information() {
    // Named with its class because a destructor does not dispatch to further overrides; the base
    // destructor could no longer reach this one.
    MenuCtrl_Information::ReleaseScreens();
}

void MenuCtrl_Information::Setup(const void* /*block*/, uint32_t /*size*/) {
    // Starts as zeros, so a slot the squad does not fill holds 0 and goes through the same
    // validity test as the rest.
    int32_t ids[33] = {};
    sim_national_squad_ids(ids);
    nationalCount_ = 0;
    for (int32_t id : ids) {
        nationalCount_ += sim_is_valid_player_id(id) ? 1 : 0;
    }
    // The count above is taken once per set-up. Screens made again later through CreateScreens
    // keep using it.
    CreateScreens();
}

void MenuCtrl_Information::CreateScreens() {
    // Six handles: the main list, three sub-menus, the message window and the help window. Another
    // screen here needs a larger number.
    AllocScreenHandles(6);
    main_ = AddSystemScreen<CmnMenuInfoScreen>(*this);
    if (auto* list = dynamic_cast<CmnMenuInfoScreen*>(GetScreen(main_))) {
        list->SetMagazineVariant(MagazineVariantFlag());
    }
    // The order of the texts is bound to the decisions tested in Update: entry 2 of the club menu,
    // for example, must be the page at kClubPages[2]. Reordering one side means reordering the
    // other.
    club_ = AddSubMenu(*this, {171, 174, 175, 178});
    world_ = AddSubMenu(*this, {181, 182});
    collection_ = AddSubMenu(*this, {183, 184});
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    // Running this again while the file is still held keeps it instead of acquiring it a second
    // time.
    if (messageFile_ == nullptr) {
        messageFile_ = AcquireMenuTextFile(*this, kMessageFile);
    }
    UpdateRowLocks();
    // Screens made again after a page was popped resume from the state the page was opened in.
    resume_ = state_;
    // Zero sends Update back to waiting for loading. After a page opened from the club menu,
    // state_ was 8, so resume_ is now 8; on the first creation both are 0.
    state_ = 0;
}

// Rebuilds all five locks from the date and hands them to the main list. Update reads the same
// array for the row's message and for refusing a decision, so the display and the behaviour agree.
void MenuCtrl_Information::UpdateRowLocks() {
    for (int32_t& l : locked_) {
        l = 0;
    }
    if (sim_state().date.month == 0) {
        locked_[0] = 1;
    }
    if (auto* list = dynamic_cast<CmnMenuInfoScreen*>(GetScreen(main_))) {
        list->SetRowLocks(locked_);
    }
}

// The period is asked for at each call, while the squad count is the one from Setup.
bool MenuCtrl_Information::IsNationalTeamOpen() const {
    return sim_national_team_period() == 1 && nationalCount_ != 0;
}

// Update calls this every frame while a list is open, so an unchanged number is dropped here and
// the window gets a message only on a change. Setting lastMessage_ to -1 forces the next one
// through.
void MenuCtrl_Information::ShowMessage(int32_t n) {
    if (n == lastMessage_) {
        return;
    }
    lastMessage_ = n;
    message_ = MessageWindow::Message{&table_, n};
    SetMessage(&message_, 0, 0);
}

bool MenuCtrl_Information::OpenPage(Page page) {
    const PageEntry& p = kPages[page];
    MenuPushRequest r{p.screenId, p.kb * 1024, p.className};
    r.background = p.background;
    r.flags = 1;
    return MenuPushController(*this, "information", r);
}

// A decision counts only while the list is at status 4; before that the callers see -1 and stay in
// their state.
int32_t MenuCtrl_Information::Answer(int32_t handle) const {
    return IsScreenStatus(handle, 4) ? GetScreenDecision(handle) : -1;
}

// Polled from the list states until the list in question has left phase 0. Each half clears its
// own flag once it has set the cursor, so the player's later moves are not overwritten.
void MenuCtrl_Information::RestoreCursor() {
    // A list takes a cursor once it has begun to open.
    auto opening = [this](int32_t h) {
        auto* list = dynamic_cast<MenuListScreen*>(GetScreen(h));
        return list != nullptr && list->control.GetPhase() != 0;
    };
    if (restoreCursor_ != 0 && opening(main_)) {
        SetScreenCursor(main_, cursor_);
        restoreCursor_ = 0;
    }
    // The sub-menu a page was opened from comes back on that page's entry.
    const int32_t sub = state_ == 6    ? club_
                        : state_ == 10 ? world_
                        : state_ == 14 ? collection_
                                       : -1;
    // In states such as 2, sub is -1 and the request stays pending until a sub-menu state polls
    // again.
    if (restoreSub_ != 0 && sub >= 0 && opening(sub)) {
        SetScreenCursor(sub, subCursor_);
        restoreSub_ = 0;
    }
}

void MenuCtrl_Information::OpenSubMenu(int32_t handle) {
    // Runs in states 5, 9 and 13, which match no sub-menu in RestoreCursor, so this call can only
    // restore the main list.
    RestoreCursor();
    // anchor_ was saved from the main list's cursor in state 3 and outlives the screens, so a
    // rebuilt sub-menu appears beside the same row.
    SetScreenAnchor(handle, anchor_);
    ClearScreenFlags(handle, kAllFlags);
    OpenScreen(handle);
}

void MenuCtrl_Information::SetLayer(int32_t layer) {
    layerBase_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
    // Must follow SetScreensLayer, which would otherwise put the sub-menus back on the common
    // layer. With layer 10 they end on 11.
    for (int32_t h : {club_, world_, collection_}) {
        SetScreenLayer(h, layer + 1);
    }
}

void MenuCtrl_Information::Start() {
    for (int32_t h : {main_, club_, world_, collection_, messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    // Filled before the first ShowMessage below, which passes the table's address to the window.
    table_ = MenuTextFileTable(messageFile_);
    SetHelp(-1, -1);
    StartScreens();
    for (int32_t h : {main_, club_, world_, collection_}) {
        SetScreenFlags(h, kHidden);
    }
    ClearScreenFlags(main_, kHidden);
    ShowMessage(10);
    OpenMessageWindow(0);
    // Open maps a resumed state to the menu the page was opened from.
    state_ = resume_ != 0 ? resume_ : 1;
    if (resume_ != 0) {
        SetScreenFlags(main_, kInputOff);
        restoreCursor_ = 1;
        // State 1 is the main list itself, so there is no sub-menu entry to bring back.
        restoreSub_ = resume_ == 1 ? 0 : 1;
    }
    resume_ = 0;
}

void MenuCtrl_Information::Open() {
    OpenScreens();
    // Until here a resumed state_ is still the one the hub left in, such as 8, in which Update
    // would just wait for closed screens.
    state_ = InfoResumeState(state_);
}

// state_, cursor_, subCursor_ and anchor_ are left alone, because the next creation resumes from
// them. The table is emptied as it came from the file released just before.
void MenuCtrl_Information::ReleaseScreens() {
    ReleaseScreenHandles();
    main_ = club_ = world_ = collection_ = -1;
    ReleaseMenuTextFile(*this, messageFile_);
    table_ = MessageTable();
}

// Returns 1 when loading is complete in state 0, 2 while there is more to do, and 3 when the
// screens have closed or the state is unknown.
int32_t MenuCtrl_Information::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            for (int32_t h : {main_, club_, world_, collection_}) {
                SetScreenFlags(h, kHidden);
            }
            ClearScreenFlags(main_, kAllFlags);
            OpenScreen(main_);
            // Makes state 2 send its message again even if the number is the same as before.
            lastMessage_ = -1;
            state_ = 2;
            return 2;
        case 2: {
            RestoreCursor();
            const int32_t cursor = GetScreenCursor(main_);
            // A cursor outside 0 to 4 is read as row 0, which keeps the index into locked_ in
            // range. Row 3 then shows message 13, and a locked row 0 shows 20010.
            const int32_t row = cursor < 0 || cursor >= 5 ? 0 : cursor;
            ShowMessage(locked_[row] != 0 ? 20010 + row : 10 + row);
            const int32_t d = Answer(main_);
            if (d < 0) {
                return 2;
            }
            // A locked row sends the flow back to state 1, which reopens the list. A page that
            // cannot be pushed takes the same way back.
            if (d >= 0 && d < 5 && locked_[d] != 0) {
                next_ = 1;
            } else if (d == 0) {
                next_ = OpenPage(kMagazine) ? 4 : 1;
            } else if (d == 1) {
                next_ = 5;
            } else if (d == 2) {
                next_ = 9;
            } else if (d == 3) {
                next_ = OpenPage(kClubRecord) ? 4 : 1;
            } else if (d == 4) {
                next_ = 13;
            } else {
                // Any decision that is not a row leaves the hub.
                next_ = 17;
            }
            // next_ holds the number of a state to enter later. If a page was chosen, it has
            // already been pushed by now, and state 3 closes the hub's screens under it.
            state_ = 3;
            return 2;
        }
        case 3: {
            if (!IsScreenStatus(main_, 4)) {
                return 2;
            }
            // The main list stays on screen under a sub-menu but must not react. Its cursor
            // position and row are saved here for placing the sub-menu and for RestoreCursor.
            SetScreenFlags(main_, kInputOff);
            GetScreenCursorPos(main_, anchor_);
            cursor_ = GetScreenCursor(main_);
            switch (next_) {
                case 1:
                    state_ = 1;
                    break;
                case 4:
                    CloseScreens();
                    state_ = 4;
                    break;
                case 5:
                case 9:
                case 13: {
                    const int32_t sub = next_ == 5 ? club_ : next_ == 9 ? world_ : collection_;
                    SetScreenAnchor(sub, anchor_);
                    state_ = next_;
                    break;
                }
                default:
                    // Leaving pops the hub, whereas the page branches just close the screens so
                    // that the hub can come back.
                    PopAndCloseScreens();
                    state_ = 17;
                    break;
            }
            return 2;
        }
        // These states wait in the same way but keep separate numbers, because the number tells
        // InfoResumeState which menu the page was opened from.
        case 4:
        case 8:
        case 12:
        case 16:
        case 17:
            return AreScreensStatus(6) ? 3 : 2;
        case 5:
            OpenSubMenu(club_);
            state_ = 6;
            return 2;
        case 6: {
            RestoreCursor();
            const int32_t cursor = GetScreenCursor(club_);
            ShowMessage(20 + (cursor < 0 ? 0 : cursor));
            const int32_t d = Answer(club_);
            if (d < 0) {
                return 2;
            }
            // Indexed by the decision, so it follows the entry order given in CreateScreens.
            // Decision 2 opens kPlecon: next_ becomes 8, state 7 closes the screens, and state 8
            // waits for them.
            constexpr Page kClubPages[4] = {kManagement, kSpVoice, kPlecon, kClubScore};
            if (d >= 0 && d < 4) {
                // A page that cannot be opened leaves the sub-menu where it is.
                next_ = OpenPage(kClubPages[d]) ? 8 : 5;
                subCursor_ = d;
            } else {
                CloseScreen(club_);
                next_ = 1;
            }
            state_ = 7;
            return 2;
        }
        case 7:
            // Under a pushed page all screens close at once, and a failed push reopens the
            // sub-menu. A cancel waits for the sub-menu to reach status 6 before the main list
            // takes over.
            if (next_ == 8) {
                CloseScreens();
                state_ = 8;
            } else if (next_ == 5) {
                state_ = 5;
            } else if (IsScreenStatus(club_, 6)) {
                state_ = next_;
            }
            return 2;
        case 9:
            OpenSubMenu(world_);
            state_ = 10;
            return 2;
        case 10: {
            RestoreCursor();
            const int32_t cursor = GetScreenCursor(world_);
            const int32_t e = cursor < 0 ? 0 : cursor;
            // The national team entry stays selectable while its page is closed, and 10030
            // replaces message 30.
            ShowMessage(e == 0 && !IsNationalTeamOpen() ? 10030 : 30 + e);
            const int32_t d = Answer(world_);
            if (d < 0) {
                return 2;
            }
            if (d == 0) {
                // With the page closed, the short circuit skips the push and state 9 opens the
                // sub-menu again.
                next_ = IsNationalTeamOpen() && OpenPage(kDaihyou) ? 12 : 9;
                subCursor_ = d;
            } else if (d == 1) {
                next_ = OpenPage(kMap) ? 12 : 9;
                subCursor_ = d;
            } else {
                CloseScreen(world_);
                next_ = 1;
            }
            state_ = 11;
            return 2;
        }
        case 11:
            if (next_ == 9) {
                state_ = 9;
            } else if (next_ == 12) {
                CloseScreens();
                state_ = 12;
            } else if (IsScreenStatus(world_, 6)) {
                state_ = next_;
            }
            return 2;
        case 13:
            OpenSubMenu(collection_);
            state_ = 14;
            return 2;
        case 14: {
            RestoreCursor();
            const int32_t cursor = GetScreenCursor(collection_);
            ShowMessage(40 + (cursor < 0 ? 0 : cursor));
            const int32_t d = Answer(collection_);
            if (d < 0) {
                return 2;
            }
            if (d == 0 || d == 1) {
                next_ = OpenPage(d == 0 ? kCharaColle : kEveColle) ? 16 : 13;
                subCursor_ = d;
            } else {
                CloseScreen(collection_);
                next_ = 1;
            }
            state_ = 15;
            return 2;
        }
        case 15:
            if (next_ == 13) {
                state_ = 13;
            } else if (next_ == 16) {
                // This branch also waits for status 4 before closing, and keeps its state until
                // then.
                if (IsScreenStatus(collection_, 4)) {
                    CloseScreens();
                    state_ = 16;
                }
            } else if (IsScreenStatus(collection_, 6)) {
                state_ = next_;
            }
            return 2;
        default:
            return 3;
    }
}
