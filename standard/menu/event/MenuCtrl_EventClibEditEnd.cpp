/*
 * Plays a short scripted talk between two set-up screens and then opens the next one. A script
 * command reaches RunCommand, where TakeCommand stores a mode and moves the event to kOwn; from
 * then on UpdateOwn acts on that mode. Leave mode calls the variant's OpenNext, while the other
 * mode asks for the club's name in the club-edit family and simply resumes the script in the
 * versus family. Control returns to the script through SetState(kRun), unless a next step was
 * opened. The chosen names and starting funds go into the new-game set-up record, which may be
 * absent and is tested for before the funds are written.
 */
#include "standard/menu/event/MenuCtrl_EventClibEditEnd.h"

#include <cstdio>

#include "standard/app/AppGameRecord.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPanel.h"
#include "standard/core/AppGlobals.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/MessageArgSlots.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"
#include "standard/ui/YesNoPrompt.h"

namespace {

constexpr uint32_t KB = 1024;
constexpr int32_t kPeopleRow = 4;
constexpr int32_t kPanelRow = 13;
constexpr int32_t kLeaveCode = 39;  // '\''
constexpr int32_t kPauseCode = 54;  // '6'
constexpr int32_t kKeepMode = 3;
// A background id that shares its number with kLeaveCode, though the two are used independently:
// one goes to PushParams, the other is compared with a script record's first byte.
constexpr int32_t kKeepBackgroundId = 39;
constexpr uint32_t kReplace = 5;          // 1 + 4
constexpr uint32_t kReplaceAndHide = 13;  // 1 + 4 + 8
constexpr uint32_t kHidden = MenuScreen::kFlagHidden;

// Opening a screen: a menu slot of `size` named by the screen, its controller from the factory
// with `block`, pushed with a background mode (`byMode`) or a background id.
struct NextScreen {
    const char* screenId;
    uint32_t size;
    const char* className;
    bool byMode;
    // Read as a mode or as an id depending on byMode: the 1 of TEAMSELECT is a background mode,
    // the 5 of START_OPTION a background id.
    int32_t background;
    uint32_t flags;
};

// Returns true only once the new controller is on the menu's stack. Every failure path gives back
// what was taken before it, so a caller that gets false can let its script run on as if nothing
// had been tried.
bool OpenScreenStep(MenuCtrl& from, const NextScreen& n, const void* block, uint32_t blockSize) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    const int32_t slot = menu->OpenMenuSlot(n.screenId, n.size, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "%s: no menu slot of %u bytes\n", n.screenId, n.size);
        return false;
    }
    const int32_t zero = 0;
    // A missing block becomes one zero word of 4 bytes, so the factory gets a real pointer and a
    // matching size. The word is declared at function level because it must outlive this branch
    // until CreateMenuCtrl has run.
    if (block == nullptr) {
        block = &zero;
        blockSize = sizeof zero;
    }
    MenuCtrl* next = CreateMenuCtrl(n.className, menu, block, blockSize, &s->heap);
    const bool pushed =
        next != nullptr && (n.byMode ? menu->PushScreenBgMode(next, n.background, n.flags, slot)
                                     : menu->PushScreen(next, n.background, n.flags, slot));
    if (!pushed) {
        // The controller was created with the slot's heap, so it has to be destroyed before the
        // slot is closed. The inner braces end the heap scope before CloseMenuSlot runs.
        if (next != nullptr) {
            HeapScope scope(&s->heap);
            MenuCtrl::Destroy(next);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}

bool OpenScreenStep(MenuCtrl& from, const NextScreen& n) {
    return OpenScreenStep(from, n, nullptr, 0);
}

// A parameter entry of `kind` (4 zero bytes) for the set-up mission, background kept.
bool PushRequest(MenuCtrl& from, int32_t kind) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    const int32_t zero = 0;
    return menu != nullptr && menu->PushParamsBgMode(kind, &zero, sizeof zero, kKeepMode, 0);
}

// Gives null when the hook is not installed or has no bar, so callers test the result before using
// it.
TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

// Keeps the last unit for the terminator and zeroes the whole remainder, so nothing of a longer
// earlier text stays behind. With units 4, "abcde" becomes a, b, c, 0; a null text gives an
// all-zero field.
void CopyText(char16_t* out, int32_t units, const char16_t* text) {
    int32_t n = 0;
    for (; text != nullptr && n + 1 < units && text[n] != 0; ++n) {
        out[n] = text[n];
    }
    for (; n < units; ++n) {
        out[n] = 0;
    }
}

}  // namespace

