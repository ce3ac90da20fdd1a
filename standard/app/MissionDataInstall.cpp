/*
 * Starts the install task along with its scenes and music, then polls the task and issues the next
 * request when it is done.
 */
#include "standard/app/MissionDataInstall.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskDataInstall.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kInstallRow = 18;

}  // namespace

void MissionDataInstall::Init() {
    MissionResidentCreate(6, true);
    step = 0;
    gTaskManager->CreateTask(kInstallRow, 0, nullptr);
    gSceneManager->CreateScene(6);
    gSceneManager->CreateScene(0);
    MissionFadeIn();
    sound_play_bgm(2, 0, -1, 0);
}

void MissionDataInstall::Term() {
    gTaskManager->DeleteTask(2, 0);
    gTaskManager->DeleteTask(kInstallRow, 0);
    gSceneManager->DestroyScene(6);
    gSceneManager->DestroyScene(0);
    MissionFadeOut();
}

void MissionDataInstall::Update() {
    switch (step) {
        // Lets one update pass before the task is first polled.
        case 0:
            step = 1;
            break;
        case 1: {
            // Without its task (its row unbound) there is nothing to wait for.
            auto* task = static_cast<TaskDataInstall*>(gTaskManager->GetTask(kInstallRow));
            if (task == nullptr || task->IsFinished()) {
                // The step does not change, so the request is repeated on each update while the
                // mission lives.
                gGameFlowRequest->Request(3);
            }
            break;
        }
        default:
            break;
    }
}
