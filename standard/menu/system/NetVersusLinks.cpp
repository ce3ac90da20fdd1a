/*
 * Finds the running mission by type and creates or deletes one loading task; create and delete
 * name the same row and second argument, so hiding reaches the task that showing made.
 */
#include "standard/menu/system/NetVersusLinks.h"

#include "standard/app/MissionManager.h"
#include "standard/app/MissionVersusMatch.h"
#include "standard/app/TaskLoading.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"

namespace {

constexpr int32_t kLoadingRow = 19;

}  // namespace

MissionVersusMatch* NetVersusMission() {
    return gMissionManager != nullptr
               ? dynamic_cast<MissionVersusMatch*>(gMissionManager->GetCurrent())
               : nullptr;
}

void NetShowLoading(int32_t kind, int32_t detail) {
    if (gTaskManager == nullptr) {
        return;
    }
    // The unchecked cast holds only while this row builds a TaskLoading, so a change of row needs
    // a matching change of cast.
    if (TaskBase* task = gTaskManager->CreateTask(kLoadingRow, 0, nullptr)) {
        static_cast<TaskLoading*>(task)->SetKind(kind, detail);
    }
}

void NetHideLoading() {
    if (gTaskManager != nullptr) {
        gTaskManager->DeleteTask(kLoadingRow, 0);
    }
}
