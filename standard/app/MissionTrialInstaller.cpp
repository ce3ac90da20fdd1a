/*
 * Sets up the resident layer, the installer task and two scenes, then runs one menu through the
 * shared menu steps. BindTrialInstaller ties the task row and the mission kind to their classes,
 * which Init relies on when it creates the installer task by row number.
 */
#include "standard/app/MissionTrialInstaller.h"

#include "standard/app/MissionManager.h"
#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskTrialInstaller.h"
#include "standard/core/AppGlobals.h"

namespace {

constexpr int32_t kResidentBackground = 6;
constexpr int32_t kInstallerRow = 26;

}  // namespace

void MissionTrialInstaller::Init() {
    MissionResidentCreate(kResidentBackground, true);
    gTaskManager->CreateTask(kInstallerRow, 0, nullptr);
    gSceneManager->CreateScene(0);
    gSceneManager->CreateScene(6);
    MissionCover();
}

void MissionTrialInstaller::Term() {
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(6);
    // Row 1 is not created in Init but by the menu step in Update, and it may still be there when
    // the mission ends.
    for (int32_t row : {1, 2, kInstallerRow}) {
        gTaskManager->DeleteTask(row, 0);
    }
}

void MissionTrialInstaller::Update() {
    // Past the menu the screen stays covered until the player leaves through the system's exit.
    MissionMenuSteps(step, MissionResidentReady, [] { return kMenu; });
}

void BindTrialInstaller() {
    TaskManager::BindRow(kInstallerRow, &CreateRowTask<TaskTrialInstaller>);
    MissionManager::BindKind(26, &CreateMission<MissionTrialInstaller>);
}
