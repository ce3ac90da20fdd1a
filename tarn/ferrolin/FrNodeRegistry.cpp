/*
 * Keeps node classes in chains of entries that the registry owns, so that a type number leads to
 * its factory functions. Registering appends an entry and unregistering unlinks and frees it. A
 * pointer from FrFindNodeClass therefore stays valid only until its class is unregistered or the
 * registry is destroyed.
 */
#include "tarn/ferrolin/FrNodeRegistry.h"

FrNodeRegistry::FrNodeRegistry() : buckets{} {
    flags &= ~(0x80000000u | kFrBroken);
}

FrNodeRegistry::~FrNodeRegistry() {
    for (FrNodeClass*& head : buckets) {
        while (head) {
            FrNodeClass* next = head->next;
            FrFree(head);
            head = next;
        }
    }
}

int FrRegisterNodeClass(FrNodeRegistry* registry, FrNodeCreateFn create, FrNodeDestroyFn destroy,
                        FrNodeTypeFn typeFn, uint32_t size) {
    if (!registry || !create || !typeFn)
        return 0;
    // The unsigned cast gives negative types a bucket too: type 33 goes to bucket 1, type -1 to
    // bucket 31. The walk ends on the chain's null link, where the new entry is hung.
    FrNodeClass** tail = &registry->buckets[uint32_t(typeFn()) & 31u];
    for (; *tail; tail = &(*tail)->next)
        if ((*tail)->typeNumber == typeFn())
            return 0;
    auto* entry = static_cast<FrNodeClass*>(FrAlloc(sizeof(FrNodeClass), 0));
    if (!entry)
        return 1;
    *entry = {nullptr, create, destroy, typeFn(), size};
    *tail = entry;
    return 1;
}

int FrUnregisterNodeClass(FrNodeRegistry* registry, FrNodeTypeFn typeFn) {
    if (!registry || !typeFn)
        return 0;
    const int32_t type = typeFn();
    for (FrNodeClass** at = &registry->buckets[uint32_t(type) & 31u]; *at; at = &(*at)->next) {
        if ((*at)->typeNumber == type) {
            FrNodeClass* gone = *at;
            *at = gone->next;
            FrFree(gone);
            return 1;
        }
    }
    return 0;
}

FrNodeClass* FrFindNodeClass(const FrNodeRegistry* registry, int32_t typeNumber) {
    if (!registry)
        return nullptr;
    for (FrNodeClass* c = registry->buckets[uint32_t(typeNumber) & 31u]; c; c = c->next)
        if (c->typeNumber == typeNumber)
            return c;
    return nullptr;
}
