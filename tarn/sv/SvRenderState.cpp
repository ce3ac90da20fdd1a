/*
 * Keeps a copy of the drawing state and sends it to the GE through sceGu calls when it is needed.
 * Most render setters store into g_state and clear the kSvStateRender bits of one validity word;
 * SvRenderStateApply returns at once while those bits are set, otherwise it sends the state and
 * sets them. Colour and depth targets wait behind a dirty flag of their own until
 * SvApplyRenderTarget runs. Blend functions skip this cache and go out at the call. Vertex formats
 * sit in a hash table that SvVertexFormatsInit must build before a lookup can find one.
 */
#include "tarn/sv/SvRenderState.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// Starts with every group valid, so SvRenderStateApply sends nothing until SvRenderStateInit or a
// setter has cleared render bits.
uint32_t g_validity = 0xFFFFFFFF;
SvRenderState g_state;

const SvTexImage* g_target = nullptr;
const SvTexImage* g_depthTarget = nullptr;
bool g_targetDirty = false;

SvTexturePair g_textures[kSvTextureListMax];
int g_textureCount = 0;

SvMatrix g_global[2];

// Formats hang in chains by id % 63. Ids 0x81000001 and 0x80001001 both leave 4, so a lookup has
// to compare the full id along the chain.
constexpr int kBuckets = 63;
struct FormatTable {
    int count = 0;
    SvVertexFormat* heads[kBuckets] = {};
};
FormatTable* g_formats = nullptr;

// A GU_FIX factor multiplies by the fixed colour that follows it, so preset 4 gives source * alpha
// + destination, and preset 5 gives destination - source * alpha.
constexpr SvBlendPreset kPresets[8] = {
    {GU_ADD, GU_FIX, 0, GU_FIX, 0},
    {GU_ADD, GU_FIX, 0, GU_FIX, 0},
    {GU_ADD, GU_FIX, 0xFFFFFFFF, GU_FIX, 0},
    {GU_ADD, GU_SRC_ALPHA, 0, GU_ONE_MINUS_SRC_ALPHA, 0},
    {GU_ADD, GU_SRC_ALPHA, 0, GU_FIX, 0xFFFFFFFF},
    {GU_REVERSE_SUBTRACT, GU_SRC_ALPHA, 0, GU_FIX, 0xFFFFFFFF},
    {GU_ADD, GU_DST_COLOR, 0, GU_FIX, 0},
    {GU_SUBTRACT, GU_SRC_ALPHA, 0, GU_SRC_ALPHA, 0},
};

// Blend factor table of SvDeviceSetBlendFunc: GE factor and fixed colour by index.
struct Factor {
    int factor;
    uint32_t fix;
};
constexpr Factor kFactors[14] = {
    {GU_FIX, 0}, {GU_FIX, 0}, {GU_FIX, 0xFFFFFFFF},
    {0, 0},      {1, 0},      {2, 0},
    {3, 0},      {4, 0},      {5, 0},
    {0, 0},      {1, 0},      {GU_FIX, 0},
    {GU_FIX, 0}, {GU_FIX, 0},
};

// Needs g_formats to exist. Ids are not checked for duplicates; a repeated one would hide the
// older node, as new nodes go to the head of the chain.
bool addFormat(uint32_t id, uint32_t type, int skinning) {
    auto* n = new (std::nothrow) SvVertexFormat{};
    if (!n) {
        SvReportError(4, 5);
        return false;
    }
    n->id = id;
    n->vertexType = type;
    n->skinning = skinning;
    // Bits 5 and 6 of a GE vertex type hold the normal format: 0x1DE & 0x60 is 0x40, so normals
    // are present, while 0x19E & 0x60 is 0.
    n->hasNormals = (type & 0x60) != 0;
    SvVertexFormat*& head = g_formats->heads[id % kBuckets];
    n->next = head;
    if (head)
        head->prev = n;
    head = n;
    ++g_formats->count;
    return true;
}

}  // namespace

void SvInvalidateStateGroup(uint32_t mask) {
    g_validity &= ~mask;
}
bool SvIsStateGroupValid(uint32_t mask) {
    return (g_validity & mask) == mask;
}
void SvValidateStateGroup(uint32_t mask) {
    g_validity |= mask;
}
uint32_t SvGetStateValidity() {
    return g_validity;
}

SvRenderState& SvGetRenderState() {
    return g_state;
}

