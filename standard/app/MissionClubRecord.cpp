/*
 * Creates the scenes, resident tasks and music for the menu and removes the scenes and tasks 1 and
 * 2 afterwards, leaving Update to the base class.
 */
#include "standard/app/MissionClubRecord.h"

#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/sound.h"

void MissionClubRecord::Init() {
    step = 0;
    gSceneManager->CreateScene(0);
    gSceneManager->CreateScene(6);
    MissionResidentCreate(7, false);
    sound_play_bgm(12, 0, -1, 0);
}

void MissionClubRecord::Term() {
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(6);
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
}
