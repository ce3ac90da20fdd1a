#pragma once
// Collision actor: the collision body of one object. Its shapes are kept in lists by model node,
// each node led by its bounding sphere; the owner entity's matrices place them in the world. An
// actor belongs to one group of the collision server.
#include <cstdint>

#include "tarn/framework/KdCollisionShape.h"

class KdEntity;
class KdMcl;
class KdContainerCollision;
class KdCollisionSphere;

class SvModel;

struct KdCollisionNode {
    SvVector centre;
    KdCollisionShape* first;
    int32_t shapeCount;
    uint32_t cells[2];
};

class KdCollisionActor {
  public:
    // Flags word.
    static constexpr uint32_t kEnabled = 0x1;
    static constexpr uint32_t kStatic = 0x2;
    static constexpr uint32_t kOwnerFlag4 = 0x4;
    static constexpr uint32_t kOwnerFlag8 = 0x8;
    static constexpr uint32_t kNoPreTest = 0x10;
    static constexpr uint32_t kFrozen = 0x20;
    // Ground shapes that the height query follows.
    static constexpr uint32_t kGroundFlag = 0x20;

    explicit KdCollisionActor(KdEntity* entity);
    ~KdCollisionActor();
    KdCollisionActor(const KdCollisionActor&) = delete;
    KdCollisionActor& operator=(const KdCollisionActor&) = delete;

    int32_t GetGroup() const { return static_cast<int8_t>(group_ >> 24); }
    void SetGroup(int32_t g);
    uint32_t GetGroupWord() const { return group_; }
    KdEntity* GetEntity() const { return entity_; }
    void SetEntity(KdEntity* entity) { entity_ = entity; }
    int32_t GetUserValue(int32_t i) const;
    void SetUserValue(int32_t i, int32_t v);
    uint32_t GetFlags() const { return flags_; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }
    int IsEnabled() const { return (flags_ & kEnabled) != 0; }
    void SetDynamic(int flag);

    void AllocateNodes(int32_t n);
    void ReleaseShapes();
    int32_t GetNodeCount() const { return nodeCount_; }
    KdCollisionNode* GetNode(int32_t i) const;
    KdCollisionNode* FindNode(int32_t nodeId) const;
    KdCollisionShape* GetFirstShape(int32_t i) const;
    KdCollisionSphere* GetBoundingSphere(int32_t i) const;
    KdCollisionShape* FindShape(uint32_t mask, KdCollisionShape* after, int32_t i) const;
    float GetNodeRadius(int32_t i) const;
    int NodeTouchesCells(uint32_t lo, uint32_t hi, int32_t i) const;
    // Draws the enabled shapes that share a flag bit with mask, of every node (node < 0) or one.
    void DrawDebug(uint32_t mask, int32_t node) const;

    void AddShape(KdCollisionShape* shape, KdCollisionNode* node);
    KdCollisionShape* AddSphere(const KdMclEntry* entry, uint32_t flags, KdCollisionNode* node);
    KdCollisionShape* AddCapsule(const KdMclEntry* entry, uint32_t flags, KdCollisionNode* node);
    KdCollisionShape* AddBox(const KdMclEntry* entry, uint32_t flags, KdCollisionNode* node);
    KdCollisionShape* AddSphere(int32_t nodeId, const SvVector* centre, uint32_t flags,
                                const int32_t* attributes, float radius, KdCollisionNode* node);
    KdCollisionShape* AddBox(int32_t nodeId, const SvVector* centre, const SvRot* rotation,
                             const SvVector* halfExtents, uint32_t flags, const int32_t* attributes,
                             KdCollisionNode* node);
    KdCollisionShape* CreateShapeFromRecord(const KdMclEntry* entry, uint32_t flags,
                                            KdCollisionNode* node);
    void CreateShapeForKind(const KdMclEntry* entry, KdCollisionNode* node);
    // Category flags of a collision kind (big-endian four-character code); -1 for a kind that
    // is not known.
    static int32_t KindFlags(uint32_t kind);

    int AttachMcl(KdMcl* mcl);
    void DetachMcl(KdMcl* mcl);
    void BuildFromMcl(KdMcl* mcl);
    void AddFromMcl(KdMcl* mcl);
    void BuildFromContainer(KdContainerCollision* container);
    // With a source model, each new shape's node number (a node index of the source model) is
    // turned into the index of the node of the same id in the entity's model.
    void AddFromContainer(KdContainerCollision* container, const SvModel* source = nullptr);
    int ResolveNodeIndex(const SvModel* source, KdCollisionShape* shape);

    void UpdateCacheMatrix();
    // The owner entity's world matrix, else the cached base matrix; null when neither exists.
    const SvMatrix* FindBaseMatrix() const;
    const SvMatrix* GetBaseMatrix() const;
    void GetNodeReferencePoint(SvVector* out, int32_t i) const;
    void GetNodeWorldCentre(SvVector* out, int32_t i) const;

    void NotifyContact(int32_t a, int32_t b, KdCollisionHit* hit);
    void NotifyTouch(int32_t attribute, KdCollisionHit* record);
    int TouchesShape(uint32_t mask, KdCollisionShape* shape, int boundingOnly) const;
    void OnReset() {}

    // Links of the server's group list.
    KdCollisionActor* prev = nullptr;
    KdCollisionActor* next = nullptr;

  private:
    struct MclLink {
        MclLink* prev;
        MclLink* next;
        KdMcl* mcl;
    };
    KdCollisionShape* finishShape(KdCollisionShape* shape, KdCollisionNode* node);
    void shapesFromRecords(KdMcl* mcl, int32_t boundingCount);

    KdEntity* entity_ = nullptr;
    KdCollisionNode* nodes_ = nullptr;
    SvMatrix* cache_ = nullptr;
    MclLink* links_ = nullptr;
    int32_t nodeCount_ = 0;
    uint32_t group_ = 0xFF000000u;
    uint32_t flags_ = kEnabled;
    int32_t user_[2] = {0, 0};
};
