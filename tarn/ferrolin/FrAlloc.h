#pragma once
// The library's binding to one heap, its allocation entry points, the object base
// `FrAllocator`, its global words (mode, counters, value table, random cursor) and the hook
// slots a host may fill. Every hook starts at 0 and every reader tests it first.
#include <cstddef>
#include <cstdint>

class YqHeap;
class FrLibrary;
class FrModelHolder;
class FrNodeRegistry;

constexpr uint32_t kFrBroken = 0x40000000u;
constexpr uint32_t kFrFinished = 0x08000000u;

// ---- Start-up and memory ----
// Binds `heap` (a second call keeps the first heap).
void FrInitialize(YqHeap* heap);
void FrShutdown();
int FrIsInitialized();
YqHeap* FrGetHeap();
// The copy of the heap that every FrAllocator constructor refreshes.
YqHeap* FrGetCurrentHeap();
int32_t FrGetMode();
int32_t FrGetAuxValue();
// Null when no heap is bound.
void* FrAlloc(uint32_t size, uint32_t tag = 0);
// Always 0.
int FrFree(void* block);
void FrDelete(void* block);

// The base of every library object: a flags word, then the virtual table.
class FrAllocator {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

    FrAllocator();
    virtual ~FrAllocator() = default;
    FrAllocator(const FrAllocator&) = delete;
    FrAllocator& operator=(const FrAllocator&) = delete;
    // 1 when the library mode word is 1.
    virtual int IsModeActive();

    bool IsBroken() const { return (flags & kFrBroken) != 0; }
    bool IsFinished() const { return (flags & kFrFinished) != 0; }

    uint32_t flags;
};

// ---- Hooks ----
// The host's model holder of a kind-0 element (the element releases it).
using FrCreateModelFn = FrModelHolder* (*)(int32_t effectWord, int32_t groupId, int32_t elementId);
// The host's model holder over a model object of its own, for nodes that draw a model again
// (the node deletes it).
using FrNewModelHolderFn = FrModelHolder* (*)();
// The model holder an effect's start value names (0: none); start values are handles, never
// addresses.
using FrStartObjectHolderFn = FrModelHolder* (*)(int32_t startValue);
using FrCreateEntityFn = void* (*)(int32_t a, int32_t b, int32_t c);
using FrReleaseEntityFn = void (*)(void* entity);
using FrStartEffectFn = int (*)(FrLibrary* library, int32_t effectIndex);
using FrLookupFn = int32_t (*)(int32_t key);
// Word 2 of the value table as a function: (table word, element position, 0).
using FrTableFn = void (*)(int32_t word, const float* position, int32_t zero);

void FrSetEntityValueA(int32_t v);
void FrSetEntityValueB(int32_t v);
void FrSetEntityValueC(int32_t v);
int32_t FrGetEntityValueA();
int32_t FrGetEntityValueB();
int32_t FrGetEntityValueC();
void FrSetCreateModelHook(FrCreateModelFn fn);
FrCreateModelFn FrGetCreateModelHook();
void FrSetNewModelHolderHook(FrNewModelHolderFn fn);
// The host's holder, else the library's own over a new model object; null when neither can be
// made.
FrModelHolder* FrNewModelHolder();
void FrSetStartObjectHolderHook(FrStartObjectHolderFn fn);
FrModelHolder* FrStartObjectHolder(int32_t startValue);
void FrSetCreateEntityHook(FrCreateEntityFn fn);
FrCreateEntityFn FrGetCreateEntityHook();
void FrSetReleaseEntityHook(FrReleaseEntityFn fn);
FrReleaseEntityFn FrGetReleaseEntityHook();
void FrSetHookE(int32_t v);
void FrSetHookF(int32_t v);
void FrSetStartEffectHook(FrStartEffectFn fn);
FrStartEffectFn FrGetStartEffectHook();
void FrSetLookupHook(FrLookupFn fn);
// Every hook and word 2 of the value table back to 0 (the host's shutdown).
void FrResetHooks();

// ---- Other globals ----
// A 16-entry most-recently-added cache in front of the lookup hook; -1 on a miss without one.
int32_t FrLookupCached(int32_t key);
// Words 0-2 of the value table {1023, 1023, 0}; other indices 0.
int32_t FrGetTableValue(int32_t index);
// Word 2 is a handle into the host's table of functions (0: none), never a data word.
void FrSetTableValue2(int32_t handle);
int32_t FrGetTableValue2();
// Installs function `fn` in the host table; its handle (0 when the table is full).
int32_t FrRegisterTableFunction(FrTableFn fn);
void FrUnregisterTableFunction(int32_t handle);
FrTableFn FrGetTableFunction(int32_t handle);
int32_t FrGetDrawFlagValue();
void FrSetFrameFactor(float f);
float FrGetFrameFactor();

// Live counters.
enum class FrLive { Node, Instance, Entity, Element };
int32_t FrGetLiveCount(FrLive kind);
void FrCountLive(FrLive kind, int32_t delta);

// The byte cursor of the random table.
uint8_t& FrRandomCursor();

// The installed registry: FrSetRegistry answers 0 and keeps the first one.
int FrSetRegistry(FrNodeRegistry* registry);
void FrClearRegistry();
FrNodeRegistry* FrGetRegistry();
