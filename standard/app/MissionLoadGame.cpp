#include "standard/app/MissionLoadGame.h"

#include <cstdio>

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
    emblemBuild.Finish(&emblemMaker, -1);
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(6);
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
}

void MissionLoadGame::Update() {
    switch (step) {
        case 0:
            if (MissionResidentReady()) {
                step = 1;
            }
            break;
        case 1:
            MenuStepOpen(kLoadMenu);
            step = 2;
            break;
        case 2:
            if (MenuStepClosed()) {
                step = loadCancelled != 0 || gameLoaded == 0 ? 3 : 4;
            }
            break;
        case 3:
            // The title hub covers the screen in its Init: no wait for the fade.
            gGameFlowRequest->Request(3);
            break;
        case 4:
            // The season data keeps no existing-club mark yet: the own club's saved design is
            // built by the emblem maker.
            emblemBuild.Start(emblemMaker, MemRootHeap(kHeapMode));
            emblemMaker.SetDesign(sim_state().own.emblem);
            step = 5;
            break;
        case 5:
            if (emblemBuild.Settled(emblemMaker)) {
                emblemMaker.Update();
                emblemBuild.Finish(&emblemMaker, 0);
                step = 6;
            }
            break;
        case 6:
        case 7:
        case 8: {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "flow: loaded game: face images are not rebuilt yet\n");
            }
            step = 9;
            break;
        }
        case 9:
            gGameFlowRequest->RequestWeek(2);
            break;
        default:
            break;
    }
}