void SvRenderStateInit() {
    g_state = {};
    g_state.fogNear = 0.0f;
    g_state.fogFar = 1000.0f;
    for (float& c : g_state.fogColour)
        c = 1.0f;
    g_state.fogColourPacked = 0xFFFFFF;
    g_state.alphaRef = 0.5f;
    g_state.depthWriteMask[2] = 1;
    for (uint32_t& t : g_state.depthTest)
        t = 1;
    g_state.selector[0] = 1;
    SvRenderStateInvalidate();
}

void SvRenderStateInvalidate() {
    SvInvalidateStateGroup(kSvStateRender);
}

void SvSetAlphaRef(float value) {
    g_state.alphaRef = value;
    SvRenderStateInvalidate();
}
void SvSetDepthWrite(int mode, uint32_t mask) {
    if (mode >= 0 && mode < 3)
        g_state.depthWriteMask[mode] = mask;
    SvRenderStateInvalidate();
}
void SvSetDepthWriteAll(uint32_t mask0, uint32_t mask1, uint32_t mask2) {
    g_state.depthWriteMask[0] = mask0;
    g_state.depthWriteMask[1] = mask1;
    g_state.depthWriteMask[2] = mask2;
    SvRenderStateInvalidate();
}
void SvSetDepthTest(uint32_t mode0, uint32_t mode1, uint32_t mode2) {
    g_state.depthTest[0] = mode0;
    g_state.depthTest[1] = mode1;
    g_state.depthTest[2] = mode2;
    SvRenderStateInvalidate();
}
// Distances are taken as magnitudes, so negative view-space values work too. Equal ones are moved
// apart, 10 and 10 becoming 10 and 10.001, because the fog slope divides by far minus near.
void SvSetFogRange(float nearValue, float farValue) {
    g_state.fogNear = std::fabs(nearValue);
    g_state.fogFar = std::fabs(farValue);
    if (g_state.fogNear == g_state.fogFar)
        g_state.fogFar = g_state.fogNear + 0.001f;
    SvRenderStateInvalidate();
}
// Packs three components, the first in the low byte, and leaves alpha out: 1, 0.5, 0 become 255,
// 127, 0, or 0x007FFF. Nothing is clamped, so components must lie within 0 to 1.
void SvSetFogColor(const float* rgba) {
    uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        g_state.fogColour[i] = rgba[i];
        if (i < 3)
            packed |= (uint32_t(rgba[i] * 255.0f) & 0xFF) << (8 * i);
    }
    g_state.fogColourPacked = packed;
    SvRenderStateInvalidate();
}
void SvSetFogEnable() {
    if (!g_state.fogEnable) {
        g_state.fogEnable = 1;
        SvRenderStateInvalidate();
    }
}
void SvSetFogDisable() {
    if (g_state.fogEnable) {
        g_state.fogEnable = 0;
        SvRenderStateInvalidate();
    }
}
void SvSetDitherEnable() {
    if (!g_state.dither) {
        g_state.dither = 1;
        SvRenderStateInvalidate();
    }
}
void SvSetDitherDisable() {
    if (g_state.dither) {
        g_state.dither = 0;
        SvRenderStateInvalidate();
    }
}
// The channel masks are read from the device at this call, so later changes to them need another
// call. A set bit in the result blocks writes to that frame-buffer bit.
void SvSetColorWriteMask(int on) {
    const SvDevice* d = SvGetDevice();
    g_state.colourWriteMask =
        on && d ? (d->channelMask[0] | d->channelMask[1] | d->channelMask[2]) : 0;
    SvRenderStateInvalidate();
}
void SvSetStageValues(int slot, float a, float b) {
    if (slot >= 0 && slot < 4) {
        g_state.stage[slot][0] = a;
        g_state.stage[slot][1] = b;
    }
    SvRenderStateInvalidate();
}
// SvRenderStateApply does not read the selectors, so storing one leaves the group valid.
void SvSetSelector(int index, int32_t value) {
    if (index >= 0 && index < 3)
        g_state.selector[index] = value;
}
void SvSetSelectorParam(float value) {
    g_state.selectorParam = value;
}
void SvSetInvalidatingSelector(int32_t value) {
    if (g_state.selectorInvalidating != value) {
        g_state.selectorInvalidating = value;
        SvRenderStateInvalidate();
    }
}

