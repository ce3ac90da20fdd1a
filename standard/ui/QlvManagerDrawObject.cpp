#include "standard/core/MemoryManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"

DrawObjectQlvBase* QlvManager::CreateDrawObject(const uint8_t* item, const void* textureSet,
                                                CHeap* heap) {
    DrawObjectQlvBase* object;
    {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        object = new DrawObjectQlvBase;
    }
    if (object == nullptr) {
        return nullptr;
    }
    if (!object->Build(item, textureSet, heap)) {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        delete object;
        return nullptr;
    }
    return object;
}
