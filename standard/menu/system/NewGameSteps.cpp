/*
 * Passes the set-up steps' questions and writes on through one replaceable table of function
 * pointers, and opens the menu controller that follows the current one. With a pointer unset, a
 * query gives false, zero or an empty text and a write does nothing, so steps can run before the
 * table is installed. Opening a step takes a menu slot, builds the controller on that slot's heap
 * and pushes it; a failure undoes the stages already done, last one first.
 */
#include "standard/menu/system/NewGameSteps.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskMenu.h"
#include "standard/ui/MenuCtrl.h"

namespace {

NewGameStepHooks gHooks;

constexpr uint32_t kEventSlotSize = 0x100000;
constexpr uint32_t kReplaceFlags = 5;

}  // namespace

void SetNewGameStepHooks(const NewGameStepHooks& hooks) {
    // The whole table is replaced: a pointer left null in the new one switches that query off and
    // does not keep the earlier function.
    gHooks = hooks;
}

bool NewGameExistingClub() {
    return gHooks.existingClub != nullptr && gHooks.existingClub();
}

bool NewGameReturnToSetupMenu() {
    // False means either no hook or no menu opened; the caller cannot tell the two apart and keeps
    // its current entry in both cases.
    return gHooks.returnToSetupMenu != nullptr && gHooks.returnToSetupMenu();
}

void NewGameMarkSetupMenuSeen() {
    if (gHooks.markSetupMenuSeen != nullptr) {
        gHooks.markSetupMenuSeen();
    }
}

int32_t NewGameSetupFunds() {
    return gHooks.setupFunds != nullptr ? gHooks.setupFunds() : 0;
}

void NewGameSetMissionFunds(int32_t funds) {
    if (gHooks.setMissionFunds != nullptr) {
        gHooks.setMissionFunds(funds);
    }
}

void NewGameSetSetupFunds(int32_t funds) {
    if (gHooks.setSetupFunds != nullptr) {
        gHooks.setSetupFunds(funds);
    }
}

int32_t NewGameMissionClub() {
    return gHooks.missionClub != nullptr ? gHooks.missionClub() : 0;
}

void NewGameSetMissionClub(int32_t club) {
    if (gHooks.setMissionClub != nullptr) {
        gHooks.setMissionClub(club);
    }
}

void NewGameSetRivalClub(int32_t club) {
    if (gHooks.setRivalClub != nullptr) {
        gHooks.setRivalClub(club);
    }
}

int32_t NewGameClubStartBudget(int32_t club) {
    return gHooks.clubStartBudget != nullptr ? gHooks.clubStartBudget(club) : 0;
}

int32_t NewGameMissionFunds() {
    return gHooks.missionFunds != nullptr ? gHooks.missionFunds() : 0;
}

void NewGameSetManagerRow(int32_t row) {
    if (gHooks.setManagerRow != nullptr) {
        gHooks.setManagerRow(row);
    }
}

void NewGameSetScoutRow(int32_t row) {
    if (gHooks.setScoutRow != nullptr) {
        gHooks.setScoutRow(row);
    }
}

bool NewGameSetupMenuSeen() {
    return gHooks.setupMenuSeen != nullptr && gHooks.setupMenuSeen();
}

void NewGameSetFirstSquad(int32_t count, const uint8_t* entries, const int32_t* ages) {
    if (gHooks.setFirstSquad != nullptr) {
        // Count and arrays go through unchecked; limiting the count is left to the installed
        // function.
        gHooks.setFirstSquad(count, entries, ages);
    }
}

bool OpenNextStep(MenuCtrl& from, const char* screenId, uint32_t size, const char* className,
                  const void* block, uint32_t blockSize, int32_t background) {
    // The owner must be the menu task, since slots and pushes go through it; otherwise the call
    // ends before anything has been opened.
    auto* menu = dynamic_cast<TaskMenu*>(from.Owner());
    if (menu == nullptr) {
        return false;
    }
    // The slot comes before the controller because the controller is built on the slot's heap. The
    // number is not tested itself; a null slot below is the sign of failure.
    const int32_t slot = menu->OpenMenuSlot(screenId, size, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        std::fprintf(stderr, "%s: no menu slot of %u bytes\n", screenId, size);
        return false;
    }
    MenuCtrl* ctrl = CreateMenuCtrl(className, menu, block, blockSize, &s->heap);
    if (ctrl == nullptr) {
        // Only the slot exists at this point, so closing it is the whole clean-up.
        menu->CloseMenuSlot(slot);
        return false;
    }
    // Once the push succeeds this function keeps no hold on controller or slot, and neither may be
    // freed here.
    if (!menu->PushScreen(ctrl, background, kReplaceFlags, slot)) {
        // The controller lives on the slot's heap, so it has to be destroyed before the slot is
        // closed; the other order would run its destruction on memory already given up.
        MenuCtrl::Destroy(ctrl);
        menu->CloseMenuSlot(slot);
        return false;
    }
    return true;
}

bool NewGameSetupExists() {
    return gHooks.setupExists != nullptr && gHooks.setupExists();
}

bool NewGameSecondRoute() {
    // The flag counts only together with a record, so a hook that answers true without one cannot
    // select this route.
    return NewGameSetupExists() && NewGameExistingClub();
}

bool NewGameRequest8() {
    return NewGameSetupExists() && NewGameSetupMenuSeen();
}

const char16_t* NewGameNamePart(int32_t part) {
    // A missing hook and a hook that returns null both end as an empty text, so callers may read
    // the result without a null test.
    const char16_t* text = gHooks.namePart != nullptr ? gHooks.namePart(part) : nullptr;
    return text != nullptr ? text : u"";
}

void NewGameSetFullName(const char16_t* text) {
    if (gHooks.setFullName != nullptr) {
        gHooks.setFullName(text);
    }
}

void NewGameSetChosenText(const char16_t* text) {
    if (gHooks.setChosenText != nullptr) {
        gHooks.setChosenText(text);
    }
}

const char* ClubEventClass(ClubEventNext next) {
    // These strings are the names the controller factory looks up, so their spelling is part of
    // the contract: a name it does not know makes OpenNextStep return false. kNone and any value
    // outside the enum fall to the default.
    switch (next) {
        case ClubEventNext::kTeamSelect:
            return "MenuCtrl_EventClibEditEndToTeamSelect";
        case ClubEventNext::kClubEdit:
            return "MenuCtrl_EventClibEditEndToRequest7";
        case ClubEventNext::kManager:
            return "MenuCtrl_EventClibEditEndToStartManager";
        case ClubEventNext::kClubSetupMenu:
            return "MenuCtrl_EventClibEditEndToClubRecord";
        case ClubEventNext::kRival:
            return "MenuCtrl_EventClibEditEndToStartRival";
        case ClubEventNext::kStartOption:
            return "MenuCtrl_EventClibEditEndToStartOption";
        case ClubEventNext::kAfterClubEdit:
            return "MenuCtrl_EventClibEditEndToRequest5";
        case ClubEventNext::kSetupMenuAgain:
            return "MenuCtrl_EventClibEditEndToRequest8";
        default:
            return "MenuCtrl_EventClibEditEndToNone";
    }
}

bool OpenClubEvent(MenuCtrl& from, ClubEventNext next, int32_t background) {
    // No parameter block is passed; the destination travels in the class name alone.
    return OpenNextStep(from, "EVENT_CLIB_EDIT_END", kEventSlotSize, ClubEventClass(next), nullptr,
                        0, background);
}
