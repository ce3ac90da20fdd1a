#pragma once
// The canvas's glow filter over the finished frame, as a plan of passes and its commands: the
// frame shrunk into a 128 x 64 work surface, blurred vertically and horizontally between two
// work surfaces with the level's tap weights, kept in the persistent glow buffer by the blur
// share, then added back onto the frame, with the animated overlay frame on top. Every pass
// draws textured sprites (at most 64 texels wide in the blurs) with clamped bilinear sampling
// and no depth test or writes.
#include <cstdint>

#include "tarn/script/text/BmCanvasData.h"

struct SvTexImage;
struct SvClutImage;

enum CanvasSurface : int8_t {
    kCanvasSurfaceNone,
    kCanvasSurfaceFrame,    // the frame buffer being drawn (480 x 272)
    kCanvasSurfaceWorkA,    // 128 x 64
    kCanvasSurfaceWorkB,    // 128 x 64
    kCanvasSurfaceGlow,     // the persistent glow buffer, 128 x 64
    kCanvasSurfaceOverlay,  // the overlay frame texture (256 x 128, paletted)
};

enum CanvasBlend : int8_t {
    kCanvasBlendNone,      // the source replaces
    kCanvasBlendAdd,       // source + destination
    kCanvasBlendAlpha,     // source x alpha + destination x (1 - alpha)
    kCanvasBlendAddAlpha,  // source x alpha + destination
};

// One sprite: a texel rectangle drawn over a pixel rectangle in one colour.
struct CanvasSprite {
    float u0, v0, x0, y0;
    float u1, v1, x1, y1;
    uint32_t colour;
};

struct CanvasPass {
    CanvasSurface target;  // kCanvasSurfaceFrame: the graphics library's own target
    CanvasSurface texture;
    CanvasBlend blend;
    int32_t first;  // its sprites in the plan
    int32_t count;
};

// Clears 2, downsample 4, blurs 2 directions x 8 sets x 32 taps x 2 halves, persistence 1,
// glow 4, overlay 4.
constexpr int32_t kCanvasMaxSprites = 1039;
constexpr int32_t kCanvasMaxPasses = 8;

struct CanvasFilterPlan {
    CanvasPass passes[kCanvasMaxPasses];
    int32_t passCount;
    // Passes before this one draw into the work surfaces and the glow buffer; from it on the
    // library's target is back and dithering follows `ditherOff`.
    int32_t firstFramePass;
    int32_t ditherOff;
    CanvasSprite sprites[kCanvasMaxSprites];
    int32_t spriteCount;
};

// The opaque grey of v (0..1): each channel the byte of v x 255, truncated.
uint32_t BmCanvasGrey(float v);

// The passes of one frame's filter for the current filter record and the canvas data; the
// record's level is taken within 0..16 and its bloom power within 0..8.
void BmCanvasPlanFilter(const FilterRecord& filter, const CanvasData& canvas,
                        CanvasFilterPlan* plan);

// What the passes draw into and sample: the frame buffer's view, the two work surfaces, the glow
// buffer and the overlay with its current palette (null: no overlay pass).
struct CanvasFilterSurfaces {
    const SvTexImage* frame;
    const SvTexImage* workA;
    const SvTexImage* workB;
    const SvTexImage* glow;
    const SvTexImage* overlay;
    const SvClutImage* palette;
};

// The work surfaces over the start of the depth buffer of the running graphics system: A, and
// B 32768 bytes after it, both shaped like the glow buffer. False without a device.
bool BmCanvasWorkSurfaces(const SvTexImage& glow, SvTexImage* a, SvTexImage* b);

// Sends the plan's passes into the open frame list (nothing when none is open), then gives the
// graphics library back its target and state; the sprites' vertices go into the list.
void BmCanvasRunFilter(const CanvasFilterPlan& plan, const CanvasFilterSurfaces& surfaces);
