/*
 * Checks a loaded chunk's collision records and lays a table of entries over them, leaving the
 * records where the chunk holds them. Create empties the object first and fills in the members
 * after the last check, so a rejected chunk leaves an empty table. The static accessors read one
 * entry at a time, with layoutOf choosing the word offsets. Release frees what the table owns,
 * rebases the chunk's pointers and lets the owner go.
 */
#include "tarn/framework/KdMcl.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

constexpr uint32_t kFormatOld = 2;
constexpr uint32_t kFormatCurrent = 3;
constexpr uint32_t kRecordSize = 32;

const uint32_t* words(const KdMclEntry* entry) {
    return reinterpret_cast<const uint32_t*>(entry->record);
}

// 0 absent, 1 first layout, 2 second layout.
int layoutOf(const KdMclEntry* entry) {
    if (!entry || !entry->record)
        return 0;
    // Bit 0 is tested first, so it wins when both bits are set. The owned bit does not count:
    // flags 6 gives 2, and flags 4 alone gives 0.
    if (entry->flags & 1)
        return 1;
    return (entry->flags & 2) ? 2 : 0;
}

}  // namespace

void* KdMcl::operator new(size_t size) noexcept {
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void KdMcl::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

KdMcl::KdMcl(SvChunkHeader* chunk) {
    if (chunk)
        Create(chunk);
}

KdMcl::~KdMcl() {
    Release();
}

void KdMcl::Release() {
    for (int32_t i = 0; i < count_ && entries_; ++i) {
        KdMclEntry& e = entries_[i];
        if (!(e.flags & kKdMclOwned) || !e.record)
            continue;
        const int layout = layoutOf(&e);
        // The block's address sits in the record itself, so it must be read and the block freed
        // before the record goes.
        if (const uint32_t block = layout ? words(&e)[layout == 1 ? 3 : 4] : 0)
            KdCollisionHeapFree(guest::toHost(block));
        KdCollisionHeapFree(e.record);
        e = {0, nullptr};
    }
    if (entries_)
        YqFree(entries_, YQ_CALLER());
    entries_ = nullptr;
    count_ = 0;
    body_ = nullptr;
    if (chunk_ && (chunk_->flags & kSvChunkResolved))
        SvRebasePointers(chunk_, 0);
    chunk_ = nullptr;
    // owner_ is cleared before the call, so a DetachMcl that came back into Release would find no
    // owner and stop there.
    KdCollisionActor* owner = owner_;
    owner_ = nullptr;
    if (owner)
        owner->DetachMcl(this);
}

int KdMcl::Create(SvChunkHeader* chunk) {
    // This also drops the owner, so SetOwner has to follow Create.
    Release();
    if (!chunk || !SvChunkHeaderSane(chunk))
        return 0;
    SvResolveChunk(chunk);
    uint8_t* body = SvChunkOwnData(chunk);
    const uint32_t bodySize = SvChunkOwnDataSize(chunk);
    if (!body || bodySize < 4) {
        ErrorDialogPrintf(kKdErrMclFormat, "[KdMcl] Unknown Collision Format [%d].", -1);
        return 0;
    }
    uint32_t head[3] = {};
    // A body of 4 to 11 bytes gives just its first word, enough to tell an old format; the current
    // format is then refused below for its size.
    std::memcpy(head, body, bodySize >= 12 ? 12 : 4);
    const uint32_t format = head[0] & 0xF;
    if (format == kFormatOld) {
        ErrorDialogPrintf(kKdErrMclFormat, "[KdMcl] MCL File Format is Old.");
        return 0;
    }
    if (format != kFormatCurrent || bodySize < 12) {
        ErrorDialogPrintf(kKdErrMclFormat, "[KdMcl] Unknown Collision Format [%d].",
                          static_cast<int>(format));
        return 0;
    }
    const uint32_t count = head[1];
    // The record array must lie inside the chunk that holds it.
    const uint64_t begin = guest::toGuest(chunk);
    const uint64_t end = begin + SvChunkExtent(chunk);
    const uint64_t records = head[2];
    // The count limit and the 64-bit sums keep the end from wrapping. With a chunk at 0x1000 of
    // 0x200 bytes, four records at 0x1180 end at 0x1200 and pass; five end at 0x1220 and fail.
    if (count > 0x10000 ||
        (count &&
         (records < begin || records + uint64_t(count) * kRecordSize > end || (records & 3)))) {
        ErrorDialogPrintf(kKdErrMclFormat, "[KdMcl] Unknown Collision Format [%d].",
                          static_cast<int>(format));
        return 0;
    }
    // Each record's block lies in the chunk too.
    auto* first =
        count ? guest::toHost<KdCollisionShapeRecord>(static_cast<uint32_t>(records)) : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t block = first[i].geometry.address();
        const uint32_t need = first[i].shapeType == kKdShapeSphere ? 32 : 48;
        // A zero address is let through: the record has no block, and GeometryOf gives null for
        // it.
        if (block && (block < begin || block + need > end)) {
            ErrorDialogPrintf(kKdErrMclFormat, "[KdMcl] Unknown Collision Format [%d].",
                              static_cast<int>(format));
            return 0;
        }
    }
    if (count) {
        entries_ = static_cast<KdMclEntry*>(
            YqAlloc(static_cast<uint32_t>(count * sizeof(KdMclEntry)), YQ_CALLER()));
        if (!entries_)
            return 0;
        for (uint32_t i = 0; i < count; ++i)
            entries_[i] = {kKdMclFile, first + i};
    }
    chunk_ = chunk;
    body_ = body;
    count_ = static_cast<int32_t>(count);
    return 1;
}

