/*
 * Holds one layout pack for a menu screen and up to four layouts opened from it or from another
 * loaded pack. Acquire takes the pack and makes the screen wait for it; once it is loaded, Open
 * fills a slot with a texture set and an item list, from which the lookups and instance calls
 * work. Release undoes both.
 */
#include "standard/app/ScreenLayoutPack.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/MenuScreen.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"
#include "standard/ui/ScreenResources.h"

void ScreenLayoutPack::Acquire(MenuScreen& screen, int32_t id) {
    // A second call while a pack is held does nothing, so one Release always matches the one
    // reference taken.
    if (pack_ != nullptr || screen.owner == nullptr) {
        return;
    }
    id_ = id;
    pack_ = ScreenAcquirePack(screen.owner, id, screen.heap);
    if (pack_ != nullptr) {
        HeapScope scope(screen.heap);
        screen.AddResourceWait(pack_);
    }
}

void ScreenLayoutPack::Close() {
    for (int32_t k = 0; k < kSlots; ++k) {
        if (sets_[k] != nullptr) {
            QlvTextureSet::Destroy(sets_[k]);
        }
        sets_[k] = nullptr;
        items_[k] = {nullptr, 0};
    }
}

void ScreenLayoutPack::Release(MenuScreen& screen) {
    // The texture sets and item lists were made from pack resources, so they go before the pack
    // reference is given up.
    Close();
    if (pack_ != nullptr && screen.owner != nullptr) {
        ScreenReleaseResource(screen.owner, pack_);
    }
    pack_ = nullptr;
}

bool ScreenLayoutPack::Open(int32_t k, const char* name, CHeap* heap, int32_t packId) {
    if (k < 0 || k >= kSlots) {
        return false;
    }
    if (sets_[k] != nullptr) {
        QlvTextureSet::Destroy(sets_[k]);
        sets_[k] = nullptr;
        items_[k] = {nullptr, 0};
    }
    const FileBase* pack = pack_;
    if (packId >= 0) {
        pack = gFileManager != nullptr ? gFileManager->FindById(packId) : nullptr;
    }
    // A pack that is null or not loaded, a name not found and a resource of another type all end
    // as null here. The slot was emptied above, so a failed Open leaves it empty.
    const auto* resource = dynamic_cast<const QlvResource*>(
        FileBase::IsLoaded(pack) ? FileFindResource(pack, "QLV", name) : nullptr);
    if (resource == nullptr || resource->layout == nullptr) {
        std::fprintf(stderr, "layout %s of pack %d is missing\n", name,
                     static_cast<int>(packId >= 0 ? packId : id_));
        return false;
    }
    uint32_t items = 0;
    uint32_t count = 0;
    // The layout starts with two 32-bit words, the guest address of its item array and the item
    // count; the address has to be turned into a host pointer before use.
    std::memcpy(&items, resource->layout, 4);
    std::memcpy(&count, resource->layout + 4, 4);
    sets_[k] = QlvManager::Instantiate(resource, heap);
    if (sets_[k] == nullptr) {
        return false;
    }
    items_[k] = {static_cast<const uint8_t*>(guest::toHost(items)), static_cast<int32_t>(count)};
    return true;
}

// A filled set marks the slot as open, so the item list is not searched without one.
const uint8_t* ScreenLayoutPack::Item(int32_t k, int32_t id) const {
    return (k >= 0 && k < kSlots && sets_[k] != nullptr) ? QlvLayout::FindItemById(items_[k], id)
                                                         : nullptr;
}

const uint8_t* ScreenLayoutPack::ItemByName(int32_t k, const char* name) const {
    return (k >= 0 && k < kSlots && sets_[k] != nullptr)
               ? QlvLayout::FindItemByName(items_[k], name)
               : nullptr;
}

const QlvTextureSet* ScreenLayoutPack::Set(int32_t k) const {
    return (k >= 0 && k < kSlots) ? sets_[k] : nullptr;
}

DrawObjectQlvBase* ScreenLayoutPack::Instance(int32_t k, int32_t id, CHeap* heap) const {
    return (k >= 0 && k < kSlots && sets_[k] != nullptr)
               ? QlvLayout::InstantiateItemById(items_[k], id, sets_[k], heap)
               : nullptr;
}

DrawObjectQlvBase* ScreenLayoutPack::InstanceByName(int32_t k, const char* name,
                                                    CHeap* heap) const {
    return (k >= 0 && k < kSlots && sets_[k] != nullptr)
               ? QlvLayout::InstantiateItemByName(items_[k], name, sets_[k], heap)
               : nullptr;
}
