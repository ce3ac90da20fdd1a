#pragma once
// The collision server (process "CollisionServer"): collision actors in groups, each group with
// a ground field that also gives it an 8x8 grid of 80-unit cells for a first test; it answers
// shape, actor, ray and ground queries for battle code.
#include <cstdint>

#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdUnit.h"

class KdCollisionActor;
class KdHeightField;
class KdEntity;

struct KdCollisionGroup {
    KdHeightField* field;
    KdCollisionActor* first;
    KdCollisionActor* last;
    uint32_t spare;
};

struct KdCollisionResultBuffer {
    KdCollisionHit* results;
    KdCollisionResultBuffer* previous;
    int32_t capacity;
};

struct KdCollisionGroundHit {
    SvVector normal;
    float height;
    KdCollisionActor* actor;
    int32_t flags;
};

// Query flags.
constexpr uint32_t kKdQueryStore = 0x1;
constexpr uint32_t kKdQueryDisabled = 0x2;
constexpr uint32_t kKdQueryFirst = 0x4;
constexpr uint32_t kKdQueryOncePerActor = 0x8;
constexpr uint32_t kKdQueryOncePerNode = 0x10;
constexpr uint32_t kKdQueryAccumulate = 0x100;
constexpr uint32_t kKdQueryKeepLength = 0x1000000;
constexpr uint32_t kKdQuerySegment = 0x2000000;

class KdCollisionServer : public KdUnit {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static Task* Create(Task* parent, const char* name, int32_t first, int32_t second);
    static KdCollisionServer* GetInstance();

    KdCollisionServer(Task* parent, int32_t groupCount);
    ~KdCollisionServer() override;

    int JoinGroup(KdCollisionActor* actor, int32_t g);
    int32_t LeaveGroup(KdCollisionActor* actor);
    int SetGroupField(int32_t g, KdHeightField* field);
    void ClearField(KdHeightField* field);
    KdHeightField* GetGroupField(int32_t g) const;
    int32_t GetGroupCount() const { return groupCount_; }
    const KdCollisionGroup* GetGroup(int32_t g) const;

    // Cells of the group grid that a sphere touches (at most its own and the eight around it).
    static void ComputeCells(const KdHeightField* field, uint32_t mask[2], const SvVector* centre,
                             float radius);
    void UpdateCells(KdCollisionActor* actor);
    void UpdateCells(KdEntity* entity);

    int32_t QueryShape(int32_t g, KdCollisionShape* shape, const SvVector* offset, uint32_t mask,
                       uint32_t flags);
    int32_t QueryActor(KdCollisionActor* actor, const SvVector* offset, uint32_t mask,
                       uint32_t flags);
    int32_t QueryRay(int32_t g, const SvVector* origin, const SvVector* direction, uint32_t mask,
                     uint32_t flags, float length);
    float QueryGround(int32_t g, const SvVector* point, KdCollisionGroundHit* out);
    float GetGroundHeight(int32_t g, const SvVector* point, SvVector* normal, int32_t* flags);

    KdCollisionHit* GetQueryResult(int32_t i) const;
    KdCollisionRayHit* GetRayResult(int32_t i) const;
    KdCollisionRayHit* GetNearestRayResult() const;
    const SvVector* GetAccumulatedPush() const { return &push_; }
    int32_t GetResultCapacity() const { return buffer_ ? buffer_->capacity : 0; }
    int32_t GetRayCapacity() const { return rayCapacity_; }

    int PushResultBuffer();
    void PopResultBuffer();
    int GrowResults();
    int GrowRayResults();

    static int32_t ShapeCategory(uint32_t flags);
    static uint32_t CategoryFlag(int32_t n);
    static int NoHit(int32_t, int32_t, int32_t, int32_t) { return 0; }

    void SetDrawNode(int32_t node) { drawNode_ = node; }
    void SetDrawCount(int32_t n);
    uint32_t GetDrawWord() const { return drawWord_; }
    // Low 24 bits: the shape flags to draw; top byte: the group (negative: none).
    void SetDrawWord(uint32_t word) {
        drawWord_ = word;
        SetDrawCount(drawCount_);
    }
    // The battle debug menu's info mode and draw mask: this build draws neither.
    void SetDebugInfoMode(int32_t) {}
    void SetDebugDrawMask(uint32_t) {}
    // Where the group to draw comes from (the battle settings); none keeps the word's group.
    static void SetDebugGroupSource(int32_t (*source)());
    // Draws the actors of the chosen group into a primitive batch of the current environment.
    void DebugDraw();
    void DebugDrawBegin() override { DebugDraw(); }
    // Coloured line strips (position-only vertices).
    static constexpr int kDebugKind = 6;

  private:
    KdCollisionRay probe_;
    SvVector push_ = {0.0f, 0.0f, 0.0f, 0.0f};
    KdCollisionResultBuffer* buffer_ = nullptr;
    KdCollisionGroup* groups_ = nullptr;
    KdCollisionRayHit* rays_ = nullptr;
    int32_t rayCapacity_ = 0;
    int32_t nearest_ = -1;
    int32_t spareWord_ = -1;
    uint32_t drawWord_ = 0;
    int8_t groupCount_ = 0;
    int32_t drawNode_ = -1;
    int32_t drawCount_ = 0;
};

// A list battle code fills with collision nodes; collecting adds nothing, so it stays empty.
struct KdCollisionList {
    struct Node {
        Node* next;
    };
    Node* first;
    int32_t count;
    int32_t type;
    void Init(int32_t typeWord);
    int Collect(int32_t) { return 0; }
    void Clear();
};
