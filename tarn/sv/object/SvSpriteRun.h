#pragma once
// Sprite runs: 48-byte sprite records (position, colour, size, texture rectangle, rotation,
// texture entry) turned into camera-facing quads, either in the open primitive batch or in a
// sprite run command that a draw entry renders later; and runs of explicit vertices in the open
// batch, split so that no run outgrows the batch's immediate vertex area.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

// The sprite record: {x, y, z, colour, width, height, left u, top v, right u, bottom v,
// rotation (16-bit angle), texture entry}.
using SvSpriteRecord = SvBillboard;

// A sprite run command: its kind, draw index and packet chain.
struct SvSpriteCmd {
    SvPrimRecord prim;
    int32_t drawIndex;
    int32_t count;     // records added
    int32_t finished;  // 1 after SvSpriteCmdFinish
};

// Kind 23 for sprites, 1 for strips; the display's default texture settings.
void SvSpriteCmdInit(SvSpriteCmd* cmd, int kind, int drawIndex);
void SvSpriteCmdSetBlend(SvSpriteCmd* cmd, int mode);
void SvSpriteCmdSetFilter(SvSpriteCmd* cmd, int mode);
void SvSpriteCmdSetWrap(SvSpriteCmd* cmd, int mode);
void SvSpriteCmdSetDither(SvSpriteCmd* cmd, int on);
// One quad per record, turned by its rotation; a change of texture entry starts a new packet.
// The count added (0 for no records or no list memory).
int SvSpriteCmdAddRotated(SvSpriteCmd* cmd, const SvSpriteRecord* records, int count,
                          const SvMatrix* matrix);
// The same without rotation.
int SvSpriteCmdAdd(SvSpriteCmd* cmd, const SvSpriteRecord* records, int count,
                   const SvMatrix* matrix);
void SvSpriteCmdFinish(SvSpriteCmd* cmd);
// Renders a finished command at draw time under `matrix` (the draw entry's).
void SvPrimBatchDraw(SvSpriteCmd* cmd, const SvMatrix* matrix);

// A run of sprites in the open batch (its current packet's settings and texture); 0 without
// an open batch. Texture entries of the records name entries of the batch's texture, whose
// image the batch binds.
int SvSpriteRunBegin();
int SvSpriteRunAdd(const SvSpriteRecord* records, int count, const SvMatrix* matrix);
int SvSpriteRunAddRotated(const SvSpriteRecord* records, int count, const SvMatrix* matrix);
int SvSpriteRunFinish();

// Vertices of one immediate run (the batch reserves 64 KiB of 24-byte vertices per run).
constexpr int kSvVertexRunLimit = 0x10000 / 24;

// A run of explicit 24-byte vertices in the open batch, `per` vertices a primitive. A run that
// would outgrow the batch's immediate area closes and goes on in a new one, at a primitive's
// boundary, so no vertex is dropped.
int SvVertexRunBegin(int per);
int SvVertexRunAdd(uint32_t colour, const SvMatrix* matrix, float x, float y, float z, float u,
                   float v);
int SvVertexRunFinish();
