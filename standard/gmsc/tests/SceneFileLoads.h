#pragma once
// The disc's part for the scene resource tests and benchmarks: handing queued loads their bytes,
// and the fresh memory with the mode heap current and the file and texture managers they run on.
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

// Hands every queued load of file `id` the bytes; with a directory, the bytes of its member
// `member`. A load into a caller's buffer gets them there, others a block kept in `blocks`.
// Returns how many loads it served.
inline int DeliverQueuedLoads(int32_t id, const stdfix::Bytes& file, const stdfix::Bytes* directory,
                              int32_t member, std::vector<void*>* blocks) {
    stdfix::Bytes bytes = file;
    if (directory != nullptr) {
        const auto count = static_cast<int32_t>(stdfix::getU32(*directory, 0));
        const uint32_t from = stdfix::getU32(*directory, 16 + 4 * member);
        const uint32_t to = member + 1 < count ? stdfix::getU32(*directory, 20 + 4 * member)
                                               : static_cast<uint32_t>(file.size());
        bytes.assign(file.begin() + from, file.begin() + to);
    }
    char path[kFileIdPathSize];
    FilePathById(path, id);
    int n = 0;
    for (FileBase* f = gFileManager->QueueHead(); f != nullptr;) {
        FileBase* next =
            f->queueLink.next != nullptr ? f->queueLink.next->Get<FileBase>() : nullptr;
        if (f->state != FileBase::kLoaded && std::strcmp(path, f->GetPath()) == 0) {
            f->queueLink.Unlink();
            void* into = f->GetData();
            if (into == nullptr) {
                into = MemAllocAligned(bytes.size() + 16, 16);
                blocks->push_back(into);
            }
            std::memcpy(into, bytes.data(), bytes.size());
            f->SetData(into, static_cast<int32_t>(bytes.size()));
            ++n;
        }
        f = next;
    }
    return n;
}

// Fresh guest memory with the mode heap current, a file and a texture manager; Stop releases
// them with the blocks the loads were served into.
class SceneFiles {
  public:
    void StartFiles() {
        host::resetPlatform();
        GetMemoryManager().Init();
        heap_ = MemRootHeap(kHeapMode);
        MemPushHeap(heap_);
        gFileManager = new FileManager;
        gTextureManager = new TextureManager;
    }
    void StopFiles() {
        gFileManager->ReleaseAll();
        delete gFileManager;
        delete gTextureManager;
        gFileManager = nullptr;
        gTextureManager = nullptr;
        for (void* p : blocks_) {
            MemFree(p);
        }
        blocks_.clear();
        MemPopHeap();
        GetMemoryManager().Term();
    }
    static std::string PathOf(int32_t id) {
        char path[kFileIdPathSize];
        FilePathById(path, id);
        return path;
    }
    // Hands every queued load of file `id` the bytes, as the disc would.
    int Deliver(int32_t id, const stdfix::Bytes& file, const stdfix::Bytes* directory = nullptr,
                int32_t member = -1) {
        return DeliverQueuedLoads(id, file, directory, member, &blocks_);
    }

    CHeap* heap_ = nullptr;
    std::vector<void*> blocks_;
};
