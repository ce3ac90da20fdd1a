/*
 * Builds textures as lists of entries, each pairing an image with a palette and backed by a
 * reference-counted unit that several textures may share. The constructors check their input,
 * reserve the arrays with allocEntries and fill them through setEntry, whose reference
 * ReleaseEntries later drops. Failure is recorded in flags, and the SvTextureCreate functions turn
 * it into null by deleting the object. The palette setters redirect an entry's pointer and leave
 * the shared unit alone, and the bind functions pass the pairs to SvTextureListSet.
 */
#include "tarn/sv/texture/SvTexture.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/object/SvClut.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/sv/texture/SvTextureUnit.h"

namespace {

constexpr uint32_t kHeaderVersion = 0x10000000;

// Image and palette point into the unit itself, so the reference taken here is what keeps both
// valid. The palette pointer is overwritten too, so a caller with another palette must store it
// afterwards.
void setEntry(SvTexture* t, int i, SvTextureUnit* unit) {
    t->units[i] = unit;
    t->images[i] = &unit->image;
    t->cluts[i] = &unit->clut;
    ++unit->refCount;
}

// Accepts the null units of empty entries and destroys a unit when its last reference goes.
void releaseUnit(SvTextureUnit* unit) {
    if (unit && --unit->refCount <= 0)
        SvTextureUnitDestroy(unit, 1);
}

// Offsets of the "HTSF" sub-chunks of an "HTEX" chunk, read only inside its data.
int walkSurfaces(const SvChunkHeader* chunk, const SvChunkHeader** out, int max) {
    const uint32_t dataSize = chunk->size;
    // The sub-chunks start after the chunk's own data; if that fills everything, there are none.
    const uint32_t first = chunk->ownSize;
    if (first >= dataSize)
        return 0;
    const auto* data = reinterpret_cast<const uint8_t*>(chunk) + chunk->dataOffset;
    uint64_t at = first;
    int n = 0;
    while (at + sizeof(SvChunkHeader) <= dataSize) {
        const auto* sub = reinterpret_cast<const SvChunkHeader*>(data + at);
        if (std::memcmp(sub->tag, "HTSF", 4) != 0)
            break;
        const uint64_t length = uint64_t(sub->size) + sub->dataOffset;
        // A sub-chunk must hold its own header and end inside the data. The first condition also
        // guarantees progress, since length is then at least one header. An offset of 32 with a
        // size of 512 moves on by 544.
        if (sub->dataOffset < sizeof(SvChunkHeader) || at + length > dataSize)
            break;
        // Counting goes on past max and works without out, so the constructor can walk once to
        // size its arrays and again to fill them.
        if (out && n < max)
            out[n] = sub;
        ++n;
        at += length;
    }
    return n;
}

}  // namespace

// One allocation holds three arrays of n pointers. With n = 4, images start at slot 0, cluts at 4
// and units at 8. Zeroing makes unfilled entries null, which lets ReleaseEntries run on a partly
// built texture.
bool SvTexture::allocEntries(int n) {
    block = static_cast<void**>(SvSystemAlloc(uint32_t(n) * 3 * sizeof(void*)));
    if (!block)
        return false;
    std::memset(block, 0, size_t(n) * 3 * sizeof(void*));
    images = reinterpret_cast<const SvTexImage**>(static_cast<void*>(block));
    cluts = reinterpret_cast<const SvClutImage**>(static_cast<void*>(block + n));
    units = reinterpret_cast<SvTextureUnit**>(block + 2 * n);
    count = n;
    return true;
}

SvTexture::SvTexture(const SvChunkHeader* chunk) : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    if (!chunk || (chunk->flags & kSvChunkVersionMask) < kHeaderVersion) {
        SvReportObjectError(3, 28);
        flags |= kSvObjectFailed;
        return;
    }
    if (std::memcmp(chunk->tag, "HTEX", 4) != 0) {
        SvReportObjectError(3, 29);
        flags |= kSvObjectFailed;
        return;
    }
    const int n = walkSurfaces(chunk, nullptr, 0);
    if (n == 0) {
        SvReportObjectError(1, 32);
        flags |= kSvObjectFailed;
        return;
    }
    if (!allocEntries(n)) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    const auto** subs =
        static_cast<const SvChunkHeader**>(SvSystemAlloc(uint32_t(n) * sizeof(void*)));
    if (!subs) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    walkSurfaces(chunk, subs, n);
    for (int i = 0; i < n; ++i) {
        SvTextureUnit* unit = SvTextureUnitAllocate();
        if (!unit) {
            SvReportObjectError(3, 30);
            flags |= kSvObjectFailed;
            break;
        }
        SvTextureUnitCreateFromChunk(unit, SvTextureSystemGet(), subs[i]);
        if (unit->IsFailed()) {
            // This unit never went through setEntry, so no entry refers to it and it has to be
            // destroyed directly. The loop carries on with the other surfaces, but the texture
            // already counts as failed.
            SvTextureUnitDestroy(unit, 1);
            flags |= kSvObjectFailed;
            continue;
        }
        setEntry(this, i, unit);
    }
    // Just the pointer list is freed; the sub-chunks belong to the caller's chunk.
    SvSystemFree(subs);
    if (!IsFailed()) {
        countdown = 1;
        flags |= kSvObjectCreated;
    }
}

