#pragma once
// Collision shapes: the base of the sphere, capsule and oriented box, their 32-byte source
// record, the ray and hit records of the collision server, and the collision heap (the
// collision game heap) that shapes, actors and the server allocate from.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/KdMcl.h"
#include "tarn/sv/SvMath.h"

class KdCollisionActor;
class KdEntity;

void* KdCollisionHeapAlloc(uint32_t size);
void KdCollisionHeapFree(void* block);

// Error report codes of the collision layer.
constexpr int32_t kKdErrMclFormat = 7000;
constexpr int32_t kKdErrNodeIndex = 7100;
constexpr int32_t kKdErrCollisionHeap = 7200;
constexpr int32_t kKdErrZeroBox = 7300;

// Shape types.
constexpr int32_t kKdShapeSphere = 0;
constexpr int32_t kKdShapeCapsule = 1;
constexpr int32_t kKdShapeBox = 4;

// Shape-test flags.
constexpr uint32_t kKdTestVertical = 0x1;
constexpr uint32_t kKdTestHorizontal = 0x10000;

// Source record, first layout (the MCL records and the private record of a value shape).
struct KdCollisionShapeRecord {
    char kind[4];
    int32_t nodeId;
    int32_t shapeType;
    guest::GuestPtr<void> geometry;
    int32_t attributes[3];
    uint32_t reserved;
};
static_assert(sizeof(KdCollisionShapeRecord) == 32);
static_assert(offsetof(KdCollisionShapeRecord, nodeId) == 4 &&
              offsetof(KdCollisionShapeRecord, shapeType) == 8 &&
              offsetof(KdCollisionShapeRecord, geometry) == 12 &&
              offsetof(KdCollisionShapeRecord, attributes) == 16);

struct KdCollisionSphereGeometry {
    SvVector centre;
    float radius;
    float spare[3];
};
static_assert(sizeof(KdCollisionSphereGeometry) == 32);

struct KdCollisionCapsuleGeometry {
    SvVector points[2];
    float radius;
    float spare[3];
};
static_assert(sizeof(KdCollisionCapsuleGeometry) == 48);

struct KdCollisionRay {
    SvVector origin;
    SvVector end;
    SvVector offset;
    SvVector direction;
    float length;
};

struct KdCollisionRayHit {
    SvVector point;
    SvVector normal;
    float distance;
    KdEntity* entity;
    KdCollisionActor* actor;
    class KdCollisionShape* shape;
    int32_t attribute;
    int32_t spare;
};

struct KdCollisionHit {
    SvVector push;
    KdEntity* entity;
    KdCollisionActor* actor;
    class KdCollisionShape* shape;
    int32_t spare;
};

class KdCollisionShape {
  public:
    // Flags word.
    static constexpr uint32_t kEnabled = 0x1;
    static constexpr uint32_t kBounding = 0x2;
    // State word.
    static constexpr uint32_t kFromRecord = 0x1;
    static constexpr uint32_t kOwnsRecord = 0x2;
    static constexpr uint32_t kOwnsGeometry = 0x4;
    static constexpr uint32_t kWorldCached = 0x8;
    static constexpr uint32_t kHighlighted = 0x10000;
    static constexpr uint32_t kLayoutA = 0x80000000u;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    KdCollisionShape(KdCollisionActor* actor, int32_t nodeId, uint32_t flags, int32_t type,
                     const int32_t* attributes);
    KdCollisionShape(const KdMclEntry* entry, uint32_t flags);
    virtual ~KdCollisionShape();
    KdCollisionShape(const KdCollisionShape&) = delete;
    KdCollisionShape& operator=(const KdCollisionShape&) = delete;

    virtual int SetSourceMatrix(const SvMatrix* matrix);
    virtual void CacheWorld();
    virtual void GetWorldCentre(SvVector* out);
    virtual float GetBoundingRadius() { return 0.0f; }
    virtual void GetBounds(SvVector* min, SvVector* max);
    // A against `other` with A moved by offset; on a hit the push that moves A out of it.
    virtual int TestShape(KdCollisionShape* other, const SvVector* offset, SvVector* push,
                          uint32_t flags);
    virtual int TestRay(KdCollisionRayHit*, const KdCollisionRay*) { return 0; }
    virtual int TestSegment(KdCollisionRayHit*, const KdCollisionRay*) { return 0; }
    // Line vertices of the shape in `colour` into the open primitive batch.
    virtual void DrawDebug(uint32_t) {}

    // The record's type word (-1 without record).
    int32_t GetType() const;
    // Attribute word i of the record, as stored (0 without record).
    int32_t GetAttribute(int32_t i) const;
    void SetEnabled(int flag);
    int IsEnabled() const { return (flags_ & kEnabled) != 0; }
    // A shape whose record or geometry could not be made is never tested.
    int IsUsable() const { return record_ && geometry_; }
    // The geometry block (sphere and capsule layouts above; null without one).
    const void* GetGeometry() const { return geometry_; }
    void GetSourceMatrix(SvMatrix* out) const;

    KdCollisionActor* GetOwner() const { return owner_; }
    void SetOwner(KdCollisionActor* actor) { owner_ = actor; }
    KdCollisionShape* GetNext() const { return next_; }
    void SetNext(KdCollisionShape* next) { next_ = next; }
    int32_t GetNodeId() const { return nodeId_; }
    void SetNodeId(int32_t id) { nodeId_ = id; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    uint32_t GetState() const { return state_; }
    void SetState(uint32_t state) { state_ = state; }
    KdCollisionShapeRecord* GetRecord() const { return record_; }
    const SvMatrix* GetSourceMatrixPointer() const { return source_; }

  protected:
    // The hit of a ray test at `distance` along the ray, its normal pointing from `centre`
    // (the shape's nearest inner point) out through the hit point.
    static void setRayHit(KdCollisionRayHit* hit, const KdCollisionRay* ray, float distance);
    static void setHitNormalFrom(KdCollisionRayHit* hit, const SvVector& centre);
    // The hit of a segment test at `point`.
    static void setSegmentHit(KdCollisionRayHit* hit, const KdCollisionRay* ray,
                              const SvVector& point);
    // Puts the shape on node `nodeId` of the actor with `flags`; a record of layout A takes the
    // node and the three attributes (when given).
    void place(KdCollisionActor* actor, int32_t nodeId, uint32_t flags, const int32_t* attributes);
    // Geometry block from the record (in place) or a new block of `size` bytes from the
    // collision heap (reporting `failText` with 7200 when it cannot be had).
    void* recordGeometry(const KdMclEntry* entry, int32_t type);
    void* ownGeometry(uint32_t size, const char* failText);

    const SvMatrix* source_ = nullptr;
    KdCollisionActor* owner_ = nullptr;
    KdCollisionShape* next_ = nullptr;
    int32_t nodeId_ = -1;
    uint32_t flags_ = 0;
    uint32_t state_ = 0;
    KdCollisionShapeRecord* record_ = nullptr;
    void* geometry_ = nullptr;
};
