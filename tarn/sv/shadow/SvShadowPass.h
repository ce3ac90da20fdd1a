#pragma once
// Stencil shadows of the graphics library: a shadow pass is three draw-list entries of a draw
// environment whose steps switch the GE state around the shadow geometry queued between them
// (stencil inverted where the geometry fails the depth test, then a screen fill in the shadow
// colour where the stencil count is odd), and the shadow object that holds a shape chunk.
// Module of tarn_psp's graphics library; it may use tarn/sv/object, tarn/sv, tarn/sv/system,
// platform/base, platform/mem and platform/ge.
#include <cstdint>

#include "tarn/sv/system/SvGraphicsState.h"

class SvEnv;

// 32 bytes of frame work each, three a pass.
struct SvShadowPassRecord {
    uint32_t kind;  // low byte 1: with a colour fill, 2: without
    uint32_t layer;
    uint32_t group;  // pass group 0-2
    uint32_t reserved;
    float colour[4];
};
static_assert(sizeof(SvShadowPassRecord) == 32);

// Entries of kind 7 at orders 4, 8 and 12 in the pass group's layer bits. 1, or 0 when the
// work memory or an entry cannot be had (then no step is set).
int SvEnvAddShadowPass(SvEnv* env, uint32_t layer, uint32_t kind, uint32_t group,
                       const float* colour);
// The pass group the last pass handed back at its end.
uint32_t SvGetShadowPassWord();

void SvShadowPassBegin(const SvShadowPassRecord* record);
void SvShadowPassMiddle(const SvShadowPassRecord* record);
void SvShadowPassEnd(const SvShadowPassRecord* record);
