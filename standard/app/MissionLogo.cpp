/*
 * Opens one menu, polls until it has ended and then requests the next mission, moving at most one
 * step a frame.
 */
#include "standard/app/MissionLogo.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/ScreenFade.h"

void MissionLogo::Init() {
    MissionResidentCreate(11, true);
    gSceneManager->CreateScene(6);
    // Removes whatever fade is still on the screen, which would otherwise cover the menu; there
    // may be no fade object yet.
    if (gScreenFade != nullptr) {
        gScreenFade->Clear();
    }
}

void MissionLogo::Term() {
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
    gSceneManager->DestroyScene(6);
}

void MissionLogo::Update() {
    switch (step) {
        case 0:
            MissionOpenMenu(kLogoMenu);
            step = 1;
            break;
        case 1:
            if (!MissionMenuRunning()) {
                step = 2;
            }
            break;
        // The step stays at 2, so the request is issued every frame until the mission is replaced.
        case 2:
            gGameFlowRequest->Request(3);
            break;
        default:
            break;
    }
}
