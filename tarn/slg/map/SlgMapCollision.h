#pragma once
// Map collisions: the link every collidable map object embeds (it ties the collision to its map
// data object, its map entity and its collision actor), the server that files the links by
// instance id and area, and the plain static collision built from one collision resource.
#include <cstdint>

#include "tarn/slg/map/SlgMapObjectSet.h"

class KdCollisionActor;
class KdCollisionEntity;
struct KdCollisionHit;
class SlgMapEntity;
struct SlgMapDataObject;
struct SvVector;

// Whether a query hit is a unit (user value 0 is 1) of another side than `side` that is in play
// (status bit 0) and alive: one that holds a gimmick's zone against that side.
bool SlgMapHitIsLiveEnemy(const KdCollisionHit* hit, int32_t side);

class SlgMapCollision {
  public:
    static constexpr uint32_t kOwnerKindMask = 0xF;
    static constexpr uint32_t kAttached = 0x20000000;
    static constexpr uint32_t kReady = 0x40000000;
    static constexpr uint32_t kRequested = 0x80000000;

    SlgMapCollision() = default;
    // The link's own end: `Detach`.
    virtual ~SlgMapCollision();
    SlgMapCollision(const SlgMapCollision&) = delete;
    SlgMapCollision& operator=(const SlgMapCollision&) = delete;

    // The gimmick queries; gimmick collisions give them their own meanings.
    virtual int32_t Query1() { return -1; }
    virtual int32_t Query2(int32_t /*side*/, float, float) { return 0; }
    virtual int32_t Query3(int32_t /*side*/) { return 0; }
    virtual int32_t Query4() { return 0; }
    virtual int32_t Query5() { return 0; }
    // The point the gimmick offers a unit at `position` (a ladder or warp end); null for none.
    virtual const SvVector* Query6(const SvVector*) { return nullptr; }
    virtual int32_t Query7() { return 0; }
    virtual int32_t Query8() { return 1; }
    // Deletes the embedding object (a link without an owner stops in the error trap).
    virtual void DestroyOwner();
    virtual void SetEntity(SlgMapEntity* entity);
    virtual void ClearEntity(SlgMapEntity* entity);
    virtual void Update() {}
    void NotifyEntity(int32_t a, int32_t b, int32_t c);

    // Binds the enabled data object of the id (none: true and unbound), the entity of the id,
    // and files the link; false for id 0 or a link already bound.
    bool Attach(int32_t instanceId);
    void Detach();
    // Made on first use: user value 0 is 2 (a map object), user value 1 the instance id.
    KdCollisionActor* GetActor();
    KdCollisionActor* PeekActor() const { return actor_; }
    int32_t GetInstanceId() const;
    int32_t GetKind() const;
    int32_t GetArea() const;
    SlgMapDataObject* GetDataObject() const { return data_; }
    SlgMapEntity* GetEntity() const { return entity_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    uint32_t GetOwnerKind() const { return flags_ & kOwnerKindMask; }

    // The set's links and keys.
    SlgMapCollision* hashNext = nullptr;
    SlgMapCollision* allNext = nullptr;
    SlgMapCollision* areaNext = nullptr;
    int32_t SetKey() const { return GetInstanceId(); }
    int32_t SetArea() const { return GetArea(); }

  protected:
    void SetOwnerKind(uint32_t kind) { flags_ = (flags_ & ~kOwnerKindMask) | (kind & 0xF); }
    // Attaches to the id and gives `owner` the actor, in the group of the area, as a map object
    // of the id; null without an id or an owner.
    KdCollisionActor* AttachOwnedActor(int32_t instanceId, KdCollisionEntity* owner);

  private:
    uint32_t flags_ = 0;
    KdCollisionActor* actor_ = nullptr;
    SlgMapDataObject* data_ = nullptr;
    SlgMapEntity* entity_ = nullptr;
};

// The map collisions of the battle, one server at a time.
class SlgMapCollisionServer {
  public:
    static constexpr uint32_t kTag = 0x4D434C53;  // "MCLS"

    // A second one logs "[WRR] multi create SlgMapCollisionServer" and replaces the first.
    SlgMapCollisionServer();
    // Deletes the set, not the collisions.
    virtual ~SlgMapCollisionServer();
    SlgMapCollisionServer(const SlgMapCollisionServer&) = delete;
    SlgMapCollisionServer& operator=(const SlgMapCollisionServer&) = delete;
    static SlgMapCollisionServer* GetInstance();

    void AddCollision(SlgMapCollision* c) { set_.Insert(c); }
    void RemoveCollision(SlgMapCollision* c) { set_.Remove(c); }
    // Id 0 logs "[ERR] arg invalid. instance_id=%d" and gives null.
    SlgMapCollision* FindCollision(int32_t instanceId) const;
    // Area outside 0..4: the all-list; kind -1: any kind.
    SlgMapCollision* GetNextCollision(SlgMapCollision* prev, int32_t area, int32_t kind) const;
    int32_t CountCollisions(int32_t area, int32_t kind) const;
    void DestroyCollision(SlgMapCollision* c);
    void DestroyAreaCollisions(int32_t area);
    void DestroyAllCollisions();
    void ShrinkToFit() { set_.ShrinkToFit(); }
    int32_t GetArrayCapacity(int32_t area) const { return set_.Capacity(area); }
    void Update();

  private:
    SlgMapObjectSet<SlgMapCollision> set_;
};

// A collision built from resources while its area is active: 0 waits for the request and
// enables the resources, 1 waits while one is still enabling, 2 builds and sets the ready bit,
// 10 stays while requested, 20 clears the ready bit and releases.
class SlgMapResourceCollision : public SlgMapCollision {
  public:
    void Update() override;
    int32_t GetStep() const { return step_; }

  protected:
    virtual void EnableResources() = 0;
    virtual bool IsEnabling() const = 0;
    virtual void Build() = 0;
    virtual void Release() = 0;

  private:
    int32_t step_ = 0;
};

// The plain static collision: shapes from one collision resource (type 6), loaded while the
// scene unit requests the collision resources.
class SlgMapCollisionStatic : public SlgMapResourceCollision {
  public:
    static constexpr uint32_t kTag = 0x45535443;  // "ESTC"
    static constexpr uint32_t kResourceEnabled = 0x8000;
    // Shapes (and their actor) that take part in the area's visibility cells.
    static constexpr uint32_t kShapeVisibility = 0x400;
    static constexpr uint32_t kActorFlag4 = 0x4000;
    static constexpr uint32_t kActorFlag8 = 0x2000;
    static constexpr uint32_t kObjectAttached = 0x20000000;
    static constexpr uint32_t kBuildFailed = 0x40000000;

    explicit SlgMapCollisionStatic(int32_t instanceId);
    ~SlgMapCollisionStatic() override;

    void DestroyOwner() override { delete this; }
    void ClearEntity(SlgMapEntity* entity) override;
    void SetResourceId(uint64_t id) { resourceId_ = id; }
    uint64_t GetResourceId() const { return resourceId_; }
    uint32_t GetObjectFlags() const { return objectFlags_; }
    void SetObjectFlags(uint32_t bits) { objectFlags_ |= bits; }

  private:
    void EnableResources() override;
    bool IsEnabling() const override;
    void Build() override;
    void Release() override;

    uint32_t tag_ = kTag;
    uint32_t objectFlags_ = 0;
    uint64_t resourceId_ = 0;
};
