#include "standard/menu/system/MenuCtrl_StartManager.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/app/TaskMenu.h"
#include "standard/menu/system/MenuTextFile.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/menu/system/StaffListScreen.h"
#include "standard/menu/system/SystemScreenAdd.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr int32_t kMessageWindowLayer = 200;
constexpr uint32_t kScoutSlotSize = 0x200000;
constexpr int32_t kPromptText = 110;

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

}  // namespace

void StaffHireCtrl::CreateScreens() {
    budget_ = NewGameMissionFunds();
    AllocScreenHandles(step_ == StartStaffCandidates::kManager ? 10 : 9);
    list_ = AddSystemScreen<StaffListScreen>(*this);
    auto* list = static_cast<StaffListScreen*>(GetScreen(list_));
    prompt_ = AddSystemScreen<YesNoPrompt>(*this);
    messageWindow_ = CreateMessageWindow(Heap());
    textFile_ = AcquireMenuTextFile(*this, kMessageFile);
    count_ = StartStaffCandidates::Build(step_, NewGameExistingClub(), candidates_, rows_);
    if (list != nullptr) {
        list->SetMode(0, 0);
        list->SetEntries(candidates_, count_);
    }
}

void StaffHireCtrl::SetLayer(int32_t priority) {
    layer_ = priority;
    SetScreensLayer(priority);
    SetScreenLayer(messageWindow_, kMessageWindowLayer);
    SetScreenLayer(prompt_, priority + 1);
}

void StaffHireCtrl::ReleaseScreens() {
    ReleaseScreenHandles();
    ReleaseMenuTextFile(*this, textFile_);
}

void StaffHireCtrl::ShowMessage(int32_t id) {
    message_ = MessageWindow::Message{&table_, id};
    SetMessage(&message_, 0, 0);
}

void StaffHireCtrl::Start() {
    SetScreenInput(list_, GetPadState());
    SetScreenInput(prompt_, GetPadState());
    StartScreens();
    SetScreenFlags(list_, MenuScreen::kFlagHidden);
    SetScreenFlags(prompt_, MenuScreen::kFlagHidden);
    table_ = MenuTextFileTable(textFile_);
    if (auto* prompt = static_cast<YesNoPrompt*>(GetScreen(prompt_))) {
        prompt->SetMessageText(MessageTable::GetText(&table_, kPromptText, nullptr));
    }
    ShowMessage(firstMessage_);
    OpenMessageWindow(0);
    state_ = 1;
}

int32_t StaffHireCtrl::Update() {
    switch (state_) {
        case 0:
            return (AreResourcesLoaded() && AreScreensStatus(1)) ? 1 : 0;
        case 1:
            ClearScreenFlags(list_, MenuScreen::kFlagHidden);
            OpenScreen(list_);
            state_ = 2;
            break;
        case 2: {
            const int32_t d = GetScreenDecision(list_);
            if (d >= 0) {
                chosen_ = (d == StaffListScreen::kCancelResult || d >= count_) ? 0 : d;
                state_ = 3;
            }
            break;
        }
        case 3:
            if (IsScreenStatus(list_, 4)) {
                cost_ = count_ > 0 ? candidates_[chosen_].staff.contract_years *
                                         candidates_[chosen_].staff.salary
                                   : 0;
                if (count_ == 0 || cost_ > budget_) {
                    message_ = MessageWindow::Message{&table_, kOverBudgetMessage};
                    ShowTimedMessage(&message_, 0, 1);
                    state_ = 4;
                } else {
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
        case 9:
            if (IsScreenStatus(prompt_, 4)) {
                answer_ = GetScreenDecision(prompt_);
                CloseScreen(prompt_);
                state_ = 10;
            }
            break;
        case 10:
            if (IsScreenStatus(prompt_, 6)) {
                if (answer_ == 0) {
                    budget_ -= cost_;
                    if (TopBar* bar = ResidentTopBar()) {
                        bar->SetFunds(budget_, 1, 1);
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
        case 11:
            if (ResidentTopBar() == nullptr || IsTopBarStatus4()) {
                CloseScreens();
                state_ = 8;
            }
            break;
        case 8:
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
    const int32_t slot =
        menu != nullptr ? menu->OpenMenuSlot("STARTSCOUT", kScoutSlotSize, 16) : -1;
    MenuSlot* s = menu != nullptr ? menu->GetMenuSlot(slot) : nullptr;
    if (s == nullptr) {
        std::fprintf(stderr, "STARTMANAGER: no slot for the scout step\n");
        return;
    }
    MenuCtrl* scout = MenuCtrl::Create<MenuCtrl_StartScout>(menu, &s->heap);
    if (scout == nullptr || !menu->PushScreen(scout, kKeepBackground, 5, slot)) {
        MenuCtrl::Destroy(scout);
        menu->CloseMenuSlot(slot);
    }
}

void MenuCtrl_StartScout::StoreRow(int32_t row) {
    NewGameSetScoutRow(row);
}

void MenuCtrl_StartScout::Leave() {
    if (NewGameReturnToSetupMenu()) {
        return;
    }
    OpenClubEvent(*this, ClubEventNext::kRival);
}
