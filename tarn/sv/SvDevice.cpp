/*
 * Owns the current graphics device: it places the draw, display and depth buffers in VRAM, drives
 * the GE through the Gu library and remembers material, light and matrix state. SvDeviceCreate
 * starts the display and hands the VRAM behind the buffers to an allocator; SvDeviceChangeMode
 * lays the buffers out again between frames. Start-up, clearing and mode changes run their own
 * short lists and wait for them, while the frame and state functions write into the list the
 * caller has open. Material and light colours are only stored by their setters;
 * SvDeviceApplyMaterial sends them.
 */
#include "tarn/sv/SvDevice.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "platform/display/Display.h"
#include "platform/ge/Ge.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDebugPrint.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvGraphicsSystem.h"

namespace {

SvDevice* g_device = nullptr;

// The GE command-list library writes more words than the console's for some calls, so the
// temporary lists get more room than the 264 bytes of the original lists.
constexpr uint32_t kTempListBytes = 4096;

struct PixelModeInfo {
    uint32_t formatCode, bits, alpha;
};
// Indexed by pixelMode, whose numbers are also the ones sceGuDrawBuffer takes. alpha is the
// highest value the format's alpha bits reach within a byte: 128 for one bit, 240 for four.
constexpr PixelModeInfo kModes[4] = {{1, 16, 0}, {4, 16, 128}, {6, 16, 240}, {8, 32, 255}};

// The Gu buffer calls take offsets from the start of VRAM, not addresses. sceGuSwapBuffers returns
// the same kind of offset, hence the vramBase added to its result.
void* vramOffset(uint32_t guestAddr, const SvDevice* d) {
    return reinterpret_cast<void*>(uintptr_t(guestAddr - d->vramBase));
}

// A raw copy, so SvMatrix must hold its 16 floats in the order the Gu library expects.
void toGu(ScePspFMatrix4* out, const SvMatrix& m) {
    std::memcpy(out, &m, sizeof *out);
}

// A 64-byte aligned list in the graphics system's temporary memory; null when none is left.
struct TempList {
    void* block = nullptr;
    void* list = nullptr;
    TempList() {
        // The 4 extra units cover the rounding up to a 64-byte boundary. block is kept beside list
        // because SvScratchFree needs the pointer that was allocated.
        block = SvScratchAlloc(kTempListBytes / 16 + 4);
        if (block)
            list =
                reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(block) + 63) & ~uintptr_t(63));
    }
    // Users wait with sceGuSync before the list goes out of scope; freed earlier, the memory could
    // be reused while the GE still reads it.
    ~TempList() {
        if (block)
            SvScratchFree(block);
    }
};

void layOut(SvDevice* d) {
    // Bytes of one colour buffer. A 480 x 272 screen has a buffer width of 512, so 32-bit pixels
    // give 557056 bytes: drawing at 0, display at 557056, depth at 1114112.
    const uint32_t f = d->bufferWidth * d->height * d->bitsPerPixel / 8;
    d->drawBuffer = d->vramBase;
    d->displayBuffer = d->vramBase + f;
    d->depthBuffer = d->vramBase + 2 * f;
}

// Clamps each component to 0-255 and cuts the fraction, with c[0] in the lowest byte: {1, 0.5, 0,
// 1} becomes 0xFF007FFF.
uint32_t colourBytes(const float* c) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        float x = c[i] * 255.0f;
        uint32_t b = x <= 0.0f ? 0u : x >= 255.0f ? 255u : static_cast<uint32_t>(x);
        v |= b << (8 * i);
    }
    return v;
}

}  // namespace

SvDevice* SvGetDevice() {
    return g_device;
}

int SvDeviceSetPixelMode(SvDevice* device, uint32_t mode) {
    if (!device || mode > 3)
        return 0;
    device->pixelMode = mode;
    device->formatCode = kModes[mode].formatCode;
    device->bitsPerPixel = kModes[mode].bits;
    device->alphaValue = kModes[mode].alpha;
    device->channelMask[0] = 0xFF;
    device->channelMask[1] = 0xFF00;
    device->channelMask[2] = 0xFF0000;
    device->channelMask[3] = 0xFF000000;
    return 1;
}

