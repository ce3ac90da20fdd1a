/*
 * Ties an object's lifetime to the manager: construction puts it on the live list and gives it a
 * serial, the Release that brings the count to 0 moves it to the pending list, and destruction
 * takes it off its list if it is still on one and gives back its container. Without a manager the
 * constructor only marks the object failed, while unmanaged objects skip registration altogether.
 */
#include "tarn/sv/object/SvObject.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvObjectManager.h"

SvObject::SvObject(SvChunkHeader* chunk, uint32_t creatorTag) : creator(creatorTag) {
    std::memcpy(tag, "BASE", 4);
    SvObjectManager* m = SvObjectManager::GetInstance();
    if (!m) {
        SvReportObjectError(3, 19);
        flags |= kSvObjectFailed;
        return;
    }
    manager = m;
    SvObjectManager::Register(this);
    serial = m->serialCounter++;
    if (chunk) {
        container = SvObjectManager::CopyContainer(chunk);
        if (!container)
            flags |= kSvObjectFailed;
    }
}

SvObject::SvObject(Unmanaged) {
    std::memcpy(tag, "BASE", 4);
    listState = -1;
    flags |= kSvObjectCreated;
}

SvObject::~SvObject() {
    if (manager && SvObjectManager::GetInstance() == manager) {
        // An object deleted by its owner rather than by the manager leaves its list here.
        if (listState != 0) {
            SvObject** head = listState == 1 ? &manager->live : &manager->pending;
            if (prev)
                prev->next = next;
            else if (*head == this)
                *head = next;
            if (next)
                next->prev = prev;
            listState = 0;
            // The manager sets listState to 0 before it deletes an object and lowers the count
            // itself, so each object is counted out once.
            --manager->objectCount;
        }
        SvObjectManager::FreeContainer(container);
    } else if (!manager) {
        if (listState == -1) {
            std::memcpy(tag, "DEAD", 4);
            return;
        }
        SvReportObjectError(3, 19);
        flags |= kSvObjectFailed;
    } else {
        // The manager that made this object is no longer the instance, so its lists are not
        // touched; Free works from the block's own prefix.
        SvObjectManager::Free(container);
    }
    container = nullptr;
    std::memcpy(tag, "DEAD", 4);
}

void SvObject::BeforeMove(void*, void*) {}
void SvObject::AfterMove(void*, void*) {}

void SvObject::Release() {
    --refCount;
    if (refCount <= 0 && manager)
        SvObjectManager::Retire(this);
}

uint32_t SvObject::GetDataType() const {
    return container ? container->flags & 15u : 0u;
}

// A countdown of 0 is due at the first pass; one of 2 goes 1, 0, -1 and is due at the third.
int SvObject::CountDown() {
    --countdown;
    return countdown < 0 ? 1 : 0;
}

SvObject* SvObject::AddRef() {
    // A pending object cannot be brought back by a new reference.
    if (listState != 1)
        return nullptr;
    ++refCount;
    return this;
}

int SvObject::AllocContainer(uint32_t size) {
    if (container)
        return 0;
    container = SvObjectManager::AllocContainer(size);
    return container ? 1 : 0;
}

void SvObject::SetTag(const char* text) {
    std::memcpy(tag, text, 4);
}
