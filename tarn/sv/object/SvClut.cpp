/*
 * Creates palettes as reference-counted units, each holding a colour block and the record built on
 * it, and lists them in one system object that also picks the heap for the blocks. Units link
 * themselves at construction and unlink in their destructor. SvClut makes one unit per palette
 * chunk of a file, SvClutSurface a single unit, and both give their units up through destroyUnit.
 * Unit constructors signal failure by an error code and a flag, so whoever makes a unit has to
 * test IsFailed.
 */
#include "tarn/sv/object/SvClut.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/yq/YqHeap.h"

namespace {

alignas(SvClutSystem) unsigned char g_storage[sizeof(SvClutSystem)];
SvClutSystem* g_instance = nullptr;

struct FormatRow {
    uint32_t format;
    uint32_t bytes;
    uint32_t type;
};
// The columns are format, bytes per colour and type code: 256 colours of format 2 take 256 * 4 =
// 1024 bytes.
constexpr FormatRow kFormats[] = {{1, 2, 33}, {2, 4, 65}, {4, 4, 66}, {5, 2, 36},
                                  {6, 2, 34}, {7, 2, 37}, {9, 2, 35}};

const FormatRow* findFormat(uint32_t format) {
    for (const FormatRow& r : kFormats)
        if (r.format == (format & 0xFF))
            return &r;
    return nullptr;
}

// Drops one owner's count and deletes the unit when none is left. Null is accepted, which lets a
// half-built SvClut pass its empty slots.
void destroyUnit(SvClutUnit* u) {
    if (u && --u->refCount <= 0)
        delete u;
}

}  // namespace

// ---- System ----

SvClutSystem::SvClutSystem(YqHeap* h) : heap(h) {
    std::memcpy(tag, "HCLS", 4);
}

SvClutSystem::~SvClutSystem() {
    if (units)
        SvReportObjectError(3, 66);
    std::memcpy(tag, "DEAD", 4);
}

int SvClutSystem::ClearInstance() {
    g_instance = nullptr;
    return 1;
}

SvClutSystem* SvClutSystem::GetInstance() {
    return g_instance;
}

int SvClutSystem::Create(YqHeap* h) {
    if (g_instance) {
        SvReportObjectError(3, 63);
        return 0;
    }
    g_instance = new (g_storage) SvClutSystem(h);
    return 1;
}

int SvClutSystem::Destroy() {
    if (!g_instance) {
        SvReportObjectError(3, 65);
        return 0;
    }
    g_instance->~SvClutSystem();
    g_instance = nullptr;
    return 1;
}

// Alloc and Free each look up the heap at the moment of the call, so a block has to be freed while
// the same heap is in place as when it was made.
void* SvClutSystem::Alloc(uint32_t size) {
    if (g_instance && g_instance->heap)
        return g_instance->heap->AllocAlign(size, 16);
    return YqAllocAlign(size, 16);
}

void SvClutSystem::Free(void* block) {
    if (!block)
        return;
    if (g_instance && g_instance->heap)
        g_instance->heap->Free(block);
    else
        YqFree(block);
}

// ---- Unit ----

void SvClutUnit::link(SvClutSystem* s) {
    std::memcpy(tag, "HCLU", 4);
    system = s;
    if (!s)
        return;
    next = s->units;
    if (next)
        next->prev = this;
    s->units = this;
}

SvClutUnit::SvClutUnit(SvClutSystem* s, uint32_t fmt, uint32_t n, const void* data) {
    // Linked before any check, so the destructor can unlink a failed unit in the same way as a
    // good one.
    link(s);
    if (n != 16 && n != 256) {
        SvReportObjectError(3, 79);
        flags |= kSvObjectFailed;
        return;
    }
    const FormatRow* row = findFormat(fmt);
    if (!row) {
        SvReportObjectError(3, 78);
        flags |= kSvObjectFailed;
        return;
    }
    count = n;
    format = fmt & 0xFF;
    typeCode = row->type;
    bytes = bytesAgain = n * row->bytes;
    colours = SvClutSystem::Alloc(bytes);
    if (!colours) {
        SvReportObjectError(3, 73);
        flags |= kSvObjectFailed;
        return;
    }
    if (data)
        std::memcpy(colours, data, bytes);
    if (!SvClutImageSetup(&clut, typeCode, count)) {
        flags |= kSvObjectFailed;
        return;
    }
    SvClutImageSetData(&clut, colours);
}