// ---- The choice of the club's name ----

void JoinClubName(char16_t* out, int32_t units, const char16_t* partA, const char16_t* partB) {
    if (units <= 0) {
        return;
    }
    int32_t n = 0;
    // The count n runs on across both parts, so part A has priority and part B gets what room is
    // left. With units 6, "ABC" and "DEFG" give "ABCDE" and a terminator. A null part adds
    // nothing.
    for (const char16_t* part : {partA, partB}) {
        for (; part != nullptr && *part != 0 && n + 1 < units; ++part) {
            out[n++] = *part;
        }
    }
    for (; n < units; ++n) {
        out[n] = 0;
    }
}

// The row order is a contract with ChoiceHandling, which uses the decided row as the index of the
// text: 0 the joined name, 1 part A, 2 part B. The rows are refreshed only after all three texts
// are in place.
void ClubEditChoiceList::SetNames(const char16_t* partA, const char16_t* partB) {
    JoinClubName(texts_[0], kNewGameNameUnits, partA, partB);
    CopyText(texts_[1], kNewGameNameUnits, partA);
    CopyText(texts_[2], kNewGameNameUnits, partB);
    for (int32_t r = 0; r < 3; ++r) {
        RefreshRow(r);
    }
}

// ---- Common part ----

SetupStepEvent::SetupStepEvent(TaskBase* owner, CHeap* heap) : MenuCtrl_EventBase(owner, heap) {
    // An existing task is left alone, and ownPeople_ turns true only if the creation here
    // succeeded. The destructor relies on this to delete no task that somebody else made.
    if (gTaskManager != nullptr && gTaskManager->GetTask(kPeopleRow) == nullptr) {
        ownPeople_ = gTaskManager->CreateTask(kPeopleRow, 0, nullptr) != nullptr;
    }
}

SetupStepEvent::~SetupStepEvent() {
    // This body runs before the base class's destructor, so an owned people task is already
    // deleted when the base part is torn down.
    if (ownPeople_ && gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kPeopleRow, 0);
    }
}

void SetupStepEvent::OpenEvent() {
    OpenScreens();
}

// Only the record's first byte counts: 39 selects kLeave, any other code kStart. openRequest_
// marks the first own update after the command, and UpdateOwn clears it again.
void SetupStepEvent::TakeCommand(const uint8_t* record) {
    SetState(kOwn);
    openRequest_ = 1;
    mode_ = record[0] == kLeaveCode ? kLeave : kStart;
}

int32_t SetupStepEvent::LeaveByNextStep() {
    // On success the state stays kOwn and the mode kLeave, and the 3 is passed up through
    // UpdateOwn.
    if (OpenNext()) {
        return 3;
    }
    // Nothing to open: the script goes on (and ends the event when it ends).
    mode_ = kStart;
    // Leaving kOwn here keeps a failed OpenNext from being tried again on the next frame.
    SetState(kRun);
    return 2;
}

// ---- EVENT_CLIB_EDIT_END ----

ClubEditChoiceList* MenuCtrl_EventClibEditEnd::Choice() const {
    return dynamic_cast<ClubEditChoiceList*>(GetScreen(choiceHandle_));
}

void MenuCtrl_EventClibEditEnd::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
    // Without an owner the handle stays -1 and no list is created; ChoiceHandling then takes its
    // path for a missing list.
    if (TaskBase* task = Owner()) {
        choiceHandle_ = task->AddNode<ClubEditChoiceList>(Heap());
        AddScreenHandle(choiceHandle_);
    }
}

void MenuCtrl_EventClibEditEnd::StartEvent() {
    SetScreensLayer(layer_);
    // The prompt's own layer is set after the general one, which could otherwise overwrite it.
    // With layer_ at 10 the prompt goes to 14.
    SetScreenLayer(PromptHandle(), layer_ + 4);
    SetScreenInput(choiceHandle_, GetPadState());
    // The list stays hidden until a command asks for it; ChoiceHandling then clears its flags.
    SetScreenFlags(choiceHandle_, kHidden);
    mode_ = kStart;
}

