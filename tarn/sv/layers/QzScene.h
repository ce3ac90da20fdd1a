#pragma once
// The package-driven scene of the model layers: built on a loaded package, it walks the
// package's resource records, node records and entity records and calls the derived scene's
// hooks for each (resources first, their ids bound into the package's reference slots, then the
// nodes, then one entity per entity record); unloading undoes the steps in reverse. It keeps the
// scene links registered in it in a 31-bucket table by id and in registration order.
//
// Package tables (root words, guest addresses read in place): word 2 the entity table {scene
// flags, count, 64-byte entity records}; word 3 the resource table {scene-level resource index
// + 1 (0: none), count, 64-byte resource records, reference-slot count, reference-slot offsets};
// word 1 the node records (the package's typed items); words 6 and 7 the priority blocks (count,
// and the word holding their address) and word 9 one further block: the resources they name are
// created before all others. A resource that could not be made logs "QzScene: <name> の生成に失敗".
#include <cstdint>

class QzPackage;
class QzSceneLink;

struct QzResourceRecord {
    uint32_t flags;      // 0x100: a part of the resource of table entry tableIndex; 0x200: of
                         // the scene-level resource, with subIndex2
    int32_t tableIndex;  // resource record whose resource is the parent
    int32_t subIndex;
    uint32_t name;  // the file name
    int32_t type;
    int32_t subIndex2;
    uint32_t idLow, idHigh;  // the resource id once created, 0 before
    uint32_t spare[8];
};
static_assert(sizeof(QzResourceRecord) == 64);

// An entity record's named entry: count record indices into the node records.
struct QzEntityEntry {
    uint32_t name;
    uint32_t count;
    uint32_t indices;
    uint32_t spare;
};
static_assert(sizeof(QzEntityEntry) == 16);

struct QzEntityRecord {
    uint32_t id;
    uint32_t value;
    uint32_t entryCount;
    uint32_t entries;  // the last entry's name is the type name
    uint32_t flags;    // kPvsControlled, kHasNode
    uint32_t nodeIndex;
    uint32_t parentId;  // 0: none
    uint32_t spare0;
    uint32_t nodeKeyLow, nodeKeyHigh;
    uint32_t spare[6];
    static constexpr uint32_t kPvsControlled = 1u << 0;
    static constexpr uint32_t kHasNode = 1u << 1;
};
static_assert(sizeof(QzEntityRecord) == 64);

// A named parameter of a placement record: count values.
struct QzPlacementParam {
    const char* name;
    uint32_t count;
    const uint32_t* values;
};

// The record a scene instantiates for one entity.
struct QzPlacementRecord {
    uint32_t id;
    const char* typeName;
    uint32_t paramCount;
    const QzPlacementParam* params;
    uint32_t parentId = 0;
    const QzEntityRecord* source = nullptr;  // the package's record, when from a package
};

class QzScene {
  public:
    static constexpr int kBuckets = 31;

    // A scene without package.
    QzScene() = default;
    // A scene on a loaded package, which it owns; an unusable package prints "QzPackage Data
    // Load Error." and leaves the scene without records.
    explicit QzScene(QzPackage* package);
    virtual ~QzScene();
    QzScene(const QzScene&) = delete;
    QzScene& operator=(const QzScene&) = delete;

    // The scene entities are built in (the scene server's current scene), or null.
    static QzScene* GetCurrent();
    static void SetCurrent(QzScene* scene);
    // The placement record being instantiated (null between entity creations).
    const QzPlacementRecord* GetInstancing() const { return instancing_; }
    void SetInstancing(const QzPlacementRecord* record) { instancing_ = record; }

    int GetLinkCount() const { return linkCount_; }
    // Link by registration index, or null outside.
    QzSceneLink* GetLink(int index) const;
    QzSceneLink* GetFirstLink() const { return first_; }
    // First link of the record id, or null.
    QzSceneLink* FindLink(uint32_t id) const;

    QzPackage* GetPackage() const { return package_; }
    bool HasPackage() const { return loaded_; }
    uint32_t GetResourceCount() const { return resourceCount_; }
    QzResourceRecord* GetResourceRecord(uint32_t index) const {
        return index < resourceCount_ ? resources_ + index : nullptr;
    }
    // The scene-level resource record, or null.
    QzResourceRecord* GetSceneResourceRecord() const;
    uint32_t GetEntityCount() const { return entityCount_; }
    static uint64_t IdOf(const QzResourceRecord* r) {
        return r ? (uint64_t(r->idHigh) << 32) | r->idLow : 0;
    }

    // Resources, reference slots, nodes and entities, each once.
    virtual void Build();
    // Entities, nodes, then resources.
    void Unload();
    void CreateResources();
    void ReleaseResources();
    void CreateEntities();
    void DestroyEntities();

  protected:
    // Hooks of the derived scene (the base creates nothing).
    virtual uint64_t CreateResource(QzResourceRecord*) { return 0; }
    virtual void ReleaseResource(QzResourceRecord*) {}
    virtual void CreateNodes() {}
    virtual void DestroyNodes() {}
    virtual QzSceneLink* CreateEntity(const QzPlacementRecord*, QzSceneLink*) { return nullptr; }
    virtual void DestroyEntity(QzSceneLink*) {}
    bool NodesCreated() const { return nodesCreated_; }

  private:
    friend class QzSceneLink;
    void readTables();
    void createResource(QzResourceRecord& r);
    void resolveReferences();
    void freePlacements();

    QzSceneLink* buckets_[kBuckets] = {};
    QzSceneLink* first_ = nullptr;
    QzSceneLink* last_ = nullptr;
    int linkCount_ = 0;
    const QzPlacementRecord* instancing_ = nullptr;

    QzPackage* package_ = nullptr;
    bool loaded_ = false;
    QzResourceRecord* resources_ = nullptr;
    uint32_t resourceCount_ = 0;
    uint32_t sceneResource_ = 0;
    QzEntityRecord* entities_ = nullptr;
    uint32_t entityCount_ = 0;
    QzPlacementRecord* placements_ = nullptr;
    bool resourcesCreated_ = false;
    bool referencesResolved_ = false;
    bool nodesCreated_ = false;
    bool entitiesCreated_ = false;
};
