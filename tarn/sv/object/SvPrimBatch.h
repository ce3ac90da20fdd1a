#pragma once
// The primitive batch: one open batch of the current draw environment collects packets of
// vertices under changing kinds, textures and modes into a single draw entry.
#include <cstdint>

#include "tarn/sv/SvMath.h"
#include "tarn/sv/SvPrim.h"

struct SvRenderAttr;
struct SvLightSet;
struct SvTexImage;
struct SvClutImage;
class SvObject;
class SvVertexBuffer;

struct SvBatchPacket {
    SvPrimRecord prim;
    SvBatchPacket* next;
    const SvTexImage* image;
    const SvClutImage* clut;
    const void* owner;  // texture object, when the texture came from one
    int32_t kind;
};

struct SvBatchRecord {
    int32_t done;
    SvBatchPacket* first;
    SvRenderAttr* attr;
    SvLightSet* lights;
    const SvTexImage* image;
    const SvClutImage* clut;
    const void* owner;
    int32_t filter, blend, wrap, dither;
    int32_t pass;
};

// Library start-up and shut-down: no batch open.
void SvPrimBatchInit();
// 1, or 0 without an env entry or frame memory.
int SvPrimBatchBegin(int pass);
// ORs draw-entry flags (kSvEntryNoCamera, ...) into the open batch's entry.
int SvPrimBatchAddEntryFlags(uint32_t bits);
int SvPrimBatchSetKind(int kind);
int SvPrimBatchSetTexture(const SvTexImage* image, const SvClutImage* clut);
int SvPrimBatchSetTextureSurface(const SvObject* surface);
int SvPrimBatchSetTextureFilter(int mode);
// The open batch's texture filter (0 without an open batch).
int SvPrimBatchGetTextureFilter();
int SvPrimBatchSetBlendMode(int mode);
int SvPrimBatchSetTextureWrap(int mode);
int SvPrimBatchSetDither(int on);
int SvPrimBatchAddTexturedVertices(const SvTexturedVertex* v, int count, int per,
                                   const SvMatrix* matrix);
int SvPrimBatchAddVertices(const SvColouredVertex* v, int count, int per, const SvMatrix* matrix);
int SvPrimBatchAddLitVertices(const SvLitVertex* v, int count, int per, const SvMatrix* matrix);
int SvPrimBatchAddBillboards(const SvBillboard* b, int count, const SvMatrix* matrix);
// Screen-facing sprites of two corners each (the billboard records' angles are not used).
int SvPrimBatchAddSprites(const SvBillboard* b, int count, const SvMatrix* matrix);
// Sprite lists: between Begin and End the sprite records (`SvBillboard`, whose last word is the
// key: a change of key between consecutive records starts a new packet) go into the open
// batch's current packet, screen-facing (`SvPrimBatchAddSprites`) or turned by each record's
// angle. Each is 0 without an open packet.
int SvPrimBatchBeginSpriteList();
int SvPrimBatchAddRotatedSprites(const SvBillboard* b, int count, const SvMatrix* matrix);
int SvPrimBatchEndSpriteList();
int SvPrimBatchAddVertexBuffer(SvVertexBuffer* buffer, int first, int count, int per,
                               const SvMatrix* matrix);
int SvPrimBatchBeginVertices(int per);
int SvPrimBatchVertex(uint32_t colour, float x, float y, float z, float u, float v);
int SvPrimBatchVertexTransformed(uint32_t colour, const SvMatrix* m, float x, float y, float z,
                                 float u, float v);
int SvPrimBatchEndVertices();
int SvPrimBatchBeginQuads();
int SvPrimBatchQuadVertex(const SvLitVertex& v);
int SvPrimBatchEndQuads();
int SvPrimBatchEnd();
int SvPrimBatchIsOpen();
// The open batch's current packet (null when none is open or none started yet).
SvBatchPacket* SvPrimBatchGetPacket();
// The open batch's record (null when none), for tests and diagnostics.
const SvBatchRecord* SvPrimBatchGetRecord();

int SvPrimBatchDrawStep(struct SvDrawEntry* entry, class SvEnv* env, int pass);