void MenuCtrl_EventClibEditEnd::ChooseScript() {
    // OnScriptEnd raises steps_, so after the first finished script none is selected, which is how
    // the base learns that the event is over.
    if (steps_ != 0) {
        return;
    }
    // Variants without a script for the second route fall back to the first: the one to request 7
    // plays 8 or 1, the one to team select plays 7 on both routes.
    const int32_t id = NewGameSecondRoute() ? GetSecondRouteScript() : GetFirstScript();
    SelectScript(static_cast<uint32_t>(id), 0);
}

bool MenuCtrl_EventClibEditEnd::RunCommand(const uint8_t* record) {
    // State and mode stay untouched, so this code never leads to the name choice or the next step.
    if (record[0] == kPauseCode) {
        return true;  // a pause of one frame
    }
    TakeCommand(record);
    return true;
}

bool MenuCtrl_EventClibEditEnd::TestCondition(const uint8_t* /*record*/) {
    // True means there is nothing to choose: the record exists and part B is empty. Parts "ABC"
    // and "" give true and store "ABC" as the chosen text; "ABC" and "DEF" give false and store
    // nothing. The test has this side effect and ignores the record, so every condition code gets
    // the same answer.
    if (!NewGameSetupExists() || NewGameNamePart(1)[0] != 0) {
        return false;
    }
    NewGameSetChosenText(NewGameNamePart(0));
    return true;
}

int32_t MenuCtrl_EventClibEditEnd::ChoiceHandling() {
    ClubEditChoiceList* list = Choice();
    // Runs on the first frame after the command only, and fills in the names before the list is
    // shown. Clearing all flags also removes the hidden flag.
    if (openRequest_ != 0) {
        if (list != nullptr) {
            list->SetNames(NewGameNamePart(0), NewGameNamePart(1));
        }
        ClearScreenFlags(choiceHandle_, 0xFFFFFFFFu);
        OpenScreen(choiceHandle_);
    }
    if (list == nullptr) {
        SetState(kRun);  // no list to answer: the script goes on
        return 2;
    }
    // Both statuses end the choice in the same way. A decision outside 0 to 2 counts as row 0, the
    // full name.
    if (IsScreenStatus(choiceHandle_, 4) || IsScreenStatus(choiceHandle_, 5)) {
        const int32_t row = GetScreenDecision(choiceHandle_);
        char16_t full[kNewGameNameUnits];
        JoinClubName(full, kNewGameNameUnits, NewGameNamePart(0), NewGameNamePart(1));
        // The full name is stored whichever row was picked. With parts "AB" and "CD" and row 2,
        // the full name is "ABCD" and the chosen text "CD".
        NewGameSetFullName(full);
        const char16_t* chosen = list->RowText(row < 0 || row > 2 ? 0 : row);
        NewGameSetChosenText(chosen);
        MessageArgJ(chosen, 0);  // placeholder 68
        CloseScreen(choiceHandle_);
        SetState(kRun);
    }
    return 2;
}

int32_t MenuCtrl_EventClibEditEnd::UpdateOwn() {
    int32_t result = 2;
    if (mode_ == kLeave) {
        result = LeaveByNextStep();
    } else {
        result = ChoiceHandling();
    }
    // Cleared only after the handling above has seen it; cleared earlier, the list would never
    // open.
    openRequest_ = 0;
    if (IsScreenStatus(choiceHandle_, 6)) {
        SetScreenFlags(choiceHandle_, kHidden);
    }
    return result;
}

bool MenuCtrl_EventClibEditEndToRequest7::OpenNext() {
    return PushRequest(*this, 7);
}

bool MenuCtrl_EventClibEditEndToTeamSelect::OpenNext() {
    return OpenScreenStep(*this,
                          {"TEAMSELECT", 2048 * KB, "MenuCtrl_TeamSelect", true, 1, kReplace});
}

