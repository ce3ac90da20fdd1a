/*
 * Shows the day's income report and, after its confirmation, starts the funds display on the top
 * bar before popping itself. The states run 0, 3, 4, 5, 1, 2: load, wait for the screen, take the
 * decision, start the count, wait for it, close. CreateScreens copies the attendance and income
 * records into the report, so the screen has its figures before Start.
 */
#include "standard/menu/match/MenuCtrl_MatchSyushi.h"

#include "standard/app/TaskBase.h"
#include "standard/menu/match/GameAfterIncomeScreen.h"

// Both the hook and the bar it returns may be missing, and either case counts as having no bar.
bool MenuCtrl_MatchSyushi::HasTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr && hooks.residentTopBar() != nullptr;
}

void MenuCtrl_MatchSyushi::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetWindowLayers();
}

void MenuCtrl_MatchSyushi::CreateScreens() {
    AllocScreenHandles(3);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    income_ = task->AddNode<GameAfterIncomeScreen>(heap);
    AddScreenHandle(income_);
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    IncomeReport report{};
    report.crowd = sim_match_day_attendance_record();
    report.income = sim_match_day_income_record();
    if (auto* s = dynamic_cast<GameAfterIncomeScreen*>(GetScreen(income_))) {
        s->SetReport(report);
    }
    text_.Acquire(*this, kTextFile);
    state_ = 0;
}

void MenuCtrl_MatchSyushi::Open() {
    OpenScreens();
    // When opened again while closing, the report goes straight to waiting for a decision, without
    // the opening wait of state 3.
    if (state_ == 2 || state_ == 6 || state_ == 7) {
        state_ = 4;
    }
}

void MenuCtrl_MatchSyushi::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
}

void MenuCtrl_MatchSyushi::Start() {
    SetScreenInput(income_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    SetHelp(-1, -1);
    StartScreens();
    if (const MessageWindow::Message* m = text_.Message()) {
        SetMessage(m, 30, 30);
    }
    OpenMessageWindow(0);
    state_ = 3;
}

int32_t MenuCtrl_MatchSyushi::Update() {
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 2;
        case 1:
            // Without a top bar there is no count to wait for.
            if (IsTopBarStatus4() || !HasTopBar()) {
                PopAndCloseScreens();
                state_ = 2;
            }
            return 2;
        case 2:
            return AreScreensStatus(6) ? 3 : 2;
        case 3:
            if (IsScreenStatus(income_, 4)) {
                // Input is released only once the screen reports status 4, so an early press
                // cannot confirm it.
                ClearScreenFlags(income_, MenuScreen::kFlagInputOff);
                state_ = 4;
            }
            return 2;
        case 4:
            if (GetScreenDecision(income_) >= 0) {
                state_ = 5;
            }
            return 2;
        case 5:
            // The count is started one frame before state 1 begins to test whether the bar has
            // finished.
            ShowFundsOnTopBar(1, 1);
            state_ = 1;
            return 2;
        case 6:
        case 7:
            return 3;
        default:
            return 2;
    }
}
