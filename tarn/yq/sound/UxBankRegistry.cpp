/*
 * Parses sound bank blocks and keeps the banks bound to the sceSs player in chains selected by the
 * low three bits of their id. Bind makes a record, copies the block into sound memory if asked,
 * walks its chunks and binds the sound data before the sequence, which needs the sound-data id. A
 * failed Bind and both unbind calls end in Release, so a record's bindings, its copy and the
 * record itself go together. The memory object given when unbinding must be the one the bank was
 * copied into.
 */
#include "tarn/yq/sound/UxBankRegistry.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/sound/UxLayer.h"
#include "tarn/yq/sound/UxSoundMemory.h"

namespace {

// Copying the bytes allows `p` to have any alignment.
uint32_t word(const uint8_t* p, int i) {
    uint32_t v;
    std::memcpy(&v, p + i * 4, 4);
    return v;
}

constexpr uint64_t kChunkHead = 16;   // tag and words 1-3
constexpr uint64_t kChunkHead5 = 24;  // up to word 5

}  // namespace

bool UxWalkBankChunks(const uint8_t* block, uint32_t size, UxBankChunks& out) {
    out = UxBankChunks{};
    if (size < kChunkHead)
        return false;
    // The top four bits of word 3 choose the header form. When they are set, word 5 holds the body
    // length and the header is 24 bytes instead of 16.
    const bool rule = (word(block, 3) >> 28) != 0;
    if (rule && size < kChunkHead5)
        return false;
    uint64_t off;
    if (!rule) {
        if (word(block, 1) == 0)
            return true;
        off = word(block, 2);
    } else {
        // The body already fills the block's length, so there are no inner chunks; that counts as
        // success.
        if (word(block, 5) >= word(block, 1))
            return true;
        // Offsets are 64-bit so that sums of two 32-bit words cannot wrap past the bounds checks.
        off = uint64_t(word(block, 2)) + word(block, 5);
    }
    while (off + kChunkHead <= size) {
        const uint8_t* c = block + off;
        if (std::memcmp(c, "EOFC", 4) == 0)
            return true;
        const bool crule = (word(c, 3) >> 28) != 0;
        if (crule && off + kChunkHead5 > size)
            return false;
        const uint64_t body = crule ? word(c, 5) : word(c, 1);
        const uint64_t data = off + word(c, 2);
        const uint8_t** slot = nullptr;
        uint32_t* slotSize = nullptr;
        uint64_t need = body;
        if (std::memcmp(c, "PHDC", 4) == 0) {
            slot = &out.phdc;
            slotSize = &out.phdcSize;
        } else if (std::memcmp(c, "PBDC", 4) == 0) {
            slot = &out.pbdc;
            slotSize = &out.pbdcSize;
        } else if (std::memcmp(c, "PSMF", 4) == 0) {
            slot = &out.psmf;
            slotSize = &out.psmfSize;
        } else if (std::memcmp(c, "PEFC", 4) == 0) {
            slot = &out.effect;
            // The effect needs the 12 bytes before the record plus its 32, so 44 in all.
            need = 12 + sizeof(SceSsEffectParam);
        }
        // An empty chunk leaves its pointer null, as if absent. When a tag repeats, the last
        // non-empty chunk wins.
        if (slot && body != 0) {
            if (data + need > size || (slot == &out.effect && body < need))
                return false;
            *slot = block + data + (slot == &out.effect ? 12 : 0);
            if (slotSize)
                *slotSize = static_cast<uint32_t>(body);
        }
        // The step uses word 1 in both header forms: at offset 64, with word 1 = 100 and word 2 =
        // 32, the next chunk is at 196.
        const uint64_t next = off + uint64_t(word(c, 1)) + word(c, 2);
        // A chunk with a zero step would keep the loop on the same offset forever.
        if (next <= off)
            return false;
        off = next;
    }
    return true;
}

UxBankRegistry::UxBankRegistry() {
    std::memcpy(tag_, "BASE", 4);
}

UxBankRegistry::~UxBankRegistry() {
    std::memcpy(tag_, "DEAD", 4);
}

// Ids 1 and 9 share bucket 1, so the whole chain is compared.
const UxBankRecord* UxBankRegistry::Find(int32_t id) const {
    for (const UxBankRecord* r = buckets_[id & 7]; r; r = r->next) {
        if (r->id == id)
            return r;
    }
    return nullptr;
}

