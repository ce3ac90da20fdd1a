/*
 * Holds one layout resource, up to two texture sets made from it, and the item table from which
 * drawable objects are created. The order is Find, Instantiate, then the create calls; after a
 * failed step the later ones do nothing or return null. Release undoes it all, and Find can then
 * look up a resource again.
 */
#include "standard/matchui/MatchLayoutRecord.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/sys/FileKinds.h"
#include "standard/ui/QlvManager.h"
#include "standard/ui/QlvTextureSet.h"

void MatchLayoutRecord::Find(const FileBase* pack, const char* name, bool twoInstances) {
    // Set before the early return, so a repeated Find can still ask for a second instance, which
    // the next Instantiate adds.
    twoInstances_ = twoInstances ? 1 : 0;
    if (resource_ != nullptr) {
        return;
    }
    const auto* resource = dynamic_cast<const QlvResource*>(
        FileBase::IsLoaded(pack) ? FileFindResource(pack, "QLV", name) : nullptr);
    resource_ = resource != nullptr && resource->layout != nullptr ? resource : nullptr;
}

void MatchLayoutRecord::Instantiate(CHeap* heap) {
    if (resource_ == nullptr) {
        return;
    }
    if (instances_[0] == nullptr) {
        instances_[0] = QlvManager::Instantiate(resource_, heap);
        if (instances_[0] == nullptr) {
            return;
        }
        uint32_t count = 0;
        // The layout starts with two 32-bit words, the guest address of the item table and the
        // item count. They are read only once the first instance exists, so items_ stays empty
        // after a failure.
        std::memcpy(&firstWord_, resource_->layout, 4);
        std::memcpy(&count, resource_->layout + 4, 4);
        items_ = {static_cast<const uint8_t*>(guest::toHost(firstWord_)),
                  static_cast<int32_t>(count)};
    }
    if (twoInstances_ != 0 && instances_[1] == nullptr) {
        instances_[1] = QlvManager::Instantiate(resource_, heap);
    }
}

void MatchLayoutRecord::Release() {
    for (QlvTextureSet*& set : instances_) {
        if (set != nullptr) {
            QlvTextureSet::Destroy(set);
            set = nullptr;
        }
    }
    resource_ = nullptr;
    firstWord_ = 0;
    spare_ = 0;
    items_ = {nullptr, 0};
}

DrawObjectQlvBase* MatchLayoutRecord::CreateItem(int32_t itemId, CHeap* heap,
                                                 int32_t instance) const {
    const QlvTextureSet* set = GetInstance(instance);
    // Both instances share items_; the instance number selects only the texture set.
    return set != nullptr ? QlvLayout::InstantiateItemById(items_, itemId, set, heap) : nullptr;
}

DrawObjectQlvBase* MatchLayoutRecord::CreateItemByName(const char* name, CHeap* heap) const {
    const QlvTextureSet* set = GetInstance(0);
    return set != nullptr ? QlvLayout::InstantiateItemByName(items_, name, set, heap) : nullptr;
}
