/*
 * Passes control from one set-up step to the next without showing anything. Setup stores which
 * step follows, Start arms the event, and the next Update opens that step and returns 3. Some
 * steps are opened directly from a table of screen ids and classes, others by pushing a parameter
 * entry through the owning TaskMenu. If nothing opens, the event pops itself off the stack
 * instead.
 */
#include "standard/menu/system/MenuCtrl_EventClibEditEnd.h"

#include <cstdio>
#include <cstring>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskPanel.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/TopBar.h"

namespace {

constexpr uint32_t KB = 1024;
constexpr int32_t kBackgroundFive = 5;
constexpr int32_t kKeepBackgroundMode = 3;

// Kinds of the parameter entries the menu task turns into the set-up steps.
constexpr int32_t kKindStartPlayer = 5;
constexpr int32_t kKindStartManager = 6;
constexpr int32_t kKindClubEdit = 7;
constexpr int32_t kKindClubSetupMenu = 8;

// Holds what OpenNextStep needs for a variant that can be opened directly.
struct StepRow {
    ClubEventNext next;
    const char* screenId;
    uint32_t size;
    const char* className;
    int32_t background;
};

// Searched by variant, so the row order is free. Variants without a row are handled by the switch
// in OpenNext.
constexpr StepRow kSteps[] = {
    {ClubEventNext::kTeamSelect, "TEAMSELECT", 2048 * KB, "MenuCtrl_TeamSelect", kKeepBackground},
    {ClubEventNext::kManager, "STARTMANAGER", 4096 * KB, "MenuCtrl_StartManager", kKeepBackground},
    {ClubEventNext::kClubSetupMenu, "CLUB_RECORD", 1024 * KB, "MenuCtrl_ClubSetupMenu",
     kBackgroundFive},
    {ClubEventNext::kRival, "STARTRIVAL", 2048 * KB, "MenuCtrl_StartRival", kKeepBackground},
    {ClubEventNext::kStartOption, "START_OPTION", 256 * KB, "MenuCtrl_StartOption",
     kBackgroundFive},
};

TopBar* ResidentTopBar() {
    const MenuCtrlTaskHooks& hooks = MenuCtrlGetTaskHooks();
    return hooks.residentTopBar != nullptr ? hooks.residentTopBar() : nullptr;
}

// A parameter entry of `kind` (4 zero bytes) in place of the event, keeping the background.
bool PushKind(MenuCtrl& from, int32_t kind) {
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    const int32_t zero = 0;
    // Fails without pushing when the owner is not a TaskMenu.
    return menu != nullptr &&
           menu->PushParamsBgMode(kind, &zero, sizeof zero, kKeepBackgroundMode, 0);
}

// The new club's starting budget goes into the set-up block, the mission and the top bar.
void GiveStartingFunds() {
    // In units of ten thousand, 15000 stands for 150,000,000. The same figure goes to all three
    // places so that they agree.
    const int32_t funds = MenuCtrl_EventClibEditEnd::kStartingFunds;
    NewGameSetSetupFunds(funds);
    NewGameSetMissionFunds(funds);
    if (TopBar* bar = ResidentTopBar()) {
        bar->SetFunds(funds, 0, 1);
    }
}

// After the club editor the panel's overlay makes way for the top bar, which the steps that
// follow count their payments on.
void ShowTopBar() {
    auto* panel =
        gTaskManager != nullptr ? dynamic_cast<TaskPanel*>(gTaskManager->GetTask(13)) : nullptr;
    // Panel and top bar are tested separately, so a missing one does not keep the other from
    // changing.
    if (panel != nullptr) {
        panel->SetVisible(false);
    }
    if (TopBar* bar = ResidentTopBar()) {
        bar->ClearFlags(MenuScreen::kFlagHidden);
    }
}

}  // namespace

MenuCtrl_EventClibEditEnd::MenuCtrl_EventClibEditEnd(TaskBase* owner, CHeap* heap)
    : MenuCtrl(owner, heap) {}

