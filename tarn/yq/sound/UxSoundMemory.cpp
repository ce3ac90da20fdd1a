/*
 * Hands out address ranges from two areas by bookkeeping alone, without touching the memory
 * itself. Each segment sits in two lists: one in address order that covers the area without gaps,
 * and a size list that allocation searches and that holds used segments too. Allocation splits a
 * segment; release marks it free and joins free neighbours.
 */
#include "tarn/yq/sound/UxSoundMemory.h"

#include <cstring>

#include "tarn/yq/sound/UxLayer.h"

UxSoundMemory::UxSoundMemory(const uint32_t areas[4]) {
    std::memcpy(tag_, "BASE", 4);
    for (int i = 0; i < kAreas; ++i) {
        Segment* s = new Segment{nullptr, nullptr, nullptr, areas[i * 2], areas[i * 2 + 1], 0, 0};
        areas_[i].sizeHead = s;
        areas_[i].first = s;
        areas_[i].freeBytes = s->size;
    }
}

UxSoundMemory::~UxSoundMemory() {
    for (Area& a : areas_) {
        for (Segment* s = a.first; s;) {
            Segment* next = s->addrNext;
            delete s;
            s = next;
        }
        a = Area{};
    }
    std::memcpy(tag_, "DEAD", 4);
}

void UxSoundMemory::SizeInsert(Area& a, Segment* s) {
    Segment* prev = nullptr;
    Segment* at = a.sizeHead;
    while (at && at->size <= s->size) {
        prev = at;
        at = at->sizeNext;
    }
    s->sizePrev = prev;
    s->sizeNext = at;
    if (at)
        at->sizePrev = s;
    if (prev)
        prev->sizeNext = s;
    else
        a.sizeHead = s;
}

void UxSoundMemory::SizeUnlink(Area& a, Segment* s) {
    if (s->sizePrev)
        s->sizePrev->sizeNext = s->sizeNext;
    else
        a.sizeHead = s->sizeNext;
    if (s->sizeNext)
        s->sizeNext->sizePrev = s->sizePrev;
    s->sizeNext = s->sizePrev = nullptr;
}

uint32_t UxSoundMemory::AllocFrom(int area, uint32_t size, int32_t owner) {
    Area& a = areas_[area];
    // An empty request would otherwise split off a zero-length segment that shares its address
    // with the rest, and Release finds segments by address.
    if (size == 0)
        return 0;
    for (Segment* s = a.sizeHead; s; s = s->sizeNext) {
        if (s->used || s->size < size)
            continue;
        s->used = 1;
        s->owner = owner;
        if (s->size > size) {
            // The tail becomes a free segment of its own: 0x400 bytes taken from 0x1000 at 0x8000
            // leave 0xC00 at 0x8400.
            Segment* rest =
                new Segment{nullptr, nullptr, s->addrNext, s->address + size, s->size - size, 0, 0};
            s->size = size;
            s->addrNext = rest;
            SizeInsert(a, rest);
        }
        a.freeBytes -= size;
        return s->address;
    }
    return 0;
}

uint32_t UxSoundMemory::Alloc(int area, uint32_t size, int32_t owner) {
    if (area == -1) {
        const uint32_t r = AllocFrom(0, size, owner);
        return r ? r : AllocFrom(1, size, owner);
    }
    if (area == 0 || area == 1)
        return AllocFrom(area, size, owner);
    uxLogError("[Ux] Illegal sound mem area number.");
    return 0;
}

bool UxSoundMemory::Release(uint32_t address) {
    for (int i = 0; i < kAreas; ++i) {
        for (Segment* s = areas_[i].first; s; s = s->addrNext) {
            // Needs the exact start address that Alloc returned; an address inside a segment
            // matches nothing.
            if (!s->used || s->address != address)
                continue;
            const int32_t owner = s->owner;
            s->used = 0;
            s->owner = 0;
            areas_[i].freeBytes += s->size;
            uxLogInfo("[Ux] purge sound work memory -- block id = %d, 0x%x - 0x%x.\n", owner,
                      s->address, s->address + s->size);
            Merge(i);
            return true;
        }
    }
    return false;
}

void UxSoundMemory::Merge(int area) {
    Area& a = areas_[area];
    for (Segment* s = a.first; s; s = s->addrNext) {
        if (s->used)
            continue;
        // Absorbs a whole run before moving on: free segments of 0x100, 0x200 and 0x300 become one
        // of 0x600. The area's freeBytes stays as it is, since these bytes were already counted as
        // free.
        while (s->addrNext && !s->addrNext->used) {
            Segment* next = s->addrNext;
            s->size += next->size;
            s->addrNext = next->addrNext;
            // Taken off the size list before deletion, or that list would keep a dangling pointer.
            SizeUnlink(a, next);
            delete next;
        }
    }
}

// Moves no used segment, so addresses already handed out stay valid.
void UxSoundMemory::CollectGarbage() {
    for (int i = 0; i < kAreas; ++i)
        Merge(i);
    uxLogInfo("[Ux] complete garbage collection.");
}
