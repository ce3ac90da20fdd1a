/*
 * Keeps the one texture system, hands out texture memory and unit serials, decodes format words,
 * and plugs texture creation into the graphics system, the multi-part model and the load-buffer
 * reader. The layer table carries the start, stop and query functions to the graphics system. A
 * create needs that no system is live, and a destroy needs one. Texture units link themselves into
 * the system's list and keep its count; here the list is only checked when the system goes.
 */
#include "tarn/sv/texture/SvTextureSystem.h"

#include <cstring>

#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/layers/QzLoadBufferReader.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObjectRegistry.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/texture/SvTarget.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSurface.h"
#include "tarn/sv/texture/SvTextureUnit.h"
#include "tarn/yq/YqHeap.h"

namespace {

// The system sits in static storage. g_system points at it while it is live and is null otherwise,
// and that pointer is the test for a live system throughout.
SvTextureSystem g_storage{};
SvTextureSystem* g_system = nullptr;
uint64_t g_serial = 10;

struct DirectFormat {
    uint32_t lowByte, bits, code;
};
// Low bytes 4 and 19 give the same result, but no low byte is listed twice. Keep it so: the search
// does not stop at a match, and a later duplicate would win.
constexpr DirectFormat kDirect[] = {{1, 16, 33}, {2, 32, 65}, {4, 32, 66}, {19, 32, 66},
                                    {5, 16, 36}, {6, 16, 34}, {7, 16, 37}, {8, 32, 67},
                                    {9, 16, 35}, {16, 8, 17}, {17, 16, 18}};

// A unit that failed stays in the list until it is destroyed but is not part of this count.
uint32_t liveUnits() {
    return g_system ? uint32_t(g_system->unitCount) : 0;
}

int heapInfo(uint32_t out[8]) {
    return SvTextureSystemGetHeapInfo(out);
}

const SvTextureLayer kLayer{SvTextureSystemPreStart,
                            SvTextureSystemCreate,
                            SvTextureSystemDestroy,
                            SvTextureSystemPostStop,
                            SvTextureSystemIsLive,
                            liveUnits,
                            heapInfo};

}  // namespace

// Forgets an earlier system without destroying it and restarts the serials, so a serial is unique
// only until the next pre-start.
int SvTextureSystemPreStart() {
    g_system = nullptr;
    g_serial = 10;
    SvTargetReset();
    SvObjectRegistryStart();
    return 1;
}

void SvTextureSystemPostStop() {
    g_system = nullptr;
    SvTargetReset();
    SvObjectRegistryStop();
}

int SvTextureSystemCreate(YqHeap* heap) {
    if (g_system) {
        SvReportObjectError(3, 23);
        return 0;
    }
    // Clears the unit list and count that an earlier system may have left, so it must come before
    // the tag and heap are written.
    g_storage = SvTextureSystem{};
    std::memcpy(g_storage.tag, "HTXS", 4);
    g_storage.heap = heap;
    g_system = &g_storage;
    SvSetTextureLookup(SvTextureEntryLookup);
    SvObjectRegistryRegister(g_system);
    return 1;
}

void SvTextureSystemDestroy() {
    if (!g_system) {
        SvReportObjectError(3, 25);
        return;
    }
    SvObjectRegistryUnregister(g_system);
    // Units still in the list are reported, not destroyed; their holders still have to release
    // them.
    if (g_system->units)
        SvReportObjectError(2, 26);
    std::memcpy(g_system->tag, "DEAD", 4);
    g_system = nullptr;
}

int SvTextureSystemIsLive() {
    return g_system ? 1 : 0;
}

SvTextureSystem* SvTextureSystemGet() {
    return g_system;
}

YqHeap* SvTextureSystemGetHeap() {
    if (!g_system) {
        SvReportObjectError(3, 25);
        return nullptr;
    }
    return g_system->heap;
}