bool MenuCtrl_EventClibEditEndToRequest5::OpenNext() {
    AppGameRecord& game = AppGameRecord::Current();
    // The name is taken from the simulation's own club into the game record before either request
    // is pushed.
    game.SetClubName(reinterpret_cast<const char16_t*>(sim_state().own.club_name));
    bool pushed = false;
    // The second route pushes request 5 and leaves the funds alone. The other pushes 6 and writes
    // 15000 to the game record, to the set-up record if there is one, and to the top bar. The push
    // result is only returned at the end, so the steps in between do not depend on it.
    if (NewGameSecondRoute()) {
        pushed = PushRequest(*this, 5);
    } else {
        pushed = PushRequest(*this, 6);
        game.startingFunds = kStartingFunds;
        if (NewGameSetupExists()) {
            NewGameSetSetupFunds(kStartingFunds);
            NewGameSetMissionFunds(kStartingFunds);
        }
        if (TopBar* bar = ResidentTopBar()) {
            bar->SetFunds(kStartingFunds, 0, 1);
        }
    }
    auto* panel = gTaskManager != nullptr
                      ? dynamic_cast<TaskPanel*>(gTaskManager->GetTask(kPanelRow))
                      : nullptr;
    if (panel != nullptr) {
        panel->SetVisible(false);
    }
    if (TopBar* bar = ResidentTopBar()) {
        bar->ClearFlags(MenuScreen::kFlagHidden);
    }
    return pushed;
}

bool MenuCtrl_EventClibEditEndToStartManager::OpenNext() {
    return OpenScreenStep(*this,
                          {"STARTMANAGER", 4096 * KB, "MenuCtrl_StartManager", true, 1, kReplace});
}

bool MenuCtrl_EventClibEditEndToStartRival::OpenNext() {
    return OpenScreenStep(*this,
                          {"STARTRIVAL", 2048 * KB, "MenuCtrl_StartRival", true, 1, kReplace});
}

bool MenuCtrl_EventClibEditEndToStartOption::OpenNext() {
    return OpenScreenStep(*this,
                          {"START_OPTION", 256 * KB, "MenuCtrl_StartOption", false, 5, kReplace});
}

bool MenuCtrl_EventClibEditEndToClubRecord::OpenNext() {
    return OpenScreenStep(*this,
                          {"CLUB_RECORD", 1024 * KB, "MenuCtrl_ClubSetupMenu", false, 5, kReplace});
}

bool MenuCtrl_EventClibEditEndToRequest8::OpenNext() {
    // The order matters: request 8 is pushed only if NewGameRequest8 returned true. Otherwise the
    // result is false and the script runs on.
    return NewGameRequest8() && PushRequest(*this, 8);
}

// ---- EV_VSCLUB_MAKING ----

void MenuCtrl_EvVsclubMaking::CreateEventScreens() {
    LoadEventFiles(kScriptFile, kMessageFile);
}

void MenuCtrl_EvVsclubMaking::ChooseScript() {
    // steps_ is not consulted here, so each call selects the variant's script again.
    SelectScript(static_cast<uint32_t>(GetScript()), 0);
}

bool MenuCtrl_EvVsclubMaking::RunCommand(const uint8_t* record) {
    // Code 54 has no special treatment in this family: it goes through the own update like other
    // codes and resumes the script there.
    TakeCommand(record);
    return true;
}

int32_t MenuCtrl_EvVsclubMaking::UpdateOwn() {
    SetScreenFlags(messageWindowHandle_, kHidden);
    int32_t result = 2;
    if (mode_ == kLeave) {
        result = LeaveByNextStep();
    } else {
        // No choice here: an unhandled code lets the script go on.
        SetState(kRun);
    }
    openRequest_ = 0;
    return result;
}

namespace {

bool OpenSave(MenuCtrl& from, int32_t mode) {
    // The mode is the second of five 32-bit words, at byte offset 4 of a 20-byte block; the other
    // words are zero.
    const int32_t block[5] = {0, mode, 0, 0, 0};
    return OpenScreenStep(from,
                          {"SETSAVE", 1536 * KB, "MenuCtrl_SettingSave", false, 2, kReplaceAndHide},
                          block, sizeof block);
}

}  // namespace

bool MenuCtrl_EvVsclubMakingToSetSave6::OpenNext() {
    return OpenSave(*this, 6);
}

bool MenuCtrl_EvVsclubMakingToSetSave7::OpenNext() {
    return OpenSave(*this, 7);
}

bool MenuCtrl_EvVsclubMakingToBase::OpenNext() {
    return OpenScreenStep(*this, {"VSCLUB_MAKING_BASE", 512 * KB, "MenuCtrl_VsclubMakingBase",
                                  false, 2, kReplaceAndHide});
}