SvClutUnit::SvClutUnit(SvClutSystem* s, const SvChunkHeader* chunk) {
    link(s);
    // The sum is taken in 64 bits so that two large fields can't wrap to a small size; a null
    // chunk gives 0 and ends in error 73.
    const uint64_t total = chunk ? uint64_t(chunk->size) + chunk->dataOffset : 0;
    colours = chunk && total <= 0x7FFFFFFFu ? SvClutSystem::Alloc(uint32_t(total)) : nullptr;
    if (!colours) {
        SvReportObjectError(3, 73);
        flags |= kSvObjectFailed;
        return;
    }
    std::memcpy(colours, chunk, size_t(total));
    // The record is set up from the copy, not from the caller's chunk, so the unit stands on
    // memory it owns.
    auto* copy = static_cast<SvChunkHeader*>(colours);
    if (!SvChunkIsTag(copy, "HCSF") || !SvClutImageFromHcsf(&clut, copy)) {
        SvReportObjectError(3, 74);
        flags |= kSvObjectFailed;
        return;
    }
    count = clut.desc.count;
    // Translates the record's format into the numbering of the first kFormats column. Of the four
    // results only 2 has 4 bytes per colour: 16 colours take 64 bytes there and 32 in the others.
    switch (clut.format) {
        case 1:
            typeCode = 7;
            break;
        case 4:
            typeCode = 1;
            break;
        case 6:
            typeCode = 9;
            break;
        case 8:
            typeCode = 2;
            break;
        default:
            SvReportObjectError(3, 78);
            flags |= kSvObjectFailed;
            return;
    }
    format = typeCode;
    bytes = bytesAgain = count * (clut.format == 8 ? 4u : 2u);
}

SvClutUnit::~SvClutUnit() {
    flags &= ~kSvObjectCreated;
    SvClutImageRelease(&clut);
    SvClutSystem::Free(colours);
    colours = nullptr;
    if (prev)
        prev->next = next;
    else if (system && system->units == this)
        system->units = next;
    if (next)
        next->prev = prev;
    prev = next = nullptr;
    std::memcpy(tag, "DEAD", 4);
}

void* SvClutUnit::Lock(uint32_t* n, int mode) {
    if (IsFailed())
        return nullptr;
    if (flags & kSvObjectLocked) {
        SvReportObjectError(3, 75);
        return nullptr;
    }
    if (mode != 0) {
        SvReportObjectError(3, 77);
        return nullptr;
    }
    if (n)
        *n = count;
    flags = (flags | kSvObjectLocked) & ~kSvObjectCreated;
    return colours;
}

void SvClutUnit::Unlock() {
    if (!(flags & kSvObjectLocked)) {
        SvReportObjectError(3, 76);
        return;
    }
    flags &= ~kSvObjectLocked;
}

// ---- Objects ----

