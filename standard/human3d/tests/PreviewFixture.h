/*
 * Gives a test a fresh set of global managers on a pushed heap and answers their file loads from
 * memory instead of a disc. SetUp registers the file contents with loads_, the test starts the
 * object it wants, and Until then alternates between testing a condition and delivering queued
 * loads. Order matters: memory comes first, then the managers that live on it, and TearDown gives
 * the heap back last.
 */
#pragma once
// The managers, files and own-club emblem the edit screens' 3D previews load from: the human
// model's files, the face maker's, the stock head's and the uniform editor's.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/HumanServices.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/tests/QueuedLoads.h"
#include "standard/sim/sim_state.h"
#include "standard/sys/TextureImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/CameraSet.h"
#include "standard/ui/ImageSetTexture.h"
#include "standard/ui/PaletteSlots.h"
#include "tools/stdfixtures/AppearanceFixtures.h"
#include "tools/stdfixtures/ImageArchiveFixtures.h"
#include "tools/stdfixtures/InstallSetFixtures.h"
#include "tools/stdfixtures/NenpyouFixtures.h"

class PreviewFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
        gCameraSet = new CameraSet;
        gLightSetTable = new LightSetTable;
        gImageArchiveHeaders = new ImageArchiveHeaders;
        gImageArchiveHeaders->Init();
        gEditFaceManager = new EditFaceManager;
        gEditFaceManager->Init();
        std::memset(&sim_state().own.edit_player, 0, sizeof(EditPlayerRecord));
        loads_.Add(58, stdfix::playerModelData());
        // An archive is added with its member offsets, because Deliver takes a member's size from
        // the distance to the next offset. A file added without them is served through to its end.
        loads_.Add(59, stdfix::numberArchive().file, stdfix::numberArchive().offsets);
        const stdfix::ImageArchive images = stdfix::imageArchive(64, 64, 238);
        loads_.Add(18, images.file, images.offsets);
        for (int32_t id : {35, 36, 37, 39, 44, 45, 53, 54, 56}) {
            const stdfix::AppearanceArchive a = stdfix::appearanceArchive(id);
            loads_.Add(id, a.file, a.offsets);
        }
        for (const auto& [id, bytes] : stdfix::installSetFiles()) {
            // The other install files are left out, so a load of one that is not added above fails
            // the test.
            if (id == 32 || id == 49 || id == 55) {
                loads_.Add(id, bytes);
            }
        }
        // The own club's edited emblem.
        emblem_ = MemAllocAligned(16416, 16);
        // 16416 bytes hold a 32-byte header and 64 x 64 pixels of 4 bytes: 32 + 16384.
        TextureImageBuild(emblem_, 16416, 64, 64, 3, kTextureKindDirect);
        // The callback captures nothing and reads the static gEmblem when it is called, so the
        // pointer can be set after the callback is installed.
        ImageSetEditedEmblemSetSource([](int32_t, int32_t) -> const void* { return gEmblem; });
        gEmblem = emblem_;
    }
    void TearDown() override {
        ImageSetEditedEmblemSetSource(nullptr);
        MemFree(emblem_);
        gFileManager->ReleaseAll();
        for (auto** p : {&gFileManager}) {
            delete *p;
            *p = nullptr;
        }
        delete gTextureManager;
        delete gCameraSet;
        delete gLightSetTable;
        delete gImageArchiveHeaders;
        delete gEditFaceManager;
        gTextureManager = nullptr;
        gCameraSet = nullptr;
        gLightSetTable = nullptr;
        gImageArchiveHeaders = nullptr;
        gEditFaceManager = nullptr;
        MemPopHeap();
        GetMemoryManager().Term();
    }
    // Runs `ready` until it holds, serving the loads between.
    template <class F>
    bool Until(F ready, int frames = 40) {
        // The condition is tested before the delivery, so a state already reached serves no load.
        // A ready that also updates the object runs at most once per pass.
        for (int i = 0; i < frames; ++i) {
            if (ready()) {
                return true;
            }
            loads_.Deliver();
        }
        return false;
    }
    static inline const void* gEmblem = nullptr;
    CHeap* heap_ = nullptr;
    void* emblem_ = nullptr;
    QueuedLoads loads_;
};
