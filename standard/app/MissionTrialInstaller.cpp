#include "standard/app/MissionTrialInstaller.h"

#include <cstdio>

#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/TaskTrialInstaller.h"
#include "standard/core/AppGlobals.h"
#include "standard/ui/MenuCtrl.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr int32_t kResidentRow = 2;
constexpr int32_t kMenuRow = 1;
constexpr int32_t kInstallerRow = 26;

// Menu 79: the "TRIAL_INSTALLER" slot of 1 MB, its controller from the factory, pushed with
// background 1 and committed at once.
bool OpenTrialInstallerMenu(TaskMenu* menu) {
    const int32_t slot = menu->OpenMenuSlot("TRIAL_INSTALLER", 0x100000, 16);
    MenuSlot* s = menu->GetMenuSlot(slot);
    if (s == nullptr) {
        return false;
    }
    MenuCtrl* ctrl = CreateMenuCtrl("MenuCtrl_TrialInstaller", menu, nullptr, 0, &s->heap);
    if (ctrl == nullptr || !menu->PushScreen(ctrl, 1, 0, slot)) {
        if (ctrl != nullptr) {
            MenuCtrl::Destroy(ctrl);
        }
        menu->CloseMenuSlot(slot);
        return false;
    }
    menu->CommitTransition();
    return true;
}

}  // namespace

void MissionTrialInstaller::Init() {
    if (TaskManager::RowFactory(kResidentRow) != nullptr) {
        gTaskManager->CreateTask(kResidentRow, 0, nullptr);
    }
    gTaskManager->CreateTask(kInstallerRow, 0, nullptr);
    gSceneManager->CreateScene(0);
    gSceneManager->CreateScene(6);
    gScreenFade->Cover(0);
}

void MissionTrialInstaller::Term() {
    gSceneManager->DestroyScene(0);
    gSceneManager->DestroyScene(6);
    for (int32_t row : {kMenuRow, kResidentRow, kInstallerRow}) {
        gTaskManager->DeleteTask(row, 0);
    }
}

void MissionTrialInstaller::Update() {
    switch (step) {
        case 0:
            // The resident menu task is ready once it has run its first update.
            if (TaskBase* resident = gTaskManager->GetTask(kResidentRow)) {
                if (!resident->IsInitialised()) {
                    break;
                }
            }
            step = 1;
            break;
        case 1: {
            auto* menu = dynamic_cast<TaskMenu*>(gTaskManager->CreateTask(kMenuRow, 0, nullptr));
            if (menu == nullptr || !OpenTrialInstallerMenu(menu)) {
                std::fprintf(stderr, "trial installer: menu %d could not be opened\n",
                             static_cast<int>(kMenu));
            }
            gScreenFade->StartFadeIn(0, kFadeSeconds);
            step = 2;
            break;
        }
        case 2:
            if (gTaskManager->GetTask(kMenuRow) == nullptr) {
                gScreenFade->StartFadeOut(0, kFadeSeconds);
                step = 3;
            }
            break;
        case 3:
            if (gScreenFade->IsCovered()) {
                step = 4;
            }
            break;
        default:
            break;
    }
}

void BindTrialInstaller() {
    TaskManager::BindRow(kInstallerRow, &CreateRowTask<TaskTrialInstaller>);
    MissionManager::BindKind(26, &CreateMission<MissionTrialInstaller>);
}
