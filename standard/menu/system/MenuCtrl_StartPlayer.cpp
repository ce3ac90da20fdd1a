/*
 * Lets the player pick the first squad from the club's starting contracts within the mission
 * budget. Setup builds the candidate list once, and Update then moves between the top menu, the
 * list and the profile card child. Each pick changes the budget, the chosen marks and the counts
 * per line together. Candidates live in two arrays with different orders: members_ is sorted for
 * display, while contracts_ and chosen_ keep the contract order, and FindContract leads from one
 * to the other by player id. Commit passes the result to the set-up before the screens close.
 */
#include "standard/menu/system/MenuCtrl_StartPlayer.h"

#include <cstring>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/menu/player/PlayerListScreen.h"
#include "standard/menu/system/ContractSummaryScreen.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/StartTopMenuScreen.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_master.h"
#include "standard/sim/sim_position.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/sim_squad.h"
#include "standard/sim/sim_start_options.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuCtrl_PlayerCard.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/PlayerCard.h"
#include "standard/ui/TopBar.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr uint32_t kManagerSlotSize = 0x400000;
constexpr int32_t kEventBackground = 5;
// Bytes in a club's row that come before its first contract entry.
constexpr int32_t kContractsOffset = 4;
// Salary (int32) and contract years (byte) by the player's class (row) and age (column).
constexpr int32_t kSalaryTable = 109;
constexpr int32_t kYearsTable = 110;
// Ages 0 to 45 have a column. A salary row is therefore 46 x 4 = 184 bytes long and a years row 46
// bytes.
constexpr int32_t kAgeColumns = 46;
// Guide lines: the top menu (50 + cursor), choosing players (53).
constexpr int32_t kTopGuide = 50;
constexpr int32_t kListGuide = 53;
// State of the list while the top menu has control: visible, but without input or an active
// cursor.
constexpr uint32_t kListInputFlags = MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive;

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    // The hook may be unset, in which case there is no bar and ShowFunds does nothing.
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

void ShowFunds(int32_t budget) {
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFunds(budget, 1, 0);
    }
}

}  // namespace

void MenuCtrl_StartPlayer::Setup() {
    const int32_t club = NewGameMissionClub();
    budget_ = NewGameMissionFunds();
    count_ = 0;
    const uint8_t* row = sim_club_start_contracts(club);
    // A club without a row gives an empty list. Entries with an invalid id or no master record are
    // skipped and the rest close up, so count_ can end below kMembers and is the limit for valid
    // candidates.
    for (int32_t k = 0; row != nullptr && k < kMembers; ++k) {
        StartContractEntry entry;
        // Copied byte by byte because the row is raw table data with no promise of alignment for
        // the struct.
        std::memcpy(&entry, row + kContractsOffset + k * sizeof(StartContractEntry), sizeof entry);
        const PlayerMaster* master =
            sim_is_valid_player_id(entry.playerId) ? sim_player_master(entry.playerId) : nullptr;
        if (master == nullptr) {
            continue;
        }
        PlayerListEntry& m = members_[count_];
        sim_build_member(m.member, master, master->start_age);
        contracts_[count_] = entry;
        m.club_id = club;
        // From here on member.salary holds the price of the whole contract, not one year: 300 a
        // year for 3 years is stored as 900. The budget check uses this total, and UpdateSummary
        // divides it again.
        m.member.salary = entry.salary * entry.years;
        m.member.contract_years_left = entry.years;
        m.member.age = master->start_age;
        m.unavailable = 0;
        chosen_[count_] = 0;
        ++count_;
    }
    // Must come before the sort: GenerateAges uses one index for both members_ and contracts_,
    // which holds only while both are in contract order.
    if (sim_option_get(1) == 1) {
        GenerateAges();
    }
    // Only members_ is reordered. After this an index into members_ must go through FindContract
    // before it is used on contracts_ or chosen_.
    SortPlayersByPosition(members_, members_, kMembers);
}

void MenuCtrl_StartPlayer::GenerateAges() {
    int32_t flags[kMembers] = {};
    int32_t ages[kMembers] = {};
    sim_make_random_ages(flags, ages, count_);
    for (int32_t n = 0; n < count_; ++n) {
        const PlayerMaster* master = sim_player_master(contracts_[n].playerId);
        // Keeps the age inside the table columns: -2 becomes 0 and 50 becomes 45, so the two
        // lookups below stay within their rows.
        const int32_t age = ages[n] < 0 ? 0 : (ages[n] >= kAgeColumns ? kAgeColumns - 1 : ages[n]);
        PlayerListEntry& m = members_[n];
        // The member is built anew for the generated age, so the contract fields written by Setup
        // have to be filled in again below.
        sim_build_member(m.member, master, age);
        int32_t salary = 0;
        // The offset is in bytes, four to a salary: age 20 reads from byte 80 of the row. The
        // years table has one byte per age and is indexed directly.
        std::memcpy(
            &salary,
            sim_master_counted_row(kSalaryTable, master->exp_grade, kAgeColumns * 4) + 4 * age, 4);
        const uint8_t years =
            sim_master_counted_row(kYearsTable, master->exp_grade, kAgeColumns)[age];
        // The contract entry is changed along with the member, because Commit hands over the entry
        // and not the member's figures.
        contracts_[n].salary = salary;
        contracts_[n].years = years;
        m.member.salary = salary * years;
        m.member.contract_years_left = years;
        m.member.age = static_cast<uint8_t>(age);
    }
}