SvDevice* SvDeviceCreate(const SvDeviceConfig* config) {
    if (!config || config->pixelMode > 3 || config->width == 0 || config->height == 0)
        return nullptr;
    auto* d = new (std::nothrow) SvDevice{};
    if (!d)
        return nullptr;
    SvMtxIdentity(&d->projection);
    SvMtxIdentity(&d->view);
    for (SvMatrix& m : d->matrices)
        SvMtxIdentity(&m);
    d->renderMode = kSvRenderModeNone;
    d->levelSlope = 0.015f;
    d->reservedFlags[0] = d->reservedFlags[1] = 1;
    d->materialDirty = 1;
    d->width = config->width;
    d->height = config->height;
    d->bufferWidth = (config->width + 63) & ~63u;
    d->targetWidth = d->width;
    d->targetHeight = d->height;
    SvDeviceSetPixelMode(d, config->pixelMode);
    d->defaultMode = config->pixelMode;
    d->vramBase = guest::toGuest(sceGeEdramGetAddr());
    d->vramSize = sceGeEdramGetSize();
    layOut(d);
    const uint32_t f = d->bufferWidth * d->height * d->bitsPerPixel / 8;
    // Two colour buffers plus 16-bit depth in the configured mode. SvDeviceChangeMode measures new
    // modes against this figure, and the allocator gets everything above it, so it must not change
    // later.
    d->reserved = 2 * f + d->bufferWidth * d->height * 2;
    if (d->reserved >= d->vramSize) {
        delete d;
        return nullptr;
    }
    d->allocator = new (std::nothrow) SvMemorySegment{};
    if (d->allocator)
        SvMemorySegmentCreate(d->allocator, d->vramBase + d->reserved, d->vramSize - d->reserved,
                              16, config->allocatorSetting);
    g_device = d;
    sceGuInit();
    sceDisplaySetMode(0, int(d->width), int(d->height));
    SvDeviceInitGe(d);
    sceGuDisplay(1);
    d->geStatus = sceGuGetAllStatus();
    SvSetDisplaySize(float(d->width), float(d->height));
    SvSetDisplayOffset(0.0f, 0.0f);
    SvPrintf("Display Size : %u x %u\n", d->width, d->height);
    return d;
}

void SvDeviceDestroy() {
    SvDevice* d = g_device;
    if (!d)
        return;
    SvDeviceClearBuffers(d);
    sceGuTerm();
    // The device's own block goes back first; otherwise the check below would count it as still in
    // use.
    if (d->extraBlock)
        SvDeviceFreeFrameMemory(d, d->extraBlock);
    if (d->allocator) {
        if (SvMemorySegmentUsedCount(d->allocator) > 0)
            SvReportError(3, 26);
        SvMemorySegmentDestroy(d->allocator, 1);
    }
    g_device = nullptr;
    delete d;
}

