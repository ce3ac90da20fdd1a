/*
 * Queues shadow passes as three draw entries, and holds the state switches those entries run when
 * drawn. A request derives the kind code from the env's flags, finds a free volume slot and calls
 * SvEnvAddShadowPass, which gives the entries at orders 4, 8 and 12 the begin, middle and end
 * steps. Geometry that should mark the stencil belongs between orders 4 and 8. Begin keeps the
 * record's group in g_group, and End publishes it through g_passWord.
 */
#include "tarn/sv/shadow/SvShadowPass.h"

#include <cstring>

#include "platform/ge/Gu.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

uint32_t g_group = 0;
uint32_t g_passWord = 0;

struct FillVertex {
    uint32_t colour;
    float x, y, z;
};

// A set bit in the GE pixel mask blocks writing, so this value protects the colour channels while
// the alpha bits, where the stencil lives, stay writable.
uint32_t colourMask(const SvDevice* d) {
    return d ? d->channelMask[0] | d->channelMask[1] | d->channelMask[2] : 0x00FFFFFFu;
}

// Takes the top byte of the alpha channel's mask. If that byte is 0 the result is 0xFF, because a
// zero mask would make every stencil comparison see 0 against 0.
int stencilMask(const SvDevice* d) {
    const uint32_t m = d ? (d->channelMask[3] >> 24) & 0xFF : 0xFF;
    return int(m ? m : 0xFF);
}

// Clamps to 0-255 and cuts off the fraction: 0.5 gives 127.5 and so 127, while -1 gives 0 and 2
// gives 255.
uint8_t channel(float v) {
    const float s = v * 255.0f;
    return s <= 0.0f ? 0 : (s >= 255.0f ? 255 : uint8_t(s));
}

// A screen-covering quad at depth -1 (through mode: the nearest depth), alpha blended.
void fill(const float* rgba) {
    const SvDevice* d = SvGetDevice();
    const float w = d ? float(d->targetWidth ? d->targetWidth : d->width) : 480.0f;
    const float h = d ? float(d->targetHeight ? d->targetHeight : d->height) : 272.0f;
    auto* v = static_cast<FillVertex*>(sceGuGetMemory(int(2 * sizeof(FillVertex))));
    if (!v)
        return;
    const uint32_t c = uint32_t(channel(rgba[0])) | uint32_t(channel(rgba[1])) << 8 |
                       uint32_t(channel(rgba[2])) << 16 | uint32_t(channel(rgba[3])) << 24;
    // GU_SPRITES needs just two opposite corners for a rectangle. The stencil test set by the
    // middle step is still on, so only marked pixels are blended.
    v[0] = {c, 0.0f, 0.0f, 0.0f};
    v[1] = {c, w, h, 0.0f};
    sceGuEnable(GU_BLEND);
    sceGuBlendFunc(GU_ADD, GU_SRC_ALPHA, GU_ONE_MINUS_SRC_ALPHA, 0, 0);
    sceGuDisable(GU_TEXTURE_2D);
    sceGuDisable(GU_DEPTH_TEST);
    sceGuDrawArray(GU_SPRITES, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_2D, 2, nullptr, v);
}

int beginStep(SvDrawEntry* e, SvEnv*, int) {
    SvShadowPassBegin(static_cast<const SvShadowPassRecord*>(e->data));
    return 1;
}

int middleStep(SvDrawEntry* e, SvEnv*, int) {
    SvShadowPassMiddle(static_cast<const SvShadowPassRecord*>(e->data));
    return 1;
}

int endStep(SvDrawEntry* e, SvEnv*, int) {
    SvShadowPassEnd(static_cast<const SvShadowPassRecord*>(e->data));
    return 1;
}

// The kind code of a request (1 with a fill, 2 without) under the env's volume switches.
int request(SvEnv* env, uint32_t kind, const float* colour) {
    if (!env || !env->attr)
        return 0;
    const uint32_t f = env->attr->flags;
    // Bit 22 wins over bit 21: with both set, a filled request becomes 513, not 257 or 769.
    kind += (f & (1u << 22)) ? 512u : (f & (1u << 21)) ? 256u : 0u;
    SvVolumeSlot* slot = nullptr;
    // A slot is free while bit 31 of its code is clear. The slot is written only after the pass
    // has been queued, so a refused pass uses none up.
    for (SvVolumeSlot& v : env->volumes)
        if (!(v.code & 0x80000000u)) {
            slot = &v;
            break;
        }
    const uint32_t layer = env->attr->sortWord;
    if (!slot || !SvEnvAddShadowPass(env, layer, kind, 0, colour))
        return 0;
    *slot = {kind | 0x80000000u, layer};
    return 1;
}

}  // namespace

