/*
 * Holds the single manager and moves objects through its two lists: Register puts them on the live
 * list, Retire shifts them to the pending list, and Update deletes them once their countdown runs
 * out. The member objectCount covers both lists, so it changes on registration and deletion but
 * not on retirement. Containers come from Alloc, which puts a 16-byte prefix before each block,
 * and Free reads that prefix to choose the matching release. Create must come before any object is
 * built, and Destroy empties both lists.
 */
#include "tarn/sv/object/SvObjectManager.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/yq/YqHeap.h"

namespace {

// The manager lives in static storage, never on a heap.
alignas(SvObjectManager) unsigned char g_storage[sizeof(SvObjectManager)];
SvObjectManager* g_instance = nullptr;

// Blocks of the default heap: the platform layer's default heap when there is one (guest
// memory, so chunk fix-ups can address it), else the program's allocator. A 16-byte prefix
// records which, so a block goes back where it came from.
constexpr uint32_t kFromYq = 0x48594F4Du;  // "MOYH"
constexpr uint32_t kFromNew = 0x484E4F4Du;

// The size limit keeps size + 16 from wrapping in 32 bits. The caller gets the address 16 bytes
// in, which keeps the 16-byte alignment and leaves the prefix just before it.
void* defaultAlloc(uint32_t size) {
    if (size > 0xFFFFFF00u)
        return nullptr;
    auto* p = static_cast<uint32_t*>(YqGetDefaultHeap() ? YqAllocAlign(size + 16, 16)
                                                        : ::operator new(size + 16, std::nothrow));
    if (!p)
        return nullptr;
    p[0] = YqGetDefaultHeap() ? kFromYq : kFromNew;
    return p + 4;
}

void defaultFree(void* block) {
    if (!block)
        return;
    uint32_t* p = static_cast<uint32_t*>(block) - 4;
    if (p[0] == kFromYq)
        YqFree(p);
    else
        ::operator delete(p);
}

// Clears the object's own links as well, so a loop that unlinks must read next beforehand.
void unlink(SvObject** head, SvObject* o) {
    if (o->prev)
        o->prev->next = o->next;
    else if (*head == o)
        *head = o->next;
    if (o->next)
        o->next->prev = o->prev;
    o->prev = o->next = nullptr;
}

// The range is half open: begin is inside, end is not, and null never is.
bool inside(const void* p, const void* begin, const void* end) {
    const auto* c = static_cast<const char*>(p);
    return p && c >= static_cast<const char*>(begin) && c < static_cast<const char*>(end);
}

void pushFront(SvObject** head, SvObject* o) {
    o->prev = nullptr;
    o->next = *head;
    if (*head)
        (*head)->prev = o;
    *head = o;
}

}  // namespace

SvObjectManager::SvObjectManager(void* heapHandle) : heap(heapHandle) {
    std::memcpy(tag, "HOMN", 4);
}

// The head is read again each round, so an object that a destructor retires meanwhile is deleted
// in the same loop.
void SvObjectManager::deletePending() {
    while (SvObject* o = pending) {
        unlink(&pending, o);
        o->listState = 0;
        delete o;
        --objectCount;
    }
}

SvObjectManager::~SvObjectManager() {
    deletePending();
    if (live || objectCount != 0) {
        SvReportObjectError(3, 20);
        while (SvObject* o = live) {
            // Each round drops one reference from the head of the live list: an object with a
            // count of 3 is released three times, and the third call retires it through the
            // instance, which is still set here.
            o->Release();
            // An object whose release does not retire it (a subclass that keeps it) is
            // retired here, so the walk always ends.
            if (live == o && o->listState == 1 && o->refCount > 0)
                continue;
            if (live == o)
                Retire(o);
        }
        deletePending();
    }
    std::memcpy(tag, "DEAD", 4);
}

// Only forgets the pointer: no destructor runs and the objects on the lists are not touched.
void SvObjectManager::ClearInstance() {
    g_instance = nullptr;
}

SvObjectManager* SvObjectManager::GetInstance() {
    return g_instance;
}

int SvObjectManager::Create(void* heapHandle) {
    if (g_instance) {
        SvReportObjectError(3, 18);
        return 0;
    }
    g_instance = new (g_storage) SvObjectManager(heapHandle);
    // From here on, the end of any heap first takes the objects lying in it off the lists.
    YqSetHeapEndHook(&SvObjectManager::DropObjectsIn);
    return 1;
}

