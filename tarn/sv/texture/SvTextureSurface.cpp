/*
 * Builds one-image texture objects on reference-counted texture units, and finds the image and
 * colour table behind an entry of a surface or texture object. A constructor that succeeds ends in
 * take, which adds the reference that the destructor later gives back. One that fails leaves the
 * object marked failed and without a unit, and the create functions turn it into a null result.
 * Making a new unit needs a live texture system; sharing a texture's entry does not ask for one.
 */
#include "tarn/sv/texture/SvTextureSurface.h"

#include <cstring>
#include <new>

#include "tarn/sv/SvError.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/sv/texture/SvTextureUnit.h"

namespace {

template <typename... Args>
SvTextureSurface* made(Args... args) {
    // A constructor reports failure through the flags, so the created flag is tested here.
    // Deleting a failed surface touches no unit, because its unit pointer is still null.
    auto* s = new (std::nothrow) SvTextureSurface(args...);
    if (s && !s->IsCreated()) {
        delete s;
        return nullptr;
    }
    return s;
}

}  // namespace

// The object's tag picks the type to cast to, so the tag must match the real class. Both outputs
// are cleared first and stay null for a null object, an unknown tag or an entry out of range; a
// surface has entry 0 only.
int SvTextureEntryLookup(const SvObject* object, int entry, const SvTexImage** image,
                         const SvClutImage** clut) {
    *image = nullptr;
    *clut = nullptr;
    if (!object)
        return 0;
    if (std::memcmp(object->tag, "HTSF", 4) == 0) {
        const auto* s = static_cast<const SvTextureSurface*>(object);
        if (entry != 0)
            return 0;
        *image = s->image;
        *clut = s->clut;
    } else if (std::memcmp(object->tag, "HTEX", 4) == 0) {
        const auto* t = static_cast<const SvTexture*>(object);
        if (!t->block || entry < 0 || entry >= t->count)
            return 0;
        *image = t->images[entry];
        *clut = t->cluts[entry];
    } else {
        return 0;
    }
    // A colour table that was not created is given as null, but the result depends on the image
    // alone.
    if (*clut && !((*clut)->flags & kSvClutCreated))
        *clut = nullptr;
    return *image ? 1 : 0;
}

// A fresh unit arrives with a count of 0 and leaves with 1; one shared by two holders goes to 3.
// The image and clut pointers lead into the unit itself, so they hold only as long as the unit
// lives.
void SvTextureSurface::take(SvTextureUnit* u) {
    unit = u;
    ++u->refCount;
    image = &u->image;
    clut = &u->clut;
    countdown = 1;
    flags |= kSvObjectCreated;
}

SvTextureSurface::SvTextureSurface(const SvChunkHeader* chunk) : SvObject(nullptr) {
    SetTag("HTSF");
    if (IsFailed())
        return;
    SvTextureSystem* system = SvTextureSystemGet();
    if (!system) {
        SvReportObjectError(3, 25);
        flags |= kSvObjectFailed;
        return;
    }
    SvTextureUnit* u = SvTextureUnitAllocate();
    if (u)
        SvTextureUnitCreateFromChunk(u, system, chunk);
    // A failed unit is already linked into the system's list, so it must go through
    // SvTextureUnitDestroy instead of a plain free. A null unit is ignored there.
    if (!u || u->IsFailed()) {
        SvTextureUnitDestroy(u, 1);
        SvReportObjectError(3, 36);
        flags |= kSvObjectFailed;
        return;
    }
    take(u);
}

SvTextureSurface::SvTextureSurface(const SvTexture* texture, int index) : SvObject(nullptr) {
    SetTag("HTSF");
    if (IsFailed())
        return;
    // A texture whose entries were released has count 0, so any index ends here.
    if (!texture || index < 0 || index >= texture->count) {
        SvReportObjectError(3, 58);
        flags |= kSvObjectFailed;
        return;
    }
    if (!texture->units || !texture->units[index]) {
        SvReportObjectError(3, 61);
        flags |= kSvObjectFailed;
        return;
    }
    take(texture->units[index]);
    // A surface of a redirected entry draws with the entry's colour table.
    clut = texture->cluts[index];
}

SvTextureSurface::SvTextureSurface(uint32_t width, uint32_t height, int32_t format,
                                   const void* pixels, uint32_t)
    : SvObject(nullptr) {
    SetTag("HTSF");
    if (IsFailed())
        return;
    SvTextureSystem* system = SvTextureSystemGet();
    if (!system) {
        SvReportObjectError(3, 25);
        flags |= kSvObjectFailed;
        return;
    }
    SvTextureUnit* u = SvTextureUnitAllocate();
    if (u)
        SvTextureUnitCreate(u, system, width, height, format, pixels);
    if (!u || u->IsFailed()) {
        SvTextureUnitDestroy(u, 1);
        SvReportObjectError(3, 36);
        flags |= kSvObjectFailed;
        return;
    }
    take(u);
}

SvTextureSurface::~SvTextureSurface() {
    if (unit && --unit->refCount <= 0)
        SvTextureUnitDestroy(unit, 1);
    unit = nullptr;
    image = nullptr;
    clut = nullptr;
}

SvTextureSurface* SvTextureSurfaceCreateFromChunk(const SvChunkHeader* chunk) {
    return made(chunk);
}

SvTextureSurface* SvTextureSurfaceCreateFromTexture(const SvTexture* texture, int index) {
    return made(texture, index);
}

SvTextureSurface* SvTextureSurfaceCreate(uint32_t width, uint32_t height, int32_t format,
                                         const void* pixels, uint32_t flags) {
    return made(width, height, format, pixels, flags);
}

void SvTextureSurfaceDestroy(SvTextureSurface* surface, int deleteFlag) {
    if (!surface)
        return;
    if (deleteFlag & 1)
        delete surface;
    else
        surface->~SvTextureSurface();
}

int SvTextureReload(SvTextureSurface* surface, const void* pixels, int clut) {
    if (!surface || !surface->unit) {
        SvReportObjectError(3, 46);
        return 0;
    }
    return SvTextureUnitReload(surface->unit, pixels, clut);
}