// The unnamed int only selects this overload. Pixels are not duplicated: both textures refer to
// the same units. Entries start with the units' own palettes, so a palette set on the source is
// not carried over.
SvTexture::SvTexture(const SvTexture* source, int) : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    if (!source || !source->count || !allocEntries(source->count)) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    for (int i = 0; i < count; ++i)
        if (source->units[i])
            setEntry(this, i, source->units[i]);
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvTexture::SvTexture(const SvTexture* source, const SvClut* palettes) : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    // Extra palettes are allowed, but there must be at least one for each entry.
    if (!source || !palettes || palettes->count < source->count) {
        SvReportObjectError(3, 33);
        flags |= kSvObjectFailed;
        return;
    }
    if (!source->count || !allocEntries(source->count)) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    for (int i = 0; i < count; ++i) {
        if (source->units[i])
            setEntry(this, i, source->units[i]);
        // Must follow setEntry, which would otherwise put the unit's own palette back. No
        // reference is taken on palettes, so its images must outlive their use here.
        cluts[i] = palettes->images[i];
    }
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvTexture::SvTexture(const SvTexture* const* sources, int n) : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    // The sum is 64-bit so that many sources cannot overflow it before the limit of 65535 is
    // checked. A null or empty source sets it to zero, which the same check refuses.
    int64_t total = 0;
    for (int i = 0; sources && i < n; ++i) {
        if (!sources[i] || sources[i]->count <= 0) {
            total = 0;
            break;
        }
        total += sources[i]->count;
    }
    if (total <= 0 || total > 0xFFFF || !allocEntries(int(total))) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    // Runs on across the sources: counts of 2 and 3 fill entries 0-1 and 2-4. It advances for null
    // units too, so positions are kept.
    int at = 0;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < sources[i]->count; ++k, ++at)
            if (sources[i]->units[k])
                setEntry(this, at, sources[i]->units[k]);
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvTexture::SvTexture(int n, SvTextureSurface* const* surfaces) : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    if (n <= 0 || !surfaces || !allocEntries(n)) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    for (int i = 0; i < n; ++i) {
        const SvTextureSurface* s = surfaces[i];
        if (!s || !s->unit) {
            // The entry stays empty; binding it draws nothing.
            SvReportObjectError(3, 61);
            flags |= kSvObjectFailed;
            continue;
        }
        setEntry(this, i, s->unit);
        // The surface's palette replaces the one setEntry took from the unit.
        cluts[i] = s->clut;
    }
    if (!IsFailed()) {
        countdown = 1;
        flags |= kSvObjectCreated;
    }
}