int SvObjectManager::Destroy() {
    if (!g_instance) {
        SvReportObjectError(3, 19);
        return 0;
    }
    // The manager is its own object in static storage: destroyed, never freed. Objects deleted
    // meanwhile still see the instance.
    g_instance->~SvObjectManager();
    g_instance = nullptr;
    // A hook that someone else has set since Create stays in place.
    if (YqGetHeapEndHook() == &SvObjectManager::DropObjectsIn)
        YqSetHeapEndHook(nullptr);
    return 1;
}

int SvObjectManager::VerifyGone() {
    if (g_instance) {
        SvReportObjectError(3, 17);
        return 0;
    }
    return 1;
}

namespace {

// The object whose container is `container`, live ones first.
SvObject* containerOwner(const SvObjectManager* m, const void* container) {
    for (SvObject* o = m->live; o; o = o->next)
        if (o->container == container)
            return o;
    for (SvObject* o = m->pending; o; o = o->next)
        if (o->container == container)
            return o;
    return nullptr;
}

// A heap block's container: blocks of the manager's heap start with a 16-byte mark.
uint8_t* containerIn(void* block) {
    return static_cast<uint8_t*>(block) + 16;
}

// A container moves (5: move it and go on) after its object was told; any other block of the
// heap stays where it is (9).
int compactAsk(void* oldData, void* newData, void* user) {
    SvObject* o = containerOwner(static_cast<const SvObjectManager*>(user), containerIn(oldData));
    if (!o)
        return 9;
    o->BeforeMove(containerIn(oldData), containerIn(newData));
    return 5;
}

void compactMoved(void* oldData, void* newData, void* user) {
    // The object is still found by the old address, because its container field changes only at
    // the end of this function.
    SvObject* o = containerOwner(static_cast<const SvObjectManager*>(user), containerIn(oldData));
    if (!o) {
        SvReportObjectError(4, 139);
        return;
    }
    // During AfterMove the container field still holds the old address, so an override has to work
    // with the new address it is given.
    o->AfterMove(containerIn(oldData), containerIn(newData));
    o->container = reinterpret_cast<SvChunkHeader*>(containerIn(newData));
}

}  // namespace

int SvObjectManager::Update() {
    SvObjectManager* m = g_instance;
    if (!m)
        return 0;
    // An object retired by a destructor during this walk goes to the front of the list, behind the
    // walk, so its countdown starts with the next Update.
    for (SvObject* o = m->pending; o;) {
        SvObject* next = o->next;
        if (o->CountDown()) {
            unlink(&m->pending, o);
            o->listState = 0;
            delete o;
            --m->objectCount;
        }
        o = next;
    }
    // Compaction moves blocks of the manager's own heap; the default heap is never compacted.
    if (m->compactRequest) {
        // Cleared first, so one request gives one compaction; without an own heap the request is
        // simply dropped.
        m->compactRequest = 0;
        if (m->heap)
            YqHeapCompact(static_cast<YqHeap*>(m->heap), &compactAsk, &compactMoved, m);
    }
    return 1;
}

void SvObjectManager::DropObjectsIn(const void* begin, const void* end) {
    SvObjectManager* m = g_instance;
    if (!m)
        return;
    for (SvObject* o = m->pending; o;) {
        SvObject* next = o->next;
        // Either address is enough: an object outside the area is deleted too when its container
        // lies inside.
        if (inside(o, begin, end) || inside(o->container, begin, end)) {
            unlink(&m->pending, o);
            o->listState = 0;
            delete o;
            --m->objectCount;
        }
        o = next;
    }
    bool reported = false;
    for (SvObject* o = m->live; o;) {
        SvObject* next = o->next;
        if (inside(o, begin, end)) {
            if (!reported)
                SvReportObjectError(3, 20);
            reported = true;
            unlink(&m->live, o);
            // The object is cut loose rather than deleted, since its owner still holds it. With
            // state -1 and no manager, its destructor later only marks the tag and touches neither
            // the lists nor the container.
            o->listState = -1;
            o->manager = nullptr;
            --m->objectCount;
        }
        o = next;
    }
}

