#include "standard/app/Missions.h"

#include "standard/app/GameFlowRequest.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/sound.h"
#include "standard/ui/ImageSetKinds.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/QlvManager.h"

void MissionStart::Init() {
    sound_init();
    for (int32_t bank : kResidentBanks) {
        sound_load_bank(bank);
    }
}

void MissionStart::Update() {
    if (gGameFlowRequest == nullptr || gGameFlowRequest->bootDone != 0) {
        return;
    }
    if (!residentQueued_ && gFileManager != nullptr) {
        for (int32_t id : kResidentFiles) {
            FileBase* file = QlvManager::LoadFile(nullptr, id, MemRootHeap(kHeapResident), 4);
            if (file != nullptr) {
                gFileManager->AddPreload(file);
            }
        }
        residentQueued_ = true;
    }
    if (!banksBound_ && sound_bank_loaded(kResidentBanks[0]) &&
        sound_bank_loaded(kResidentBanks[1])) {
        for (int32_t bank : kResidentBanks) {
            sound_bind_bank(bank);
        }
        banksBound_ = true;
    }
    const bool residentLoaded = gFileManager == nullptr || gFileManager->ArePreloadsLoaded();
    // The picture palettes and the resident slot palettes point into files 21 and 46.
    if (residentLoaded && !palettesSet_) {
        if (gImageSetPalettes != nullptr) {
            gImageSetPalettes->Load();
        }
        if (gPaletteSlots != nullptr) {
            gPaletteSlots->LoadResident();
        }
        palettesSet_ = true;
    }
    if (residentLoaded && banksBound_ && AreFilesLoaded()) {
        gGameFlowRequest->bootDone = 1;
    }
}
