#pragma once
// The node library's core: binding to a heap (FrInitialize, FrShutdown), the frame time, the
// hook table, the node base `FrNode`, and the node factory `FrNodeFactory` that creates nodes by
// type number from registered classes. Node classes make themselves known to the game's effect
// server through the class catalog (FrAddNodeClass).
#include <cstddef>
#include <cstdint>

class YqHeap;
class FrNode;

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
struct FrNodeCreateArgs {
    void* owner;  // owner context
    void* secondOwner;
    void* drawBlock;         // the owner's draw block (its first word: the group record)
    const void* definition;  // node definition; its word 1 is the parameter block's address
};

class FrNode {
  public:
    static constexpr uint32_t kFailed = 1u << 30;
    static constexpr uint32_t kRunning = 1u << 28;
    static constexpr uint32_t kDeleted = 1u << 27;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit FrNode(const FrNodeCreateArgs& args);
    virtual ~FrNode();
    FrNode(const FrNode&) = delete;
    FrNode& operator=(const FrNode&) = delete;

    // Operation 2: a library value when definition bit 3 is set, else 0.
    virtual int32_t Query();
    // Operations 3 to 17 of the base: nothing, 0.
    virtual int32_t Update(float time);
    virtual int32_t Draw();
    virtual int32_t Command(int32_t code, int32_t value);

    uint32_t flags = 0;
    int32_t state = 0;
    float time = 0.0f;
    const void* definition = nullptr;
    const void* timing = nullptr;
    const uint8_t* params = nullptr;
    void* owner = nullptr;
    void* secondOwner = nullptr;
    void* drawBlock = nullptr;
    void* group = nullptr;
    void* resources = nullptr;
    FrNode* next = nullptr;
};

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