// The render mode is read from the device here and is not part of the validity check, so code that
// changes it must invalidate the group before the next apply.
void SvRenderStateApply() {
    if (SvIsStateGroupValid(kSvStateRender))
        return;
    const SvDevice* d = SvGetDevice();
    sceGuPixelMask(g_state.colourWriteMask | g_state.secondMask);
    sceGuFog(g_state.fogNear, g_state.fogFar, g_state.fogColourPacked);
    const uint32_t mode = d ? d->renderMode : kSvRenderModeNone;
    // Mode 1 is a cut-out: pixels with alpha below the reference are dropped, 0.5 giving
    // int(127.5) = 127, and nothing blends. Mode 2 blends, and its test against 0 passes
    // everything.
    if (mode == 1) {
        sceGuAlphaFunc(GU_GEQUAL, int(g_state.alphaRef * 255.0f), 0xFF);
        sceGuDisable(GU_BLEND);
    } else if (mode == 2) {
        sceGuAlphaFunc(GU_GEQUAL, 0, 0xFF);
        sceGuEnable(GU_BLEND);
    } else {
        sceGuAlphaFunc(GU_GEQUAL, 0, 0xFF);
        sceGuDisable(GU_BLEND);
    }
    // Modes of 3 and above use slot 0, which keeps the index inside the three-entry arrays.
    const int m = mode < 3 ? int(mode) : 0;
    if (g_state.depthTest[m])
        sceGuEnable(GU_DEPTH_TEST);
    else
        sceGuDisable(GU_DEPTH_TEST);
    sceGuDepthMask(int(g_state.depthWriteMask[m]));
    if (g_state.dither)
        sceGuEnable(GU_DITHER);
    else
        sceGuDisable(GU_DITHER);
    SvValidateStateGroup(kSvStateRender);
}

void SvInvalidateStateCache() {
    SvRenderStateInvalidate();
}

void SvFlushRenderState() {
    SvRenderStateApply();
}

const SvBlendPreset* SvGetBlendPreset(int preset) {
    return preset >= 0 && preset < 8 ? &kPresets[preset] : nullptr;
}

// An op outside 0 to 4 becomes 0, which is GU_ADD. This sets the function only; SvRenderStateApply
// turns blending on or off.
void SvDeviceSetBlendFunc(SvDevice*, int op, int src, int dst) {
    const Factor s = src >= 0 && src < 14 ? kFactors[src] : kFactors[0];
    const Factor t = dst >= 0 && dst < 14 ? kFactors[dst] : kFactors[0];
    sceGuBlendFunc(op >= 0 && op <= 4 ? op : 0, s.factor, t.factor, s.fix, t.fix);
}

void SvDeviceSetBlendPreset(SvDevice*, int preset) {
    const SvBlendPreset* p = SvGetBlendPreset(preset);
    if (p)
        sceGuBlendFunc(p->op, p->src, p->dst, p->srcFix, p->dstFix);
}

void SvTexFilterFromPreset(int preset, uint16_t* mag, uint16_t* min) {
    static constexpr uint16_t kMag[5] = {GU_NEAREST, GU_LINEAR, GU_NEAREST, GU_LINEAR, GU_LINEAR};
    static constexpr uint16_t kMin[5] = {GU_NEAREST_MIPMAP_NEAREST, GU_LINEAR_MIPMAP_NEAREST,
                                         GU_NEAREST_MIPMAP_LINEAR, GU_LINEAR_MIPMAP_LINEAR,
                                         GU_LINEAR_MIPMAP_LINEAR};
    const int p = preset >= 0 && preset < 5 ? preset : 0;
    *mag = kMag[p];
    *min = kMin[p];
}

// Bit 1 clamps u and bit 0 clamps v, so index 1 repeats u and clamps v. Higher bits are ignored: 6
// acts like 2.
void SvTexWrapFromIndex(int index, uint16_t* wrapU, uint16_t* wrapV) {
    const int i = index & 3;
    *wrapU = (i & 2) ? GU_CLAMP : GU_REPEAT;
    *wrapV = (i & 1) ? GU_CLAMP : GU_REPEAT;
}

