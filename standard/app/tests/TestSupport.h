#pragma once
// Shared set-up of the task and game-flow tests: fresh guest memory, the root heaps, the
// game-flow request, the mission and task managers, and a recorder of what tasks and missions
// did. Tests of the frame itself run the real application (AppRun.h).
#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"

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
};
