#pragma once
// The map scene: the task that owns the battle map while a battle runs. It creates and deletes
// the map servers, reads the map database, resolves the random selection of objects, and runs
// one scene unit per scene (the common scene, and the constant and variable scene of each area
// 0..4) that loads its scene package and takes its entities and collisions through their
// resource stages. Every operation is a message run as a step machine over frames, one at a
// time in the order sent.
#include <cstdint>

#include "tarn/framework/KdUnit.h"
#include "tarn/sv/SvMath.h"

class KdScene;
class SvPvsHandle;
class SlgGimmickStateServer;
class SlgMapCollisionServer;
class SlgMapDataServer;
class SlgMapEntityServer;
class SlgMapLightmap;
class SlgMapMineManager;
class SlgMapMultiDrawServer;
class SlgMapPacketServer;
class BmMapSceneInfo;

// What the owner hands over: the scene resource ids (0 = none) and their test-root flags.
struct SlgMapSceneSetup {
    uint64_t commonScene = 0;
    int32_t commonTestRoot = 0;
    uint64_t constantScene[5] = {};
    int32_t constantTestRoot[5] = {};
    uint64_t variableScene[5] = {};
    int32_t variableTestRoot[5] = {};
};

// How a unit makes and ends its `KdScene` from a loaded package image (the scene server by
// default; tests put their own scene in).
struct SlgMapSceneFactory {
    KdScene* (*create)(const void* image, uint32_t size);
    void (*destroy)(KdScene* scene);
};
void SlgMapSetSceneFactory(const SlgMapSceneFactory* factory);

class SlgMapSceneUnit : public KdUnit {
  public:
    static constexpr uint32_t kTag = 0x4D534E55;  // "MSNU"
    // Status bits (what the owner asks for).
    static constexpr uint32_t kEntitiesBuilt = 0x8000;
    static constexpr uint32_t kEntityResources = 0x4000;
    static constexpr uint32_t kCollisionsBuilt = 0x800;
    static constexpr uint32_t kCollisionResources = 0x400;
    // Unit flags.
    static constexpr uint32_t kSceneEnabled = 0x8000;
    static constexpr uint32_t kEntitiesExist = 0x4000;
    static constexpr uint32_t kEntitiesLoaded = 0x2000;
    static constexpr uint32_t kCollisionsExist = 0x1000;
    static constexpr uint32_t kCollisionsLoaded = 0x800;
    static constexpr uint32_t kTestRoot = 0x400;
    static constexpr uint32_t kEntityPack = 0x200;
    static constexpr uint32_t kCollisionPack = 0x100;
    // The game information's type registries are bound to the scene.
    static constexpr uint32_t kTypesBound = 0x10;
    static constexpr uint32_t kFailed = 0x40000000;

    enum Message : int32_t {
        kStart = 10000,
        kStop,
        kAbort,
        kEntityDestroy,
        kCollisionDestroy,
        kEntityRsLoad,
        kEntityRsUnload,
        kCollisionRsLoad,
        kCollisionRsUnload,
    };

    // kind: 0 common, 1 constant, 2 variable; area -1 for the common unit.
    SlgMapSceneUnit(Task* parent, uint64_t sceneId, int32_t area, int32_t testRoot, int32_t kind,
                    uint32_t layer);
    ~SlgMapSceneUnit() override;
    void Phase1Begin() override { ProcessMessages(); }
    // Releases everything before the task is killed.
    void Kill() override;

    // Queue START / STOP without running them.
    bool Start(uint32_t layer) { return send(kStart, int32_t(layer)); }
    bool Stop() { return send(kStop, 0); }
    // Raises the busy count first: the messages queued before the ABORT end as skipped.
    bool Abort();
    // Sends what brings the status to `target` (0 stops; 0x8000 builds the entities, 0x4000
    // loads their resources, 0x800 / 0x400 likewise the collisions).
    bool ChangeStatus(uint32_t target);
    bool IsBusy() const { return GetQueueHead() || GetActiveHead(); }
    // Kills the entities of the scene whose map entity link is marked for removal.
    void KillMarkedEntities();