SvTexture::SvTexture(uint32_t width, uint32_t height, int32_t format, const void* pixels, uint32_t)
    : SvObject(nullptr) {
    SetTag("HTEX");
    if (IsFailed())
        return;
    SvTextureSystem* system = SvTextureSystemGet();
    if (!system) {
        SvReportObjectError(3, 25);
        flags |= kSvObjectFailed;
        return;
    }
    if (!allocEntries(1)) {
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    SvTextureUnit* unit = SvTextureUnitAllocate();
    if (unit)
        SvTextureUnitCreate(unit, system, width, height, format, pixels);
    if (!unit || unit->IsFailed()) {
        SvTextureUnitDestroy(unit, 1);
        SvReportObjectError(3, 30);
        flags |= kSvObjectFailed;
        return;
    }
    setEntry(this, 0, unit);
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvTexture::~SvTexture() {
    ReleaseEntries();
}

// Resets count and block, so a second call releases no unit twice. That matters because the
// destructor calls this again after SvTextureRelease.
void SvTexture::ReleaseEntries() {
    for (int i = 0; i < count; ++i)
        releaseUnit(units[i]);
    SvSystemFree(block);
    block = nullptr;
    images = nullptr;
    cluts = nullptr;
    units = nullptr;
    count = 0;
}

SvTexture* SvTextureCreateFromChunk(const SvChunkHeader* chunk) {
    auto* t = new SvTexture(chunk);
    // A constructor has no return value, so failure is read from the flags. Deleting the object
    // drops the references of entries that were already filled.
    if (t->IsFailed()) {
        delete t;
        return nullptr;
    }
    return t;
}

SvTexture* SvTextureCreateCopy(const SvTexture* source) {
    auto* t = new SvTexture(source, 1);
    if (t->IsFailed()) {
        delete t;
        return nullptr;
    }
    return t;
}

SvTexture* SvTextureCreateWithCluts(const SvTexture* source, const SvClut* cluts) {
    auto* t = new SvTexture(source, cluts);
    if (t->IsFailed()) {
        delete t;
        return nullptr;
    }
    return t;
}

SvTexture* SvTextureCreate(uint32_t width, uint32_t height, int32_t format, const void* pixels) {
    auto* t = new SvTexture(width, height, format, pixels, 0);
    if (t->IsFailed()) {
        delete t;
        return nullptr;
    }
    return t;
}

SvTexture* SvTextureCreateFromSurfaces(int count, SvTextureSurface* const* surfaces) {
    auto* t = new SvTexture(count, surfaces);
    if (t->IsFailed()) {
        delete t;
        return nullptr;
    }
    return t;
}

void SvTextureSetEntryClutSurface(SvTexture* t, int index, const SvClutSurface* surface) {
    if (!t || !t->block || index < 0 || index >= t->count)
        return;
    // A surface that yields an image replaces the palette, and null restores the unit's own. A
    // surface without an image leaves the entry as it was.
    if (const SvClutImage* clut = SvClutSurfaceImage(surface))
        t->cluts[index] = clut;
    else if (!surface)
        t->cluts[index] = t->units[index] ? &t->units[index]->clut : nullptr;
}

void SvTextureSetClutSurface(SvTexture* t, const SvClutSurface* surface) {
    if (!t)
        return;
    for (int i = 0; i < t->count; ++i)
        SvTextureSetEntryClutSurface(t, i, surface);
}

void SvTextureSetEntryClutFrom(SvTexture* t, int entry, const SvClut* palettes, int index) {
    if (!t || !t->block || entry < 0 || entry >= t->count)
        return;
    if (!palettes) {
        t->cluts[entry] = t->units[entry] ? &t->units[entry]->clut : nullptr;
        return;
    }
    // An index out of range keeps the current palette.
    if (index >= 0 && index < palettes->count)
        t->cluts[entry] = palettes->images[index];
}

void SvTextureSetClutFrom(SvTexture* t, const SvClut* palettes) {
    if (!t)
        return;
    // Entry i takes palette i; entries beyond the last palette keep theirs.
    for (int i = 0; i < t->count; ++i)
        SvTextureSetEntryClutFrom(t, i, palettes, i);
}

// Empties the texture but does not delete the object. Binding it afterwards reports error (3, 59)
// and returns 0.
void SvTextureRelease(SvTexture* texture) {
    if (texture)
        texture->ReleaseEntries();
}

int SvTextureBind(const SvTexture* texture) {
    if (!texture || !texture->block) {
        SvReportObjectError(3, 59);
        return 0;
    }
    SvTexturePair pairs[kSvTextureListMax];
    // Entries past the list's capacity are left out without an error. Empty entries are passed on
    // as null, so the others keep their positions.
    const int n = texture->count < kSvTextureListMax ? texture->count : kSvTextureListMax;
    for (int i = 0; i < n; ++i)
        pairs[i] = {texture->images[i], texture->cluts[i]};
    SvTextureListSet(pairs, n);
    return 1;
}

int SvTextureBindEntry(const SvTexture* texture, int index) {
    if (!texture || !texture->block) {
        SvReportObjectError(3, 59);
        return 0;
    }
    if (index < 0 || index >= texture->count) {
        SvReportObjectError(3, 58);
        return 0;
    }
    const SvTexturePair pair{texture->images[index], texture->cluts[index]};
    // The list holds just this pair, so the entry ends up at position 0 whatever its index in the
    // texture.
    SvTextureListSet(&pair, 1);
    return 1;
}
