/*
 * Runs the personnel menu: a main list, two popups opened from it, and the controllers pushed from
 * all three. CreateScreens decides which rows are usable, Start shows the main menu, and Update
 * steps through the states while Guide keeps the message in line with the cursor. A decision is
 * stored in next_ and carried out in the following state, once the screen is ready. When another
 * controller is pushed, Update closes the screens, keeps the step in resume_ and returns 3; Open
 * later uses it to come back to the same menu. The hooks are shared by the whole program and
 * answer whether staff can be changed.
 */
#include "standard/menu/player/MenuCtrl_Person.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuPushController.h"
#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/player/PersonMenuScreens.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_offer.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/ui/CmnMenuList.h"
#include "standard/ui/MenuScreen.h"

namespace {

PersonnelHooks gHooks;
bool gManagerLogged = false;
bool gScoutLogged = false;

constexpr int32_t kMusic = 6;
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr int32_t kHelpSquare = 5;
constexpr int32_t kCancel = 10;
constexpr int32_t kBackground = 39;
constexpr uint32_t kPushFlags = 1;
constexpr int32_t kTutorialKey = 1;

// Answers 0, meaning no candidates, when a hook is not set. The caller's own flag limits the log
// to one line for each kind of staff.
int32_t Missing(bool& logged, const char* what) {
    if (!logged) {
        std::fprintf(stderr, "personnel menu: no %s candidates hook; no change offered\n", what);
        logged = true;
    }
    return 0;
}

}  // namespace

void SetPersonnelHooks(const PersonnelHooks& hooks) {
    // All hooks are replaced together, so a field left null returns its question to the fallback.
    gHooks = hooks;
}

int32_t ManagerChangePossible() {
    return gHooks.managerChangePossible != nullptr ? gHooks.managerChangePossible()
                                                   : Missing(gManagerLogged, "manager");
}

int32_t ScoutChangePossible() {
    return gHooks.scoutChangePossible != nullptr ? gHooks.scoutChangePossible()
                                                 : Missing(gScoutLogged, "scout");
}

bool YouthTeamHasPlayers() {
    if (gHooks.youthTeamHasPlayers != nullptr) {
        return gHooks.youthTeamHasPlayers();
    }
    // Without a hook the youth record is searched, and one valid player id is enough.
    for (const SquadMember& m : sim_state().own.youth_record.members) {
        if (sim_is_valid_player_id(m.player_id)) {
            return true;
        }
    }
    return false;
}

// Indexed by the main menu's row number, so the order must match rows 0 to 4. Rows 5 and 6 open
// popups and have no entry.
const MenuCtrl_Person::Target MenuCtrl_Person::kRowTargets[5] = {
    {"PLAYER_LISTUP", 4325376u, "MenuCtrl_PlayerListUp"},
    {"TEAMSELECT", 1048576u, "MenuCtrl_JinjiTeamSelect"},
    {"CHECKOFFER", 4718592u, "MenuCtrl_CheckOffer"},
    {"STUDYISEKI_PL_LIST", 4980736u, "MenuCtrl_JinjiStudyIsekiPlList"},
    {"YOUTH_MENU", 4718592u, "MenuCtrl_YouthMenu"},
};
// Indexed by the staff popup's row: 0 for the manager, 1 for the scout.
const MenuCtrl_Person::Target MenuCtrl_Person::kStaffTargets[2] = {
    {"CHANGE_MANAGER", 2097152u, "MenuCtrl_ChangeManager"},
    {"CHANGE_SCOUT", 2097152u, "MenuCtrl_ChangeScout"},
};
// The own squad's list gets a slot that holds it (its table would give it none).
const MenuCtrl_Person::Target MenuCtrl_Person::kListTargets[3] = {
    {"PLAYERLIST_EDIT", 3950592u, "MenuCtrl_PlayerListEdit"},
    {"PLAYERLIST", 3950592u, "MenuCtrl_JinjiPlayerList"},
    {"FA", 5230592u, "MenuCtrl_JinjiFa"},
};
const MenuCtrl_Person::Target MenuCtrl_Person::kMemberList = {"CLUBMEMLIST", 5505024u,
                                                              "MenuCtrl_ClubMemList"};

