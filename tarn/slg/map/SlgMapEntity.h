#pragma once
// Map entities: the link every entity of a battle map scene embeds (it finds or makes the
// entity's map data object, binds the map collision of the same instance id, registers with
// the entity server and keeps the parameter flags), and the entity server that files the links
// by instance id and area, keeps the env layer stack map entities draw into, applies an area's
// canvas and render parameters and relays the map scene's turn, phase and mode notices.
#include <cstdint>

#include "tarn/slg/map/SlgMapObjectSet.h"

class KdCollisionActor;
class KdEntity;
class SlgMapCollision;
class SvEnv;
class SvModelObject;
struct SvMatrixBuffer;
class SvScreen;
struct SvModelData;
struct SvPvsCell;
class Task;
struct SlgMapDataObject;

// The "SlgMapEntityBase" parameter block of an entity.
struct SlgMapEntityParam {
    int32_t mapObjectId = -1;
    int32_t flags = 0;
    uint8_t param = 0;

    static constexpr int32_t kNeverCulled = 0x1;
    static constexpr int32_t kSynchronised = 0x2;
    static constexpr int32_t kSubstituteIds = 0x4;
    static constexpr int32_t kLightmapLit = 0x8;
    static constexpr int32_t kOverLayer = 0x10;
    // 0x100 << v: absent from map variant v (0..5).
    static constexpr int32_t kAbsentVariant0 = 0x100;
};

class SlgMapEntity {
  public:
    static constexpr uint32_t kOwnerKindMask = 0xF;
    static constexpr uint32_t kOverLayer = 0x2000000;
    static constexpr uint32_t kLightmapLit = 0x4000000;
    static constexpr uint32_t kNeverCulled = 0x8000000;
    static constexpr uint32_t kSubstituteIds = 0x10000000;
    static constexpr uint32_t kLoaded = 0x20000000;
    static constexpr uint32_t kRequested = 0x40000000;
    static constexpr uint32_t kMarkedForRemoval = 0x80000000;

    SlgMapEntity() = default;
    virtual ~SlgMapEntity();
    SlgMapEntity(const SlgMapEntity&) = delete;
    SlgMapEntity& operator=(const SlgMapEntity&) = delete;

    virtual void SetCollision(SlgMapCollision* collision) { collision_ = collision; }
    virtual void ClearCollision(SlgMapCollision* collision);
    virtual const SlgMapEntityParam* GetEntityParam() { return nullptr; }
    virtual void OnCollisionNotify(int32_t, int32_t, int32_t) {}
    virtual void UpdateLighting() {}
    virtual const void* GetModelData() { return nullptr; }
    virtual SvModelObject* GetModelObject() { return nullptr; }
    virtual void ExecAtTurnBegin(int32_t) {}
    virtual void ExecAtTurnEnd(int32_t) {}
    virtual void ExecAtPhaseBegin(uint8_t) {}
    virtual void ExecAtPhaseEnd(uint8_t) {}
    virtual void ExecAtAmodeBegin() {}
    virtual void ExecAtAmodeEnd() {}
    virtual void ExecAtSniperTmodeBegin() {}
    virtual void ExecAtSniperTmodeEnd() {}
    virtual void Hook() {}
    // The embedding entity (kinds 1..3) and its task (kinds 2 and 3); the base sets it.
    virtual KdEntity* GetOwner() const {
        return ownerKind() >= 1 && ownerKind() <= 3 ? owner_ : nullptr;
    }
    Task* GetOwnerTask() const;

    // Finds the data object (by instance id, enabled ones only; else by entity id, scene code
    // and area, disabled ones included), makes one from the parameter record when none exists,
    // binds the collision of its id and registers with the entity server.
    bool Attach(int32_t instanceId, int32_t entityId, int32_t sceneCode, int32_t area,
                int32_t payloadSize);
    void Detach();
    int32_t GetKind() const;
    // Reports 5010 "%d/%d" when the parameter record names another map object.
    bool CheckKind(int32_t mapObjectId);
    int32_t GetInstanceId() const;
    int32_t GetArea() const;
    bool IsInMapVariant();
    void MarkForRemoval();
    // With link flag 0x10000000 the map scene information's substitute of a nonzero id.
    uint64_t ResolveResourceId(uint64_t id) const;
    void BeginOverLayer() const;
    void EndOverLayer() const;
    // Draws the model unless its bounding sphere (radius above 0) lies outside the view of the
    // current env layer; mode 0 is the plain draw. `nodes` replaces its node matrices.
    void Draw(SvModelObject* model, int32_t mode = 0, SvMatrixBuffer* nodes = nullptr);
    void SetLightmapIndex(int32_t index) { lightmap_ = index; }

    // The visibility cells of the area's constant scene that the actor's visible shapes (flag
    // 0x400, on an actor flagged 0x400) overlap, each once; always true.
    bool RefreshCells(const KdCollisionActor* actor);
    void ClearCells();
    int32_t GetCellCount() const { return cellCount_; }
    // A cell record: the grid indices x, z, y and a carried word.
    const int32_t* GetCell(int32_t i) const {
        return i >= 0 && i < cellCount_ ? cells_ + 4 * i : nullptr;
    }
    // Whether every cell lies in the visible set of the view cell (true without cells).
    bool AreCellsVisible(SvPvsCell* const* viewCell) const;
    // The three LOD distances of the model data become the negated first row of the scene
    // settings' distance table, when its header allows overrides (flag 0x8000).
    static void ApplyLodDistances(SvModelData* data);

