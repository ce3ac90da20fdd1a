/*
 * Keeps two parallel tables under one slot index: copies of the texture manager's objects, and the
 * 3D library's textures made from the same image data. Bind fills both from a layout resource,
 * while the single-image set allocates one slot and refills it through CopySlot. external_ tells
 * whether the table memory belongs to the caller, and so whether Unbind frees it. Before bound
 * tables are dropped or their slot is replaced, the code waits for the GE, which may still be
 * reading them.
 */
#include "standard/ui/QlvTextureSet.h"

#include <cstring>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/ByteOrder.h"
#include "standard/sys/FileKinds.h"
#include "standard/sys/QlvLayoutImage.h"
#include "standard/sys/TextureManager.h"
#include "standard/wq/wqTexture.h"

namespace {}  // namespace

// One texture needs 172 bytes, rounded up to 176; two need exactly 336.
uint32_t QlvTextureSlotBytes(uint32_t n) {
    return n == 0 ? 0 : (164 * n + 8 + 15) / 16 * 16;
}

QlvTextureSet::QlvTextureSet(void* tableMemory, void* drawMemory, uint16_t slots)
    : slots_(slots), external_(1), tableMemory_(tableMemory), drawMemory_(drawMemory) {}

QlvTextureSet::~QlvTextureSet() {
    Unbind();
}

// Also returns true when there are no slots to fill, in which case no tables are made.
bool QlvTextureSet::Bind(const QlvResource* resource, CHeap* heap) {
    Unbind();
    heap_ = heap;
    if (resource == nullptr || resource->layout == nullptr) {
        return false;
    }
    HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
    const uint8_t* layout = resource->layout;
    textureCount_ = LeU32(layout, 12);
    const uint32_t list = LeU32(layout, 8);
    textureList_ = list != 0 ? static_cast<const uint8_t*>(guest::toHost(list)) : nullptr;
    // Only an own set sizes itself from the layout, capped at what the 16-bit slot count can hold.
    // Over caller memory the count given at construction stands.
    if (external_ == 0) {
        slots_ = static_cast<uint16_t>(textureCount_ > 0xFFFF ? 0xFFFF : textureCount_);
        if (slots_ != 0) {
            tableMemory_ = MemAlloc(TextureTableBytes(slots_), __FILE__, __LINE__);
            drawMemory_ = MemAllocAligned(wqTextureTableSize(slots_), 16);
        }
    }
    if (slots_ == 0 || tableMemory_ == nullptr || drawMemory_ == nullptr) {
        return slots_ == 0;
    }
    table_ = TextureManager::CreateTable(tableMemory_, slots_);
    wqInitTextureTable(&drawTable_, slots_, drawMemory_);
    for (uint32_t i = 0; i < slots_; ++i) {
        // There can be more slots than resource files; a slot past the end gets a null file and id
        // -1, so nothing is copied into it.
        const FileTexture* file = i < resource->textureCount && resource->textures != nullptr
                                      ? dynamic_cast<const FileTexture*>(resource->textures[i])
                                      : nullptr;
        const int32_t id = file != nullptr ? file->texture.id : -1;
        if (gTextureManager != nullptr && id >= 0) {
            gTextureManager->CopyTextureObject(table_, i, id);
        }
        // The draw table's texture is made from the same image; an image that is missing or
        // does not hold its texture leaves the slot empty (drawn untextured).
        WqTexture* tex = wqTextureTableEntry(drawTable_, static_cast<int32_t>(i));
        if (file != nullptr && file->GetData() != nullptr && file->GetSize() > 0 &&
            wqCreateTexture(tex, file->GetData(), static_cast<uint32_t>(file->GetSize()), 0, 0, 0,
                            -1) == 0) {
            std::memset(tex, 0, sizeof *tex);
        }
    }
    return true;
}

