/*
 * Brings up the resident data in a fixed order: the core pack, the resident files, then the sound
 * banks. Update tests its steps with a chain of ifs, so one call runs on through as many steps as
 * are ready and returns early only where a load is still pending. After step 6 no test matches and
 * further calls do nothing.
 */
#include "standard/app/MissionStart.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskLoadingFrame.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/ScreenFade.h"

namespace {

constexpr int32_t kLoadingFrameRow = 20;
constexpr uint32_t kResidentLoadFlags = 4;

}  // namespace

void MissionStart::Init() {
    if (gSceneManager != nullptr) {
        gSceneManager->CreateScene(6);
    }
    if (gScreenFade != nullptr) {
        gScreenFade->Clear();
    }
}

void MissionStart::Term() {
    if (gTaskManager != nullptr) {
        // Step 6 normally removes the loading frame; this covers a mission that ends before that.
        gTaskManager->DeleteTask(kLoadingFrameRow, 0);
    }
    if (gSceneManager != nullptr) {
        gSceneManager->DestroyScene(6);
    }
}

void MissionStart::Update() {
    if (step == 0) {
        step = 1;
    }
    if (step == 1) {
        corePack = QlvManager::LoadPack(nullptr, kCorePack, MemRootHeap(kHeapResident),
                                        kResidentLoadFlags);
        if (corePack != nullptr && gFileManager != nullptr) {
            gFileManager->AddPreload(corePack);
        }
        step = 2;
    }
    if (step == 2) {
        // A pack that cannot be created is not waited for: the loads below still run.
        if (corePack != nullptr && !FileBase::IsLoaded(corePack)) {
            return;
        }
        step = 3;
    }
    if (step == 3) {
        for (int i = 0; i < 6; ++i) {
            residentFiles[i] = QlvManager::LoadFile(nullptr, kResidentFiles[i],
                                                    MemRootHeap(kHeapResident), kResidentLoadFlags);
            // A file that could not be created is left out of the preloads, so the wait in step 4
            // does not depend on it.
            if (residentFiles[i] != nullptr && gFileManager != nullptr) {
                gFileManager->AddPreload(residentFiles[i]);
            }
        }
        if (gTaskManager != nullptr) {
            TaskBase* task = gTaskManager->CreateTask(kLoadingFrameRow, 0, nullptr);
            if (task != nullptr) {
                static_cast<TaskLoadingFrame*>(task)->SetKind(1);
            }
        }
        step = 4;
    }
    if (step == 4) {
        // Without a file manager nothing was registered, so there is nothing to wait for.
        if (gFileManager != nullptr && !gFileManager->ArePreloadsLoaded()) {
            return;
        }
        step = 5;
    }
    if (step == 5) {
        sound_init();
        for (int32_t bank : kResidentBanks) {
            sound_load_bank(bank);
        }
        step = 6;
    }
    if (step == 6) {
        // The first two resident banks must both be loaded before any bank is bound. The boot flag
        // is set only after the binding, so whoever reads it finds files and sound ready.
        if (!sound_bank_loaded(kResidentBanks[0]) || !sound_bank_loaded(kResidentBanks[1])) {
            return;
        }
        for (int32_t bank : kResidentBanks) {
            sound_bind_bank(bank);
        }
        if (gGameFlowRequest != nullptr) {
            gGameFlowRequest->bootDone = 1;
        }
        if (gTaskManager != nullptr) {
            gTaskManager->DeleteTask(kLoadingFrameRow, 0);
        }
        step = 7;
    }
}