MenuCtrl_Person::MenuCtrl_Person(TaskBase* owner, CHeap* heap) : MenuCtrl(owner, heap) {
    musicId = kMusic;
}

void MenuCtrl_Person::SetLayer(int32_t layer) {
    layer_ = layer;
    // The common layer is set first because it covers every screen; the lines after it then raise
    // the windows and popups. With layer 10 both popups lie at 11, above the main menu.
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kStaff], layer + 1);
    SetScreenLayer(handles_[kLists], layer + 1);
}

void MenuCtrl_Person::CreateScreens() {
    // All rows start disabled and are then released. Rows 2 and 4 depend on season data: a pending
    // offer to check and a youth team with players. The flags are worked out anew each time the
    // screens are built.
    for (int32_t& d : disabled_) {
        d = 1;
    }
    for (int32_t r : {0, 1, 3, 5, 6}) {
        disabled_[r] = 0;
    }
    disabled_[2] = CheckOfferPendingCount() != 0 ? 0 : 1;
    disabled_[4] = YouthTeamHasPlayers() ? 0 : 1;
    // Five handles: the three menus here plus the message and help windows created below.
    AllocScreenHandles(5);
    handles_[kMain] = AddSystemScreen<PersonMenuScreen>(*this);
    handles_[kStaff] = AddSystemScreen<PersonStaffPopupScreen>(*this);
    handles_[kLists] = AddSystemScreen<PersonListPopupScreen>(*this);
    for (Screen s : {kStaff, kLists}) {
        if (auto* popup = static_cast<CmnMenuList*>(GetScreen(handles_[s]))) {
            popup->SetAnchorOffset(1);
        }
    }
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    messages_ = AcquireMenuTextFile(*this, kMessageFile);
    // The rows' flags go to the screen as well as staying in disabled_, which Update and Guide
    // read for themselves.
    if (auto* main = static_cast<PersonMenuScreen*>(GetScreen(handles_[kMain]))) {
        main->SetRowFlags(disabled_);
    }
    state_ = 0;
}

void MenuCtrl_Person::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, messages_);
    for (int32_t& h : handles_) {
        h = -1;
    }
}