void UxBankRegistry::Unlink(UxBankRecord* r) {
    for (UxBankRecord** at = &buckets_[r->id & 7]; *at; at = &(*at)->next) {
        if (*at == r) {
            *at = r->next;
            r->next = nullptr;
            return;
        }
    }
}

int32_t UxBankRegistry::Bind(const void* data, uint32_t size, int area, UxSoundMemory* memory) {
    if (!data)
        return 0;
    UxBankRecord* r = new UxBankRecord{};
    r->one = 1;
    r->id = nextId_;
    // 0 is skipped because it is the failure result of Bind.
    nextId_ = nextId_ + 1 == 0 ? 1 : nextId_ + 1;
    r->sequenceId = -1;
    r->soundDataId = -1;
    ++count_;
    // With size 0, `data` has to be a block of the Yq heap.
    if (size == 0)
        size = YqHeapGetBlockSize(data);
    r->size = size;

    bool bucketed = false;
    // An id still in use is refused, not bound twice.
    bool ok = Find(r->id) == nullptr;
    if (ok) {
        UxBankRecord** at = &buckets_[r->id & 7];
        while (*at)
            at = &(*at)->next;
        *at = r;
        bucketed = true;
    }
    // Used in place, the block must stay valid until the bank is unbound.
    if (ok && area == -1) {
        r->data = static_cast<const uint8_t*>(data);
    } else if (ok) {
        const uint32_t address = memory ? memory->Alloc(area, size, r->id) : 0;
        if (!address) {
            uxLogError("[ux] error: sound memory is not enough. alloc failed ( size: %d )",
                       int(size));
            ok = false;
        } else {
            uint8_t* copy = static_cast<uint8_t*>(guest::toHost(address));
            std::memcpy(copy, data, size);
            r->data = copy;
            // Set only after a successful allocation, so Release never returns memory that was not
            // taken.
            r->copied = 1;
        }
    }
    UxBankChunks chunks;
    // Walks r->data and not `data`, so for a copied bank the chunk pointers refer to the copy.
    if (ok && !UxWalkBankChunks(r->data, size, chunks)) {
        uxLogError("[Ux] Error: sound bank data is broken.");
        ok = false;
    }
    if (ok) {
        const int id = sceSsBindSoundData(&r->bindRecord, chunks.phdc, chunks.pbdc, chunks.phdcSize,
                                          chunks.pbdcSize);
        if (id < 0) {
            uxLogError("[Ux] Error: sceSsBindSoundData() failed.");
            ok = false;
        } else {
            r->soundDataId = id;
        }
    }
    if (ok && chunks.psmf) {
        const int id = sceSsSMFBind(&r->sequenceWork, chunks.psmf, r->soundDataId, chunks.psmfSize);
        if (id < 0) {
            uxLogError("[Ux] Error: sceSsSMFBind() failed.");
            ok = false;
        } else {
            r->sequenceId = id;
        }
    }
    // The effect is set on the whole player and is not undone by Release.
    if (ok && chunks.effect) {
        SceSsEffectParam effect;
        std::memcpy(&effect, chunks.effect, sizeof effect);
        sceSsSetEffect(&effect);
    }
    if (ok)
        return r->id;

    if (bucketed)
        Unlink(r);
    --count_;
    Release(r, memory);
    return 0;
}

// Undoes the bindings of an unlinked record and frees it.
void UxBankRegistry::Release(UxBankRecord* r, UxSoundMemory* memory) {
    // The sequence was bound to the sound data, so it is unbound first.
    if (r->sequenceId != -1)
        sceSsSMFUnbind(r->sequenceId);
    if (r->soundDataId >= 0)
        sceSsUnbindSoundData(r->soundDataId);
    if (r->copied && memory)
        memory->Release(guest::toGuest(r->data));
    delete r;
}

void UxBankRegistry::Unbind(int32_t id, UxSoundMemory* memory) {
    UxBankRecord* r = const_cast<UxBankRecord*>(Find(id));
    if (!r)
        return;
    Unlink(r);
    Release(r, memory);
    // Once the last bank is gone ids restart at 1, so an old id kept by a caller may later name a
    // different bank.
    if (--count_ <= 0) {
        count_ = 0;
        nextId_ = 1;
    }
}

void UxBankRegistry::UnbindAll(UxSoundMemory* memory) {
    for (UxBankRecord*& head : buckets_) {
        while (head) {
            UxBankRecord* r = head;
            // Advance before Release, which deletes the record.
            head = r->next;
            Release(r, memory);
        }
    }
    count_ = 0;
    nextId_ = 1;
}
