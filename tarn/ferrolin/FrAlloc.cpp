/*
 * Holds the global state of the effect library in one object and gives access to it: the bound
 * heap, the host's hooks, a small lookup cache, a table of functions, live counters and the node
 * registry. FrInitialize must bind a heap before library objects can be allocated, since FrAlloc
 * yields null without one. Shutdown, hook reset and registry removal are separate calls, and each
 * clears its own part of the state.
 */
#include "tarn/ferrolin/FrAlloc.h"

#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"

#include "tarn/yq/YqHeap.h"

namespace {

constexpr int kCacheSize = 16;
constexpr int kTableFunctions = 8;

struct CacheEntry {
    int32_t key;
    int32_t value;
};

struct LibraryState {
    int32_t initialised = 0;
    YqHeap* heap = nullptr;
    YqHeap* currentHeap = nullptr;
    int32_t mode = 0;
    int32_t auxValue = 0;
    CacheEntry cache[kCacheSize] = {};
    int32_t entityValueA = 0;
    int32_t entityValueB = 0;
    int32_t entityValueC = 0;
    FrCreateModelFn createModel = nullptr;
    FrNewModelHolderFn newModelHolder = nullptr;
    FrStartObjectHolderFn startObjectHolder = nullptr;
    FrCreateEntityFn createEntity = nullptr;
    FrReleaseEntityFn releaseEntity = nullptr;
    int32_t hookE = 0;
    int32_t hookF = 0;
    FrStartEffectFn startEffect = nullptr;
    FrLookupFn lookup = nullptr;
    // Word 2 is a handle for the function table below; FrResetHooks clears that word and leaves
    // the other two alone.
    int32_t valueTable[3] = {1023, 1023, 0};
    // A null slot is free. Handles are the slot index plus 1, which keeps 0 for no function.
    FrTableFn tableFunctions[kTableFunctions] = {};
    float frameFactor = 1.0f;
    int32_t live[4] = {};
    uint8_t randomIndex = 0;
    FrNodeRegistry* registry = nullptr;

    LibraryState() { resetCache(); }
    // An empty entry is key 0 with value -1, so looking up key 0 in a fresh cache returns -1
    // without asking the hook.
    void resetCache() {
        for (CacheEntry& e : cache)
            e = {0, -1};
    }
};

LibraryState g_fr;

}  // namespace

void FrInitialize(YqHeap* heap) {
    if (g_fr.initialised == 1)
        return;
    g_fr.heap = heap;
    g_fr.initialised = 1;
    g_fr.mode = 0;
    g_fr.auxValue = 0;
    g_fr.resetCache();
}

// Hooks, counters, frame factor and registry survive a shutdown. Blocks still allocated are not
// freed here, and FrFree ignores them once the heap is unbound, so objects must be deleted first.
void FrShutdown() {
    if (!g_fr.initialised)
        return;
    g_fr.heap = nullptr;
    g_fr.currentHeap = nullptr;
    g_fr.initialised = 0;
    g_fr.resetCache();
}

int FrIsInitialized() {
    return g_fr.initialised;
}

YqHeap* FrGetHeap() {
    return g_fr.heap;
}

YqHeap* FrGetCurrentHeap() {
    return g_fr.currentHeap;
}

int32_t FrGetMode() {
    return g_fr.mode;
}

int32_t FrGetAuxValue() {
    return g_fr.auxValue;
}

void* FrAlloc(uint32_t size, uint32_t tag) {
    // 16-byte alignment: library objects hold 16-byte aligned matrices.
    return g_fr.heap ? g_fr.heap->AllocAlign(size, 16, tag) : nullptr;
}

int FrFree(void* block) {
    if (g_fr.heap && block)
        g_fr.heap->Free(block, 0);
    return 0;
}

void FrDelete(void* block) {
    if (block)
        FrFree(block);
}

// Because this operator is noexcept, a null result makes the new expression yield null and skips
// the constructor; callers have to test the pointer.
void* FrAllocator::operator new(size_t size) noexcept {
    return FrAlloc(uint32_t(size), 0);
}

void FrAllocator::operator delete(void* p) noexcept {
    FrDelete(p);
}

// The second heap pointer is refreshed by constructing objects and not by FrInitialize, so it is
// null until the first object is built.
FrAllocator::FrAllocator() : flags(0) {
    g_fr.currentHeap = g_fr.heap;
}

int FrAllocator::IsModeActive() {
    return g_fr.mode == 1 ? 1 : 0;
}

