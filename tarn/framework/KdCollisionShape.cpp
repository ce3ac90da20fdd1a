/*
 * Holds what the collision shapes share: a source record with type and attributes, a geometry
 * block, and the node, owner or matrix that places them in the world. A shape either allocates its
 * own record or points at the one in an MCL entry, and bits in state_ remember which, so the
 * destructor frees just what the shape allocated. The base constructor settles the record first; a
 * derived constructor then gets its block from ownGeometry or recordGeometry and stores it in
 * geometry_ itself. When an allocation fails, kEnabled is cleared and the pointer stays null.
 */
#include "tarn/framework/KdCollisionShape.h"

#include <cstring>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionContact.h"
#include "tarn/framework/KdCollisionGeometry.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqTag.h"

void* KdCollisionHeapAlloc(uint32_t size) {
    YqHeap* heap = BmGameHeapsGet(kBmHeapCollision);
    return heap ? heap->Alloc(size, YQ_CALLER()) : nullptr;
}

void KdCollisionHeapFree(void* block) {
    if (block)
        YqFree(block, YQ_CALLER());
}

// Because the operator is noexcept, a null return makes the new expression yield null without
// running a constructor, so callers must check the result.
void* KdCollisionShape::operator new(size_t size) noexcept {
    return size > 0xFFFF ? nullptr : KdCollisionHeapAlloc(static_cast<uint32_t>(size));
}

void KdCollisionShape::operator delete(void* p) noexcept {
    KdCollisionHeapFree(p);
}

KdCollisionShape::KdCollisionShape(KdCollisionActor* actor, int32_t nodeId, uint32_t flags,
                                   int32_t type, const int32_t* attributes)
    : owner_(actor), nodeId_(nodeId), flags_(flags | kEnabled) {
    auto* record =
        static_cast<KdCollisionShapeRecord*>(KdCollisionHeapAlloc(sizeof(KdCollisionShapeRecord)));
    if (!record) {
        ErrorDialogPrintf(kKdErrCollisionHeap, "[KdCollisionShape] KdCollisionHeapAlloc Failed.");
        flags_ &= ~kEnabled;
        return;
    }
    *record = KdCollisionShapeRecord{};
    record->nodeId = nodeId;
    record->shapeType = type;
    if (attributes)
        std::memcpy(record->attributes, attributes, sizeof(record->attributes));
    record_ = record;
    // Set only once the record exists; after a failed allocation the state stays 0 and the
    // destructor frees nothing.
    state_ = kLayoutA | kOwnsRecord;
}

KdCollisionShape::KdCollisionShape(const KdMclEntry* entry, uint32_t flags)
    : flags_(flags | kEnabled) {
    record_ = entry ? entry->record : nullptr;
    if (!record_) {
        flags_ &= ~kEnabled;
        return;
    }
    if (entry->flags & 1) {
        nodeId_ = record_->nodeId;
        state_ = kLayoutA | kFromRecord;
    } else {
        // The two layouts differ: the first has the node in word 1, the type in word 2 and
        // attributes from word 4; the other has them in word 2, word 3 and from word 8.
        nodeId_ = reinterpret_cast<const int32_t*>(record_)[2];
        state_ = kFromRecord;
    }
}

KdCollisionShape::~KdCollisionShape() {
    if (state_ & kOwnsGeometry)
        KdCollisionHeapFree(geometry_);
    if (state_ & kOwnsRecord)
        KdCollisionHeapFree(record_);
    geometry_ = nullptr;
    record_ = nullptr;
}

// Without a record GetType gives -1, so a missing record and a record of another shape type both
// end in null, and a box is not read as a sphere.
void* KdCollisionShape::recordGeometry(const KdMclEntry* entry, int32_t type) {
    if (!entry || GetType() != type)
        return nullptr;
    return KdMcl::GeometryOf(entry);
}

// The caller must store the returned block in geometry_, since the destructor frees it through
// that member.
void* KdCollisionShape::ownGeometry(uint32_t size, const char* failText) {
    void* block = KdCollisionHeapAlloc(size);
    if (!block) {
        ErrorDialogPrintf(kKdErrCollisionHeap, "%s", failText);
        flags_ &= ~kEnabled;
        return nullptr;
    }
    std::memset(block, 0, size);
    state_ |= kOwnsGeometry;
    // Only the first layout keeps a geometry pointer in word 3; in the other that word is the
    // type, which this write would destroy.
    if (record_ && (state_ & kLayoutA))
        record_->geometry = block;
    return block;
}

