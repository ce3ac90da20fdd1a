#pragma once
// Shared set-up of the task and game-flow tests: fresh guest memory, the root heaps, the
// game-flow request, the mission and task managers, and a recorder of what tasks and missions
// did. Tests of the frame itself run the real application (AppRun.h).
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"

inline std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

// A scene manager with the given scene slots, as the missions create them; its draw runs every
// slot in use as the application's frame does (the slot's begin, the task draws, the scene's
// draw). Made after and gone before the frame managers.
struct TestScenes {
    explicit TestScenes(std::initializer_list<int> slots = {6}) {
        HeapScope scope(MemRootHeap(kHeapInstance));
        gSceneManager = new SceneManager;
        for (int slot : slots) {
            gSceneManager->CreateScene(slot);
        }
    }
    ~TestScenes() {
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gSceneManager;
        gSceneManager = nullptr;
    }
    static void Draw() {
        if (gSceneManager == nullptr || gTaskManager == nullptr) {
            return;
        }
        for (int slot = 0; slot < SceneManager::kSlots; ++slot) {
            if (gSceneManager->GetScene(slot) != nullptr) {
                gSceneManager->BeginSlot(slot);
                gTaskManager->RunSceneSlot(slot);
                gSceneManager->DrawSlot(slot);
            }
        }
    }
};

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
