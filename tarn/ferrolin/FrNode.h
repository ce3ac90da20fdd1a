#pragma once
// The node library's core: binding to a heap (FrInitialize, FrShutdown), the frame time, the
// hook table, the node base `FrNode`, and the node factory `FrNodeFactory` that creates nodes by
// type number from registered classes. Node classes make themselves known to the game's effect
// server through the class catalog (FrAddNodeClass).
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

class YqHeap;
class FrNode;
class SvCamera;
class SvTexture;

// ---- Library ----
constexpr int kFrHookCount = 16;
using FrHook = void (*)();

// Binds the library to `heap` once (a bound library keeps its heap) and clears the hook table.
void FrInitialize(YqHeap* heap);
// Unbinds the library and clears the hook table.
void FrShutdown();
int FrIsInitialized();
void FrSetHook(int index, FrHook hook);
FrHook FrGetHook(int index);
void FrSetFrameTime(float time);
float FrGetFrameTime();
// Nodes constructed and not yet destroyed.
int32_t FrGetLiveNodeCount();

// ---- Nodes ----
// The records a node reads of its owners (the library's own layouts are richer).
struct FrNodeDefinition {
    uint32_t flags;   // bit 0 keep stepping after the end; bit 1 hold the result; bit 3 query
    float start;      // start time
    float end;        // end time (negative: no end)
    uint32_t params;  // guest address of the parameter cells
};
struct FrNodeOwner {
    float colour[4];
    float colour2[4];
    uint16_t seed;
    uint16_t reserved;
    SvCamera* camera;  // the camera the owner is seen through, or null
};
struct FrNodeSecondOwner {
    float time;
};
struct FrNodeGroup {
    float startTime;
};
struct FrNodeDrawBlock {
    FrNodeGroup* group;
    int32_t kind;                // 8: sprite
    uint32_t flags;              // bit 1: colour changed
    float texRect[4];            // a sprite's texture rectangle (u0, v0, u1, v1)
    float texOffset[2];          // a model's texture offset of entry 0
    SvTexture* const* textures;  // the owner's texture list
    int32_t textureCount;
    const SvTexture* texture;  // the texture object the owner draws with, and its entry
    int32_t textureEntry;
};

// Reads of cell k (the 32-bit word at byte 8k + 4) of the cells at a guest address; 0 for
// cells outside guest memory.
uint32_t FrCellWord(uint32_t cells, int32_t k);
float FrCellFloat(uint32_t cells, int32_t k);

struct FrNodeCreateArgs {
    FrNodeOwner* owner;
    FrNodeSecondOwner* secondOwner;
    FrNodeDrawBlock* drawBlock;
    const FrNodeDefinition* definition;
};

// The library's 256 random bytes.
const uint8_t* FrRandomTable();

class FrNode {
  public:
    static constexpr uint32_t kFailed = 1u << 30;
    static constexpr uint32_t kRunning = 1u << 28;
    static constexpr uint32_t kDeleted = 1u << 27;
    // Library state words.
    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kActive = 1;
    static constexpr int32_t kEnded = 2;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit FrNode(const FrNodeCreateArgs& args);
    virtual ~FrNode();
    FrNode(const FrNode&) = delete;
    FrNode& operator=(const FrNode&) = delete;

    // Operation 2: a library value when definition bit 3 is set, else 0.
    virtual int32_t Query();
    // Operations 3 to 17; the base versions do nothing and answer 0.
    virtual int32_t Start(SvMatrix* world, float dt);
    virtual int32_t Update(SvMatrix* world, float dt);
    virtual int32_t Stop(SvMatrix* world, float dt);
    virtual int32_t AfterEnd(SvMatrix* world, float dt);
    virtual int32_t Apply(SvMatrix* world, float dt);
    virtual int32_t DrawStart(const SvMatrix* world);
    virtual int32_t Draw(const SvMatrix* world);
    virtual int32_t DrawStop(const SvMatrix* world);
    virtual int32_t DrawAfterEnd(const SvMatrix* world);
    virtual int32_t DrawApply(const SvMatrix* world);
    virtual int32_t Command(int32_t code, int32_t argument);
    virtual int32_t Reserved14();
    virtual int32_t Reserved15();
    virtual int32_t PauseEmission();
    virtual int32_t ResumeEmission();

    uint32_t flags = 0;
    int32_t state = kIdle;
    float time = 0.0f;
    const FrNodeDefinition* definition = nullptr;
    const FrNodeDefinition* timing = nullptr;
    uint32_t params = 0;  // guest address of the parameter cells, 0 without
    FrNodeOwner* owner = nullptr;
    FrNodeSecondOwner* secondOwner = nullptr;
    FrNodeDrawBlock* drawBlock = nullptr;
    FrNodeGroup* group = nullptr;
    void* resources = nullptr;
    FrNode* next = nullptr;
};

// One update step of a node as the library's walk does it: the node's time advances by dt;
// inside [start, end] the first step starts it, every step updates and applies; after the end
// the first step stops it, and with definition bit 0 every step runs AfterEnd and, while it
// keeps running, Apply.
void FrNodeStep(FrNode* node, SvMatrix* world, float dt);

// ---- Factory ----
using FrNodeCreateFn = FrNode* (*)(const FrNodeCreateArgs& args);
using FrNodeDestroyFn = void (*)(FrNode* node);
using FrNodeTypeFn = int32_t (*)();

class FrNodeFactory {
  public:
    static constexpr int kBuckets = 32;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    FrNodeFactory() = default;
    virtual ~FrNodeFactory();
    FrNodeFactory(const FrNodeFactory&) = delete;
    FrNodeFactory& operator=(const FrNodeFactory&) = delete;

    // 1, or 0 when `create` is missing or the type number is registered already.
    int Register(FrNodeCreateFn create, FrNodeDestroyFn destroy, FrNodeTypeFn type, uint32_t size);
    // A new node of a registered type, or null.
    FrNode* Create(int32_t type, const FrNodeCreateArgs& args) const;
    void Destroy(FrNode* node, int32_t type) const;
    int IsRegistered(int32_t type) const;
    int32_t GetCount() const { return count_; }
    // The type number of registration i (in registration order), -1 past the end.
    int32_t GetTypeAt(int32_t i) const;

  private:
    struct Entry {
        FrNodeCreateFn create;
        FrNodeDestroyFn destroy;
        FrNodeTypeFn type;
        uint32_t size;
        int32_t number;
        Entry* next;   // in the bucket
        Entry* order;  // in registration order
    };
    const Entry* find(int32_t type) const;

    Entry* buckets_[kBuckets] = {};
    Entry* first_ = nullptr;
    Entry* last_ = nullptr;
    int32_t count_ = 0;
};

// The library's one current factory: 0 while another is current; null clears it.
int FrSetCurrentFactory(FrNodeFactory* factory);
FrNodeFactory* FrGetCurrentFactory();

// ---- Class catalog ----
// A node class as its library offers it for registration.
struct FrNodeClass {
    int32_t type;
    FrNodeCreateFn create;
    FrNodeDestroyFn destroy;
    FrNodeTypeFn typeOf;
    uint32_t size;
    FrNodeClass* next;
};
void FrAddNodeClass(FrNodeClass* nodeClass);
void FrRemoveNodeClass(FrNodeClass* nodeClass);
const FrNodeClass* FrFindNodeClass(int32_t type);

// The create and destroy functions of a node class T constructed from FrNodeCreateArgs.
template <class T>
FrNode* FrNodeCreate(const FrNodeCreateArgs& args) {
    return new T(args);
}
template <class T>
void FrNodeDestroy(FrNode* node) {
    delete node;
}
