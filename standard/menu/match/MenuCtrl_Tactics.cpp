#include "standard/menu/match/MenuCtrl_Tactics.h"

#include <cstdio>
#include <cstring>

#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/MatchMenuFlow.h"
#include "standard/menu/match/tactics/TacticsMenuScreens.h"
#include "standard/sys/PresetLookups.h"
#include "standard/ui/MenuScreen.h"

namespace {

constexpr int32_t kTacticsRow = 3;
constexpr int32_t kGuide = 30;

}  // namespace

void MenuCtrl_Tactics::Setup(const void* block, uint32_t size) {
    if (block != nullptr && size >= sizeof params_) {
        std::memcpy(&params_, block, sizeof params_);
    }
    CreateScreens();
}

TaskMenuTactics* MenuCtrl_Tactics::Task() const {
    return gTaskManager != nullptr
               ? dynamic_cast<TaskMenuTactics*>(gTaskManager->GetTask(kTacticsRow))
               : nullptr;
}

// The live record is the task's to hand out; the controller writes it on a commit only.
SquadRecord* MenuCtrl_Tactics::Live() const {
    return const_cast<SquadRecord*>(params_.sourceSquad);
}

void MenuCtrl_Tactics::Commit() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(Live()), params_.workingSquad, sizeof(SquadRecord));
    }
}

void MenuCtrl_Tactics::Revert() {
    if (Live() != nullptr && params_.workingSquad != nullptr && Live() != params_.workingSquad) {
        std::memcpy(static_cast<void*>(params_.workingSquad), Live(), sizeof(SquadRecord));
    }
}

int32_t MenuCtrl_Tactics::LineupMessage(int32_t result) {
    switch (result) {
        case 2:
            return 10211;
        case 3:
            return 10212;
        case 4:
            return 10210;
        case 5:
            return 10213;
        default:
            return -1;
    }
}

void MenuCtrl_Tactics::SetLayer(int32_t layer) {
    layer_ = layer;
    SetScreensLayer(layer);
    SetScreenLayer(messageWindowHandle_, 200);
    SetScreenLayer(helpWindowHandle_, 201);
    SetScreenLayer(mainMenu_, layer);
}

void MenuCtrl_Tactics::CreateScreens() {
    AllocScreenHandles(3);
    TaskBase* task = Owner();
    if (task == nullptr) {
        state_ = 0;
        return;
    }
    CHeap* heap = Heap();
    mainMenu_ = task->AddNode<TacticsMainMenuScreen>(heap);
    AddScreenHandle(mainMenu_);
    CreateMessageWindow(heap);
    CreateHelpWindow(heap);
    text_.Acquire(*this, kTextFile);
    AllocChildren(1);
    CreatePlayerCard(0, 0, 1);
    state_ = 0;
}

void MenuCtrl_Tactics::UpdateMenuRows() {
    uint8_t rows[kMainRows];
    for (int32_t r = 0; r < kMainRows; ++r) {
        // The automatic selection is not offered during a match.
        rows[r] = params_.mode == 2 && r == 5 ? 0 : 1;
    }
    if (auto* menu = dynamic_cast<TacticsMainMenuScreen*>(GetScreen(mainMenu_))) {
        menu->SetRowFlags(rows);
        menu->SetShortcutState(true);
    }
}

void MenuCtrl_Tactics::ReopenMenu() {
    UpdateMenuRows();
    ClearScreenFlags(mainMenu_, MenuScreen::kFlagInputOff | MenuScreen::kFlagCursorInactive);
    OpenScreen(mainMenu_);
}

void MenuCtrl_Tactics::Open() {
    OpenScreens();
    if (TaskMenuTactics* t = Task()) {
        t->ShowScreens();
    }
}

void MenuCtrl_Tactics::ReleaseScreens() {
    ReleaseScreenHandles();
    text_.Release(*this);
    DestroyChildren();
}

void MenuCtrl_Tactics::Start() {
    SetScreenInput(mainMenu_, GetPadState());
    SetScreenInput(messageWindowHandle_, GetPadState());
    SetScreenInput(helpWindowHandle_, GetPadState());
    StartScreens();
    SetScreenCursor(mainMenu_, menuCursor_);
    UpdateMenuRows();
    if (const MessageWindow::Message* m = text_.Message()) {
        SetMessage(m, kGuide, kGuide);
    }
    OpenMessageWindow(0);
    state_ = 1;
}

int32_t MenuCtrl_Tactics::CheckLineupAndExit(bool forced) {
    if (state_ == 0 || state_ == kExitState) {
        return 0;
    }
    const int32_t mode = params_.mode;
    const auto* reference = static_cast<const SquadRecord*>(params_.teamData);
    if (forced && mode == 2 && reference != nullptr && Live() != nullptr && Live() != reference) {
        std::memcpy(static_cast<void*>(Live()), reference, sizeof(SquadRecord));
    }
    int32_t result = 0;
    if (mode == 1 || mode == 2) {
        result = LineupCheck(params_.sourceSquad, static_cast<const uint8_t*>(params_.matchData),
                             reference, params_.count, mode == 1);
    }
    if (result != 0 && !forced) {
        lastMessage_ = LineupMessage(result);
        if (lastMessage_ >= 0) {
            text_.ShowTimed(*this, lastMessage_, 0);
        }
        return result;
    }
    if (TaskMenu* menu = MatchMenuTask()) {
        menu->PopScreen();
    }
    CloseScreens();
    if (mode >= 1 && mode <= 3) {
        if (TaskMenuTactics* t = Task()) {
            t->CloseScreens();
        }
    }
    state_ = kExitState;
    return result;
}

int32_t MenuCtrl_Tactics::Update() {
    if (TaskMenuTactics* t = Task(); t != nullptr && t->IsExitRequested()) {
        CheckLineupAndExit(true);
    }
    switch (state_) {
        case 0:
            return AreScreensStatus(1) && AreResourcesLoaded() ? 1 : 0;
        case 1: {
            const int32_t decision = GetScreenDecision(mainMenu_);
            if (decision < 0) {
                return 2;
            }
            menuCursor_ = GetScreenCursor(mainMenu_);
            if (decision >= 0 && decision < kMainRows) {
                // The sub-screens of the rows are not built here yet.
                static bool logged[kMainRows] = {};
                if (!logged[decision]) {
                    logged[decision] = true;
                    std::fprintf(stderr, "MenuCtrl_Tactics: row %d opens nothing yet\n",
                                 static_cast<int>(decision));
                }
                ReopenMenu();
            } else if (CheckLineupAndExit(false) != 0) {
                ReopenMenu();
            }
            return 2;
        }
        case kExitState: {
            TaskMenuTactics* t = Task();
            const bool taskClosed = params_.mode == 0 || t == nullptr || t->AreScreensStatus(6);
            return AreScreensStatus(6) && taskClosed ? 3 : 2;
        }
        case 57:
            return 3;
        default:
            return 2;
    }
}
