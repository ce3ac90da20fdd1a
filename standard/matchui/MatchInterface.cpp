/*
 * Connects the match resources, the running match and the match task to the hooks through which
 * other modules reach them. The hooks are plain functions that look up the resource manager or the
 * task of row 6 at each call, so they hold no pointer to a particular match and can be installed
 * before one exists.
 */
#include "standard/matchui/MatchInterface.h"

#include "standard/app/MatchLinks.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/model/PkbTeam.h"
#include "standard/pkb/model/PkbTeamState.h"

namespace {

CHeap* CreatedHeap(int32_t type) {
    return PkbResourceManager::Get().CreatedHeap(type);
}

const void* SquadImage(int32_t side) {
    return PkbResourceManager::Get().GetSquadImage(side);
}

// The manager hands out its shared work untyped, and these helpers treat it as a SquadRecord. The
// owner number is passed on unchanged when acquiring, reading and releasing.
SquadRecord* AcquireSquadScratch(int32_t owner) {
    return static_cast<SquadRecord*>(PkbResourceManager::Get().AcquireSharedWork(owner));
}

SquadRecord* SquadScratch(int32_t owner) {
    return static_cast<SquadRecord*>(PkbResourceManager::Get().GetSharedWork(owner));
}

MessageTable MatchMessageTable(int32_t table) {
    return PkbResourceManager::Get().GetMessageTable(table);
}

void ReleaseSquadScratch(int32_t owner) {
    PkbResourceManager::Get().ReleaseSharedWork(owner);
}

// The match the match task plays on the engine, null for none.
PkbMatchCore* RunningCore() {
    // The cast gives null when row 6 is empty or holds another kind of task, so callers need to
    // test only the final result.
    auto* task = dynamic_cast<TaskMatch*>(TaskRow(6));
    return task != nullptr && task->IsEngineMatch() ? task->Engine().GetMatchCore() : nullptr;
}

// What the in-match tactics menu checks its edits against: the side's live squad, and the
// substitutions the side has made.
const void* LiveSquad(int32_t side) {
    PkbMatchCore* core = RunningCore();
    // Sides other than 0 and 1 are turned away before the core is asked.
    PkbTeam* team = core != nullptr && (side == 0 || side == 1) ? core->GetTeam(side) : nullptr;
    return team != nullptr ? team->GetSquad() : nullptr;
}

int32_t SubstitutionsMade(int32_t side) {
    PkbMatchCore* core = RunningCore();
    const PkbTeamState* state =
        core != nullptr && (side == 0 || side == 1) ? core->GetTeamState(side) : nullptr;
    // Counts down from a limit of 3: with 1 remaining, 2 have been made. Without a running match
    // the answer is 0.
    return state != nullptr ? 3 - state->GetRemainingSubstitutions() : 0;
}

}  // namespace

void InstallMatchInterface() {
    SetMatchResourceLink(&PkbResourceManager::Get());
    PkbResourceHooks hooks;
    hooks.heap = &CreatedHeap;
    hooks.squadImage = &SquadImage;
    hooks.acquireSquadScratch = &AcquireSquadScratch;
    hooks.squadScratch = &SquadScratch;
    hooks.releaseSquadScratch = &ReleaseSquadScratch;
    hooks.messageTable = &MatchMessageTable;
    PkbSetResourceHooks(hooks);
    TaskMenuTactics::MatchLinks links{};
    links.heap = &CreatedHeap;
    links.squadCopy = &SquadScratch;
    links.teamData = &LiveSquad;
    links.teamCounter = &SubstitutionsMade;
    TaskMenuTactics::SetMatchLinks(links);
    // The match task starts the engine with the components of its registry in place.
    PkbSystem::InstallComponents();
    TaskManager::BindRow(6, &CreateRowTask<TaskMatch>);
}
