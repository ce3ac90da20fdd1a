/*
 * Adds scenes, a task and a sound bank of its own to the one-menu sequence that runs in the base
 * class's Update.
 */
#include "standard/app/MissionGameOver.h"

#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/sound.h"

namespace {

constexpr int32_t kScenes[] = {0, 4, 6};

}  // namespace

void MissionGameOver::Init() {
    MissionResidentCreate(-1, false);
    gTaskManager->CreateTask(4, 0, nullptr);
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    sound_stop_all_bgm();
    sound_select_bank(10);
    step = 0;
}

void MissionGameOver::Term() {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
    gTaskManager->DeleteTask(4, 0);
}

// Holds back the first step until both the resident layer and the bank selected in Init are ready,
// so the menu does not open without its sounds.
bool MissionGameOver::Ready() const {
    return MissionResidentReady() && sound_selected_bank_ready() != 0;
}
