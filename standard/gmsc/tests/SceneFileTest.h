#pragma once
// Shared set-up of the scene resource tests: fresh memory with the mode heap current, a file
// and a texture manager, and the disc's part: handing queued loads their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/gmsc/tests/SceneFileLoads.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/TextureManager.h"
#include "standard/sys/ids/FileIdTable.h"
#include "tools/stdfixtures/StdFixtures.h"

class SceneFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
    }
    void TearDown() override {
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        for (void* p : blocks_) {
            MemFree(p);
        }
        MemPopHeap();
        GetMemoryManager().Term();
    }
    static std::string PathOf(int32_t id) {
        char path[kFileIdPathSize];
        FilePathById(path, id);
        return path;
    }
    // Hands every queued load of file `id` the bytes, as the disc would (SceneFileLoads.h).
    int Deliver(int32_t id, const stdfix::Bytes& file, const stdfix::Bytes* directory = nullptr,
                int32_t member = -1) {
        return DeliverQueuedLoads(id, file, directory, member, &blocks_);
    }

    CHeap* heap_ = nullptr;
    std::vector<void*> blocks_;
};
