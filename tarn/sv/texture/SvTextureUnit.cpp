/*
 * Makes, fills, locks and destroys texture units. Both create functions start on raw memory with
 * begin, which also links the unit into the system's list, and end with the unit marked ready or
 * failed. A failed unit is therefore still linked and has to be passed to SvTextureUnitDestroy.
 * The first block holds the pixels or the chunk copy, the second a copied colour table. New pixels
 * travel through upload and uploadSize, which SvTextureUnitConvert reads. Reference counts are
 * left to the holders.
 */
#include "tarn/sv/texture/SvTextureUnit.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvObject.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"

namespace {

constexpr uint32_t kPlacementMain = 0x100000;
constexpr uint32_t kPlacementOther = 0x200000;

// Code 0 marks the unit failed without a report from here.
void fail(SvTextureUnit* unit, int code) {
    if (code)
        SvReportObjectError(3, code);
    unit->flags |= kSvUnitFailed;
}

// Header, fields cleared, records reset, linked at the head of the system's list.
void begin(SvTextureUnit* unit, SvTextureSystem* system) {
    // The unit is raw allocated memory, so this gives it null pointers, zero flags and a reference
    // count of 0. Anything written to the unit earlier would be lost.
    std::memset(static_cast<void*>(unit), 0, sizeof *unit);
    std::memcpy(unit->tag, "HTXU", 4);
    unit->system = system;
    if (system) {
        // The new unit becomes the head of the list; its prev stays null from the clearing above.
        unit->next = system->units;
        if (system->units)
            system->units->prev = unit;
        system->units = unit;
    }
}

// The system's count goes up here and not in begin, so failed units are not counted. The ready
// flag later tells SvTextureUnitDestroy to take the count back.
void succeed(SvTextureUnit* unit) {
    if (unit->image.flags & kSvTexCreated)
        unit->flags |= kSvUnitHasImage;
    if (unit->clut.flags & kSvClutCreated)
        unit->flags |= kSvUnitHasClut;
    unit->flags |= kSvUnitReady;
    if (unit->system)
        ++unit->system->unitCount;
}

// A non-zero top byte, or the value 1 in bits 20 and 21, gives the other placement: 0x00000002 is
// main, 0x00100002 is not.
uint32_t placement(int32_t format) {
    const uint32_t f = uint32_t(format);
    return (f >> 24) != 0 || ((f >> 20) & 3) == 1 ? kPlacementOther : kPlacementMain;
}

}  // namespace

// Treat the result as uninitialised: a create function must run on it before SvTextureUnitDestroy
// may read its fields. It comes from the default heap, not the texture heap.
SvTextureUnit* SvTextureUnitAllocate() {
    return static_cast<SvTextureUnit*>(YqAllocAlign(sizeof(SvTextureUnit), 16));
}

void SvTextureUnitCreateFromChunk(SvTextureUnit* unit, SvTextureSystem* system,
                                  const SvChunkHeader* chunk) {
    begin(unit, system);
    if (!chunk || std::memcmp(chunk->tag, "HTSF", 4) != 0)
        return fail(unit, 38);
    // Added in 64 bits, so that a large offset and size cannot wrap round to a small allocation.
    const uint64_t bytes = uint64_t(chunk->dataOffset) + chunk->size;
    void* copy = bytes <= 0xFFFFFFF0u ? SvTextureAlloc(uint32_t(bytes)) : nullptr;
    if (!copy)
        return fail(unit, 40);
    std::memcpy(copy, chunk, size_t(bytes));
    // Stored before the remaining checks, so that SvTextureUnitDestroy frees the copy when one of
    // them fails. The image is made from this copy, not from the caller's chunk.
    unit->blocks[0] = copy;
    const uint32_t kind = chunk->flags & 0xF;
    if (kind != 0 && kind != 4 && kind != 7)
        return fail(unit, 38);
    if (!SvTexImageFromHtsf(&unit->image, &unit->clut, static_cast<SvChunkHeader*>(copy)))
        return fail(unit, 0);
    succeed(unit);
}

