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
// Textured strips of `per` vertices with blend mode 4 and no wrap: world vertices (batch kind
// 1), or vertices in screen pixels (kind 3) when `onScreen`.
void SlgIfDrawBand(const SvTexturedVertex* v, int count, int per, const SvTexImage* image,
                   const SvClutImage* clut, const SvMatrix& m, bool onScreen);