void MenuCtrl_StartPlayer::CreateScreens() {
    // Setup resets the budget and the marks, so it runs once per controller; creating the screens
    // again keeps the picks made so far.
    if (!setUp_) {
        Setup();
        setUp_ = true;
    }
    AllocScreenHandles(11);
    handles_[kList] = AddSystemScreen<StartPlayerListScreen>(*this);
    handles_[kCard] = AddSystemScreen<PlainPlayerCard7>(*this);
    handles_[kTopMenu] = AddSystemScreen<StartTopMenuScreen>(*this);
    handles_[kSummary] = AddSystemScreen<ContractSummaryScreen>(*this);
    CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    if (auto* list = static_cast<PlayerListScreen*>(GetScreen(handles_[kList]))) {
        list->SetPlayers(members_, count_);
    }
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    AllocChildren(1);
    CreatePlayerCard(0, 0, 0);
    state_ = 0;
}

void MenuCtrl_StartPlayer::SetLayer(int32_t priority) {
    layer_ = priority;
    // Sets the common layer first; the message window, help window and summary are then placed
    // above it.
    SetScreensLayer(priority);
    SetScreenLayer(messageWindowHandle_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(handles_[kSummary], priority + 1);
}

void MenuCtrl_StartPlayer::Open() {
    OpenScreens();
    // In state 6 a pick is waiting but nothing has been paid. Returning to state 5 drops it and
    // gives the list back to the player.
    if (state_ == 6 || state_ == 11) {
        OpenScreen(helpWindowHandle_);
        state_ = 5;
    }
}

void MenuCtrl_StartPlayer::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, textFile_);
}

void MenuCtrl_StartPlayer::Start() {
    for (int32_t h :
         {handles_[kList], handles_[kTopMenu], messageWindowHandle_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(-1, -1);
    StartScreens();
    table_ = MenuTextFileTable(textFile_);
    // The list starts without input because the top menu is used first; state 3 hands control
    // over.
    SetScreenFlags(handles_[kList], kListInputFlags);
    for (Screen s : {kTopMenu, kList, kCard, kSummary}) {
        SetScreenFlags(handles_[s], MenuScreen::kFlagHidden);
    }
    ShowGuide(kTopGuide);
    OpenMessageWindow(0);
    ShowOnCardScreen(0);
    state_ = 1;
}

int32_t MenuCtrl_StartPlayer::LineOf(int32_t i) const {
    const int32_t line = sim_position_line(members_[i].member.natural_position);
    return line >= 0 && line < 4 ? line : 0;
}

// Returns an index into contracts_ and chosen_, not into members_, or -1 if the id is invalid or
// not found.
int32_t MenuCtrl_StartPlayer::FindContract(int32_t playerId) const {
    if (!sim_is_valid_player_id(playerId)) {
        return -1;
    }
    for (int32_t k = 0; k < kMembers; ++k) {
        if (contracts_[k].playerId == playerId) {
            return k;
        }
    }
    return -1;
}

int32_t MenuCtrl_StartPlayer::CountChosen() const {
    int32_t n = 0;
    for (int32_t k = 0; k < count_; ++k) {
        n += chosen_[k] != 0 ? 1 : 0;
    }
    return n;
}

void MenuCtrl_StartPlayer::AddLineCount(int32_t i) {
    ++lines_[LineOf(i)];
}

void MenuCtrl_StartPlayer::RemoveLineCount(int32_t i) {
    --lines_[LineOf(i)];
}

void MenuCtrl_StartPlayer::UpdateSummary(int32_t i) {
    int32_t salary = 0;
    if (i >= 0 && i < kMembers) {
        const SquadMember& m = members_[i].member;
        // Turns the stored contract total back into a yearly salary, 900 over 3 years giving 300.
        // Zero years would divide by zero, so the total is shown as it is.
        salary = m.contract_years_left != 0 ? m.salary / m.contract_years_left : m.salary;
    }
    if (auto* s = static_cast<ContractSummaryScreen*>(GetScreen(handles_[kSummary]))) {
        s->SetFigures(salary, lines_[0], lines_[1], lines_[2], lines_[3],
                      lines_[0] + lines_[1] + lines_[2] + lines_[3]);
    }
}

void MenuCtrl_StartPlayer::ShowOnCardScreen(int32_t i) {
    // Called with the list cursor on each pass, so the same member is not set twice, and a cursor
    // outside the list leaves the card as it was.
    if (i == cardMember_ || i < 0 || i >= kMembers) {
        return;
    }
    cardMember_ = i;
    if (auto* card = static_cast<PlayerCard*>(GetScreen(handles_[kCard]))) {
        card->SetPlayer(members_[i].member, members_[i].club_id);
    }
}

void MenuCtrl_StartPlayer::ShowOnCardChild(int32_t i) {
    // Keeps its own record apart from cardMember_, since the child is filled only while it is in
    // use and can lag behind the card screen.
    if (i == childMember_ || i < 0 || i >= kMembers) {
        return;
    }
    childMember_ = i;
    if (auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0))) {
        child->SetPlayer(members_[i].member, nullptr, members_[i].club_id, 0);
    }
}