// The top byte of the format picks the source. 0xF1 to 0xF3 take an existing display, draw or
// depth buffer, 0xF6 and 0xF7 make render targets, and 0xF4 is refused; these return early, with
// no block and no serial. The other formats get a block from SvTextureAlloc and take a serial.
void SvTextureUnitCreate(SvTextureUnit* unit, SvTextureSystem* system, uint32_t width,
                         uint32_t height, int32_t format, const void* pixels) {
    begin(unit, system);
    unit->format = format;
    const uint32_t top = uint32_t(format) >> 24;
    const uint32_t place = placement(format);
    uint32_t code = 0, bits = 0;
    switch (top) {
        case 0xF1:
            if (!SvTexImageFromDisplayBuffer(&unit->image, 0))
                return fail(unit, 55);
            return succeed(unit);
        case 0xF2:
            if (!SvTexImageFromDrawBuffer(&unit->image, 0))
                return fail(unit, 56);
            return succeed(unit);
        case 0xF3:
            if (!SvTexImageFromDepthBuffer(&unit->image, 0))
                return fail(unit, 57);
            return succeed(unit);
        case 0xF4:
            SvReportObjectError(4, 153);
            return fail(unit, 0);
        case 0xF6:
            if (!SvDecodeTextureFormat(format, &code, &bits))
                return fail(unit, 38);
            // A colour target lives in frame memory.
            if (!SvTexImageCreate(&unit->image, code & 0xFF, width, height))
                return fail(unit, 53);
            unit->bits = uint16_t(bits);
            return succeed(unit);
        case 0xF7:
            if (!SvTexImageCreateDepthTarget(&unit->image, width, height))
                return fail(unit, 54);
            unit->bits = 16;
            return succeed(unit);
        default:
            break;
    }
    if (!SvDecodeTextureFormat(format, &code, &bits))
        return fail(unit, 38);
    // A 64 x 32 image at 4 bits takes 64 * 32 * 4 / 8 = 1024 bytes. Outside 0xF5, a size of zero
    // or a placement other than main gets no block and ends in (3, 40).
    const uint64_t size = uint64_t(width) * height * bits / 8;
    // A 0xF5 unit gets no pixel memory. Its four-byte block lets SvTextureUnitReload accept the
    // unit and point the image at a buffer of the caller's.
    if (top == 0xF5) {
        unit->blocks[0] = SvTextureAlloc(4);
    } else if (place == kPlacementMain && size > 0 && size <= 0xFFFFFFF0u) {
        unit->blocks[0] = SvTextureAlloc(uint32_t(size));
    }
    if (!unit->blocks[0])
        return fail(unit, 40);
    unit->serial = SvTextureTakeSerial();
    unit->bits = uint16_t(bits);
    if (!SvTexImageCreateRef(&unit->image, code & 0xFF, width, height))
        return fail(unit, 52);
    if (top == 0xF5) {
        *static_cast<uint32_t*>(unit->blocks[0]) = 0;
    } else {
        SvTexImageSetExternal(&unit->image, guest::toGuest(unit->blocks[0]), 0);
        // The caller's pixels are only borrowed for the copy, so upload is cleared again
        // afterwards. With null pixels nothing is copied and the unit still succeeds.
        unit->upload = static_cast<const uint8_t*>(pixels);
        unit->uploadSize = uint32_t(size);
        SvTextureUnitConvert(unit, nullptr);
        unit->upload = nullptr;
    }
    unit->flags |= kSvUnitFromParameters;
    if (!unit->IsFailed())
        succeed(unit);
}

int SvTextureUnitConvert(SvTextureUnit* unit, const SvClutImage* clut) {
    if (!unit)
        return 0;
    // A CLUT handed in becomes the unit's own: its colours are copied into the second block.
    if (clut && (clut->flags & kSvClutCreated) && clut->desc.data) {
        // 256 colours of 32 bits take 256 * 32 / 8 = 1024 bytes. A table of zero bytes is refused
        // in the same way as a failed allocation.
        const uint32_t bytes = uint32_t(clut->desc.count) * clut->desc.bits / 8;
        void* colours = bytes ? SvTextureAlloc(bytes) : nullptr;
        if (!colours) {
            SvReportObjectError(3, 50);
            unit->flags |= kSvUnitFailed;
            return 0;
        }
        std::memcpy(colours, clut->desc.data.get(), bytes);
        // The old block goes only after the copy, since the table handed in may be the unit's own,
        // with its colours in that block.
        SvTextureFree(unit->blocks[1]);
        unit->blocks[1] = colours;
        // The struct copy brings the source's data pointer along, so the next step must replace it
        // with the unit's own block. Otherwise the unit would depend on the source's memory.
        unit->clut = *clut;
        unit->clut.desc.data = guest::GuestPtr<uint8_t>(static_cast<uint8_t*>(colours));
        unit->image.desc.clut = &unit->clut.desc;
        unit->flags |= kSvUnitHasClut;
    }
    uint8_t* target = unit->image.desc.levels[0].pixels.get();
    // No waiting upload counts as success, as the call may have been for the colour table alone.
    if (!unit->upload || !unit->uploadSize)
        return 1;
    if (!target) {
        SvReportObjectError(3, 50);
        unit->flags |= kSvUnitFailed;
        return 0;
    }
    // memmove allows the caller's pixels to overlap the target. Only level 0 is written.
    std::memmove(target, unit->upload, unit->uploadSize);
    return 1;
}

