/*
 * Checks a texture binding table in place, starts the loader task for the file it goes with, and
 * later builds texture objects from what that task has loaded. The constructor proves that the
 * entries and id lists lie inside the inner chunk before it sets table_, so the other methods
 * follow the guest addresses without checking them again. If any check fails or no loader is made,
 * table_ stays null and the failed flag is set.
 */
#include "tarn/framework/BindedTexture.h"

#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/BindedTextureLoader.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/texture/SvTexture.h"

namespace {

// Entries a binding may hold, and textures an entry may name.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxTextures = 4096;

// True when [address, address + bytes) lies in the table chunk's own data.
bool inOwnData(const uint8_t* own, uint32_t ownSize, uint32_t address, uint64_t bytes) {
    const uint32_t start = guest::toGuest(own);
    // The first test keeps the subtraction from wrapping, and the 64-bit sum cannot overflow. With
    // start 0x1000 and ownSize 64, address 0x1030 with 16 bytes gives 48 + 16 = 64 and passes; 20
    // bytes would not.
    return address >= start && uint64_t(address - start) + bytes <= ownSize;
}

}  // namespace

BindedTexture::BindedTexture(SvChunkHeader* c, const char* root, const char* path)
    : BindedContainer(c, "CBTX") {
    if (IsFailed())
        return;
    // The table is the body of the chunk inside this one's body; the table, its entries and
    // their id lists must all lie in that inner chunk's own data.
    SvChunkHeader* inner = tableChunk();
    if (!inner)
        return;
    uint8_t* own = SvChunkOwnData(inner);
    const uint32_t ownSize = SvChunkOwnDataSize(inner);
    if (!own || ownSize < sizeof(BindedTextureTable) || (reinterpret_cast<uintptr_t>(own) & 3)) {
        flags |= kFailed;
        return;
    }
    const auto* table = reinterpret_cast<const BindedTextureTable*>(own);
    bool sound =
        table->count <= kMaxEntries &&
        (table->count == 0 || inOwnData(own, ownSize, table->entries,
                                        uint64_t(table->count) * sizeof(BindedTextureEntry))) &&
        (table->entries & 3) == 0;
    // Entries are read only while sound holds, so none is touched unless the entry array itself
    // passed the range check above.
    for (uint32_t i = 0; sound && i < table->count; ++i) {
        const auto* e = guest::toHost<BindedTextureEntry>(table->entries) + i;
        sound = e->textureCount <= kMaxTextures && (e->ids & 3) == 0 &&
                (e->textureCount == 0 ||
                 inOwnData(own, ownSize, e->ids, uint64_t(e->textureCount) * 4));
    }
    if (!sound) {
        flags |= kFailed;
        return;
    }
    table_ = table;
    if (Task* parent = loaderParent())
        loader_ = new BindedTextureLoader(parent, this, table_, root, path);
    // loader_ is also null when there was no parent task to attach a loader to.
    if (!loader_) {
        table_ = nullptr;
        flags |= kFailed;
    }
}

BindedTextureLoader* BindedTexture::GetLoader() const {
    return static_cast<BindedTextureLoader*>(loader_);
}

int32_t BindedTexture::GetEntryCount() const {
    return table_ ? int32_t(table_->count) : 0;
}

SvTexture* BindedTexture::CreateTextureList(int32_t i) const {
    if (!loader_ || !table_ || i < 0 || uint32_t(i) >= table_->count)
        return nullptr;
    const auto* e = guest::toHost<BindedTextureEntry>(table_->entries) + i;
    const uint32_t n = e->textureCount;
    if (n == 0)
        return nullptr;
    const auto* ids = guest::toHost<uint32_t>(e->ids);
    auto** found = new (std::nothrow) SvTexture*[n];
    if (!found)
        return nullptr;
    // A single id without a loaded texture makes the whole request return null; no partial list is
    // built.
    for (uint32_t k = 0; k < n; ++k)
        found[k] = GetLoader()->GetTextures().Find(ids[k]);
    bool all = true;
    for (uint32_t k = 0; k < n; ++k)
        all = all && found[k];
    SvTexture* t = all ? new (std::nothrow) SvTexture(found, int(n)) : nullptr;
    delete[] found;
    // An object can be allocated and still end up failed, so it is released here and the caller
    // sees null, as it does when memory runs out.
    if (t && t->IsFailed()) {
        t->Release();
        t = nullptr;
    }
    return t;
}
