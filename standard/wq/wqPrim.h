#pragma once
// Screen-space primitives (points in screen pixels at a view depth, projected back through the
// current projection), 2D drawing in transform-bypass mode, simple 3D batches with a
// three-colour material, the look-at view matrix and memory inside the current display list.
#include <cstdint>

#include "standard/wq/wqMath.h"

struct WqTextureTable;

constexpr uint32_t kWqPrimVertexPlain = 0x180;
constexpr uint32_t kWqPrimVertexColour = 0x19C;
constexpr uint32_t kWqPrimVertexTextured = 0x19F;
constexpr uint32_t kWqVertexThrough = 0x800000;

void wqSetPrimBlendMode(int alpha);
void wqSetPrimTexture(const WqTextureTable* table, int32_t index);
void wqSetPrimTextureMode(int32_t function, int32_t mapping, int32_t wrapU, int32_t wrapV);
void wqBeginPrim(int mode, int blend);
// Points: plain {x, y}, coloured {x, y, RGBA colour}, textured {x, y, colour, u, v}. Returns 1
// when drawn, 0 when nothing was (depth outside the clip range, bad mode, no list memory).
int wqDrawPrimPolygon(int strip, const void* points, int count, float depth);
void wqBeginPrimLines(const float colour[4], int blend);
int wqDrawPrimLines(int strip, const void* points, int count, float depth);
void wqEndPrim();
void wqEndPrimLines();

void wqBegin2D(uint32_t vertexType);
void wqDraw2D(int primitive, const void* vertices, int count);
void wqEnd2D();
int wqIs2D();

void wqReset3D();
void wqSet3DLighting(int mode, uint32_t diffuse, uint32_t ambient, uint32_t specular);
void wqSet3DWorldMatrix(const WqMatrix* m);
void wqBegin3D(uint32_t vertexType, int cull);
int wqDraw3D(int primitive, const void* vertices, int count);
void wqSet3DTexture(const WqTextureTable* table, int32_t index);
void wqSet3DTextureMode(int32_t function, int32_t projected, int32_t wrapU, int32_t wrapV,
                        uint32_t envColour);

// `camera` is a camera record: eye at floats 5-7, target 8-10, up 11-13.
void wqMatLookAt(WqMatrix* out, const void* camera);
void wqMatLookAtFromAxes(WqMatrix* out, const WqVec3* eye, const WqVec3* target, const WqVec3* up);

// Reserves `size` bytes (rounded up to 4) inside the current list, which jumps over them.
void* wqAllocDisplayListMemory(uint32_t size);