int SvTextureUnitReload(SvTextureUnit* unit, const void* pixels, int clut) {
    const bool buffer = (uint32_t(unit->format) >> 24) == 0xF5;
    // A unit made from a chunk keeps format 0 and is refused here.
    if (!unit->format || (buffer && !unit->blocks[0])) {
        SvReportObjectError(3, 46);
        return 0;
    }
    if ((pixels && (unit->flags & kSvUnitPixelsLocked)) ||
        (clut && (unit->flags & kSvUnitClutLocked))) {
        SvReportObjectError(3, 47);
        return 0;
    }
    // This is a count of bits: 16 x 16 at 16 bits gives 4096, so the upload is 4096 / 8 = 512
    // bytes, which the caller's buffer must hold.
    const uint64_t n =
        uint64_t(SvTexImageGetWidth(&unit->image)) * SvTexImageGetHeight(&unit->image) * unit->bits;
    // Only the address is taken. The buffer does not enter the unit's blocks, so the caller must
    // keep it alive while the image uses it. A null pointer, or one outside guest memory, leaves
    // the image's address as it was.
    if (buffer) {
        // The buffer handed over becomes the image's pixels.
        if (pixels && guest::contains(pixels))
            SvTexImageSetExternal(&unit->image, guest::toGuest(pixels), 0);
        return 1;
    }
    unit->upload = static_cast<const uint8_t*>(pixels);
    unit->uploadSize = uint32_t(n / 8);
    const int ok = SvTextureUnitConvert(unit, nullptr);
    unit->upload = nullptr;
    return ok;
}

// One flag covers all levels, so a second lock fails even for another level, and pixel reloads are
// refused until the unlock. The flag is set only once a pointer was found, so a failed lock needs
// no unlock.
uint8_t* SvTextureUnitLock(SvTextureUnit* unit, int level, uint32_t* width, uint32_t* height,
                           uint32_t* bufferWidth) {
    if (unit->flags & kSvUnitPixelsLocked) {
        SvReportObjectError(3, 47);
        return nullptr;
    }
    uint8_t* p = level >= 0 && uint32_t(level) < SvTexImageGetLevelCount(&unit->image)
                     ? SvTexImageGetLevel(&unit->image, width, height, bufferWidth, level)
                     : nullptr;
    if (!p) {
        SvReportObjectError(3, 49);
        return nullptr;
    }
    unit->flags |= kSvUnitPixelsLocked;
    return p;
}

void SvTextureUnitUnlock(SvTextureUnit* unit) {
    if (!(unit->flags & kSvUnitPixelsLocked)) {
        SvReportObjectError(3, 48);
        return;
    }
    unit->flags &= ~kSvUnitPixelsLocked;
}

// Separate from the pixel lock, so both can be held at once. Any flag but 0, or a unit without a
// created colour table, ends in (3, 49).
uint8_t* SvTextureUnitLockClut(SvTextureUnit* unit, int flag, uint32_t* count) {
    if (unit->flags & kSvUnitClutLocked) {
        SvReportObjectError(3, 47);
        return nullptr;
    }
    uint8_t* p = flag == 0 && (unit->clut.flags & kSvClutCreated)
                     ? SvClutImageLock(&unit->clut, count)
                     : nullptr;
    if (!p) {
        SvReportObjectError(3, 49);
        return nullptr;
    }
    unit->flags |= kSvUnitClutLocked;
    return p;
}

void SvTextureUnitUnlockClut(SvTextureUnit* unit) {
    if (!(unit->flags & kSvUnitClutLocked)) {
        SvReportObjectError(3, 48);
        return;
    }
    // Ends the SvClutImageLock of the matching lock call; the flag test above keeps the two
    // paired.
    SvClutImageUnlock(&unit->clut);
    unit->flags &= ~kSvUnitClutLocked;
}

// Does not look at the reference count, so the caller must know that no holder is left. It also
// takes units that failed halfway, because each release depends on a pointer or flag that begin
// had cleared.
void SvTextureUnitDestroy(SvTextureUnit* unit, int deleteFlag) {
    if (!unit)
        return;
    for (void*& block : unit->blocks) {
        SvTextureFree(block);
        block = nullptr;
    }
    if (unit->attached)
        unit->attached->Release();
    unit->attached = nullptr;
    if (unit->image.flags & kSvTexCreated)
        SvTexImageRelease(&unit->image);
    if (unit->clut.flags & kSvClutCreated)
        SvClutImageRelease(&unit->clut);
    SvTextureSystem* system = unit->system;
    if (system) {
        // A unit without a prev is normally the head, so the list's head moves on to the next
        // unit. The comparison leaves the head alone when it is some other unit.
        if (unit->prev)
            unit->prev->next = unit->next;
        else if (system->units == unit)
            system->units = unit->next;
        if (unit->next)
            unit->next->prev = unit->prev;
        if (unit->flags & kSvUnitReady)
            --system->unitCount;
    }
    unit->next = unit->prev = nullptr;
    std::memcpy(unit->tag, "DEAD", 4);
    // Without bit 0 the memory stays with the caller, unlinked and tagged as dead.
    if (deleteFlag & 1)
        YqFree(unit);
}
