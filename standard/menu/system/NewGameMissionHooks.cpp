/*
 * Fills a table of plain functions that read and write the running new-game mission, and hands it
 * to the set-up steps. Functions that touch the mission look it up again on each call, so nothing
 * is cached here and the table can stay installed while missions come and go. When the lookup
 * fails, reads give false, zero or null and writes are dropped.
 */
#include "standard/menu/system/NewGameMissionHooks.h"

#include <cstring>

#include "standard/app/MenuOpeners.h"
#include "standard/app/MissionManager.h"
#include "standard/app/MissionNewGame.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/system/MenuCtrl_StartOption.h"
#include "standard/menu/system/NewGameSteps.h"
#include "standard/sim/sim_ids.h"

namespace {

constexpr uint32_t kSetupMenuSlotSize = 1024 * 1024;
constexpr size_t kBudgetOffset = 604;
constexpr size_t kContractBytes = 20;

MissionNewGame* Mission() {
    // The cast also gives null when a mission of another type is current, so callers need just one
    // null test for both cases.
    return gMissionManager != nullptr ? dynamic_cast<MissionNewGame*>(gMissionManager->GetCurrent())
                                      : nullptr;
}

// The club set-up block keeps its funds in word 592 and its set-up-menu-seen flag in the first
// byte after its name block (a byte no new-game record copies).
NewGameSetup* Block() {
    MissionNewGame* m = Mission();
    // The block is part of the mission object, so the pointer must not be kept beyond the current
    // call.
    return m != nullptr ? &m->setup : nullptr;
}

bool SetupMenuSeen() {
    const NewGameSetup* b = Block();
    return b != nullptr && b->SetupMenuSeen();
}

// The current entry makes way for the club set-up menu once it has been shown.
bool ReturnToSetupMenu() {
    // False leaves the current entry in place, which tells the calling step to go on along its own
    // route.
    if (!SetupMenuSeen() || gTaskManager == nullptr) {
        return false;
    }
    // Task 1 is used only if it really is a TaskMenu; its current entry supplies the controller
    // that is to be replaced.
    auto* menu = dynamic_cast<TaskMenu*>(gTaskManager->GetTask(1));
    const MenuStackEntry* entry = menu != nullptr ? menu->Current() : nullptr;
    if (entry == nullptr || entry->controller == nullptr) {
        return false;
    }
    return OpenNextStep(*entry->controller, "CLUB_RECORD", kSetupMenuSlotSize,
                        "MenuCtrl_ClubSetupMenu", nullptr, 0, kKeepBackground);
}

// A name field of the record takes at most its 16 units, terminated (the rest of the field
// cleared).
template <size_t N>
void CopyName(char16_t (&field)[N], const char16_t* text) {
    static_assert(N >= kNewGameNameUnits);
    size_t n = 0;
    // The test on n + 1 keeps the sixteenth unit free for the terminator: a text of 20 units is
    // cut to units 0-14. A null text copies nothing, so the loop below clears the whole field.
    for (; text != nullptr && n + 1 < kNewGameNameUnits && text[n] != 0; ++n) {
        field[n] = text[n];
    }
    for (; n < N; ++n) {
        field[n] = 0;
    }
}

}  // namespace

void InstallNewGameMissionHooks() {
    // None of the lambdas captures anything; that is what lets them convert to the table's plain
    // function pointers.
    NewGameStepHooks h;
    h.existingClub = [] {
        const NewGameSetup* b = Block();
        return b != nullptr && b->existingClub != 0;
    };
    h.returnToSetupMenu = &ReturnToSetupMenu;
    h.markSetupMenuSeen = [] {
        if (NewGameSetup* b = Block()) {
            b->reserved324[0] = 1;
        }
    };
    h.setupMenuSeen = &SetupMenuSeen;
    h.setupFunds = [] {
        const NewGameSetup* b = Block();
        return b != nullptr ? b->word592 : 0;
    };
    h.setSetupFunds = [](int32_t funds) {
        if (NewGameSetup* b = Block()) {
            b->word592 = funds;
        }
    };
    // The mission holds the funds in settingA and, further down, the rival club in settingB.
    h.missionFunds = [] {
        const MissionNewGame* m = Mission();
        return m != nullptr ? m->settingA : 0;
    };
    h.setMissionFunds = [](int32_t funds) {
        if (MissionNewGame* m = Mission()) {
            m->settingA = funds;
        }
    };
    h.missionClub = [] {
        const MissionNewGame* m = Mission();
        return m != nullptr ? m->clubId : 0;
    };
    h.setMissionClub = [](int32_t club) {
        if (MissionNewGame* m = Mission()) {
            m->clubId = club;
        }
    };
    h.setRivalClub = [](int32_t club) {
        if (MissionNewGame* m = Mission()) {
            m->settingB = club;
        }
    };
    // This query needs no running mission; it reads the club's start-contract row, so the club
    // must be one that has such a row. The word is copied out bytewise and so needs no alignment.
    h.clubStartBudget = [](int32_t club) {
        int32_t budget = 0;
        std::memcpy(&budget, sim_club_start_contracts(club) + kBudgetOffset, 4);
        return budget;
    };
    h.setManagerRow = [](int32_t row) {
        if (MissionNewGame* m = Mission()) {
            m->rowA = row;
        }
    };
    h.setScoutRow = [](int32_t row) {
        if (MissionNewGame* m = Mission()) {
            m->rowB = row;
        }
    };
    h.setFirstSquad = [](int32_t count, const uint8_t* entries, const int32_t* ages) {
        MissionNewGame* m = Mission();
        if (m == nullptr) {
            return;
        }
        // A negative count becomes 0 and one above kMembers becomes kMembers, so the loop stays
        // inside the mission's arrays. The caller's two arrays must hold at least this many
        // entries.
        const int32_t n =
            count < 0 ? 0 : (count > MissionNewGame::kMembers ? MissionNewGame::kMembers : count);
        // Slots from n onward keep what they held before, so the count alone says which members
        // belong to the squad.
        m->memberCount = n;
        for (int32_t i = 0; i < n; ++i) {
            // Entries lie back to back: entry 3 starts at byte 60 and its age is ages[3].
            std::memcpy(m->members[i], entries + kContractBytes * static_cast<size_t>(i),
                        kContractBytes);
            m->memberExtra[i] = ages[i];
        }
    };
    h.setupExists = [] { return Block() != nullptr; };
    h.namePart = [](int32_t part) -> const char16_t* {
        const NewGameSetup* b = Block();
        // Part 0 gives textA and every other number textB. No copy is made, so the caller must use
        // the text while the mission still runs.
        return b == nullptr ? nullptr : part == 0 ? b->textA : b->textB;
    };
    h.setFullName = [](const char16_t* text) {
        if (NewGameSetup* b = Block()) {
            CopyName(b->clubName, text);
        }
    };
    h.setChosenText = [](const char16_t* text) {
        if (NewGameSetup* b = Block()) {
            CopyName(b->longText, text);
        }
    };
    // The table is copied on installation, so the local one may go out of scope afterwards.
    SetNewGameStepHooks(h);
    // The club editor's parameter entry makes the re-edit step for a club taken over.
    SetClubEditExistsQuery(&NewGameExistingClub);
    MissionNewGame::SetStartOptionsHook(&StartOptionApply);
}
