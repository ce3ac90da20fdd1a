#pragma once
// The breakable map object: the base of the map objects that break and are repaired (the
// sandbag wall). Over the map object entity it reads its "SlgMapObjectBreakable" block (place,
// rotation, model, texture and collision ids, whether it starts broken), binds its map data
// object when placed (a restored object keeps its stored place), loads its model and texture
// once the scene unit requests its resources, and switches between the broken and the repaired
// look. With it come the map-object interface every gimmick object embeds and the collision
// object the breakable objects' collisions build on.
#include <cstdint>

#include "tarn/slg/map/SlgGimmickState.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/slg/map/SlgMapParamBlock.h"

struct KdCollisionHit;

// What a gimmick object answers where a unit's interface is asked: the kind of its map data
// object.
class SlgMapObjectInterface {
  public:
    SlgMapObjectInterface(KdEntity* owner, SlgMapEntity* link) : owner_(owner), link_(link) {}
    virtual ~SlgMapObjectInterface() = default;
    virtual int32_t GetKind() const { return link_ ? link_->GetKind() : -1; }
    virtual void Spare() {}
    KdEntity* GetOwner() const { return owner_; }
    SlgMapEntity* GetLink() const { return link_; }

  private:
    KdEntity* owner_;
    SlgMapEntity* link_;
};

// 16-bit angle units of a rotation in degrees (65536 a turn), truncated.
int32_t SlgDegreesToAngle(float degrees);

// The placement of a gimmick entity: notes whether the data object of its entity id exists in
// the scene being built (restored from a saved map), binds the link (instance id 0, the entity
// id, scene code and area, `payloadSize`), places the entity from the block (position at 16,
// rotation in degrees at 32, 36 and 40) and then, for a restored object, from the object's
// stored place; a new object stores the entity's. False when the link was not made.
bool SlgMapPlaceEntity(KdEntity* entity, SlgMapEntity* link, const SlgMapParamBlock& block,
                       int32_t payloadSize, bool* restored);

class SlgMapObjectBreakable : public SlgMapObjectEntity, public SlgGimmickEntity {
  public:
    // The data object's broken bit; the task flag that keeps the object from being drawn.
    static constexpr uint16_t kBroken = 0x8000;
    static constexpr uint32_t kHiddenTask = Task::kSkipDraw;

    explicit SlgMapObjectBreakable(Task* parent);
    ~SlgMapObjectBreakable() override;

    int SetBrokenDisplay() override;
    int SetRepairedDisplay() override;
    virtual bool HasMapPayload() const { return payload_ != nullptr; }
    // Binds the link to the entity's data object in the scene being built; places the object
    // from its block (or, for a restored data object, from the object) and resolves the block's
    // ids and the two extra ids in place. 1, or 0 when the link could not be made.
    virtual int AttachMapData(uint64_t* extraIds, int32_t payloadSize);
    // The load steps (0..4), run in the second phase.
    void Phase2Begin() override { Step(); }
    virtual void Step();
    void Kill() override;
    void OnContact(int32_t, int32_t, KdCollisionHit* hit) override { OnCollisionContact(hit); }
    virtual void OnCollisionContact(KdCollisionHit*) {}

    const SlgMapParamBlock& GetBlock() const { return block_; }
    SlgMapObjectInterface* GetMapInterface() { return &interface_; }
    int32_t GetLoadState() const { return loadState_; }

  protected:
    // Block offsets.
    static constexpr uint32_t kModel = 64;
    static constexpr uint32_t kTexture = 72;
    static constexpr uint32_t kCollision = 96;
    static constexpr uint32_t kStartsBroken = 104;

    SlgMapParamBlock block_;
    SlgMapObjectInterface interface_;
    int32_t loadState_ = 0;
    uint8_t* payload_ = nullptr;
    int32_t derivedWord_ = -1;
    bool enabled_ = false;
};

// The collision of a breakable object ("MOCB"): its actor's shapes come from the block's
// collision resource and, when given, a second collision resource; built once the scene unit
// requests the collision resources and the owner has its model.
class SlgMapObjectBreakableCollision : public SlgMapCollision {
  public:
    static constexpr uint32_t kTag = 0x4D4F4342;  // "MOCB"
    static constexpr uint32_t kFailed = 0x40000000;

    SlgMapObjectBreakableCollision(int32_t instanceId, SlgMapObjectBreakable* owner,
                                   uint64_t collisionId, uint64_t secondId);
    ~SlgMapObjectBreakableCollision() override;

    void DestroyOwner() override { delete this; }
    void ClearEntity(SlgMapEntity* entity) override;
    void Update() override { Step(); }
    virtual void Step();
    // Called once the shapes are built.
    virtual void OnShapesBuilt() {}
    // 1 when none of the actor's shapes flagged 8 meets an actor of the link's group.
    virtual int IsClearOfGroup();
    int32_t Query5() override { return IsClearOfGroup(); }

    uint32_t GetObjectFlags() const { return objectFlags_; }
    int32_t GetStep() const { return step_; }
    uint32_t GetTag() const { return tag_; }

  protected:
    // The mask and flags of the place test.
    uint32_t clearMask_ = 8;
    uint32_t clearFlags_ = 4;

  private:
    void disable();

    uint32_t tag_ = kTag;
    uint32_t objectFlags_ = 0;
    SlgMapObjectBreakable* owner_;
    uint64_t ids_[2];
    int32_t step_ = 0;
    bool enabled_ = false;
};
