#pragma once
// The soft effects' shared pieces: the quad lists every general effect writes its camera-facing
// quads into, colour fades, element spawners, the facing basis, the base class of the general
// effects, and the general effect list that makes them by kind.
#include <cstdint>

#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/sv/SvMath.h"

class KdContainer;
class SvObject;
class SvModel;
class SvVertexBuffer;

// One vertex of the shared batches: 24 bytes.
struct SlgQuadVertex {
    float u, v;
    uint32_t colour;  // 0xAABBGGRR
    float x, y, z;
};
static_assert(sizeof(SlgQuadVertex) == 24);

// The four vertices of a unit quad drawn through an element's matrix: (-0.5, 0.5) with (umin,
// vmin), (0.5, 0.5) (umax, vmin), (-0.5, -0.5) (umin, vmax), (0.5, -0.5) (umax, vmax), in the
// state's colour.
void SlgWriteUnitQuad(SlgQuadVertex* q, const SlgElementState& s);

// A double-buffered vertex buffer of 24-byte vertices (null when it cannot be made), its lock
// for this frame's writes (null without memory) and its hand-over.
SvVertexBuffer* SlgMakeVertexBuffer(uint32_t vertices);
SlgQuadVertex* SlgLockVertices(SvVertexBuffer* buffer);
void SlgUnlockVertices(SvVertexBuffer* buffer);
// The length of a list linked through `next`.
template <class Node>
int SlgCountLinked(const Node* head) {
    int n = 0;
    for (; head; head = head->next)
        ++n;
    return n;
}

// Graphics objects made while no object manager exists are the maker's to delete.
void SlgReleaseObject(SvObject* object);

struct SlgQuadList {
    SlgQuadVertex* vertices = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    // Appends while below the capacity, else nothing.
    void AddVertex(const SvVector& position, uint32_t colour, float u, float v);
    bool HasRoom(int32_t n) const { return vertices && count + n <= capacity; }
};

