/*
 * Lets the player hire a staff member for a new game, with one shared flow for the manager and the
 * scout. The base class runs the candidate list, the detail view, the optional card and the yes/no
 * prompt, while the two derived classes supply their screens, their card and the place where the
 * chosen row is stored. Funds are read when the screens are created and written back after a hire,
 * so a later step starts with what is left. The manager class can push the scout step, and the
 * scout class leads back to the setup menu or on to a club event.
 */
#include "standard/menu/system/MenuCtrl_StartManager.h"

#include <cstdio>

#include "standard/app/MenuTextFile.h"
#include "standard/app/SystemScreenAdd.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskMenuResident.h"
#include "standard/menu/club/ManagerDetailScreen.h"
#include "standard/menu/club/MenuCtrl_ManagerCard.h"
#include "standard/menu/club/MenuCtrl_ScoutCard.h"
#include "standard/menu/club/ScoutDetailScreen.h"
#include "standard/menu/club/StaffListScreen.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

// Both windows keep fixed layers whatever priority the controller gets, with the help window one
// above the message window.
constexpr int32_t kMessageWindowLayer = 200;
constexpr int32_t kHelpWindowLayer = 201;
constexpr uint32_t kScoutSlotSize = 0x200000;
constexpr int32_t kPromptText = 110;
constexpr int32_t kListPack = 200;
constexpr int32_t kPromptPack = 260;

}  // namespace

// Gathers the list, detail and prompt packs and the message file in one resource set; the detail
// pack comes from traits_ because it differs by step. Without an owner or a set nothing is
// requested.
void StaffHireCtrl::Init() {
    TaskBase* owner = Owner();
    ResourceSetRecord* set =
        owner != nullptr ? owner->AcquireResourceSet(setId_, Heap(), 0) : nullptr;
    if (set == nullptr) {
        return;
    }
    for (int32_t pack : {kListPack, traits_.detailPack, kPromptPack}) {
        owner->AddResourceSetMember(set, pack, kLoadFlags);
    }
    owner->AddResourceSetMember(set, kMessageFile, kLoadFlags, false);
}

// Gives back the set under the same id and heap that Init used to acquire it.
void StaffHireCtrl::Terminate() {
    if (Owner() != nullptr) {
        Owner()->ReleaseResourceSet(setId_, Heap());
    }
}

void StaffHireCtrl::CreateScreens() {
    budget_ = NewGameMissionFunds();
    AllocScreenHandles(traits_.screenHandles);
    list_ = AddSystemScreen<StaffChoiceListScreen>(*this);
    auto* list = static_cast<StaffListScreen*>(GetScreen(list_));
    if (list != nullptr) {
        // No cancel out of the list: it picks the first candidate.
        list->SetMode(0, 0);
    }
    detail_ = AddDetailScreen();
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    messageWindow_ = CreateMessageWindow(Heap());
    CreateHelpWindow(Heap());
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    // Fills two parallel arrays: rows_[i] is the table row of candidates_[i]. The list, the detail
    // view and the card work with the index i, and only the final store needs the row.
    count_ = StartStaffCandidates::Build(traits_.step, NewGameExistingClub(), candidates_, rows_);
    if (list != nullptr) {
        list->SetEntries(candidates_, count_);
    }
    if (auto* detail = dynamic_cast<StaffDetailScreen*>(GetScreen(detail_))) {
        detail->SetMode(0);
    }
    // -1 matches no candidate, so the first ShowCandidate call cannot be skipped as a repeat.
    detailShown_ = cardShown_ = -1;
    // The child place has to exist before CreateCard fills it; the card is child 0 throughout.
    AllocChildren(1);
    CreateCard();
}

void StaffHireCtrl::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    SetScreenLayer(messageWindow_, kMessageWindowLayer);
    SetScreenLayer(helpWindowHandle_, kHelpWindowLayer);
    SetScreenLayer(prompt_, priority + 1);
}

void StaffHireCtrl::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, textFile_);
}

