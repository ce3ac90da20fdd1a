/*
 * Waits for one event menu to end, then brings a sound bank back in and asks for the next mission.
 * The member step holds all progress: a shared helper handles the opening steps and the switch
 * takes over from step 2. Term takes down the scenes and tasks, whichever step was reached.
 */
#include "standard/app/MissionGameEnding.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kScenes[] = {6, 0, 4};

}  // namespace

void MissionGameEnding::Init() {
    MissionResidentCreate(10, false);
    gTaskManager->CreateTask(4, 0, nullptr);
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    step = 0;
}

void MissionGameEnding::Term() {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
    gTaskManager->DeleteTask(4, 0);
}

void MissionGameEnding::Update() {
    // Steps 0 and 1 have no case in the switch, so they belong to this helper; while it answers
    // true, nothing below runs.
    if (MissionResidentMenuOpenSteps(step, 76)) {
        return;
    }
    switch (step) {
        case 2:
            if (!MissionMenuRunning()) {
                step = 3;
            }
            break;
        case 3:
            // This only starts the load. Step 4 polls for the bank, because it must be in before
            // it is bound.
            sound_load_bank(5);
            step = 4;
            break;
        case 4:
            // Issued every frame from the first in which the bank is in; the mission is
            // replaced in the next frame.
            if (sound_bank_loaded(5)) {
                sound_bind_bank(5);
                gGameFlowRequest->RequestWeek(1);
                MissionFadeIn();
            }
            break;
        default:
            break;
    }
}
