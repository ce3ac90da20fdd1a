#include "standard/matchui/MatchInterface.h"

#include "standard/app/MatchLinks.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/matchui/PkbResourceManager.h"
#include "standard/matchui/TaskMatch.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"

namespace {

CHeap* CreatedHeap(int32_t type) {
    return PkbResourceManager::Get().CreatedHeap(type);
}

const void* SquadImage(int32_t side) {
    return PkbResourceManager::Get().GetSquadImage(side);
}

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
    TaskMenuTactics::SetMatchLinks(links);
    // The match task starts the engine with the components of its registry in place.
    PkbSystem::InstallComponents();
    TaskManager::BindRow(6, &CreateRowTask<TaskMatch>);
}
