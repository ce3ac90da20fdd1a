/*
 * Creates the run-time objects of a layout: a texture set placed in one block with its slots and
 * draw table, a single-texture set, and the draw objects built from item records. Each allocation
 * runs inside a HeapScope on the caller's heap, or on the current heap when none is passed, and a
 * failed allocation yields null. The lookups by name and id find the item record first and then go
 * through CreateDrawObject, so an absent item allocates nothing.
 */
#include <cstring>
#include <new>

#include "standard/core/MemoryManager.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvRuntime.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/wq/wqTexture.h"

QlvTextureSet* QlvManager::Instantiate(const QlvResource* resource, CHeap* heap) {
    if (resource == nullptr || resource->layout == nullptr) {
        return nullptr;
    }
    // The count is copied out, so the layout bytes need no alignment, and capped because slots are
    // numbered in 16 bits: 70000 becomes 65535, where a plain cast would give 4464.
    uint32_t n;
    std::memcpy(&n, resource->layout + 12, 4);
    const uint16_t slots = static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
    // Header, the inline slots, then the 3D library's table of the same images.
    const size_t header = (sizeof(QlvTextureSet) + 15) / 16 * 16;
    const size_t slotBytes = QlvTextureSlotBytes(slots);
    const size_t drawBytes = slots != 0 ? (wqTextureTableSize(slots) + 15) / 16 * 16 : 0;
    HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
    auto* block = static_cast<uint8_t*>(MemAlloc(header + slotBytes + drawBytes, "QlvManager", 50));
    if (block == nullptr) {
        return nullptr;
    }
    auto* set = new (block) QlvTextureSet(slots != 0 ? block + header : nullptr,
                                          slots != 0 ? block + header + slotBytes : nullptr, slots);
    set->Bind(resource, heap);
    return set;
}

QlvSingleTexture* QlvManager::CreateTexture(int32_t textureId, CHeap* heap) {
    CHeap* target = heap != nullptr ? heap : MemCurrentHeap();
    HeapScope scope(target);
    auto* single = new QlvSingleTexture;
    if (single == nullptr) {
        return nullptr;
    }
    // Bind gets the resolved heap, not the argument, which may be null.
    if (!single->Bind(textureId, target)) {
        QlvTextureSet::Destroy(single);
        return nullptr;
    }
    return single;
}

DrawObjectQlvBase* QlvManager::CreateDrawObject(const uint8_t* item,
                                                const QlvTextureSet* textureSet, CHeap* heap) {
    DrawObjectQlvBase* object;
    {
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        object = new DrawObjectQlvBase;
    }
    if (object == nullptr) {
        return nullptr;
    }
    if (!object->Build(item, textureSet, heap)) {
        // The allocation's scope ended before Build, so the same heap is made current again for
        // the delete.
        HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
        delete object;
        return nullptr;
    }
    return object;
}

DrawObjectQlvBase* QlvLayout::InstantiateItemByName(const QlvItemList& list, const char* name,
                                                    const QlvTextureSet* set, CHeap* heap) {
    const uint8_t* item = FindItemByName(list, name);
    return item != nullptr ? QlvManager::CreateDrawObject(item, set, heap) : nullptr;
}

DrawObjectQlvBase* QlvLayout::InstantiateItemById(const QlvItemList& list, int32_t id,
                                                  const QlvTextureSet* set, CHeap* heap) {
    const uint8_t* item = FindItemById(list, id);
    return item != nullptr ? QlvManager::CreateDrawObject(item, set, heap) : nullptr;
}