void MenuCtrl_Person::Start() {
    for (int32_t h : {handles_[kMain], handles_[kStaff], handles_[kLists], messageWindowHandle_,
                      helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(kHelpSquare, -1);
    StartScreens();
    for (int32_t h : handles_) {
        // All menus are hidden after the start and then the main one is released, so neither popup
        // shows before its row is chosen.
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    ClearScreenFlags(handles_[kMain], MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(messages_);
    // -1 matches no message id, so the guide is set even if the same one was shown before. table_
    // has to be filled first because the message points to it.
    guide_ = -1;
    ShowGuide(10);
    OpenMessageWindow(0);
    state_ = 1;
    if (gTutorialTrigger != nullptr && gTutorialTrigger->IsDue(kTutorialKey, 0)) {
        if (auto* menu = dynamic_cast<TaskMenu*>(Owner())) {
            menu->OpenEvTutorial(kTutorial, 0);
        }
        // Counted only when the tutorial was due, and after IsDue has been asked.
        gTutorialTrigger->Count(kTutorialKey);
    }
}

void MenuCtrl_Person::Open() {
    OpenScreens();
    // The menu task may have built the screens again while the pushed screen ran: the step it
    // left in is kept apart.
    const int32_t left = resume_ != 0 ? resume_ : state_;
    resume_ = 0;
    // Each pushed step returns to the menu it came from: 4 to the main menu, 8 to the staff popup
    // and 12 to the list popup.
    if (left == 4 || left == 13 || left == 14) {
        state_ = 1;
    } else if (left == 8) {
        state_ = 5;
    } else if (left == 12) {
        state_ = 9;
    }
}

void MenuCtrl_Person::ShowGuide(int32_t id) {
    // Guide runs on every update, so an unchanged id must not set the message again.
    if (id == guide_) {
        return;
    }
    guide_ = id;
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void MenuCtrl_Person::Guide() {
    if (state_ == 2) {
        const int32_t r = GetScreenCursor(handles_[kMain]);
        if (r >= 0 && r < kRows) {
            // A disabled row has its own text: row 2 shows message 12 when usable and 10002 when
            // not.
            ShowGuide(r + (disabled_[r] != 0 ? 10000 : 10));
        }
    } else if (state_ == 6) {
        const int32_t e = GetScreenCursor(handles_[kStaff]);
        if (e >= 0) {
            ShowGuide(e + 400);
        }
    } else if (state_ == 10) {
        const int32_t e = GetScreenCursor(handles_[kLists]);
        if (e >= 0) {
            ShowGuide(e + 100);
        }
    }
}

bool MenuCtrl_Person::OpenTarget(const Target& t, const void* block, uint32_t size) {
    MenuPushRequest r{t.screenId, t.heapBytes, t.className, block, size, kBackground, kPushFlags};
    // A failed push leaves lastOpened_ as it was, and the callers then go back to a menu instead
    // of closing their screens.
    if (!MenuPushController(*this, "personnel menu", r)) {
        return false;
    }
    lastOpened_ = t.screenId;
    return true;
}

bool MenuCtrl_Person::SquareOpensMemberList(int32_t menu) {
    // A row decided in the menu wins over the help window's button, so one update cannot push two
    // controllers.
    if (GetScreenDecision(menu) >= 0 || GetScreenDecision(helpWindowHandle_) != kHelpSquare) {
        return false;
    }
    // The own club: the squad record's first int, its club id.
    const int32_t club = sim_state().own.squad.club_id;
    return OpenTarget(kMemberList, &club, sizeof club);
}

void MenuCtrl_Person::ShowPopup(int32_t handle) {
    // The main menu stays shown without input (also after its screens were built again).
    SetScreenFlags(handles_[kMain], MenuScreen::kFlagInputOff);
    // The popup is anchored at the main menu's cursor, which puts it by the row that opened it.
    float at[2] = {0, 0};
    GetScreenCursorPos(handles_[kMain], at);
    SetScreenAnchor(handle, at);
    ClearScreenFlags(handle, MenuScreen::kFlagHidden);
    OpenScreen(handle);
}

int32_t MenuCtrl_Person::Update() {
    const int32_t main = handles_[kMain];
    const int32_t staff = handles_[kStaff];
    const int32_t lists = handles_[kLists];
    const int32_t help = helpWindowHandle_;
    Guide();
    switch (state_) {
        case 0:
            return AreResourcesLoaded() && AreScreensStatus(1) ? 1 : 2;
        case 1:
            SetScreenFlags(main, MenuScreen::kFlagHidden);
            SetScreenFlags(staff, MenuScreen::kFlagHidden);
            SetScreenFlags(lists, MenuScreen::kFlagHidden);
            // Clears the input lock as well as the hidden flag, since ShowPopup and state 3 leave
            // the main menu without input.
            ClearScreenFlags(main, 31);
            OpenScreen(main);
            // Opened again without the answer it gave before.
            if (HelpScreen* h = GetHelpWindow()) {
                h->ResetDecision();
            }
            OpenScreen(help);
            state_ = 2;
            break;
        case 2: {
            if (SquareOpensMemberList(main)) {
                next_ = 4;
                state_ = 3;
                break;
            }
            const int32_t d = IsScreenStatus(main, 4) ? GetScreenDecision(main) : -1;
            if (d < 0) {
                break;
            }
            // Cancel is tested before the row range, as it would otherwise count as an unknown row
            // and just reopen the menu.
            if (d == kCancel) {
                next_ = 13;
            } else if (d >= kRows || disabled_[d] != 0) {
                next_ = 1;
            } else if (d <= 4) {
                const int32_t zero = 0;
                // Rows 0, 1 and 3 get a block of one zero word; rows 2 and 4 get none.
                const bool word = d != 2 && d != 4;
                next_ = OpenTarget(kRowTargets[d], word ? &zero : nullptr, word ? sizeof zero : 0)
                            ? 4
                            : 1;
            } else {
                next_ = d == 5 ? 5 : 9;
            }
            state_ = 3;
            break;
        }
        case 3:
            // The help window's status counts too, because the square button is decided there
            // while the main menu may have no decision of its own.
            if (IsScreenStatus(main, 4) || IsScreenStatus(help, 4)) {
                SetScreenFlags(main, MenuScreen::kFlagInputOff);
                // Steps 1, 5 and 9 stay within this controller and need no closing. Step 4 closes
                // the screens for a pushed controller, and 13 leaves the menu altogether.
                if (next_ == 1 || next_ == 5 || next_ == 9) {
                    state_ = next_;
                } else if (next_ == 4) {
                    CloseScreens();
                    state_ = 4;
                } else {
                    PopAndCloseScreens();
                    state_ = 13;
                }
            }
            break;
        case 4:
        case 8:
        case 12:
            if (!AreScreensStatus(6)) {
                return 2;
            }
            // CreateScreens sets state_ back to 0 if the screens are rebuilt meanwhile, so the
            // step is saved where that cannot reach it.
            resume_ = state_;
            return 3;
        case 5:
            ShowPopup(staff);
            state_ = 6;
            break;
        case 9:
            ShowPopup(lists);
            state_ = 10;
            break;
        case 6: {
            if (SquareOpensMemberList(staff)) {
                next_ = 8;
                state_ = 7;
                break;
            }
            const int32_t d = IsScreenStatus(staff, 4) ? GetScreenDecision(staff) : -1;
            if (d < 0) {
                break;
            }
            // Any other decision, such as cancel, closes the popup and returns to the main menu.
            next_ = 1;
            if (d == 0 || d == 1) {
                const int32_t candidates = d == 0 ? ManagerChangePossible() : ScoutChangePossible();
                if (candidates != 0) {
                    // The change controllers' block: a word they ignore, then mode 0 (the
                    // voluntary change).
                    const int32_t block[2] = {0, 0};
                    result_ = 0;
                    next_ = OpenTarget(kStaffTargets[d], &block, sizeof block) ? 8 : 1;
                } else {
                    notice_ = MessageWindow::Message{&table_, kNoCandidateMessage};
                    ShowTimedMessage(&notice_, 0, 1);
                    // Without candidates the popup is not closed: step 5 shows it again under the
                    // timed message.
                    next_ = 5;
                }
            }
            if (next_ != 5) {
                CloseScreen(staff);
            }
            state_ = 7;
            break;
        }
        case 7:
            if (next_ == 5) {
                if (IsScreenStatus(staff, 4)) {
                    state_ = 5;
                }
            } else if (next_ == 8) {
                if (IsScreenStatus(staff, 6) || IsScreenStatus(help, 4)) {
                    SetScreenFlags(staff, MenuScreen::kFlagHidden);
                    CloseScreens();
                    state_ = 8;
                }
            } else if (IsScreenStatus(staff, 6)) {
                SetScreenFlags(staff, MenuScreen::kFlagHidden);
                state_ = next_;
            }
            break;
        case 10: {
            if (SquareOpensMemberList(lists)) {
                next_ = 12;
                state_ = 11;
                break;
            }
            const int32_t d = IsScreenStatus(lists, 4) ? GetScreenDecision(lists) : -1;
            if (d < 0) {
                break;
            }
            CloseScreen(lists);
            next_ = 1;
            if (d >= 0 && d <= 2) {
                if (d == 0) {
                    // Drawing is switched off for all screens before the own squad's list is
                    // pushed.
                    SetScreensFlags(MenuScreen::kFlagNoDraw);
                }
                const int32_t zero = 0;
                const bool word = d != 1;
                next_ = OpenTarget(kListTargets[d], word ? &zero : nullptr, word ? sizeof zero : 0)
                            ? 12
                            : 1;
                // The push failed and the main menu comes back, so drawing has to be switched on
                // again.
                if (d == 0 && next_ == 1) {
                    ClearScreensFlags(MenuScreen::kFlagNoDraw);
                }
            }
            state_ = 11;
            break;
        }
        case 11:
            // As with the staff popup, either the closed popup or the help window's answer lets
            // the step go on.
            if (IsScreenStatus(lists, 6) || IsScreenStatus(help, 4)) {
                SetScreenFlags(lists, MenuScreen::kFlagHidden);
                // Only a pushed controller needs the remaining screens closed; step 1 goes on
                // using them.
                if (next_ == 12) {
                    CloseScreens();
                }
                state_ = next_;
            }
            break;
        case 13:
            // The menu ends only after every screen has closed.
            return AreScreensStatus(6) ? 3 : 2;
        case 14:
            return 3;
        default:
            break;
    }
    return 2;
}
