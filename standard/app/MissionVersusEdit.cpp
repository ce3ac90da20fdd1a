/*
 * Holds a side image and a block of edit-player packages for the menu that works on them, and asks
 * for the title hub when that menu is over. A derived class supplies just the menu number. The
 * mission owns the block: the constructor allocates it, and ReleaseEditPlayers frees it, either
 * early or from the destructor.
 */
#include "standard/app/MissionVersusEdit.h"

#include <cstring>

#include "standard/app/MissionSteps.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"

namespace {

constexpr int32_t kScenes[] = {0, 4, 6, 1};

}  // namespace

MissionVersusEdit::MissionVersusEdit() {
    std::memset(&sideImage, 0, sizeof sideImage);
    // The scope has to be open before the allocation below, which takes 50 * 64192 = 3209600
    // bytes, zero-filled by the trailing parentheses.
    HeapScope scope(MemRootHeap(kHeapMode));
    // An empty pool until the base step fills it: no record holds a player.
    editPlayers = new uint8_t[static_cast<size_t>(kPackages) * kPackageSize]();
}

MissionVersusEdit::~MissionVersusEdit() {
    ReleaseEditPlayers();
}

void MissionVersusEdit::SetSideImage(const void* source) {
    if (source != nullptr) {
        std::memcpy(&sideImage, source, sizeof sideImage);
    }
}

// `out` needs room for 50 pointers. They lead into the block itself, so they must not be used
// after ReleaseEditPlayers; from then on each entry is null. Slot 2 starts at byte 128384.
void MissionVersusEdit::GetEditPlayerSlots(uint8_t** out) {
    for (int32_t i = 0; i < kPackages; ++i) {
        out[i] = editPlayers != nullptr && editPlayersReleased == 0
                     ? editPlayers + static_cast<size_t>(i) * kPackageSize
                     : nullptr;
    }
}

// `sources` needs 50 entries; a null entry leaves its package as it was.
void MissionVersusEdit::SetEditPlayerSlots(const uint8_t* const* sources) {
    if (editPlayers == nullptr || editPlayersReleased != 0) {
        return;
    }
    for (int32_t i = 0; i < kPackages; ++i) {
        if (sources[i] != nullptr) {
            std::memcpy(editPlayers + static_cast<size_t>(i) * kPackageSize, sources[i],
                        kPackageSize);
        }
    }
}

void MissionVersusEdit::ReleaseEditPlayers() {
    if (editPlayersReleased != 0) {
        return;
    }
    delete[] editPlayers;
    editPlayers = nullptr;
    editPlayersReleased = 1;
}

void MissionVersusEdit::Init() {
    step = 0;
    for (int32_t scene : kScenes) {
        gSceneManager->CreateScene(scene);
    }
    MissionResidentCreate(0, false);
}

void MissionVersusEdit::Term() {
    for (int32_t scene : kScenes) {
        gSceneManager->DestroyScene(scene);
    }
    gTaskManager->DeleteTask(1, 0);
    gTaskManager->DeleteTask(2, 0);
}

void MissionVersusEdit::Update() {
    MissionOneMenuUpdate(step, MissionResidentReady, [this] { return OpenFirstMenu(); });
}