void MenuCtrl_StartPlayer::ShowGuide(int32_t n) {
    if (n == guideShown_) {
        return;
    }
    guideShown_ = n;
    guide_ = MessageWindow::Message{&table_, n};
    SetMessage(&guide_, 0, 0);
}

// Writes the remaining budget and the chosen contracts to the set-up, then opens the manager step.
// Update calls it only with kMinChosen to kMaxChosen players marked, so the buffers have room for
// all of them.
void MenuCtrl_StartPlayer::Commit() {
    NewGameSetMissionFunds(budget_);
    uint8_t entries[kMaxChosen * sizeof(StartContractEntry)] = {};
    int32_t ages[kMaxChosen] = {};
    int32_t n = 0;
    for (int32_t k = 0; k < kMembers && n < kMaxChosen; ++k) {
        if (chosen_[k] == 0) {
            continue;
        }
        std::memcpy(entries + n * sizeof(StartContractEntry), &contracts_[k],
                    sizeof(StartContractEntry));
        // k counts in contract order and members_ is sorted, so the age has to be found by player
        // id.
        for (int32_t i = 0; i < count_; ++i) {
            if (members_[i].member.player_id == contracts_[k].playerId) {
                ages[n] = members_[i].member.age;
            }
        }
        ++n;
    }
    NewGameSetFirstSquad(n, entries, ages);
    // With an existing club whose set-up menu has been seen, the manager step opens directly;
    // otherwise it is reached through the club event.
    if (NewGameExistingClub() && NewGameSetupMenuSeen()) {
        OpenNextStep(*this, "STARTMANAGER", kManagerSlotSize, "MenuCtrl_StartManager", nullptr, 0,
                     kKeepBackground);
        return;
    }
    OpenClubEvent(*this, ClubEventNext::kManager, kEventBackground);
}