void FrSetEntityValueA(int32_t v) {
    g_fr.entityValueA = v;
}
void FrSetEntityValueB(int32_t v) {
    g_fr.entityValueB = v;
}
void FrSetEntityValueC(int32_t v) {
    g_fr.entityValueC = v;
}
int32_t FrGetEntityValueA() {
    return g_fr.entityValueA;
}
int32_t FrGetEntityValueB() {
    return g_fr.entityValueB;
}
int32_t FrGetEntityValueC() {
    return g_fr.entityValueC;
}
void FrSetCreateModelHook(FrCreateModelFn fn) {
    g_fr.createModel = fn;
}
FrCreateModelFn FrGetCreateModelHook() {
    return g_fr.createModel;
}
void FrSetNewModelHolderHook(FrNewModelHolderFn fn) {
    g_fr.newModelHolder = fn;
}
FrModelHolder* FrNewModelHolder() {
    if (g_fr.newModelHolder)
        return g_fr.newModelHolder();
    return FrModelHolder::MakeOwn();
}
void FrSetStartObjectHolderHook(FrStartObjectHolderFn fn) {
    g_fr.startObjectHolder = fn;
}
// A start value of 0 does not reach the hook and gives null, the same answer as an empty hook
// slot.
FrModelHolder* FrStartObjectHolder(int32_t startValue) {
    return g_fr.startObjectHolder && startValue ? g_fr.startObjectHolder(startValue) : nullptr;
}
void FrSetCreateEntityHook(FrCreateEntityFn fn) {
    g_fr.createEntity = fn;
}
FrCreateEntityFn FrGetCreateEntityHook() {
    return g_fr.createEntity;
}
void FrSetReleaseEntityHook(FrReleaseEntityFn fn) {
    g_fr.releaseEntity = fn;
}
FrReleaseEntityFn FrGetReleaseEntityHook() {
    return g_fr.releaseEntity;
}
void FrSetHookE(int32_t v) {
    g_fr.hookE = v;
}
void FrSetHookF(int32_t v) {
    g_fr.hookF = v;
}
void FrSetStartEffectHook(FrStartEffectFn fn) {
    g_fr.startEffect = fn;
}
FrStartEffectFn FrGetStartEffectHook() {
    return g_fr.startEffect;
}
void FrSetLookupHook(FrLookupFn fn) {
    g_fr.lookup = fn;
}

void FrResetHooks() {
    g_fr.entityValueA = g_fr.entityValueB = g_fr.entityValueC = 0;
    g_fr.createModel = nullptr;
    g_fr.newModelHolder = nullptr;
    g_fr.startObjectHolder = nullptr;
    // These two hooks are kept outside this state object and must be cleared through their
    // setters.
    FrSetStartObjectHook(nullptr);
    FrSetStartMotionSourceHook(nullptr);
    g_fr.createEntity = nullptr;
    g_fr.releaseEntity = nullptr;
    g_fr.hookE = g_fr.hookF = 0;
    g_fr.startEffect = nullptr;
    g_fr.lookup = nullptr;
    g_fr.valueTable[2] = 0;
    for (FrTableFn& f : g_fr.tableFunctions)
        f = nullptr;
}

// Answers from the cache first. A miss asks the hook and stores whatever it returns, including -1,
// so a failed key is not asked again while it stays cached.
int32_t FrLookupCached(int32_t key) {
    for (const CacheEntry& e : g_fr.cache)
        if (e.key == key)
            return e.value;
    // The miss is not stored here, so a hook installed later can still answer this key.
    if (!g_fr.lookup)
        return -1;
    const int32_t value = g_fr.lookup(key);
    // Shifting from the end makes room at the front and drops the oldest entry. A hit does not
    // move its entry, so age counts from insertion and not from use.
    for (int i = kCacheSize - 1; i > 0; --i)
        g_fr.cache[i] = g_fr.cache[i - 1];
    g_fr.cache[0] = {key, value};
    return value;
}

int32_t FrGetTableValue(int32_t index) {
    return index >= 0 && index < 3 ? g_fr.valueTable[index] : 0;
}

void FrSetTableValue2(int32_t handle) {
    g_fr.valueTable[2] = handle;
}

int32_t FrGetTableValue2() {
    return g_fr.valueTable[2];
}

// Takes the lowest free slot: the first function gets handle 1 for slot 0. Registering the same
// function twice uses two slots.
int32_t FrRegisterTableFunction(FrTableFn fn) {
    if (!fn)
        return 0;
    for (int i = 0; i < kTableFunctions; ++i) {
        if (!g_fr.tableFunctions[i]) {
            g_fr.tableFunctions[i] = fn;
            return i + 1;
        }
    }
    return 0;
}

// The slot can be handed out again at once, so an old handle may then name a different function.
void FrUnregisterTableFunction(int32_t handle) {
    if (handle >= 1 && handle <= kTableFunctions)
        g_fr.tableFunctions[handle - 1] = nullptr;
}

FrTableFn FrGetTableFunction(int32_t handle) {
    return handle >= 1 && handle <= kTableFunctions ? g_fr.tableFunctions[handle - 1] : nullptr;
}

int32_t FrGetDrawFlagValue() {
    return -1;
}

void FrSetFrameFactor(float f) {
    g_fr.frameFactor = f;
}

float FrGetFrameFactor() {
    return g_fr.frameFactor;
}

int32_t FrGetLiveCount(FrLive kind) {
    return g_fr.live[int(kind)];
}

// The four enumerators index the counters directly; a new kind needs a larger array. Callers pass
// a negative delta when an object ends.
void FrCountLive(FrLive kind, int32_t delta) {
    g_fr.live[int(kind)] += delta;
}

// Returns a reference so that users advance one shared cursor; as a byte it wraps from 255 to 0.
uint8_t& FrRandomCursor() {
    return g_fr.randomIndex;
}

// To replace a registry, call FrClearRegistry first. That call forgets the pointer without
// deleting the object.
int FrSetRegistry(FrNodeRegistry* registry) {
    if (g_fr.registry)
        return 0;
    g_fr.registry = registry;
    return 1;
}

void FrClearRegistry() {
    g_fr.registry = nullptr;
}

FrNodeRegistry* FrGetRegistry() {
    return g_fr.registry;
}
