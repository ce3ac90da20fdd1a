/*
 * Lends the mode heap's memory to a viewer task for as long as the mission lives and steps from
 * start through waiting to return.
 */
#include "standard/app/MissionWebPage.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"

void MissionWebPage::Init() {
    GetMemoryManager().DestroyRootHeap(kHeapMode);
    gSceneManager->CreateScene(6);
    gTaskManager->CreateTask(21, 0, nullptr);
}

void MissionWebPage::Term() {
    gSceneManager->DestroyScene(6);
    gTaskManager->DeleteTask(21, 0);
    // Rebuilt last, once the scene and task that took over its memory have been torn down.
    GetMemoryManager().CreateRootHeap(kHeapMode);
}

void MissionWebPage::Update() {
    switch (step) {
        case 0:
            MissionWebViewerStart();
            step = 1;
            break;
        case 1:
            if (MissionWebViewerFinished()) {
                step = 2;
            }
            break;
        case 2:
            // The step stays at 2, so further updates repeat the request.
            gGameFlowRequest->ReturnFromWebPage();
            break;
        default:
            break;
    }
}
