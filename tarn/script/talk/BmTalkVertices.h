#pragma once
// Vertex helpers shared by the talk kinds: the nine-part frame tiling of the balloon frame and
// the cut, spans and colour of a vertex array, and the draw of textured quads in a draw
// environment with its texture filter set for the draw.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

class SvEnv;
struct SvTexImage;
struct SvClutImage;

// The tiles of a frame with that many middle tiles: (down + 2) x 12 vertices.
void BmTalkWriteTiles(SvTexturedVertex* out, int32_t across, int32_t down);
// Frees `old` and gives a new tiled array (count set), or null (count 0) when out of memory.
SvTexturedVertex* BmTalkAllocTiles(SvTexturedVertex* old, int32_t across, int32_t down,
                                   int32_t* count);
// x (y) of the last vertex minus that of the first; 0 without vertices.
float BmTalkSpanX(const SvTexturedVertex* v, int32_t count);
float BmTalkSpanY(const SvTexturedVertex* v, int32_t count);
void BmTalkPaint(SvTexturedVertex* v, int32_t count, uint32_t colour);
// Makes `env` current and draws the vertices as polygons of `per` on the 2D layer, with the
// matrix, the texture and the texture filter `filter` (restored afterwards).
void BmTalkDrawTextured(SvEnv* env, const SvMatrix* matrix, const SvTexImage* image,
                        const SvClutImage* clut, const SvTexturedVertex* v, int32_t count,
                        int32_t per, uint8_t filter);
