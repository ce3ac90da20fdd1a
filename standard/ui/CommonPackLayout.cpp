/*
 * Finds a named layout in a loaded pack, instantiates its texture set and keeps the item list for
 * lookups and object creation. A non-null set_ marks the layout as open, and the lookups return
 * null without it. The class has no destructor that closes it, so the owner must call Close.
 */
#include "standard/ui/CommonPackLayout.h"

#include <cstdio>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/FileManager.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"

bool CommonPackLayout::Open(int32_t packId, const char* name, CHeap* heap) {
    // Without a file manager the pack stays null, and the request ends in the same message as a
    // missing layout.
    const FileBase* pack = gFileManager != nullptr ? gFileManager->FindById(packId) : nullptr;
    if (!OpenIn(pack, name, heap)) {
        std::fprintf(stderr, "layout %s of pack %d is missing\n", name, static_cast<int>(packId));
        return false;
    }
    return true;
}

bool CommonPackLayout::OpenIn(const FileBase* pack, const char* name, CHeap* heap) {
    // Closing first means that a failed open leaves the object closed; the earlier layout is not
    // kept.
    Close();
    const auto* resource = dynamic_cast<const QlvResource*>(
        FileBase::IsLoaded(pack) ? FileFindResource(pack, "QLV", name) : nullptr);
    if (resource == nullptr || resource->layout == nullptr) {
        return false;
    }
    uint32_t items;
    uint32_t count;
    // The layout starts with two 32-bit words, the guest address of the item records and their
    // count. The address needs guest::toHost before it can be used as a pointer.
    std::memcpy(&items, resource->layout, 4);
    std::memcpy(&count, resource->layout + 4, 4);
    set_ = QlvManager::Instantiate(resource, heap);
    if (set_ == nullptr) {
        return false;
    }
    // Only the pointer is kept, not a copy of the records, so what Item and FirstItem return is
    // valid only as long as that memory.
    items_ = {static_cast<const uint8_t*>(guest::toHost(items)), static_cast<int32_t>(count)};
    return true;
}

DrawObjectQlvBase* CommonPackLayout::CreateFirst(CHeap* heap) const {
    if (set_ == nullptr || items_.items == nullptr || items_.count <= 0) {
        return nullptr;
    }
    return QlvManager::CreateDrawObject(items_.items, set_, heap);
}

DrawObjectQlvBase* CommonPackLayout::Create(int32_t itemId, CHeap* heap) const {
    return set_ != nullptr ? QlvLayout::InstantiateItemById(items_, itemId, set_, heap) : nullptr;
}

const uint8_t* CommonPackLayout::Item(int32_t itemId) const {
    return set_ != nullptr ? QlvLayout::FindItemById(items_, itemId) : nullptr;
}

const uint8_t* CommonPackLayout::ItemByName(const char* name) const {
    return set_ != nullptr ? QlvLayout::FindItemByName(items_, name) : nullptr;
}

const uint8_t* CommonPackLayout::FirstItem() const {
    return set_ != nullptr && items_.count > 0 ? items_.items : nullptr;
}

// May be called repeatedly, since set_ is nulled. Objects created with this set should be released
// first, as CmnMenuList does with its parts.
void CommonPackLayout::Close() {
    if (set_ != nullptr) {
        QlvTextureSet::Destroy(set_);
    }
    set_ = nullptr;
    items_ = {nullptr, 0};
}
