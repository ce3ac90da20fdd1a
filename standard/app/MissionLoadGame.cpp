/*
 * Opens the load menu through a shared helper, waits for it to close and branches on two flags
 * that the menu's controller sets on this mission. The branch either leaves at once or works
 * through the image rebuild, one call a frame, before it leaves. Both exits keep their step, so
 * the request is repeated until the mission is replaced.
 */
#include "standard/app/MissionLoadGame.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_state.h"

namespace {

constexpr int32_t kLoadMenu = 49;

}  // namespace

void MissionLoadGame::Init() {
    MissionResidentCreate(6, true);
    gSceneManager->CreateScene(0);
    gSceneManager->CreateScene(6);
    MissionCover();
}

void MissionLoadGame::Term() {
    images.Abandon();
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(6);
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
}

void MissionLoadGame::Update() {
    if (MissionResidentMenuOpenSteps(step, kLoadMenu)) {
        return;
    }
    switch (step) {
        case 2:
            if (MenuStepClosed()) {
                // A cancel wins over a load: with both flags set the step is 3, and only
                // loadCancelled 0 with gameLoaded non-zero gives 4.
                step = loadCancelled != 0 || gameLoaded == 0 ? 3 : 4;
            }
            break;
        case 3:
            // The title hub covers the screen in its Init: no wait for the fade.
            gGameFlowRequest->Request(3);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
        case 8: {
            // Steps 4..8 are the image steps 0..4.
            const int32_t next = images.Step(step - 4);
            // The done value is tested before the shift by 4, since it is no image step. An answer
            // of 2 gives step 6, and the next frame calls Step(2).
            step = next == kLoadedDone ? 9 : next + 4;
            break;
        }
        case 9:
            gGameFlowRequest->RequestWeek(2);
            break;
        default:
            break;
    }
}