int SvEnv::RequestShadowPass(SvEnv* env, const float* colour) {
    return request(env, 1, colour);
}

int SvEnv::RequestShadowPassNoFill(SvEnv* env) {
    return request(env, 2, nullptr);
}

int SvEnvAddShadowPass(SvEnv* env, uint32_t layer, uint32_t kind, uint32_t group,
                       const float* colour) {
    if (!env)
        return 0;
    auto* records = static_cast<SvShadowPassRecord*>(SvFrameAlloc(3 * sizeof(SvShadowPassRecord)));
    if (!records)
        return 0;
    SvDrawEntry* entries[3];
    static constexpr int kOrders[3] = {4, 8, 12};
    // All three entries are obtained before any step is set; a begin step without its end would
    // leave the stencil test and the masks switched on.
    for (int i = 0; i < 3; ++i) {
        entries[i] = SvEnv::AllocDrawEntry(env, 7, kOrders[i]);
        if (!entries[i])
            return 0;
    }
    static constexpr SvDrawStep kSteps[3] = {beginStep, middleStep, endStep};
    for (int i = 0; i < 3; ++i) {
        SvShadowPassRecord& r = records[i];
        r = SvShadowPassRecord{kind, layer, group, 0, {0.0f, 0.0f, 0.0f, 0.0f}};
        if (colour)
            std::memcpy(r.colour, colour, sizeof r.colour);
        entries[i]->data = &r;
        entries[i]->step = kSteps[i];
        SvDrawEntry::AddPass(entries[i], int(group));
    }
    return 1;
}

uint32_t SvGetShadowPassWord() {
    return g_passWord;
}

void SvShadowPassBegin(const SvShadowPassRecord* r) {
    // The group is stored and culling goes off even when passes are disabled; the remaining
    // switches depend on the test below.
    g_group = r ? r->group : 0;
    sceGuDisable(GU_CULL_FACE);
    if (SvIsShadowPassDisabled())
        return;
    const SvDevice* d = SvGetDevice();
    sceGuEnable(GU_STENCIL_TEST);
    sceGuPixelMask(colourMask(d));
    sceGuStencilFunc(GU_ALWAYS, 1, stencilMask(d));
    // Inverts on depth failure only. Starting from 0, one hidden face gives all ones and a second
    // brings back 0, so an odd number of faces leaves a pixel marked. Both front and back faces
    // must count, hence no culling.
    sceGuStencilOp(GU_KEEP, GU_INVERT, GU_KEEP);
    sceGuDisable(GU_TEXTURE_2D);
    sceGuDepthMask(1);
}

void SvShadowPassMiddle(const SvShadowPassRecord*) {
    if (SvIsShadowPassDisabled())
        return;
    sceGuDepthMask(0);
    sceGuPixelMask(0);
    // The reference 1 is less than an inverted 0xFF but not less than 0, so drawing from here on
    // reaches only marked pixels.
    sceGuStencilFunc(GU_LESS, 1, stencilMask(SvGetDevice()));
    sceGuStencilOp(GU_KEEP, GU_KEEP, GU_KEEP);
    sceGuEnable(GU_STENCIL_TEST);
}

void SvShadowPassEnd(const SvShadowPassRecord* r) {
    if (SvIsShadowPassDisabled())
        return;
    // Only the low byte decides on the fill, so 257 and 513 fill just as 1 does. This must run
    // before the stencil test is switched off, or the whole screen would darken.
    if (r && (r->kind & 0xFF) == 1)
        fill(r->colour);
    sceGuDisable(GU_STENCIL_TEST);
    sceGuStencilFunc(GU_ALWAYS, 0, stencilMask(SvGetDevice()));
    sceGuPixelMask(0);
    sceGuDepthMask(0);
    sceGuDisable(GU_BLEND);
    g_passWord = g_group;
}
