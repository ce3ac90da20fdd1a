#pragma once
// The face maker's file 32 given once the maker asks for it (the menu harnesses read no disc):
// the sample face pack on the maker's heap.
#include <cstring>

#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"
#include "tools/stdfixtures/InstallSetFixtures.h"

inline void FeedFaceFile() {
    FileBase* file = gFileManager != nullptr ? gFileManager->FindById(32) : nullptr;
    if (file == nullptr || file->IsLoaded()) {
        return;
    }
    for (const auto& [id, bytes] : stdfix::installSetFiles()) {
        if (id == 32) {
            HeapScope scope(MemRootHeap(kHeapMode));
            void* data = MemAllocAligned(bytes.size(), 16);
            std::memcpy(data, bytes.data(), bytes.size());
            file->SetData(data, static_cast<int32_t>(bytes.size()));
        }
    }
}