int SvTextureSystemGetHeapInfo(uint32_t out[8]) {
    // Cleared first, so the caller reads zeros after either failure.
    std::memset(out, 0, 8 * sizeof(uint32_t));
    if (!g_system) {
        SvReportObjectError(3, 25);
        return 0;
    }
    if (!g_system->heap) {
        SvReportObjectError(3, 27);
        return 0;
    }
    YqHeapStats stats{};
    YqHeapGetQuickStats(g_system->heap, &stats);
    const uint32_t words[8] = {stats.managedSize, stats.blockCount, stats.usedBytes,
                               stats.largestUsed, stats.usedCount,  stats.freeBytes,
                               stats.largestFree, stats.freeCount};
    std::memcpy(out, words, sizeof words);
    return 1;
}

// Blocks are aligned to 64 bytes on both paths. SvTextureFree needs no such choice, as YqFree
// takes blocks from either.
void* SvTextureAlloc(uint32_t size) {
    YqHeap* heap = g_system ? g_system->heap : nullptr;
    return heap ? heap->AllocAlign(size, 64) : YqAllocAlign(size, 64);
}

void SvTextureFree(void* block) {
    if (block)
        YqFree(block);
}

uint64_t SvTextureTakeSerial() {
    return g_serial++;
}

// Bits 8 to 11 come first: 1 gives 4 bits per pixel and 2 gives 8, and the low byte is then
// ignored. Other values go to the low-byte table. Bits 12 to 15 then add a flag to the code or
// reject the word. For 0x1005 the table gives 16 bits and code 36 for low byte 5, and the 1 in
// bits 12 to 15 makes the code 36 | 0x800000. The outputs are written only on success.
int SvDecodeTextureFormat(int32_t format, uint32_t* code, uint32_t* bits) {
    const uint32_t f = uint32_t(format);
    uint32_t c = 0, b = 0;
    const uint32_t indexed = (f >> 8) & 0xF;
    if (indexed == 1) {
        b = 4, c = 1;
    } else if (indexed == 2) {
        b = 8, c = 17;
    } else {
        for (const DirectFormat& d : kDirect)
            if (d.lowByte == (f & 0xFF))
                b = d.bits, c = d.code;
        if (!c)
            return 0;
    }
    switch ((f >> 12) & 0xF) {
        case 0:
            break;
        case 1:
        case 4:
            c |= 0x800000;
            break;
        case 3:
            c |= 0x400000;
            break;
        case 5:
            c |= 0x80000;
            break;
        default:
            return 0;
    }
    *code = c;
    *bits = b;
    return 1;
}

namespace {

// The multi-part model's textures: surfaces from image entries, textures over them or from
// texture entries; each null when it failed.
SvObject* surfaceFromImage(SvChunkHeader* image) {
    return SvTextureSurfaceCreateFromChunk(image);
}

// The tags are checked before the cast, which relies on each object being a surface. One null or
// foreign object rejects the whole set.
SvObject* textureFromSurfaces(int n, SvObject* const* surfaces) {
    for (int i = 0; i < n; ++i)
        if (!surfaces[i] || std::memcmp(surfaces[i]->tag, "HTSF", 4) != 0)
            return nullptr;
    return SvTextureCreateFromSurfaces(n, reinterpret_cast<SvTextureSurface* const*>(surfaces));
}

SvObject* textureFromEntry(SvChunkHeader* entry) {
    return SvTextureCreateFromChunk(entry);
}

constexpr wj_multimodel::TextureMakers kMultiModelTextures = {
    &surfaceFromImage, &textureFromSurfaces, &textureFromEntry};

}  // namespace

// The tables handed out have static storage, so the pointers hold for the whole run.
void SvLinkTextureLayer() {
    SvSetTextureLayer(&kLayer);
    wj_multimodel::SetTextureMakers(&kMultiModelTextures);
    QzLoadBufferReader::SetSurfaceMaker(
        [](SvChunkHeader* c) -> SvObject* { return SvTextureSurfaceCreateFromChunk(c); });
}