// Only records the pointer, so the image must outlive its use as target. Changes inside the same
// image go unnoticed here; SvApplyRenderTarget then needs force.
void SvSetRenderTarget(const SvTexImage* target) {
    if (target != g_target) {
        g_target = target;
        g_targetDirty = true;
    }
}
const SvTexImage* SvGetRenderTarget() {
    return g_target;
}
void SvSetDepthTarget(const SvTexImage* target) {
    if (target != g_depthTarget) {
        g_depthTarget = target;
        g_targetDirty = true;
    }
}
const SvTexImage* SvGetDepthTarget() {
    return g_depthTarget;
}
// Without a device nothing is sent and a set dirty flag stays set, so the change goes out on a
// later call.
void SvApplyRenderTarget(int force) {
    SvDevice* d = SvGetDevice();
    if ((force || g_targetDirty) && d) {
        if (g_target && g_target->desc.levels[0].pixels) {
            const SvTexLevel& l = g_target->desc.levels[0];
            const uint32_t addr = l.pixels.address();
            // A colour target keeps its own frame-buffer format.
            const int psm = g_target->desc.psm <= 3 ? int(g_target->desc.psm) : int(d->pixelMode);
            // Formats 0 to 3 are the direct-colour ones the GE can draw into; others use the
            // device's pixel mode. The call takes an offset from the VRAM base, not an address.
            sceGuDrawBufferList(psm, reinterpret_cast<void*>(uintptr_t(addr - d->vramBase)),
                                l.bufferWidth);
            // Nothing is drawn past the target's rows of pixels.
            d->targetWidth = l.width < l.bufferWidth ? l.width : l.bufferWidth;
            d->targetHeight = l.rows ? l.rows : l.height;
        } else {
            sceGuDrawBufferList(int(d->pixelMode),
                                reinterpret_cast<void*>(uintptr_t(d->drawBuffer - d->vramBase)),
                                int(d->bufferWidth));
            d->targetWidth = d->width;
            d->targetHeight = d->height;
        }
        if (g_depthTarget && g_depthTarget->desc.levels[0].pixels) {
            const SvTexLevel& l = g_depthTarget->desc.levels[0];
            sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t(l.pixels.address() - d->vramBase)),
                             l.bufferWidth);
        } else {
            sceGuDepthBuffer(reinterpret_cast<void*>(uintptr_t(d->depthBuffer - d->vramBase)),
                             int(d->bufferWidth));
        }
        SvInvalidateStateGroup(kSvStateTarget);
        g_targetDirty = false;
    }
    // Runs even when no target was sent, and after the size update so that the scissor can follow
    // the new targetWidth and targetHeight.
    SvRefreshViewportState();
}

// Copies the pairs but not the images or CLUTs they point to, which must stay alive while listed.
// Null or a count below 1 empties the list; 300 pairs are cut to the first 256.
void SvTextureListSet(const SvTexturePair* pairs, int count) {
    g_textureCount = 0;
    if (!pairs || count <= 0)
        return;
    g_textureCount = count < kSvTextureListMax ? count : kSvTextureListMax;
    std::memcpy(g_textures, pairs, sizeof(SvTexturePair) * size_t(g_textureCount));
}
void SvTextureListClear() {
    g_textureCount = 0;
    std::memset(g_textures, 0, sizeof g_textures);
}
int SvTextureListCount() {
    return g_textureCount;
}
const SvTexImage* SvTextureListGetImage(int index) {
    return index >= 0 && index < g_textureCount ? g_textures[index].image : nullptr;
}
const SvClutImage* SvTextureListGetClut(int index) {
    return index >= 0 && index < g_textureCount ? g_textures[index].clut : nullptr;
}
void SvTextureListBind(int index, int stage) {
    if (SvDevice* d = SvGetDevice()) {
        if (index < 0)
            SvDeviceSetTextureStage(d, stage, nullptr, nullptr);
        else
            SvDeviceSetTextureStage(d, stage, SvTextureListGetImage(index),
                                    SvTextureListGetClut(index));
    }
}
void SvTextureListBindPair(const SvTexImage* image, const SvClutImage* clut, int stage) {
    if (SvDevice* d = SvGetDevice())
        SvDeviceSetTextureStage(d, stage, image, clut);
}

SvMatrix& SvGetGlobalMatrix(int index) {
    return g_global[index & 1];
}
void SvResetGlobalMatrices() {
    SvMtxIdentity(&g_global[0]);
    SvMtxIdentity(&g_global[1]);
}

