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
    // Hands every queued load of file `id` the bytes, as the disc would; with a directory, the
    // bytes of its member `member`. A load into a caller's buffer gets them there. Returns how
    // many loads it served.
    int Deliver(int32_t id, const stdfix::Bytes& file, const stdfix::Bytes* directory = nullptr,
                int32_t member = -1) {
        stdfix::Bytes bytes = file;
        if (directory != nullptr) {
            const auto count = static_cast<int32_t>(stdfix::getU32(*directory, 0));
            const uint32_t from = stdfix::getU32(*directory, 16 + 4 * member);
            const uint32_t to = member + 1 < count ? stdfix::getU32(*directory, 20 + 4 * member)
                                                   : static_cast<uint32_t>(file.size());
            bytes.assign(file.begin() + from, file.begin() + to);
        }
        int n = 0;
        const std::string path = PathOf(id);
        for (FileBase* f = gFileManager->QueueHead(); f != nullptr;) {
            FileBase* next =
                f->queueLink.next != nullptr ? f->queueLink.next->Get<FileBase>() : nullptr;
            if (f->state != FileBase::kLoaded && path == f->GetPath()) {
                f->queueLink.Unlink();
                void* into = f->GetData();
                if (into == nullptr) {
                    into = MemAllocAligned(bytes.size() + 16, 16);
                    blocks_.push_back(into);
                }
                std::memcpy(into, bytes.data(), bytes.size());
                f->SetData(into, static_cast<int32_t>(bytes.size()));
                ++n;
            }
            f = next;
        }
        return n;
    }

    CHeap* heap_ = nullptr;
    std::vector<void*> blocks_;
};