KdMclEntry* KdMcl::GetRecord(int32_t i) const {
    return (i >= 0 && i < count_ && entries_) ? &entries_[i] : nullptr;
}

int32_t KdMcl::CountBoundingSpheres() const {
    int32_t n = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const int32_t node = NodeIdOf(&entries_[i]);
        if (node < 0) {
            ErrorDialogPrintf(kKdErrNodeIndex, "[KdMcl] Illegal Node Index [%d].",
                              static_cast<int>(node));
            continue;
        }
        if (KindOf(&entries_[i]) == KdMclKind("BSPH"))
            ++n;
    }
    return n;
}

uint32_t KdMcl::KindOf(const KdMclEntry* entry) {
    if (!layoutOf(entry))
        return 0;
    const auto* c = reinterpret_cast<const uint8_t*>(entry->record);
    // The bytes are joined by shifts, so the host's byte order does not matter: "BSPH" gives
    // 0x42535048, the same as KdMclKind.
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | c[3];
}

int32_t KdMcl::NodeIdOf(const KdMclEntry* entry) {
    const int layout = layoutOf(entry);
    // The second layout has one more word ahead of the node id, so the id, the shape type and the
    // geometry address each sit one word later than in the first.
    return layout ? static_cast<int32_t>(words(entry)[layout == 1 ? 1 : 2]) : -1;
}

int32_t KdMcl::ShapeTypeOf(const KdMclEntry* entry) {
    const int layout = layoutOf(entry);
    return layout ? static_cast<int32_t>(words(entry)[layout == 1 ? 2 : 3]) : -1;
}

void* KdMcl::GeometryOf(const KdMclEntry* entry) {
    const int layout = layoutOf(entry);
    if (!layout)
        return nullptr;
    const uint32_t address = words(entry)[layout == 1 ? 3 : 4];
    const int32_t type = ShapeTypeOf(entry);
    const uint32_t size = type == kKdShapeSphere ? 32 : 48;
    // Blocks hold vectors: 16-byte aligned.
    if (!address || (address & 15) || !guest::isValid(address, size))
        return nullptr;
    return guest::toHost(address);
}

int32_t KdMcl::AttributeOf(const KdMclEntry* entry, int32_t i) {
    const int layout = layoutOf(entry);
    if (!layout || i < 0 || i > 2)
        return 0;
    return static_cast<int32_t>(words(entry)[(layout == 1 ? 4 : 8) + i]);
}

int KdMcl::GetParams(const KdMclEntry* entry, uint32_t out[5]) {
    if (!layoutOf(entry) || ShapeTypeOf(entry) != 0)
        return 0;
    const void* block = GeometryOf(entry);
    if (!block)
        return 0;
    std::memcpy(out, block, 20);
    return 1;
}

int KdMcl::GetCenter(const KdMclEntry* entry, uint32_t out[3]) {
    if (layoutOf(entry) != 2)
        return 0;
    for (int k = 0; k < 3; ++k)
        out[k] = words(entry)[8 + k];
    return 1;
}

float KdMcl::GetRadius(const KdMclEntry* entry, int32_t k) {
    if (layoutOf(entry) != 2 || k < 0 || k > 3)
        return 0.0f;
    float r;
    // Words 12 to 15 lie past the 32 bytes of a file record, which is why the layout test must
    // come first. The copy takes the bits as a float without an aliasing cast.
    std::memcpy(&r, &words(entry)[12 + k], 4);
    return r;
}
