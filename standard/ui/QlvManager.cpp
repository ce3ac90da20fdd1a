#include "standard/ui/QlvManager.h"

#include "standard/app/AppGlobals.h"
#include "standard/app/MemoryManager.h"
#include "standard/sys/FileBase.h"

namespace {

FileBase* Create(FileBase* source, int32_t id, CHeap* heap, uint32_t loadFlags) {
    FileBase* file = nullptr;
    {
        HeapScope scope(heap);
        file = new FileBase(id, heap, loadFlags, source);
    }
    if (file != nullptr && gFileManager != nullptr) {
        gFileManager->AddFile(source, file);
    }
    return file;
}

}  // namespace

FileBase* QlvManager::LoadPack(FileBase* source, int32_t id, CHeap* heap, uint32_t loadFlags) {
    return Create(source, id, heap, loadFlags);
}

FileBase* QlvManager::LoadSetPack(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags) {
    return Create(parent, id, heap, loadFlags);
}