bool QlvTextureSet::AllocateOwn(uint16_t n, CHeap* heap) {
    Unbind();
    heap_ = heap;
    external_ = 0;
    slots_ = n;
    HeapScope scope(heap != nullptr ? heap : MemCurrentHeap());
    tableMemory_ = MemAlloc(TextureTableBytes(n), __FILE__, __LINE__);
    drawMemory_ = MemAllocAligned(wqTextureTableSize(n), 16);
    if (tableMemory_ == nullptr || drawMemory_ == nullptr) {
        Unbind();
        return false;
    }
    table_ = TextureManager::CreateTable(tableMemory_, n);
    wqInitTextureTable(&drawTable_, n, drawMemory_);
    return true;
}

// Both entries are cleared before the lookup, so an unknown id leaves the slot empty instead of
// keeping the previous image.
void QlvTextureSet::CopySlot(uint32_t i, int32_t textureId) {
    if (table_ == nullptr || i >= slots_) {
        return;
    }
    WqTexture* tex = wqTextureTableEntry(drawTable_, static_cast<int32_t>(i));
    std::memset(tex, 0, sizeof *tex);
    std::memset(&table_->entries[i], 0, sizeof table_->entries[i]);
    const Texture* t = gTextureManager != nullptr ? gTextureManager->Find(textureId) : nullptr;
    if (t == nullptr || t->table == nullptr) {
        return;
    }
    gTextureManager->CopyTextureObject(table_, i, textureId);
    const TextureObject& e = t->table->entries[0];
    // ownerWord is passed as the image's byte size, the argument that Bind takes from the file
    // size.
    if (e.source != 0 &&
        wqCreateTexture(tex, guest::toHost(e.source), e.ownerWord, 0, 0, 0, -1) == 0) {
        std::memset(tex, 0, sizeof *tex);
        return;
    }
    // An index image without a palette of its own draws through the one it was given.
    if (e.source != 0 && tex->palette == 0 && e.palette != 0) {
        wqSetTextureImage(tex, guest::toHost(tex->pixels), guest::toHost(e.palette), -1);
    }
}

bool QlvSingleTexture::Bind(int32_t imageId, CHeap* heap) {
    if (!AllocateOwn(1, heap)) {
        return false;
    }
    image_ = imageId;
    CopySlot(0, imageId);
    return true;
}

// An equal id returns early, so a texture reloaded under the same id needs Rebind.
void QlvSingleTexture::SetImage(int32_t imageId) {
    if (imageId == image_) {
        return;
    }
    image_ = imageId;
    TextureWaitGe();
    CopySlot(0, imageId);
}

void QlvSingleTexture::Rebind() {
    TextureWaitGe();
    CopySlot(0, image_);
}

void QlvTextureSet::Unbind() {
    // A second call ends here, as when Destroy unbinds and the destructor then does so again.
    if (table_ == nullptr && drawTable_ == nullptr) {
        return;
    }
    TextureWaitGe();
    // Caller memory and its slot count are kept, so a later Bind can build new tables over them.
    if (external_ == 0) {
        if (tableMemory_ != nullptr) {
            MemFree(tableMemory_);
        }
        if (drawMemory_ != nullptr) {
            MemFree(drawMemory_);
        }
        tableMemory_ = drawMemory_ = nullptr;
        slots_ = 0;
    }
    table_ = nullptr;
    drawTable_ = nullptr;
}

int32_t QlvTextureSet::FindSlot(int32_t imageId) const {
    if (textureList_ == nullptr) {
        return -1;
    }
    // Bounded by both counts, since caller memory may have fewer slots than the layout has
    // textures. The first match wins when an id repeats.
    for (uint32_t i = 0; i < textureCount_ && i < slots_; ++i) {
        if (static_cast<int32_t>(LeU32(textureList_ + kQlvTextureSize * i, 0)) == imageId) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void QlvTextureSet::Destroy(QlvTextureSet* set) {
    if (set == nullptr) {
        return;
    }
    set->Unbind();
    // The destructor is run by hand because the block is returned through MemFree.
    set->~QlvTextureSet();
    MemFree(set);
}