SvClut::SvClut(SvChunkHeader* chunk) : SvObject(nullptr) {
    SetTag("HCLT");
    if (IsFailed())
        return;
    if (!chunk || SvChunkVersion(chunk) != 1) {
        SvReportObjectError(3, 67);
        flags |= kSvObjectFailed;
        return;
    }
    if (!SvChunkIsTag(chunk, "HCLT")) {
        SvReportObjectError(3, 68);
        flags |= kSvObjectFailed;
        return;
    }
    // Children lie in the data area after the own data; each takes its header and data.
    int64_t remaining = int64_t(chunk->size) - int64_t(SvChunkOwnDataSize(chunk));
    // This pass only counts, so that both arrays can be sized before a unit is made. With 192
    // bytes remaining and children of 80 bytes each, header included, 112 and then 32 are left; a
    // third would bring it to -48 and isn't counted.
    int n = 0;
    for (SvChunkHeader* c = SvChunkFirstChild(chunk); c && remaining > 0;
         c = SvChunkNextSibling(c)) {
        if (SvChunkIsTag(c, "EOFC") || !SvChunkIsTag(c, "HCSF"))
            break;
        remaining -= int64_t(c->dataOffset) + c->size;
        if (remaining < 0)
            break;
        ++n;
    }
    // A file with no palette is reported but sets neither the failed nor the created flag here,
    // and count stays 0.
    if (n == 0) {
        SvReportObjectError(1, 69);
        return;
    }
    // One block holds both arrays, images first and units right after, so deleting images frees
    // both.
    void* block = ::operator new(size_t(n) * 2 * sizeof(void*), std::nothrow);
    if (!block) {
        SvReportObjectError(3, 70);
        flags |= kSvObjectFailed;
        return;
    }
    // Zeroed because a failure in the loop below leaves the later slots unfilled, and the
    // destructor walks all count slots.
    std::memset(block, 0, size_t(n) * 2 * sizeof(void*));
    images = static_cast<SvClutImage**>(block);
    units = reinterpret_cast<SvClutUnit**>(images + n);
    count = n;
    SvChunkHeader* c = SvChunkFirstChild(chunk);
    for (int i = 0; i < n; ++i, c = SvChunkNextSibling(c)) {
        // A null system is accepted here: the unit is then unlisted and its colours come from the
        // default heap.
        auto* u = new (std::nothrow) SvClutUnit(SvClutSystem::GetInstance(), c);
        if (!u) {
            SvReportObjectError(3, 70);
            flags |= kSvObjectFailed;
            return;
        }
        if (u->IsFailed()) {
            delete u;
            flags |= kSvObjectFailed;
            return;
        }
        ++u->refCount;
        // Points into the unit, so it is valid only as long as units[i] lives.
        images[i] = &u->clut;
        units[i] = u;
    }
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvClut::~SvClut() {
    for (int i = 0; i < count; ++i)
        destroyUnit(units ? units[i] : nullptr);
    ::operator delete(images);
    images = nullptr;
    units = nullptr;
    count = 0;
}

// Shared end of both constructors: takes a count on the new unit, or deletes a failed one.
// Deleting null does nothing, so a failed allocation follows the same path.
void SvClutSurface::finish(SvClutUnit* made) {
    if (!made || made->IsFailed()) {
        delete made;
        SvReportObjectError(3, 71);
        flags |= kSvObjectFailed;
        return;
    }
    unit = made;
    ++unit->refCount;
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvClutSurface::SvClutSurface(uint32_t fmt, uint32_t n, const void* data) : SvObject(nullptr) {
    SetTag("HCSF");
    if (IsFailed())
        return;
    if (!SvClutSystem::GetInstance()) {
        SvReportObjectError(3, 65);
        flags |= kSvObjectFailed;
        return;
    }
    finish(new (std::nothrow) SvClutUnit(SvClutSystem::GetInstance(), fmt, n, data));
}

SvClutSurface::SvClutSurface(const SvChunkHeader* chunk) : SvObject(nullptr) {
    SetTag("HCSF");
    if (IsFailed())
        return;
    if (!SvClutSystem::GetInstance()) {
        SvReportObjectError(3, 65);
        flags |= kSvObjectFailed;
        return;
    }
    finish(new (std::nothrow) SvClutUnit(SvClutSystem::GetInstance(), chunk));
}

SvClutSurface::~SvClutSurface() {
    destroyUnit(unit);
    unit = nullptr;
}

const SvClutImage* SvClutSurfaceImage(const SvClutSurface* surface) {
    return surface && surface->unit && !surface->unit->IsFailed() ? &surface->unit->clut : nullptr;
}
