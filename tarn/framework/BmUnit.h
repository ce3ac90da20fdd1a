#pragma once
// The unit entity: the base of everything that acts on the battle map. Over the collision
// entity it runs one unit state at a time (changed only through its own message queue, so a
// change requested during a frame takes effect at the unit's next dispatch), routes messages to
// the current state while it is still the one the sender meant, draws translucent below full
// opacity and keeps the resources it uses, releasing them all when it is killed. It also
// answers the queries effects and coordinate entities ask of a unit (its weapon object and
// model, the weapon's matrix, its matrices, whether it is drawn).
#include <cstdint>

#include "tarn/framework/BmSystemProcesses.h"
#include "tarn/framework/KdCollisionEntity.h"

class BmUnit;
class BmUnitState;
class KdMotionPlayer;

// A light set of the map: the ambient colour and two directional lights.
struct BmUnitLightSet {
    float ambient[4];
    float colour[2][4];
    float direction[2][3];
};
// Where the map's light sets come from (the battle map installs it): the index of the set at a
// unit (-1 none) and the set of an index (0 when there is none).
struct BmUnitLightSource {
    int32_t (*findIndex)(BmUnit* unit);
    int (*getSet)(int32_t index, BmUnitLightSet* out);
};
void BmUnitSetLightSource(const BmUnitLightSource* source);
class KdContainerCollision;
class KdMlxResource;
class SvLight;
class SvModelObject;

constexpr int32_t kBmUnitMesChangeState = 10000;
constexpr int32_t kBmUnitMesPostStateMessage = 10001;

class BmUnit : public KdCollisionEntity {
  public:
    // `flags` bits: the main motion finished (0x1) or looped (0x2), set by the motion player.
    static constexpr uint32_t kMotionFinished = 0x1;
    static constexpr uint32_t kMotionLooped = 0x2;
    static constexpr uint32_t kWorldRebuilt = 0x4;
    static constexpr uint32_t kMotionFrozen = 0x8;
    static constexpr uint32_t kDispatched = 0x20;
    static constexpr uint32_t kOnDemandDispatch = 0x40;
    static constexpr uint32_t kChangePending = 0x80;
    static constexpr uint32_t kStepped1 = 0x10000;
    static constexpr uint32_t kStepped2 = 0x20000;
    static constexpr uint32_t kPerFrameBits = 0x1 | 0x2 | 0x4 | 0x20 | 0x10000 | 0x20000;

    explicit BmUnit(Task* parent);
    ~BmUnit() override;

    // The unit that an entity is (its second tag word says so), or null.
    static BmUnit* FromEntity(KdEntity* entity);

    // Queues a change to `stateId` through the unit's message entry; the message stays alive in
    // the queue and takes further parameters. Null when the pool is empty or the entry refused
    // the message (nothing is then queued).
    KdMessageRecord* RequestChangeState(int32_t stateId);
    int OnChangeState(KdMessageRecord* message);
    int OnPostStateMessage(KdMessageRecord* message);
    void StepState();
    void StepStatePhase2();
    void UpdateMotion();
    // Replaces the motion controller with a new one (NewMotionPlayer); 1 when it exists.
    int CreateMotionController();
    // The motion player a unit class plays its motions with.
    virtual KdMotionPlayer* NewMotionPlayer();

    void Phase1Begin() override;
    void Phase2Begin() override;
    void Phase4Begin() override;
    void Draw() override;
    void Kill() override;
    void ProcessMessages() override;
    void UpdateNodeMatrices() override;
    void UpdateWorldMatrix() override;

    // Resources: enabled with reference counts, the id 0 is always ready.
    int AddResourceRef(uint64_t resourceId);
    int IsResourceFailed(uint64_t resourceId) const;
    int IsResourceReady(uint64_t resourceId) const;
    void SetLightMode(int32_t mode);
    // Makes the three area lights (ambient, two directional).
    void CreateLights();
    // The area lights of the set at the unit, cross-faded over 30 time units from the set of
    // the area left; `step` is the frame's time step.
    void UpdateAreaLights(float step);
    void AddRotation(int32_t dx, int32_t dy, int32_t dz);

    // The creation of a state object for an id (none in the base); called after every change.
    virtual BmUnitState* CreateState(int32_t stateId, KdMessageRecord* message);
    virtual void OnStateChanged() {}
    // The model container: resource slot 2.
    virtual KdMlxResource* GetModelContainer();
    // Item numbers in the model container (8 or more items move them up by 3): B is the
    // collision item.
    virtual int32_t GetItemIndexA();
    virtual int32_t GetItemIndexB();
    virtual int32_t GetItemIndexC();
    // The collision item of the model container (null when either is missing).
    KdContainerCollision* GetCollisionData();
    // The actor takes the shapes of the collision item when there is one.
    virtual void SetUpCollisionShape();
    void* GetResource(int32_t i) const {
        return i >= 0 && i < resourceCount ? resources[i] : nullptr;
    }

    // The unit's view (its link, which the concrete unit class embeds).
    void SetView(void* view) { link = view; }
    BmUnitState* GetState() const { return state; }
    int32_t GetStateId() const { return stateId; }

    // The weapon object handed to effect nodes built for the unit (null: none).
    virtual const void* GetWeaponObject() { return nullptr; }
    // The model object of the unit's weapon (null: none).
    virtual SvModelObject* GetWeaponModel() { return nullptr; }
    // The world matrix the weapon's nodes are placed by (null: the unit gives none).
    virtual const SvMatrix* GetWeaponMatrix() { return nullptr; }
    virtual const SvMatrix* GetUnitWorldMatrix() { return GetMatrix(); }
    virtual const SvMatrix* GetOwnMatrix() { return GetMatrix(); }
    virtual int IsDrawn() { return 1; }
    // The node followers take when they name none.
    virtual int32_t GetDefaultNode() { return 0; }
    // The draw-settings word of the unit's model object (0 without one).
    uint32_t GetModelWord() const;
    // The draw of the entity itself, translucent or not (the opacity path calls it).
    virtual void DrawEntity() { KdEntity::Draw(); }

    // The second tag word, read to recognise a unit.
    uint32_t reversedTag;
    struct ResourceRef {
        ResourceRef* next;
        uint32_t spare;
        uint64_t id;
        int32_t count;
    };
    ResourceRef* resourceRefs = nullptr;
    void* link = nullptr;
    uint32_t flags = 0;
    float opacity = 1.0f;
    uint64_t resourceIds[7] = {};
    int32_t resourceIdOwned[7] = {};
    int32_t lightMode = 0;
    KdMotionPlayer* motionController = nullptr;
    BmUnitState* state = nullptr;
    int32_t stateId = 0;
    void* resources[6] = {};
    int32_t resourceCount = 6;
    void* resources2[2] = {};
    int32_t resources2Count = 2;
    BmLight areaLights[3] = {};
    int32_t areaLightsReady = 0;
    int32_t areaLightFound = 0;
    int32_t areaFading = 0;
    float fadeTime = 0.0f;
    int32_t areaIndex = -1;
    int32_t previousAreaIndex = -1;
    uint64_t ownedResources[4] = {};

    int32_t partFlag = 0;
    int32_t motionState = -1;
    int32_t rebuild[3] = {};
    char name[56] = {};

  private:
    static const KdMessageMapEntry kMessageMap[];
    bool killed_ = false;
};