void SvDeviceInitGe(SvDevice* d) {
    TempList temp;
    if (!temp.list)
        return;
    const int w = int(d->width), h = int(d->height);
    sceGuStart(GU_DIRECT, temp.list, int(kTempListBytes));
    sceGuDrawBuffer(int(d->pixelMode), vramOffset(d->drawBuffer, d), int(d->bufferWidth));
    sceGuDispBuffer(w, h, vramOffset(d->displayBuffer, d), int(d->bufferWidth));
    sceGuDepthBuffer(vramOffset(d->depthBuffer, d), int(d->bufferWidth));
    // Centres the screen in the GE's 4096-unit coordinate space: for 480 x 272 the offset is 1808,
    // 1912, which puts the viewport centre 2048, 2048 at pixel 240, 136.
    sceGuOffset(unsigned(2048 - w / 2), unsigned(2048 - h / 2));
    sceGuViewport(2048, 2048, w, h);
    // Depth runs backwards: near is kSvDepthNear and far is 0, so the test is GU_GEQUAL and
    // SvDeviceClearBuffers clears depth to 0. The three must change together.
    sceGuDepthRange(kSvDepthNear, 0);
    sceGuDepthOffset(0);
    sceGuScissor(0, 0, w, h);
    sceGuDepthFunc(GU_GEQUAL);
    sceGuDepthMask(0);
    sceGuPixelMask(0);
    sceGuColor(0);
    sceGuFrontFace(0);
    sceGuTexSlope(0.015f);
    for (int state : {GU_ALPHA_TEST, GU_DEPTH_TEST, GU_SCISSOR_TEST, GU_CLIP_PLANES})
        sceGuEnable(state);
    for (int state : {GU_STENCIL_TEST, GU_BLEND, GU_CULL_FACE, GU_DITHER, GU_FOG})
        sceGuDisable(state);
    for (int state = GU_TEXTURE_2D; state <= GU_FRAGMENT_2X; ++state)
        sceGuDisable(state);
    ScePspFMatrix4 identity;
    SvMatrix m;
    SvMtxIdentity(&m);
    toGu(&identity, m);
    for (int type : {GU_PROJECTION, GU_VIEW, GU_MODEL, GU_TEXTURE})
        sceGuSetMatrix(type, &identity);
    sceGuFinish();
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    SvDeviceClearBuffers(d);
}

void SvDeviceClearBuffers(SvDevice* d) {
    // Each round clears the draw buffer and swaps, so two rounds clear both and return them to
    // their starting roles. The wait for the GE precedes the swap, which could otherwise show a
    // half-cleared buffer.
    for (int round = 0; round < 2; ++round) {
        TempList temp;
        if (!temp.list)
            return;
        sceGuStart(GU_DIRECT, temp.list, int(kTempListBytes));
        sceGuDrawBufferList(int(d->pixelMode), vramOffset(d->drawBuffer, d), int(d->bufferWidth));
        sceGuClearColor(0);
        sceGuClearDepth(0);
        sceGuClearStencil(0);
        sceGuClear(GU_COLOR_BUFFER_BIT | GU_STENCIL_BUFFER_BIT | GU_DEPTH_BUFFER_BIT |
                   GU_FAST_CLEAR_BIT);
        sceGuFinish();
        sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
        sceDisplayWaitVblankStart();
        void* next = sceGuSwapBuffers();
        d->displayBuffer = d->drawBuffer;
        d->drawBuffer = d->vramBase + uint32_t(reinterpret_cast<uintptr_t>(next));
    }
}

int SvDeviceChangeMode(SvDevice* d, uint32_t mode) {
    if (!d || d->inFrame)
        return 0;
    // The GE must be idle and the display off before the buffers move or the extra block is freed.
    sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
    sceGuDisplay(0);
    sceDisplayWaitVblankStart();
    if (d->extraBlock) {
        SvDeviceFreeFrameMemory(d, d->extraBlock);
        d->extraBlock = 0;
    }
    if (!SvDeviceSetPixelMode(d, mode))
        SvDeviceSetPixelMode(d, d->defaultMode);
    const uint32_t f = d->bufferWidth * d->height * d->bitsPerPixel / 8;
    int result = 1;
    if (2 * f + d->bufferWidth * d->height * 2 <= d->reserved) {
        layOut(d);
    } else {
        // A device of buffer width 512 and height 272 created at 16 bits reserves 835584 bytes.
        // Two 32-bit buffers with depth need 1392640, so the display buffer moves to allocator
        // memory, while draw (557056) and depth (278528) fill the reserve exactly. The 8192 added
        // bytes leave room to round the block up to its boundary.
        const uint32_t block = SvDeviceAllocFrameMemory(d, f + 8192);
        if (block) {
            d->extraBlock = block;
            d->drawBuffer = d->vramBase;
            d->depthBuffer = d->vramBase + f;
            d->displayBuffer = (block + 8191) & ~8191u;
        } else {
            // The configured mode fits, because reserved was computed from it: the result is 0,
            // but the device is set up again and usable.
            SvDeviceSetPixelMode(d, d->defaultMode);
            layOut(d);
            result = 0;
        }
    }
    SvDeviceInitGe(d);
    sceGuDisplay(1);
    sceDisplayWaitVblankStart();
    return result;
}