    SlgMapDataObject* GetDataObject() const { return data_; }
    SlgMapCollision* GetCollision() const { return collision_; }
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    int32_t GetLightmapIndex() const { return lightmap_; }

    SlgMapEntity* hashNext = nullptr;
    SlgMapEntity* allNext = nullptr;
    SlgMapEntity* areaNext = nullptr;
    int32_t SetKey() const { return GetInstanceId(); }
    int32_t SetArea() const { return GetArea(); }

  protected:
    void SetOwner(KdEntity* owner, uint32_t kind) {
        owner_ = owner;
        flags_ = (flags_ & ~kOwnerKindMask) | (kind & kOwnerKindMask);
    }
    uint32_t ownerKind() const { return flags_ & kOwnerKindMask; }

  private:
    friend class SlgMapEntityServer;
    const SlgMapEntityParam* param_ = nullptr;
    // Filed in the entity server's set.
    bool filed_ = false;
    uint32_t flags_ = 0;
    SlgMapDataObject* data_ = nullptr;
    SlgMapCollision* collision_ = nullptr;
    KdEntity* owner_ = nullptr;
    int32_t cellCount_ = 0;
    int32_t* cells_ = nullptr;
    int32_t lightmap_ = -1;

    void mergeCells(const int32_t* records, int32_t count);
};

class SlgMapEntityServer {
  public:
    static constexpr uint32_t kTag = 0x4D454E53;   // "MENS"
    static constexpr uint32_t kDead = 0x44454144;  // "DEAD"
    static constexpr uint32_t kCloseUp = 0x8000;
    static constexpr uint32_t kPurgePending = 0x4000;
    static constexpr int32_t kLayers = 16;

    // A second one logs "[WRR] multi create SlgMapEntityServer" and replaces the first.
    SlgMapEntityServer();
    virtual ~SlgMapEntityServer();
    SlgMapEntityServer(const SlgMapEntityServer&) = delete;
    SlgMapEntityServer& operator=(const SlgMapEntityServer&) = delete;
    static SlgMapEntityServer* GetInstance();

    void AddEntity(SlgMapEntity* e);
    void RemoveEntity(SlgMapEntity* e);
    // Removes the link and kills its owner task (a link without one stops in the error trap).
    void DestroyEntity(SlgMapEntity* e);
    // Id 0 logs "[ERR] arg invalid. instance_id=%d" and gives null.
    SlgMapEntity* FindEntity(int32_t instanceId) const;
    SlgMapEntity* GetNextEntity(SlgMapEntity* prev, int32_t area, int32_t kind) const;
    SlgMapEntity* GetEntityByIndex(int32_t index, int32_t area, int32_t kind) const;
    int32_t CountEntities(int32_t area, int32_t kind) const;
    void DestroyAreaEntities(int32_t area);
    void DestroyAllEntities();
    void PurgeMarkedEntities();
    void ShrinkToFit() { set_.ShrinkToFit(); }

    // 0..4, else ignored: the canvas and render parameters of the area, its clips, the
    // lightmap, and every entity's lighting.
    void SetArea(int32_t area);
    int32_t GetArea() const { return area_; }

    // The env layer stack (16 entries, each naming an environment of the env server).
    SvEnv* SetEnvLayer(int32_t index);
    SvEnv* GetEnv() const;
    void PushEnvLayer();
    void PopEnvLayer();
    int32_t GetLayerDepth() const { return depth_; }
    int32_t GetLayer() const { return layers_[depth_]; }

    // The draw phase's set-up: layer 1, environment 0's camera after environment 1's, the own
    // screen copied from environment 1's with the area's clips, and a pushed light and attribute
    // block with draw layer 31 in both environments; `EndDraw` pops them again.
    void BeginDraw();
    void EndDraw();
    SvScreen* GetScreen() const { return screen_; }

    void ExecAtTurnBegin(int32_t value);
    void ExecAtTurnEnd(int32_t value);
    void ExecAtPhaseBegin(int32_t value);
    void ExecAtPhaseEnd(int32_t value);
    void ExecAtAmodeBegin();
    void ExecAtAmodeEnd();
    void ExecAtSniperTmodeBegin();
    void ExecAtSniperTmodeEnd();

    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    uint32_t GetTag() const { return tag_; }
    float GetClipNear() const { return clipNear_; }
    float GetClipFar() const { return clipFar_; }

  private:
    template <class F>
    void each(F f);

    uint32_t tag_ = kTag;
    uint32_t flags_ = 0;
    int32_t area_ = 0;
    SlgMapObjectSet<SlgMapEntity> set_;
    int32_t depth_ = 0;
    int32_t layers_[kLayers] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    float clipNear_ = 0.0f;
    float clipFar_ = 0.0f;
    SvScreen* screen_ = nullptr;
    // Which environments the open draw pushed blocks into.
    bool pushed_[2] = {false, false};
};

// Picks up to n distinct entries of ids[0..count) into `picked` (drawn without replacement
// from the caller's stream) and gives how many; `DisableUnpicked` disables the data object of
// every other id.
struct SvRandom;
int32_t SlgPickRandomIds(int32_t* picked, const int32_t* ids, int32_t count, int32_t n,
                         SvRandom* random);
void SlgDisableUnpicked(const int32_t* picked, int32_t pickedCount, const int32_t* ids,
                        int32_t count);