struct SlgColorFade {
    float duration = -1.0f;
    uint8_t start[4] = {255, 255, 255, 255};
    uint8_t end[4] = {255, 255, 255, 255};
    float rate[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    void SetStart(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetEnd(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void Prepare();
    uint32_t Evaluate(int running, float time) const;
};

// One camera-facing quad when the list has room for four vertices: centre + offset -+ a + b with
// a = basis row 0 x half width and b = basis row 1 x half height; (-a, +b) with (u 0, v 0),
// (+a, +b) (1, 0), (-a, -b) (0, 1), (+a, -b) (1, 1).
void SlgEmitQuad(SlgQuadList* list, const SvVector& centre, const SvMatrix& basis, float halfWidth,
                 float halfHeight, const SvVector& offset, uint32_t colour);

// Rows: normalise(up x direction), up, direction.
void SlgMakeBasis(const SvVector* direction, const SvVector* up, SvMatrix* out);

// Wakes one sleeping element per interval.
struct SlgElementActive {
    int32_t active = 0;
    float age = 0.0f;
};
class SlgEffectSpawner {
  public:
    SlgEffectSpawner(uint8_t count, float interval);
    virtual ~SlgEffectSpawner();
    SlgEffectSpawner(const SlgEffectSpawner&) = delete;
    SlgEffectSpawner& operator=(const SlgEffectSpawner&) = delete;
    void Tick(float dt);
    void SetElement(int i, SlgElementActive* element);
    uint8_t GetCount() const { return count_; }
    int IsRunning() const { return running_; }

  private:
    uint8_t count_ = 0;
    float interval_ = 0.0f;
    float timer_ = 0.0f;
    int32_t running_ = 0;
    SlgElementActive** elements_ = nullptr;
};

// One quad of a general effect.
struct SlgSoftElement {
    int32_t list = 0;  // quad list 0..5
    float halfWidth = 0.0f;
    float halfHeight = 0.0f;
    float depthOffset = 0.0f;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t angles[3] = {0, 0, 0};
    SlgElementActive state;
    uint32_t colour = 0xFFFFFFFFu;
    // The element's components (owned) and the state they work on.
    SlgComponentNode* components = nullptr;
    SlgElementState transform{};
};

class SlgSoftEffect {
  public:
    static constexpr uint8_t kFinished = 0x1;
    static constexpr uint8_t kHidden = 0x2;
    static constexpr int kQuadLists = 6;

    SlgSoftEffect();
    virtual ~SlgSoftEffect();
    SlgSoftEffect(const SlgSoftEffect&) = delete;
    SlgSoftEffect& operator=(const SlgSoftEffect&) = delete;

    // 1 to keep, 0 when finished.
    virtual int Update(float dt);
    virtual void BuildQuads(SlgQuadList* lists, const SvVector* eye, const SvVector* up);
    virtual void DrawModel() {}
    virtual void Draw() {}
    virtual void SetResources(SvObject* texture, SvModel* model);
    // 0: remove now; 1: the effect ends by itself.
    virtual int RequestStop() { return 0; }
    virtual int Resume() { return 0; }
    virtual int GetValue() { return value; }
    virtual void Reset(uint8_t mode);
    // The owner unit's answer whether it hides its effects (0 without an owner).
    virtual int IsHeldByOwner(int32_t a, int32_t b);
    // Each active element with components: its matrix rebuilt from its base matrix (which node
    // follows set), then every component applied with dt.
    virtual void UpdateElements(float dt);
    void SetPosition(const SvVector* v);
    // Makes `n` elements (zeroed); 0 when they cannot be allocated.
    int AllocElements(int32_t n);

    uint8_t stateFlags = 0;
    float age = 0.0f;
    float life = 0.0f;
    SvVector position = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t roll = 0;
    int32_t elementCount = 0;
    int32_t value = 0;
    int32_t spawnerCount = 0;
    SvMatrix matrix;
    int32_t owner = -1;
    int32_t loop = 0;
    SlgSoftElement* elements = nullptr;
    SlgEffectSpawner** spawners = nullptr;
    SvObject* texture = nullptr;
    SvModel* model = nullptr;
};

// Makes the effect class of a general kind for an owner unit id; null for a kind it does not
// build.
using SlgGeneralEffectMaker = SlgSoftEffect* (*)(int32_t kind, int32_t owner);

class SlgGeneralEffectList {
  public:
    static constexpr int32_t kCapacities[SlgSoftEffect::kQuadLists] = {320, 320, 160,
                                                                       160, 160, 160};
    // The kind table; null restores the built-in one.
    static void SetMaker(SlgGeneralEffectMaker maker);

    SlgGeneralEffectList();
    ~SlgGeneralEffectList();
    SlgGeneralEffectList(const SlgGeneralEffectList&) = delete;
    SlgGeneralEffectList& operator=(const SlgGeneralEffectList&) = delete;

    int32_t Create(int32_t kind, int32_t owner);
    void Update(float dt);
    void Draw();
    int Stop(int32_t handle);
    int SetPosition(int32_t handle, const SvVector* v);
    int Contains(int32_t handle) const;
    int Count() const;
    void Clear();
    void BindResources(KdContainer* data);
    SlgSoftEffect* Find(int32_t handle) const;
    SvObject* GetTexture() const { return texture_; }
    SvModel* GetModel() const { return model_; }
    // The quads of the last draw (lists 0..5).
    const SlgQuadList& GetQuadList(int i) const { return lists_[i]; }

  private:
    struct Entry {
        int32_t handle;
        int32_t kind;
        SlgSoftEffect* effect;
        Entry* next;
    };
    void remove(Entry* e, Entry* prev);

    SvObject* texture_ = nullptr;
    SvModel* model_ = nullptr;
    Entry* head_ = nullptr;
    SlgQuadList lists_[SlgSoftEffect::kQuadLists];
    SvVertexBuffer* buffers_[SlgSoftEffect::kQuadLists] = {};
};
