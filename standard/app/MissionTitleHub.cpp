/*
 * Runs the start menu and turns the player's choice into one request to the game flow. Init
 * creates the resident task and the scenes and resets the simulation state; Update opens the menu
 * through the shared steps, waits for it to close and for the cover, then maps `selection` through
 * RequestOf. `selection` has to be set before the cover is reached, since it is read only then.
 */
#include "standard/app/MissionTitleHub.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TutorialTrigger.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kScenes[] = {0, 4, 6};

void StopSound() {
    sound_stop_all_bgm();
    sound_stop_all_voices();
}

}  // namespace

// At most one flag leaves -1, and that flag decides which request call Update makes; the returned
// number is used only when both stay -1. Selection 1 gives new-game flag 1, 7 gives return flag 1,
// 2 gives plain request 5, and 0, 6 or an unlisted value gives new-game flag 0.
int32_t MissionTitleHub::RequestOf(int32_t value, int32_t* newGameFlag, int32_t* returnFlag) {
    *newGameFlag = -1;
    *returnFlag = -1;
    switch (value) {
        case 1:
            *newGameFlag = 1;
            return 7;
        case 2:
            return 5;
        case 3:
            return 8;
        case 4:
            return 21;
        case 5:
            return 6;
        case 7:
            *returnFlag = 1;
            return 23;
        case 8:
            return 9;
        case 9:
            return 10;
        default:
            *newGameFlag = 0;
            return 7;
    }
}

void MissionTitleHub::Init() {
    MissionResidentCreate(6, true);
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    StopSound();
    sim_state_reset();
    if (gTutorialTrigger != nullptr) {
        gTutorialTrigger->Reset();
    }
    MissionCover();
}

void MissionTitleHub::Term() {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
    StopSound();
}

void MissionTitleHub::Update() {
    if (MissionResidentMenuOpenSteps(step, kStartMenu)) {
        return;
    }
    switch (step) {
        case 2:
            // Time spent in the start menu moves both streams, the fade-out frame included.
            RandomStreams::Next(5);
            RandomStreams::Next(1);
            if (MenuStepClosed()) {
                step = 3;
            }
            break;
        case 3:
            if (MenuStepCovered()) {
                int32_t newGameFlag = -1;
                int32_t returnFlag = -1;
                const int32_t request = RequestOf(selection, &newGameFlag, &returnFlag);
                if (newGameFlag >= 0) {
                    gGameFlowRequest->RequestNewGame(newGameFlag);
                } else if (returnFlag >= 0) {
                    gGameFlowRequest->RequestWithReturn(returnFlag);
                } else {
                    gGameFlowRequest->Request(request);
                }
                // Step 4 has no case of its own, so the request is issued once.
                step = 4;
            }
            break;
        default:
            break;
    }
}