// The message is built in a member and not in a local, so the pointer given to SetMessage stays
// valid after the return. It refers to table_, which Start must have filled before.
void StaffHireCtrl::ShowMessage(int32_t id) {
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

// Called on every update with the current cursor, so it refreshes a view only when the index
// changes. The two remembered indexes are separate because the card is updated only while it is
// open. An index outside the list, as with a cursor of -1 or no candidates, changes nothing.
void StaffHireCtrl::ShowCandidate(int32_t i, bool onCard) {
    if (i < 0 || i >= count_) {
        return;
    }
    if (i != detailShown_) {
        detailShown_ = i;
        ShowOnDetail(candidates_[i].staff);
    }
    if (onCard && i != cardShown_) {
        cardShown_ = i;
        ShowOnCard(candidates_[i].staff);
    }
}

void StaffHireCtrl::Start() {
    for (int32_t h : {list_, prompt_, messageWindow_, helpWindowHandle_}) {
        SetScreenInput(h, GetPadState());
    }
    SetHelp(traits_.helpEntry, -1);
    // The table must be fetched before the prompt text and the first message, as both are looked
    // up in it.
    table_ = MenuTextFileTable(textFile_);
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        prompt->SetMessageText(MessageTable::GetText(&table_, kPromptText, nullptr));
    }
    StartScreens();
    for (int32_t h : {list_, detail_, prompt_}) {
        SetScreenFlags(h, MenuScreen::kFlagHidden);
    }
    ShowCandidate(0, false);
    ShowMessage(traits_.firstMessage);
    OpenMessageWindow(0);
    state_ = 1;
}

// The usual path is 1, 2, 3, 9, 10, 11, 8. States 5 to 7 are the detour through the card, and
// state 4 returns to the list after a refused hire.
int32_t StaffHireCtrl::Update() {
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            for (int32_t h : {list_, detail_}) {
                ClearScreenFlags(h, MenuScreen::kFlagHidden);
                OpenScreen(h);
            }
            state_ = 2;
            break;
        case 2: {
            ShowCandidate(GetScreenCursor(list_), false);
            SetHelp(traits_.helpEntry, -1);
            const int32_t d = GetScreenDecision(list_);
            if (d >= 0) {
                // A cancel or an index past the end counts as the first candidate, so chosen_ is a
                // valid index whenever the list has entries.
                chosen_ = (d == StaffListScreen::kCancelResult || d >= count_) ? 0 : d;
                state_ = 3;
            } else if (GetScreenDecision(helpWindowHandle_) == traits_.helpEntry) {
                // The list decides nothing while the card runs.
                SetScreenFlags(list_, MenuScreen::kFlagNoEnterCancel);
                CloseScreen(helpWindowHandle_);
                state_ = 5;
            }
            break;
        }
        case 3:
            if (IsScreenStatus(list_, 4)) {
                // The price is the whole contract: 3 years at a salary of 200 cost 600. A budget
                // of exactly 600 is enough, 599 is not. An empty list is refused in the same way,
                // as there is no one to store.
                cost_ = count_ > 0 ? candidates_[chosen_].staff.contract_years *
                                         candidates_[chosen_].staff.salary
                                   : 0;
                if (count_ == 0 || cost_ > budget_) {
                    message_ = MessageWindow::Message{&table_, kOverBudgetMessage};
                    ShowTimedMessage(&message_, 0, 1);
                    state_ = 4;
                } else {
                    SetHelp(-1, -1);
                    ClearScreenFlags(prompt_, MenuScreen::kFlagHidden);
                    OpenScreen(prompt_);
                    ++confirmations_;
                    state_ = 9;
                }
            }
            break;
        case 4:
            OpenScreen(list_);
            state_ = 2;
            break;
        case 5:
            if (IsScreenStatus(helpWindowHandle_, 6)) {
                RunChild(0, 0);
                // Forces the card to be filled on opening even if it last showed the same
                // candidate.
                cardShown_ = -1;
                ShowCandidate(GetScreenCursor(list_), true);
                state_ = 6;
            }
            break;
        case 6:
            // The list cursor still drives the card while it is open; the controller waits here
            // until the card is no longer the active child.
            ShowCandidate(GetScreenCursor(list_), true);
            if (GetActiveChild() == nullptr) {
                state_ = 7;
            }
            break;
        case 7:
            ClearScreenFlags(list_, MenuScreen::kFlagNoEnterCancel);
            // The help window opens again without its last answer.
            if (HelpScreen* help = GetHelpWindow()) {
                help->ResetDecision();
            }
            OpenScreen(helpWindowHandle_);
            state_ = 2;
            break;
        case 9:
            if (IsScreenStatus(prompt_, 4)) {
                // The answer is saved before the prompt closes, since state 10 acts on it only
                // after the closing is done.
                answer_ = GetScreenDecision(prompt_);
                CloseScreen(prompt_);
                state_ = 10;
            }
            break;
        case 10:
            if (IsScreenStatus(prompt_, 6)) {
                if (answer_ == 0) {
                    // Money leaves the budget only after a yes. The new amount goes to the top
                    // bar, if there is one, and to the mission funds, and both must get the same
                    // value.
                    budget_ -= cost_;
                    if (TaskMenuResident* resident = GetMenuResidentTask()) {
                        resident->SetTopBarFunds(budget_, 1, 1);
                    }
                    // The table row, not the list place: rows with invalid ids are not listed.
                    StoreRow(rows_[chosen_]);
                    NewGameSetMissionFunds(budget_);
                    state_ = 11;
                } else {
                    OpenScreen(list_);
                    state_ = 2;
                }
            }
            break;
        case 11: {
            // Without a running top bar there is no count to wait for.
            TaskMenuResident* resident = GetMenuResidentTask();
            const TopBar* bar = resident != nullptr ? resident->GetTopBar() : nullptr;
            const bool counting =
                bar != nullptr && bar->state == MenuScreen::kStarted &&
                bar->TestFlags(MenuScreen::kFlagHidden | MenuScreen::kFlagPaused) == 0;
            // The order of the test matters: counting can be true only if the bar, and so
            // resident, is not null, which makes the second half valid to evaluate.
            if (!counting || resident->GetTopBarStatus() == 4) {
                CloseScreens();
                state_ = 8;
            }
            break;
        }
        case 8:
            // The next step is started only after all screens here have closed. state_ stays 8, so
            // a further Update after the result 3 would call LeadOn again.
            if (AreScreensStatus(6)) {
                LeadOn();
                return 3;
            }
            break;
        default:
            break;
    }
    return 2;
}