int KdCollisionShape::SetSourceMatrix(const SvMatrix* matrix) {
    source_ = matrix;
    return 1;
}

void KdCollisionShape::CacheWorld() {
    state_ |= kWorldCached;
}

void KdCollisionShape::GetWorldCentre(SvVector* out) {
    SvMatrix m;
    GetSourceMatrix(&m);
    SvMtxGetTranslation(out, &m);
    out->w = 1.0f;
}

void KdCollisionShape::GetBounds(SvVector* min, SvVector* max) {
    SvVec4Set(min, 0.0f, 0.0f, 0.0f, 0.0f);
    SvVec4Set(max, 0.0f, 0.0f, 0.0f, 0.0f);
}

int KdCollisionShape::TestShape(KdCollisionShape* other, const SvVector* offset, SvVector* push,
                                uint32_t flags) {
    return KdCollisionTestPair(this, other, offset, push, flags);
}

int32_t KdCollisionShape::GetType() const {
    if (!record_)
        return -1;
    const auto* words = reinterpret_cast<const int32_t*>(record_);
    return (state_ & kLayoutA) ? words[2] : words[3];
}

// The index is not checked. GetAttribute(2) reads word 6 in the first layout and word 10 in the
// other.
int32_t KdCollisionShape::GetAttribute(int32_t i) const {
    if (!record_)
        return 0;
    const auto* words = reinterpret_cast<const int32_t*>(record_);
    return (state_ & kLayoutA) ? words[4 + i] : words[8 + i];
}

void KdCollisionShape::SetEnabled(int flag) {
    if (flag)
        flags_ |= kEnabled;
    else
        flags_ &= ~kEnabled;
}

// An explicit source matrix wins over the owner; without either a source or a base matrix the
// shape sits at the identity. A negative node id, no entity or no node matrix leaves the owner's
// base matrix alone.
void KdCollisionShape::GetSourceMatrix(SvMatrix* out) const {
    if (source_) {
        *out = *source_;
        return;
    }
    const SvMatrix* base = owner_ ? owner_->FindBaseMatrix() : nullptr;
    if (!base) {
        SvMtxIdentity(out);
        return;
    }
    KdEntity* entity = owner_->GetEntity();
    const SvMatrix* node = (nodeId_ >= 0 && entity) ? entity->GetNodeMatrix(nodeId_) : nullptr;
    if (node)
        SvMtxMultiply(out, node, base);
    else
        *out = *base;
}

void KdCollisionShape::setRayHit(KdCollisionRayHit* hit, const KdCollisionRay* ray,
                                 float distance) {
    hit->distance = distance;
    SvVec4Set(&hit->point, ray->origin.x + ray->direction.x * distance,
              ray->origin.y + ray->direction.y * distance,
              ray->origin.z + ray->direction.z * distance, 1.0f);
}

// Reads hit->point, so setRayHit has to run first.
void KdCollisionShape::setHitNormalFrom(KdCollisionRayHit* hit, const SvVector& centre) {
    SvVector normal{hit->point.x - centre.x, hit->point.y - centre.y, hit->point.z - centre.z,
                    0.0f};
    SvVec3Normalize(&normal, nullptr);
    hit->normal = normal;
}

// The distance is measured from the ray origin to the point; hit->normal is not written.
void KdCollisionShape::setSegmentHit(KdCollisionRayHit* hit, const KdCollisionRay* ray,
                                     const SvVector& point) {
    hit->point = point;
    hit->point.w = 1.0f;
    hit->distance = KdDistance(&ray->origin, &point);
}

// Flags replace the old word as given, without the kEnabled that the constructors add, so flags
// lacking that bit switch the shape off.
void KdCollisionShape::place(KdCollisionActor* actor, int32_t nodeId, uint32_t flags,
                             const int32_t* attributes) {
    owner_ = actor;
    nodeId_ = nodeId;
    flags_ = flags;
    if (record_ && (state_ & kLayoutA)) {
        record_->nodeId = nodeId;
        if (attributes)
            for (int i = 0; i < 3; ++i)
                record_->attributes[i] = attributes[i];
    }
}