    uint32_t GetStatus() const { return status_; }
    uint32_t GetUnitFlags() const { return flags_; }
    uint32_t GetLayer() const { return layer_; }
    uint32_t GetLoadedLayers() const { return loaded_; }
    int32_t GetBusyCount() const { return ct_; }
    int32_t GetKind() const { return kind_; }
    int32_t GetArea() const { return area_; }
    KdScene* GetScene() const { return scene_; }
    Task* GetEntityRoot() const { return root_; }
    bool HasFailed() const { return (flags_ & kFailed) != 0; }

    // The handlers (step machines: 0 to be called again, nonzero when done).
    int OnStart(KdMessageRecord* m);
    int OnStop(KdMessageRecord* m);
    int OnAbort(KdMessageRecord* m);
    int OnEntityDestroy(KdMessageRecord* m);
    int OnCollisionDestroy(KdMessageRecord* m);
    int OnEntityRsLoad(KdMessageRecord* m);
    int OnEntityRsUnload(KdMessageRecord* m);
    int OnCollisionRsLoad(KdMessageRecord* m);
    int OnCollisionRsUnload(KdMessageRecord* m);

  private:
    bool send(int32_t id, int32_t param);
    bool skipped(const char* name);
    void entityDestroy();
    void collisionDestroy();
    void releaseAll();
    // The scene code the logs name the unit by (1, area + 10, area + 20).
    uint32_t code() const;

    uint64_t sceneId_;
    uint32_t status_ = 0;
    uint32_t flags_ = 0;
    uint32_t loaded_ = 0;
    uint32_t layer_;
    int32_t ct_ = 0;
    int32_t kind_;
    int32_t area_;
    Task* root_ = nullptr;
    KdScene* scene_ = nullptr;
};

class SlgMapScene : public KdUnit {
  public:
    static constexpr uint32_t kTag = 0x4D53434E;  // "MSCN"
    static constexpr uint32_t kConstructed = 0x8000;
    static constexpr uint32_t kResolved = 0x4000;
    static constexpr uint32_t kWaitingList = 0x2000;
    static constexpr uint32_t kFailed = 0x40000000;

    enum Message : int32_t {
        kStart = 10000,
        kStop,
        kCommonRsCreate,
        kCommonRsDestroy,
        kConstructDbPre,
        kConstructDbPost,
        kCleanupDb,
        kAreaStart,
        kAreaStop,
        kAreaAbort,
        kAreaChangeStatus,
        kConstructFromFile,
        kResolveRandom,
        kExecAtTurnBegin,
        kExecAtTurnEnd,
        kExecAtPhaseBegin,
        kExecAtPhaseEnd,
        kExecAtAmodeBegin,
        kExecAtAmodeEnd,
        kExecAtSniperTmodeBegin,
        kExecAtSniperTmodeEnd,
    };

    // A second one logs "[WRR] multi create SlgMapScene" and replaces the first.
    SlgMapScene(Task* parent, const SlgMapSceneSetup& setup);
    ~SlgMapScene() override;
    static SlgMapScene* GetInstance();
    // Stops everything (as STOP does) before the task is killed.
    void Kill() override;

    bool Start() { return post(kStart); }
    bool Stop() { return post(kStop); }
    bool CreateCommonScene() { return post(kCommonRsCreate); }
    bool DestroyCommonScene() { return post(kCommonRsDestroy); }
    bool CleanupDatabase() { return post(kCleanupDb); }
    bool StartArea(int32_t area, uint32_t layer, int32_t startNow) {
        return post(kAreaStart, area, int32_t(layer), startNow);
    }
    bool StopArea(int32_t area) { return post(kAreaStop, area); }
    bool ChangeAreaStatus(int32_t area, uint32_t status) {
        return post(kAreaChangeStatus, area, int32_t(status));
    }
    // Messages 10004, 10011 (with the id, low word first) and 10005.
    bool ConstructFromFile(uint64_t resourceId);
    // The mines' objects first, then every area with a scene started with `layer` and stopped.
    bool ConstructFromScenes(uint32_t layer);
    // False for an area outside 0..4 or an abort that cannot be sent.
    bool AbortArea(int32_t area);
    // Seeds a stream (seed 0: a number from 1 to 32767), drops 20 draws and sends 10012 with
    // the mode and the stream's state.
    bool ResolveRandom(int32_t mode, int32_t seed);
    bool ExecAtTurnBegin(int32_t n) { return post(kExecAtTurnBegin, n); }
    bool ExecAtTurnEnd(int32_t n) { return post(kExecAtTurnEnd, n); }
    bool ExecAtPhaseBegin(int32_t phase) { return post(kExecAtPhaseBegin, phase & 0xFF); }
    bool ExecAtPhaseEnd(int32_t phase) { return post(kExecAtPhaseEnd, phase & 0xFF); }
    bool ExecAtAmodeBegin() { return post(kExecAtAmodeBegin); }
    bool ExecAtAmodeEnd() { return post(kExecAtAmodeEnd); }
    bool ExecAtSniperTmodeBegin() { return post(kExecAtSniperTmodeBegin); }
    bool ExecAtSniperTmodeEnd() { return post(kExecAtSniperTmodeEnd); }
    bool IsBusy() const { return GetQueueHead() || GetActiveHead(); }
    bool LoadFromPath(const char*, const char*) { return true; }
    KdScene* GetAreaScene(int32_t area) const;
    const SvPvsHandle* GetAreaPvs(int32_t area) const;