// Only an object in state 0 is taken, so a second call neither links nor counts it twice.
void SvObjectManager::Register(SvObject* object) {
    SvObjectManager* m = g_instance;
    if (!m || !object || object->listState != 0)
        return;
    pushFront(&m->live, object);
    object->listState = 1;
    ++m->objectCount;
}

// Only a live object is moved, so further releases of a pending one change nothing here.
void SvObjectManager::Retire(SvObject* object) {
    SvObjectManager* m = g_instance;
    if (!m || !object || object->listState != 1)
        return;
    unlink(&m->live, object);
    pushFront(&m->pending, object);
    object->listState = 2;
}

SvChunkHeader* SvObjectManager::CopyContainer(const SvChunkHeader* chunk) {
    if (!chunk)
        return nullptr;
    // Header and data are summed in 64 bits, so a large size cannot wrap into a small allocation:
    // size 256 with offset 32 copies 288 bytes.
    const uint64_t bytes = uint64_t(chunk->size) + chunk->dataOffset;
    void* block = bytes <= 0xFFFFFFF0u ? Alloc(uint32_t(bytes)) : nullptr;
    if (!block) {
        SvReportObjectError(3, 21);
        return nullptr;
    }
    std::memcpy(block, chunk, size_t(bytes));
    return static_cast<SvChunkHeader*>(block);
}

SvChunkHeader* SvObjectManager::AllocContainer(uint32_t size) {
    // The data size is rounded up to 16 and 32 bytes are added for the header: a size of 20
    // becomes 32 and takes a block of 64.
    const uint64_t rounded = (uint64_t(size) + 15) & ~uint64_t(15);
    void* block = rounded + 32 <= 0xFFFFFFF0u ? Alloc(uint32_t(rounded + 32)) : nullptr;
    if (!block) {
        SvReportObjectError(3, 21);
        return nullptr;
    }
    auto* h = static_cast<SvChunkHeader*>(block);
    // Only the header is cleared; the data behind it is left as allocated.
    std::memset(h, 0, 32);
    std::memcpy(h->tag, "    ", 4);
    h->size = uint32_t(rounded);
    h->dataOffset = 32;
    h->flags = kSvChunkVersion1;
    h->ownSize = uint32_t(rounded);
    return h;
}

void SvObjectManager::FreeContainer(SvChunkHeader* container) {
    if (!container)
        return;
    Free(container);
}

// Counts the live list only, so it is smaller than the member objectCount while objects are
// pending.
int32_t SvObjectManager::GetObjectCount() {
    int32_t n = 0;
    if (g_instance)
        for (SvObject* o = g_instance->live; o; o = o->next)
            ++n;
    return n;
}

int32_t SvObjectManager::GetPendingCount() {
    int32_t n = 0;
    if (g_instance)
        for (SvObject* o = g_instance->pending; o; o = o->next)
            ++n;
    return n;
}

SvObject* SvObjectManager::GetFirstObject() {
    return g_instance ? g_instance->live : nullptr;
}

SvObject* SvObjectManager::GetNextObject(SvObject* object) {
    return g_instance && object ? object->next : nullptr;
}

// Looks at live objects only, so the result can fall when the newest one is retired; 0 when none
// is live.
uint64_t SvObjectManager::GetNewestSerial() {
    uint64_t newest = 0;
    if (g_instance)
        for (SvObject* o = g_instance->live; o; o = o->next)
            if (o->serial > newest)
                newest = o->serial;
    return newest;
}

void* SvObjectManager::Alloc(uint32_t size) {
    if (!g_instance)
        return nullptr;
    if (!g_instance->heap)
        return defaultAlloc(size);
    if (size > 0xFFFFFF00u)
        return nullptr;
    auto* p =
        static_cast<uint32_t*>(static_cast<YqHeap*>(g_instance->heap)->AllocAlign(size + 16, 16));
    if (!p)
        return nullptr;
    // Blocks of the manager's heap get the same mark as those of the platform's default heap, so
    // both go back through YqFree.
    p[0] = kFromYq;
    return p + 4;
}

// Needs neither an instance nor its heap, so containers can be freed after the manager is gone.
void SvObjectManager::Free(void* block) {
    defaultFree(block);
}

void* SvObjectManager::GetHeap() {
    return g_instance ? g_instance->heap : nullptr;
}
