/*
 * Numbers the parts and files them in sixteen singly linked lists chained through registryNext.
 * Parts register on construction and leave on destruction, and reach the manager through a global
 * pointer held by the first instance.
 */
#include "tarn/vok/VokPartsManager.h"

#include <new>

#include "tarn/vok/VokGraphics.h"
#include "tarn/vok/VokParts.h"

namespace {
VokPartsManager* g_manager = nullptr;
}

VokPartsManager::VokPartsManager(Task* parent) : Task(parent) {
    SetTag('V' | 'P' << 8 | 'G' << 16 | uint32_t('R') << 24);
    if (!g_manager)
        g_manager = this;
}

VokPartsManager::~VokPartsManager() {
    // Parts outliving the manager keep their ids but are no longer filed.
    for (VokParts*& head : buckets_) {
        while (head) {
            VokParts* p = head;
            head = p->registryNext;
            p->registryNext = nullptr;
            p->registered = 0;
        }
    }
    // A further manager never took the pointer, so its end leaves the first one reachable.
    if (g_manager == this)
        g_manager = nullptr;
}

VokPartsManager* VokPartsManager::Create(Task* parent) {
    return new VokPartsManager(parent);
}

VokPartsManager* VokPartsManager::GetInstance() {
    return g_manager;
}

int32_t VokPartsManager::NextId() {
    const int32_t id = nextId_;
    // Tested before adding, since INT32_MAX + 1 would overflow.
    nextId_ = id == INT32_MAX ? 0x10000000 : id + 1;
    return id;
}

int VokPartsManager::SetPrimKind(int kind) {
    return VokGfxSetKind(kind);
}

void VokPartsManager::Register(VokParts* part) {
    // Id 35 goes to bucket 3; a filed part's id must therefore not change.
    VokParts*& head = buckets_[part->id & 15];
    part->registryNext = head;
    head = part;
    part->registered = 1;
}

void VokPartsManager::Unregister(VokParts* part) {
    // Walking the links rather than the parts lets the head be removed like any other entry.
    for (VokParts** link = &buckets_[part->id & 15]; *link; link = &(*link)->registryNext) {
        if (*link == part) {
            *link = part->registryNext;
            break;
        }
    }
    part->registryNext = nullptr;
    part->registered = 0;
}

VokParts* VokPartsManager::Find(int32_t id) const {
    for (VokParts* p = buckets_[id & 15]; p; p = p->registryNext)
        if (p->id == id)
            return p;
    return nullptr;
}
