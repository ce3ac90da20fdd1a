#pragma once
// Drawing of the battle overlay parts: untextured dots and textured bands, through the battle
// batch while the interface batches, else through the current environment.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

struct SvTexImage;
struct SvClutImage;

// A translation to `at`.
void SlgIfTranslation(SvMatrix* out, const SvVector& at);
// The angle in radians of `degrees`, through the 16-bit angle units (182.04445 a degree).
float SlgIfDegreesToRadians(float degrees);

// Coloured quads of 4 vertices (batch kind 4, blend mode 3).
void SlgIfDrawDots(const SvColouredVertex* v, int count, const SvMatrix& m);
// A world point's screen pixel; false when there is no view to place it in.
using SlgIfWorldView = bool (*)(const SvVector& world, float* x, float* y);
// The view world bands are drawn in; the default is the battle camera (the environment's first
// screen and camera); null restores it.
void SlgIfSetWorldView(SlgIfWorldView view);
// `count` world vertices moved by `offset`, as screen pixels at depth 0 in `out` (colours and
// texture coordinates kept); false, and `out` not to be drawn, when the view places none.
bool SlgIfBandToScreen(const SvTexturedVertex* world, SvTexturedVertex* out, int count,
                       const SvVector& offset);

// Textured strips of `per` vertices in screen pixels with blend mode 4 and no wrap (batch kind
// 3).
void SlgIfDrawBand(const SvTexturedVertex* v, int count, int per, const SvTexImage* image,
                   const SvClutImage* clut, const SvMatrix& m);