void MenuCtrl_StartManager::StoreRow(int32_t row) {
    NewGameSetManagerRow(row);
}

void MenuCtrl_StartManager::OpenScoutStep() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    // An owner that is not a TaskMenu gives slot -1 and no slot pointer, which ends in the message
    // below without a push.
    const int32_t slot =
        menu != nullptr ? menu->OpenMenuSlot("STARTSCOUT", kScoutSlotSize, 16) : -1;
    MenuSlot* s = menu != nullptr ? menu->GetMenuSlot(slot) : nullptr;
    if (s == nullptr) {
        std::fprintf(stderr, "STARTMANAGER: no slot for the scout step\n");
        return;
    }
    MenuCtrl* scout = MenuCtrl::Create<MenuCtrl_StartScout>(menu, &s->heap);
    // The controller lives on the slot's heap, so after a failed push it is destroyed first and
    // the slot closed second. After a successful push nothing is released here.
    if (scout == nullptr || !menu->PushScreen(scout, kKeepBackground, 5, slot)) {
        MenuCtrl::Destroy(scout);
        menu->CloseMenuSlot(slot);
    }
}

void MenuCtrl_StartScout::StoreRow(int32_t row) {
    NewGameSetScoutRow(row);
}

// A true result means the setup menu has taken over; otherwise the flow goes on to the rival
// event.
void MenuCtrl_StartScout::Leave() {
    if (NewGameReturnToSetupMenu()) {
        return;
    }
    OpenClubEvent(*this, ClubEventNext::kRival);
}

int32_t MenuCtrl_StartManager::AddDetailScreen() {
    return AddSystemScreen<ManagerDetailScreen>(*this);
}

void MenuCtrl_StartManager::CreateCard() {
    CreateManagerCard(0);
}

void MenuCtrl_StartManager::ShowOnDetail(const StaffEntry& entry) {
    if (auto* detail = dynamic_cast<StaffDetailScreen*>(GetScreen(DetailHandle()))) {
        detail->SetStaff(entry);
    }
}

// Child 0 is the place CreateCard filled; if it holds no manager card, the cast gives null and
// nothing is shown.
void MenuCtrl_StartManager::ShowOnCard(const StaffEntry& entry) {
    if (auto* card = dynamic_cast<MenuCtrl_ManagerCard*>(GetChild(0))) {
        card->SetManager(&entry, 0, 0);
    }
}

// The returned handle must belong to a StaffDetailScreen, because the shared code and ShowOnDetail
// reach the screen through a cast to that type.
int32_t MenuCtrl_StartScout::AddDetailScreen() {
    return AddSystemScreen<ScoutDetailScreen>(*this);
}

void MenuCtrl_StartScout::CreateCard() {
    CreateScoutCard(0);
}

void MenuCtrl_StartScout::ShowOnDetail(const StaffEntry& entry) {
    if (auto* detail = dynamic_cast<StaffDetailScreen*>(GetScreen(DetailHandle()))) {
        detail->SetStaff(entry);
    }
}

void MenuCtrl_StartScout::ShowOnCard(const StaffEntry& entry) {
    if (auto* card = dynamic_cast<MenuCtrl_ScoutCard*>(GetChild(0))) {
        card->SetScout(&entry, 0, 0);
    }
}