// A null format clears hasNormals but leaves the last vertexType and skinning. The material is
// marked dirty only when the presence of normals changes.
void SvDeviceSetVertexFormat(SvDevice* d, const SvVertexFormat* format) {
    if (format == d->vertexFormat)
        return;
    const int hadNormals = d->hasNormals;
    d->vertexFormat = format;
    if (format) {
        d->vertexType = format->vertexType;
        d->skinning = format->skinning;
        d->hasNormals = format->hasNormals;
    } else {
        d->hasNormals = 0;
    }
    if (hadNormals != d->hasNormals)
        d->materialDirty = 1;
}

// Format pointers from an earlier table are invalid after this call. If a node cannot be
// allocated, the partly filled table stays until SvVertexFormatsTerm or the next call. Full
// success adds 48 + 12 + 3 + 96 + 16 + 5 = 180 formats.
int SvVertexFormatsInit() {
    SvVertexFormatsTerm();
    g_formats = new (std::nothrow) FormatTable{};
    if (!g_formats) {
        SvReportError(4, 5);
        return 0;
    }
    static constexpr uint32_t kSkinBase[6] = {0x7FF, 0x5DE, 0x5D2, 0x5D6, 0x5DA, 0x5C2};
    static constexpr uint32_t kStatic1[6] = {0x1FF, 0x1DE, 0x1D2, 0x1D6, 0x1DA, 0x1C2};
    static constexpr uint32_t kStatic2[6] = {0x19F, 0x19E, 0x192, 0x196, 0x19A, 0x182};
    // Skinned types store the weight count less one from bit 14. For v = 1 and n = 3 the id is
    // 0x81000013 and the type 0x5DE + 0x8000 = 0x85DE.
    for (uint32_t v = 0; v < 6; ++v)
        for (uint32_t n = 1; n <= 8; ++n)
            if (!addFormat(0x81000000 + 0x10 * v + n, kSkinBase[v] + (n - 1) * 0x4000, 1))
                return 0;
    for (uint32_t v = 0; v < 6; ++v)
        if (!addFormat(0x81000100 + 0x10 * v, kStatic1[v], 0))
            return 0;
    for (uint32_t v = 0; v < 6; ++v)
        if (!addFormat(0x81000200 + 0x10 * v, kStatic2[v], 0))
            return 0;
    if (!addFormat(0x91000001, 0x1C3A2, 1) || !addFormat(0x91000018, 0x1C5A2, 1) ||
        !addFormat(0x81001000, 0x180, 0))
        return 0;
    // Morph variants add the count m to the id from bit 16 and m - 1 to the type from bit 18. For
    // 0x81000110, m = 3 gives id 0x81030110 and type 0x1DE + 0x80000 = 0x801DE.
    for (int group = 0; group < 2; ++group)
        for (uint32_t v = 0; v < 6; ++v) {
            const uint32_t id = (group ? 0x81000200 : 0x81000100) + 0x10 * v;
            const uint32_t type = group ? kStatic2[v] : kStatic1[v];
            for (uint32_t m = 1; m <= 8; ++m)
                if (!addFormat(id + m * 0x10000, type + (m - 1) * 0x40000, 0))
                    return 0;
        }
    for (uint32_t m = 1; m <= 8; ++m)
        if (!addFormat(0x91000001 + m * 0x10000, 0x1C3A2 + (m - 1) * 0x40000, 1) ||
            !addFormat(0x91000018 + m * 0x10000, 0x1C5A2 + (m - 1) * 0x40000, 1))
            return 0;
    static constexpr uint32_t kPrim[5] = {0x1FF, 0x19F, 0x1FC, 0x19C, 0x19F};
    for (uint32_t i = 0; i < 5; ++i)
        if (!addFormat(0x80001001 + i, kPrim[i], 0))
            return 0;
    return 1;
}

// Null before initialisation and for an unknown id. The table owns the node, which is gone after
// SvVertexFormatsTerm.
const SvVertexFormat* SvVertexFormatFind(uint32_t id) {
    if (!g_formats)
        return nullptr;
    for (const SvVertexFormat* n = g_formats->heads[id % kBuckets]; n; n = n->next)
        if (n->id == id)
            return n;
    return nullptr;
}

int SvVertexFormatsCount() {
    return g_formats ? g_formats->count : 0;
}

void SvVertexFormatsTerm() {
    if (!g_formats)
        return;
    for (SvVertexFormat*& head : g_formats->heads) {
        while (head) {
            SvVertexFormat* next = head->next;
            delete head;
            head = next;
        }
    }
    delete g_formats;
    g_formats = nullptr;
}
