#include "standard/app/Missions.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/QlvManager.h"

void MissionStart::Init() {}

void MissionStart::Update() {
    if (gGameFlowRequest == nullptr || gGameFlowRequest->bootDone != 0) {
        return;
    }
    if (!residentQueued_ && gFileManager != nullptr) {
        for (int32_t id : kResidentFiles) {
            FileBase* file = QlvManager::LoadFile(nullptr, id, MemRootHeap(kHeapResident), 4);
            if (file != nullptr) {
                gFileManager->AddPreload(file);
            }
        }
        residentQueued_ = true;
    }
    const bool residentLoaded = gFileManager == nullptr || gFileManager->ArePreloadsLoaded();
    if (residentLoaded && AreFilesLoaded()) {
        gGameFlowRequest->bootDone = 1;
    }
}