bool MenuCtrl_EvVsclubMakingToRequest2::OpenNext() {
    auto* menu = dynamic_cast<TaskMenu*>(Owner());
    const int32_t zero = 0;
    // Unlike PushRequest, this passes a background id instead of a background mode.
    return menu != nullptr && menu->PushParams(2, &zero, sizeof zero, kKeepBackgroundId, 0);
}

bool MenuCtrl_EvVsclubMakingToManager::OpenNext() {
    return OpenScreenStep(*this, {"VS_CLUB_MAKING_MANAGER", 1536 * KB,
                                  "MenuCtrl_VsClubMakingManager", true, 1, kReplaceAndHide});
}

bool MenuCtrl_EvVsclubMakingToName::OpenNext() {
    return OpenScreenStep(
        *this, {"VSCLUB_MAKING_NAME", 256 * KB, "MenuCtrl_VsclubMakingName", true, 1, kReplace});
}

// Opens the same screen with the same settings as the variant before it; the two differ in the
// script they play, 21 and 22.
bool MenuCtrl_EvVsclubMakingToName2::OpenNext() {
    return OpenScreenStep(
        *this, {"VSCLUB_MAKING_NAME", 256 * KB, "MenuCtrl_VsclubMakingName", true, 1, kReplace});
}

bool MenuCtrl_EvVsclubMakingToEtc::OpenNext() {
    return OpenScreenStep(*this, {"VSCLUB_MAKING_ETC", 256 * KB, "MenuCtrl_VsclubMakingEtc", true,
                                  1, kReplaceAndHide});
}

// The strings are the keys by which the factory finds a class, so they must match what the openers
// pass, and this has to run before one of these events is opened. One class may stand under two
// keys.
void RegisterSetupStepEvents() {
    RegisterMenuController<MenuCtrl_EventClibEditEndToRequest7>(
        "MenuCtrl_EventClibEditEndToRequest7");
    RegisterMenuController<MenuCtrl_EventClibEditEndToTeamSelect>(
        "MenuCtrl_EventClibEditEndToTeamSelect");
    RegisterMenuController<MenuCtrl_EventClibEditEndToRequest5>(
        "MenuCtrl_EventClibEditEndToRequest5");
    RegisterMenuController<MenuCtrl_EventClibEditEndToStartManager>(
        "MenuCtrl_EventClibEditEndToStartManager");
    RegisterMenuController<MenuCtrl_EventClibEditEndToStartRival>(
        "MenuCtrl_EventClibEditEndToStartRival");
    RegisterMenuController<MenuCtrl_EventClibEditEndToStartOption>(
        "MenuCtrl_EventClibEditEndToStartOption");
    // The menu task's openers of menus 2 and 3 name the first event of the set-up so.
    RegisterMenuController<MenuCtrl_EventClibEditEndToStartOption>(
        "MenuCtrl_EventClibEditEndOption");
    // This variant's OpenNext returns false, so its leave command just lets the script continue to
    // its end.
    RegisterMenuController<MenuCtrl_EventClibEditEndToNone>("MenuCtrl_EventClibEditEndToNone");
    RegisterMenuController<MenuCtrl_EventClibEditEndToClubRecord>(
        "MenuCtrl_EventClibEditEndToClubRecord");
    RegisterMenuController<MenuCtrl_EventClibEditEndToRequest8>(
        "MenuCtrl_EventClibEditEndToRequest8");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToSetSave6>("MenuCtrl_EvVsclubMakingToSetSave6");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToSetSave7>("MenuCtrl_EvVsclubMakingToSetSave7");
    // The openers of menus 74 and 75 name the first talks of versus club making so.
    RegisterMenuController<MenuCtrl_EvVsclubMakingToSetSave6>("MenuCtrl_VsEditPlayersSave");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToSetSave7>("MenuCtrl_VsEditClubSave");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToBase>("MenuCtrl_EvVsclubMakingToBase");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToRequest2>("MenuCtrl_EvVsclubMakingToRequest2");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToManager>("MenuCtrl_EvVsclubMakingToManager");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToName>("MenuCtrl_EvVsclubMakingToName");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToName2>("MenuCtrl_EvVsclubMakingToName2");
    RegisterMenuController<MenuCtrl_EvVsclubMakingToEtc>("MenuCtrl_EvVsclubMakingToEtc");
}
