#pragma once
// The node class registry: type numbers to class factories (create in caller storage, destroy
// without freeing, object size), 32 buckets by the type's low five bits, each chained in
// registration order. A class is named by its type function.
#include <cstdint>

#include "tarn/ferrolin/FrAlloc.h"

class FrNode;
struct FrEffectContext;
struct FrEntityBlock;
struct FrElementBlock;
struct FrNodeDef;

using FrNodeCreateFn = FrNode* (*)(void* storage, FrEffectContext* context,
                                   FrEntityBlock* entityBlock, FrElementBlock* elementBlock,
                                   const FrNodeDef* def);
using FrNodeDestroyFn = void (*)(FrNode* node);
using FrNodeTypeFn = int32_t (*)();

struct FrNodeClass {
    FrNodeClass* next;
    FrNodeCreateFn create;
    FrNodeDestroyFn destroy;
    int32_t typeNumber;
    uint32_t size;
};

class FrNodeRegistry : public FrAllocator {
  public:
    static constexpr int kBuckets = 32;
    FrNodeRegistry();
    ~FrNodeRegistry() override;
    FrNodeClass* buckets[kBuckets];
};

// 0 when `create` is missing or the type is registered already; 1 otherwise (also when the
// entry could not be allocated: the class is then absent).
int FrRegisterNodeClass(FrNodeRegistry* registry, FrNodeCreateFn create, FrNodeDestroyFn destroy,
                        FrNodeTypeFn typeFn, uint32_t size);
int FrUnregisterNodeClass(FrNodeRegistry* registry, FrNodeTypeFn typeFn);
FrNodeClass* FrFindNodeClass(const FrNodeRegistry* registry, int32_t typeNumber);

// The three factory functions of a class T built from the four node arguments.
template <class T>
FrNode* FrNodeCreate(void* storage, FrEffectContext* context, FrEntityBlock* entityBlock,
                     FrElementBlock* elementBlock, const FrNodeDef* def) {
    return storage ? new (storage) T(context, entityBlock, elementBlock, def) : nullptr;
}
template <class T>
void FrNodeDestroy(FrNode* node) {
    // Destroys without freeing: the storage belongs to the element.
    if (node)
        static_cast<T*>(node)->~T();
}

// A class as a node library offers it for registration.
struct FrNodeClassDesc {
    FrNodeCreateFn create;
    FrNodeDestroyFn destroy;
    FrNodeTypeFn typeFn;
    uint32_t size;
};