void MenuCtrl_EventClibEditEnd::Setup(const void* block, uint32_t size) {
    // Stays in force when the block is null or shorter than four bytes, which means no next step.
    int32_t variant = static_cast<int32_t>(ClubEventNext::kNone);
    if (block != nullptr && size >= sizeof variant) {
        // Copied bytewise because the untyped block carries no promise of alignment.
        std::memcpy(&variant, block, sizeof variant);
    }
    // Checked before the cast to the enum. A variant numbered above kSetupMenuAgain would be
    // turned into kNone here, so this bound must follow the enum if it grows.
    if (variant < 0 || variant > static_cast<int32_t>(ClubEventNext::kSetupMenuAgain)) {
        std::fprintf(stderr, "EVENT_CLIB_EDIT_END: unknown variant %d, no next step\n", variant);
        variant = static_cast<int32_t>(ClubEventNext::kNone);
    }
    next_ = static_cast<ClubEventNext>(variant);
    CreateScreens();
}

void MenuCtrl_EventClibEditEnd::CreateScreens() {
    state_ = 0;
}

bool MenuCtrl_EventClibEditEnd::OpenNext() {
    // The table is tried first; only variants it does not list reach the switch.
    for (const StepRow& row : kSteps) {
        if (row.next == next_) {
            return OpenNextStep(*this, row.screenId, row.size, row.className, nullptr, 0,
                                row.background);
        }
    }
    switch (next_) {
        case ClubEventNext::kClubEdit:
            return PushKind(*this, kKindClubEdit);
        case ClubEventNext::kAfterClubEdit: {
            // One reading decides both the funds and the kind: a new club gets the starting budget
            // and kind 6, an existing club keeps its funds and gets kind 5. The budget reaches the
            // top bar before the bar is shown.
            const bool existing = NewGameExistingClub();
            if (!existing) {
                GiveStartingFunds();
            }
            ShowTopBar();
            return PushKind(*this, existing ? kKindStartPlayer : kKindStartManager);
        }
        case ClubEventNext::kSetupMenuAgain:
            // Without the menu having been seen, nothing is pushed and the event ends as if it had
            // no next step.
            return NewGameSetupMenuSeen() && PushKind(*this, kKindClubSetupMenu);
        default:
            return false;
    }
}

int32_t MenuCtrl_EventClibEditEnd::Update() {
    switch (state_) {
        case 0:
            return 1;
        case 1:
            // Advanced before the attempt, so a further update returns 2 and cannot open the step
            // twice.
            state_ = 2;
            if (!OpenNext()) {
                // No next step (the set-up's last event, or one that could not be opened): the
                // event leaves the stack.
                if (next_ != ClubEventNext::kNone) {
                    std::fprintf(stderr, "EVENT_CLIB_EDIT_END: next step %d not opened\n",
                                 static_cast<int32_t>(next_));
                }
                // Reached only when nothing opened; after a success the next step has already
                // taken this event's place.
                PopAndCloseScreens();
            }
            return 3;
        default:
            return 2;
    }
}

MenuCtrl_EventClibEditEndOption::MenuCtrl_EventClibEditEndOption(TaskBase* owner, CHeap* heap)
    : MenuCtrl_EventClibEditEnd(owner, heap) {}

// Ignores the block, as the variant is fixed. OpenNext then finds START_OPTION in the table.
void MenuCtrl_EventClibEditEndOption::Setup(const void* /*block*/, uint32_t /*size*/) {
    next_ = ClubEventNext::kStartOption;
    CreateScreens();
}

// The strings are the names by which the factory knows these classes, so they must match the names
// used when a controller is requested.
void RegisterClubEventControllers() {
    RegisterMenuController<MenuCtrl_EventClibEditEnd>("MenuCtrl_EventClibEditEnd");
    RegisterMenuController<MenuCtrl_EventClibEditEndOption>("MenuCtrl_EventClibEditEndOption");
}