int32_t MenuCtrl_StartPlayer::Update() {
    const int32_t list = handles_[kList];
    const int32_t card = handles_[kCard];
    const int32_t top = handles_[kTopMenu];
    const int32_t summary = handles_[kSummary];
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            for (int32_t h : {top, list, summary}) {
                ClearScreenFlags(h, MenuScreen::kFlagHidden);
                OpenScreen(h);
            }
            state_ = 2;
            break;
        case 2: {
            topDecision_ = GetScreenDecision(top);
            const int32_t cursor = GetScreenCursor(top);
            // Guide line by cursor: 0 gives 50, 2 gives 52, and a negative cursor falls back to
            // 50.
            ShowGuide(kTopGuide + (cursor > 0 ? cursor : 0));
            if (!IsScreenStatus(top, 4) || topDecision_ < 0) {
                break;
            }
            // Decision 1 asks to finish. It is accepted only when the number of chosen players is
            // within the limits; otherwise a notice appears and state 4 reopens the menu. Any
            // other decision leads to the list.
            if (topDecision_ == 1) {
                const int32_t n = CountChosen();
                if (n < kMinChosen || n > kMaxChosen) {
                    notice_ = MessageWindow::Message{&table_,
                                                     n < kMinChosen ? kFewMessage : kManyMessage};
                    ShowTimedMessage(&notice_, 0, 1);
                    state_ = 4;
                } else {
                    Commit();
                    CloseScreens();
                    state_ = 12;
                }
            } else {
                CloseScreen(top);
                state_ = 3;
            }
            break;
        }
        case 3:
            // Waits for the top menu to close before the list gets input, because both read the
            // same pad.
            if (IsScreenStatus(top, 6)) {
                ClearScreenFlags(list, kListInputFlags);
                OpenScreen(list);
                ClearScreenFlags(card, MenuScreen::kFlagHidden);
                OpenScreen(card);
                SetScreenFlags(top, MenuScreen::kFlagHidden);
                SetHelp(1, -1);
                OpenScreen(helpWindowHandle_);
                state_ = 5;
            }
            break;
        case 4:
            OpenScreen(top);
            state_ = 2;
            break;
        case 5: {
            ShowGuide(kListGuide);
            const int32_t cursor = GetScreenCursor(list);
            ShowOnCardScreen(cursor);
            if (cursor >= 0) {
                UpdateSummary(cursor);
            }
            const int32_t d = GetScreenDecision(list);
            // Cancel is tested before the general case, and the help button counts only when the
            // list has no decision of its own.
            if (d == PlayerListScreen::kCancelResult) {
                SetScreenFlags(list, kListInputFlags);
                CloseScreen(card);
                state_ = 8;
            } else if (d >= 0) {
                chosenMember_ = d;
                state_ = 6;
            } else if (GetScreenDecision(helpWindowHandle_) == 1) {
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
                CloseScreen(helpWindowHandle_);
                state_ = 9;
            }
            break;
        }
        case 6: {
            if (!IsScreenStatus(list, 4)) {
                break;
            }
            const int32_t i = chosenMember_;
            // From here i is the row in the sorted list and k the contract index: SetRowValue and
            // the line counts take i, chosen_ takes k.
            const int32_t k =
                i >= 0 && i < count_ ? FindContract(members_[i].member.player_id) : -1;
            auto* screen = static_cast<PlayerListScreen*>(GetScreen(list));
            // Only a new choice is checked against the budget; dropping a player is always
            // possible. With 1000 left, a contract of 900 is accepted and leaves 100, and one of
            // 150 then gets the notice.
            if (k >= 0 && chosen_[k] == 0 && members_[i].member.salary > budget_) {
                notice_ = MessageWindow::Message{&table_, kOverBudgetMessage};
                ShowTimedMessage(&notice_, 0, 1);
                state_ = 7;
                break;
            }
            if (k >= 0) {
                const bool choose = chosen_[k] == 0;
                chosen_[k] = choose ? 1 : 0;
                if (screen != nullptr) {
                    screen->SetRowValue(i, choose ? 1 : 0);
                }
                // Choosing pays the whole contract and dropping refunds the same amount. The mark,
                // the budget and the line count must change together, or the top bar and the
                // summary would no longer match the squad.
                budget_ += choose ? -members_[i].member.salary : members_[i].member.salary;
                ShowFunds(budget_);
                if (choose) {
                    AddLineCount(i);
                } else {
                    RemoveLineCount(i);
                }
                UpdateSummary(i);
            }
            OpenScreen(list);
            OpenScreen(helpWindowHandle_);
            state_ = 5;
            break;
        }
        case 7:
            OpenScreen(list);
            OpenScreen(helpWindowHandle_);
            state_ = 5;
            break;
        case 8:
            if (IsScreenStatus(card, 6)) {
                ClearScreenFlags(top, MenuScreen::kFlagHidden);
                OpenScreen(top);
                SetScreenFlags(card, MenuScreen::kFlagHidden);
                // No member is selected any more, so the salary shows 0 while the line counts
                // stay.
                UpdateSummary(-1);
                SetHelp(-1, -1);
                state_ = 2;
            }
            break;
        case 9:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                // The list may move its cursor beside the profile card but not pick or cancel;
                // state 11 takes this flag off again.
                SetScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
                RunChild(0, 0);
                ShowOnCardChild(cardMember_);
                state_ = 10;
            }
            break;
        case 10: {
            auto* child = dynamic_cast<MenuCtrl_PlayerCard*>(GetChild(0));
            // No active child means the profile card has ended, so the list regains its input.
            if (GetActiveChild() == nullptr) {
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                // While the child allows it, the list cursor drives the card screen, the child and
                // the summary together. Otherwise the list is blocked so that the pad works on the
                // child alone.
                state_ = 11;
            } else if (child != nullptr && child->CanFollowCursor()) {
                ClearScreenFlags(list, MenuScreen::kFlagInputOff);
                const int32_t cursor = GetScreenCursor(list);
                ShowOnCardScreen(cursor);
                ShowOnCardChild(cursor);
                if (cursor >= 0) {
                    UpdateSummary(cursor);
                }
            } else {
                SetScreenFlags(list, MenuScreen::kFlagInputOff);
            }
            break;
        }
        case 11:
            ClearScreenFlags(list, MenuScreen::kFlagNoEnterCancel);
            OpenScreen(helpWindowHandle_);
            state_ = 5;
            break;
        case 12:
            // Commit has already opened the next step; 3 is returned once all screens here have
            // reached status 6.
            if (AreScreensStatus(6)) {
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}
