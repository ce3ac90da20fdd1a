#pragma once
// Debug draw helpers: a wire sphere at a point, a line or arrow between two points and a flat
// rectangle in 2D screen units, drawn into the current draw environment with its current render
// attributes; each leaves the environment's matrix stack as it found it.
#include <cstdint>

#include "tarn/sv/SvMath.h"

void KdDebugDrawSphere(const SvVector* centre, float radius);
void KdDebugDrawLine(const SvVector* a, const SvVector* b, int arrow);
// The result of popping the render attributes.
int KdDebugDrawRect2D(uint32_t colour, float x0, float y0, float x1, float y1, float depth);
// A flat triangle over the corners (x, y) in xy[0..5], in 2D screen units; as the rectangle.
int KdDebugDrawTriangle2D(uint32_t colour, const float* xy, float depth);