void SvDeviceBeginFrame(SvDevice* d) {
    static const int kDither[16] = {-4, 0, -3, 1, 2, -2, 3, -1, -3, 1, -4, 0, 3, -1, 2, -2};
    // While this is set, SvDeviceChangeMode refuses and SvDeviceSync returns without waiting.
    d->inFrame = 1;
    // The buffer not on show is drawn into; the swap of the last flip gave it.
    sceGuDrawBufferList(int(d->pixelMode), vramOffset(d->drawBuffer, d), int(d->bufferWidth));
    sceGuColor(0xFFFFFFFF);
    sceGuColorMaterial(GU_AMBIENT | GU_DIFFUSE | GU_SPECULAR);
    sceGuEnable(GU_SCISSOR_TEST);
    sceGuShadeModel(GU_SMOOTH);
    sceGuTexOffset(0.0f, 0.0f);
    sceGuTexScale(1.0f, 1.0f);
    sceGuTexSlope(d->levelSlope);
    sceGuDisable(GU_DITHER);
    sceGuSetDither(kDither);
    sceGuAmbient(0xFF000000);
    sceGuModelColor(0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    for (int i = 0; i < 4; ++i) {
        sceGuLightColor(i, GU_AMBIENT, 0);
        sceGuLightColor(i, GU_DIFFUSE, 0);
        sceGuLightColor(i, GU_SPECULAR, 0);
    }
    sceGuLightMode(0);
    sceGuEnable(GU_LIGHTING);
    // The ambient and model colours sent above bypass the stored material, so it has to be sent
    // again.
    d->materialDirty = 1;
}

void SvDeviceEndFrame(SvDevice* d) {
    d->inFrame = 0;
}

void SvDeviceFlip(SvDevice* d) {
    // The frame's last vertical blank: the swap lands on it.
    sceDisplayWaitVblankStartCB();
    // The swap does not wait for the GE. SvDeviceEndFrame and then SvDeviceSync belong before it,
    // in that order, since the sync does nothing inside a frame.
    void* next = sceGuSwapBuffers();
    d->displayBuffer = d->drawBuffer;
    d->drawBuffer = d->vramBase + uint32_t(reinterpret_cast<uintptr_t>(next));
}

void SvDeviceSync(SvDevice* d) {
    if (d && !d->inFrame)
        sceGuSync(GU_SYNC_FINISH, GU_SYNC_WAIT);
}

uint32_t SvDeviceAllocFrameMemory(SvDevice* d, uint32_t size) {
    if (!d || !d->allocator)
        return 0;
    return SvMemorySegmentAlloc(d->allocator, size);
}

void SvDeviceFreeFrameMemory(SvDevice* d, uint32_t block) {
    if (d && d->allocator && block)
        SvMemorySegmentFree(d->allocator, block);
}

void SvDeviceResetCaches(SvDevice* d) {
    d->vertexFormat = nullptr;
    d->stageImage = nullptr;
    d->stageClut = nullptr;
    d->materialDirty = 1;
}

// ---- State caches ----

void SvDeviceSetAmbient(SvDevice* d, const float* rgb) {
    std::memcpy(d->ambient, rgb, 3 * sizeof(float));
    d->materialDirty = 1;
}
void SvDeviceSetDiffuse(SvDevice* d, const float* rgba) {
    std::memcpy(d->diffuse, rgba, 4 * sizeof(float));
    d->ambient[3] = rgba[3];
    d->materialDirty = 1;
}
void SvDeviceSetSpecular(SvDevice* d, const float* rgba) {
    std::memcpy(d->specular, rgba, 4 * sizeof(float));
    d->materialDirty = 1;
}
void SvDeviceSetEmissive(SvDevice* d, const float* rgba) {
    std::memcpy(d->emissive, rgba, 4 * sizeof(float));
    d->materialDirty = 1;
}

// A null record keeps the stored one, which is enough to switch a light off with type 0. The
// vector is sent at once; the colours wait for SvDeviceApplyMaterial.
void SvDeviceSetLight(SvDevice* d, int index, int type, const SvLightRecord* record) {
    if (index < 0 || index > 3)
        return;
    d->lightType[index] = type;
    if (record)
        d->lights[index] = *record;
    // Directional lights (3) shine along the record's first vector, positional ones (4) from it.
    if ((type == 3 || type == 4) && record) {
        ScePspFVector3 v{record->direction[0], record->direction[1], record->direction[2]};
        sceGuLight(index, type == 3 ? GU_DIRECTIONAL : GU_POINTLIGHT, GU_DIFFUSE_AND_SPECULAR, &v);
    }
    d->materialDirty = 1;
}

void SvDeviceApplyMaterial(SvDevice* d, int lighting) {
    // A change of hasNormals or of the lighting argument is not noticed here, so whoever makes it
    // must also set materialDirty.
    if (!d->materialDirty)
        return;
    d->materialDirty = 0;
    if (d->hasNormals) {
        const float ambient[4] = {d->ambient[0], d->ambient[1], d->ambient[2], d->diffuse[3]};
        sceGuAmbient(colourBytes(ambient));
    } else {
        // Without normals the lights are off, so the diffuse colour goes out as ambient light and
        // gives the surface its colour.
        sceGuAmbient(colourBytes(d->diffuse));
    }
    sceGuModelColor(colourBytes(d->emissive), 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
    if (lighting && d->hasNormals) {
        for (int i = 0; i < 4; ++i) {
            if (d->lightType[i] == 0) {
                sceGuDisable(GU_LIGHT0 + i);
                continue;
            }
            float diffuse[4], specular[4];
            for (int c = 0; c < 4; ++c) {
                // The material is multiplied into the light because the model colours are sent as
                // white: light 0.5 times material 0.5 is 0.25, sent as 63.
                diffuse[c] = d->lights[i].diffuse[c] * d->diffuse[c];
                specular[c] = d->lights[i].specular[c] * d->specular[c];
            }
            sceGuLightColor(i, GU_DIFFUSE, colourBytes(diffuse));
            sceGuLightColor(i, GU_SPECULAR, colourBytes(specular));
            sceGuEnable(GU_LIGHT0 + i);
        }
    } else {
        for (int i = 0; i < 4; ++i)
            sceGuDisable(GU_LIGHT0 + i);
    }
}

void SvDeviceSetCull(SvDevice* d, const void* setting) {
    d->cull = setting;
    if (!setting) {
        sceGuDisable(GU_CULL_FACE);
        return;
    }
    sceGuEnable(GU_CULL_FACE);
    // Equals flip 0 in SvDeviceSetCullFlip. The stored cullFlip is not read here, so that call has
    // to follow when a flip is wanted.
    sceGuFrontFace(1);
}

void SvDeviceSetCullFlip(SvDevice* d, int flip) {
    d->cullFlip = flip;
    if (d->cull)
        sceGuFrontFace((flip ^ 1) & 1);
}

void SvDeviceSetProjectionMatrix(SvDevice* d, const SvMatrix& m) {
    d->projection = m;
    ScePspFMatrix4 g;
    toGu(&g, m);
    sceGuSetMatrix(GU_PROJECTION, &g);
}
void SvDeviceSetViewMatrix(SvDevice* d, const SvMatrix& m) {
    d->view = m;
    ScePspFMatrix4 g;
    toGu(&g, m);
    sceGuSetMatrix(GU_VIEW, &g);
}
void SvDeviceSetModelMatrix(SvDevice* d, const SvMatrix& m) {
    d->matrices[0] = m;
    ScePspFMatrix4 g;
    toGu(&g, m);
    sceGuSetMatrix(GU_MODEL, &g);
}
void SvDeviceSetBoneMatrix(SvDevice*, int index, const SvMatrix& m) {
    ScePspFMatrix4 g;
    toGu(&g, m);
    // No copy is kept and the index is not checked; the GE has eight bone matrices, so it must be
    // 0 to 7.
    sceGuBoneMatrix(unsigned(index), &g);
}