    // The stream's state after seeding (before the 20 dropped draws).
    static SvRandom SeedStream(int32_t seed);

    uint32_t GetSceneFlags() const { return flags_; }
    void ClearSceneFlags(uint32_t bits) { flags_ &= ~bits; }
    bool HasFailed() const { return (flags_ & kFailed) != 0; }
    int32_t GetCurrentArea() const { return currentArea_; }
    int32_t GetSceneCode() const { return sceneCode_; }
    uint32_t GetAbortedMask() const { return aborted_; }
    uint32_t GetTestRootMask() const { return testRoot_; }
    SlgMapSceneUnit* GetCommonUnit() const { return common_; }
    SlgMapSceneUnit* GetConstantUnit(int32_t area) const;
    SlgMapSceneUnit* GetVariableUnit(int32_t area) const;

    void Phase1Begin() override;
    void Phase1End() override;
    void Phase2Begin() override;
    void DrawBegin() override;
    void DrawEnd() override;
    // Shows every entity of the area, then, in the close-up, hides those whose cells the
    // camera's view cell does not see.
    void cullArea(int32_t area);

    // The handlers.
    int OnStart(KdMessageRecord* m);
    int OnStop(KdMessageRecord* m);
    int OnCommonRsCreate(KdMessageRecord* m);
    int OnCommonRsDestroy(KdMessageRecord* m);
    int OnConstructDbPre(KdMessageRecord* m);
    int OnConstructDbPost(KdMessageRecord* m);
    int OnCleanupDb(KdMessageRecord* m);
    int OnAreaStart(KdMessageRecord* m);
    int OnAreaStop(KdMessageRecord* m);
    int OnAreaAbort(KdMessageRecord* m);
    int OnAreaChangeStatus(KdMessageRecord* m);
    int OnConstructFromFile(KdMessageRecord* m);
    int OnResolveRandom(KdMessageRecord* m);
    int OnExec(KdMessageRecord* m);

  private:
    bool post(int32_t id, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0);
    void stopAll();
    void shrink();
    // Runs a unit's messages at once and gives whether it is idle.
    static bool idle(SlgMapSceneUnit* unit);
    void takeFailure(SlgMapSceneUnit* unit);
    SlgMapSceneUnit*& unitSlot(int32_t kind, int32_t area);

    uint32_t flags_ = 0;
    int32_t currentArea_ = -1;
    int32_t sceneCode_ = 0;
    uint32_t aborted_ = 0;
    uint32_t testRoot_ = 0;
    SlgMapSceneSetup setup_;
    SlgMapSceneUnit* common_ = nullptr;
    SlgMapSceneUnit* constant_[5] = {};
    SlgMapSceneUnit* variable_[5] = {};
    uint64_t database_ = 0;

    SlgMapDataServer* data_ = nullptr;
    SlgMapCollisionServer* collisions_ = nullptr;
    SlgMapEntityServer* entities_ = nullptr;
    SlgMapPacketServer* packets_ = nullptr;
    SlgGimmickStateServer* gimmicks_ = nullptr;
    BmMapSceneInfo* info_ = nullptr;
    SlgMapMultiDrawServer* multiDraw_ = nullptr;
    SlgMapMineManager* mines_ = nullptr;
    SlgMapLightmap* lightmap_ = nullptr;
};

// The keep counts of the random selection's three groups in a battle-area record (bytes 20,
// 21 and 22, signed).
int32_t SlgMapGetKeepCount(const uint8_t* areaRecord, int32_t group);
