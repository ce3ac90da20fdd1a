#pragma once
// Shared set-up of the application-frame tests: fresh guest memory, the root heaps and the
// managers the frame steps, and a recorder of what tasks and missions did.
#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/AppGlobals.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MemoryManager.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"

inline std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

struct FrameManagers {
    FrameManagers() {
        host::resetMemoryBlocks();
        EventLog().clear();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gGameFlowRequest = new GameFlowRequest;
        gMissionManager = new MissionManager;
        gTaskManager = new TaskManager;
    }
    ~FrameManagers() {
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            delete gMissionManager;
            gMissionManager = nullptr;
            for (int r = 0; r < TaskManager::kRows; ++r) {
                gTaskManager->DeleteTask(r, 0);
            }
            delete gTaskManager;
            gTaskManager = nullptr;
            delete gGameFlowRequest;
            gGameFlowRequest = nullptr;
        }
        GetMemoryManager().Term();
        host::resetMemoryBlocks();
    }
    // The game-flow part of one frame, in the frame's order.
    void Frame() {
        gTaskManager->ApplyPendingMode();
        if (gTaskManager->GetRunMode() != 1) {
            gGameFlowRequest->Step();
            gMissionManager->Update();
        }
        EventLog().push_back("tasks");
        gTaskManager->Update();
        if (gTaskManager->GetRunMode() != 1) {
            gMissionManager->LateUpdate();
        }
    }
};
