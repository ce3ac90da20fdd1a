/*
 * Lets drawing code gather work in an SvPrimRecord and draw it later. A caller starts a record
 * with Init, giving it a kind and render mode, adjusts texture, blend, wrap, filter and dither,
 * adds geometry through the Add functions or SvPrimImmediate, and passes it to Execute. The
 * packets form a singly linked chain from the record's first to its last. SvPrimSystem holds what
 * records share: vertex formats by kind and the strip index lists.
 */
#pragma once
// Primitive submission: vertex kinds and their declarations, the shared strip index lists, the
// primitive record that collects draw packets (polygons, lines, sprites, billboards, immediate
// vertices) with vertex and index data in the frame's display list, and the packet executor.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvVertexFormat;

struct SvTexturedVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// Vertex data is also handled as raw bytes with a stride, so the sizes are pinned at compile time.
// Here 8 bytes of u and v, 4 of colour and 12 of position make 24; an added field or padding stops
// the build.
static_assert(sizeof(SvTexturedVertex) == 24);
struct SvColouredVertex {
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(SvColouredVertex) == 16);
struct SvLitVertex {
    float u, v;
    uint32_t colour;
    float nx, ny, nz;
    float x, y, z;
};
static_assert(sizeof(SvLitVertex) == 36);

struct SvBillboard {
    float x, y, z;
    uint32_t colour;
    float width, height;
    float u0, v0, u1, v1;
    int32_t angle;
    int32_t texture;
};
static_assert(sizeof(SvBillboard) == 48);

// Kinds count from 1, so an array indexed directly by kind needs kSvPrimKinds + 1 entries, as
// formats has, with entry 0 belonging to no kind.
constexpr int kSvPrimKinds = 23;

struct SvDrawPacket;
using SvPreDraw = void (*)(SvDrawPacket* packet, const SvMatrix* projection, const SvMatrix* world);

struct SvDrawPacket {
    SvMatrix matrix;
    int32_t texture;
    uint32_t renderMode;
    int32_t wrap;
    int32_t filter;
    int32_t blend;
    int32_t dither;
    int32_t prim;
    // Held as bytes because the layout varies with the vertex kind: vertex i starts i * stride
    // bytes in, so with a stride of 24 vertex 2 is at byte 48.
    uint8_t* vertices;
    int32_t vertexCount;
    // Indices are 16 bits wide, so they can reach vertices 0 to 65535 only.
    const uint16_t* indices;
    int32_t indexCount;
    int32_t stride;
    int32_t hasMatrix;
    void* user;
    SvPreDraw preDraw;
    SvDrawPacket* next;
};

// Vertex kind table (1-23).
struct SvPrimKindInfo {
    int layout;  // 0 textured, 1 coloured, 2 textured with normal, 3 coloured with normal
    uint32_t declaration;
    int primitives;  // 0 polygons, 1 lines, 2 sprites, -1 none
    bool screenSpace;
    bool lit;
};
const SvPrimKindInfo* SvPrimGetKindInfo(int kind);

class SvPrimSystem {
  public:
    static int Create();
    static void Destroy();
    static SvPrimSystem* Get();

    SvPrimSystem();
    ~SvPrimSystem();

    int error = 0;
    const SvVertexFormat* formats[kSvPrimKinds + 1] = {};
    // Strip index lists for polygons of 4, 5 and 6 vertices (frame memory; 0 when missing).
    uint32_t lists[3] = {};
    // Runs parallel to lists: polygons of 4, 5 and 6 vertices use entries 0, 1 and 2, so the entry
    // is the vertex count minus 4.
    int32_t capacity[3] = {};
    int32_t wrap = 0;
    int32_t filter = 0;
    int32_t dither = 0;
};

struct SvPrimRecord {
    uint32_t renderMode;
    int32_t kind;
    int32_t texture;
    int32_t blend;
    int32_t wrap;
    int32_t filter;
    int32_t dither;
    SvDrawPacket* first;
    SvDrawPacket* last;

    static void Init(SvPrimRecord* r, int kind, uint32_t renderMode);
    static void SetTexture(SvPrimRecord* r, int index);
    static void SetBlendMode(SvPrimRecord* r, int mode);
    static void SetTextureWrap(SvPrimRecord* r, int wrap);
    static void SetTextureFilter(SvPrimRecord* r, int filter);
    static void SetDither(SvPrimRecord* r, int dither);
    static void Terminate(SvPrimRecord* r);

    static int AddTextured(SvPrimRecord* r, const SvTexturedVertex* v, int count, int n,
                           const SvMatrix* matrix);
    static int AddColoured(SvPrimRecord* r, const SvColouredVertex* v, int count, int n,
                           const SvMatrix* matrix);
    static int AddPositions(SvPrimRecord* r, const SvVector* positions, int count, int n,
                            uint32_t colour, const SvMatrix* matrix);
    static int AddLit(SvPrimRecord* r, const SvLitVertex* v, int count, int n,
                      const SvMatrix* matrix);
    static int AddFromBuffer(SvPrimRecord* r, uint8_t* data, int stride, int first, int count,
                             int n, const SvMatrix* matrix);
    static int AddBillboards(SvPrimRecord* r, const SvBillboard* b, int count,
                             const SvMatrix* matrix);
    static int AddBillboardsQuick(SvPrimRecord* r, const SvBillboard* b, int count,
                                  const SvMatrix* matrix);

    static void Execute(SvPrimRecord* r, const SvMatrix* drawMatrix);
};

// Only Begin and BeginQuads receive a record, and every function is static, so the batch in
// progress is state kept between calls. The order must be Begin, vertices, End, or BeginQuads,
// AddQuadVertex calls, EndQuads.
class SvPrimImmediate {
  public:
    static int Begin(SvPrimRecord* r, int n);
    static int AddVertex(uint32_t colour, float x, float y, float z, float u, float v);
    static int AddVertexTransformed(uint32_t colour, const SvMatrix* m, float x, float y, float z,
                                    float u, float v);
    static int End();
    static int BeginQuads(SvPrimRecord* r);
    static int AddQuadVertex(const SvLitVertex& v);
    static int EndQuads();
};

// Display-list memory of the current list, 16-byte aligned; null without a list.
void* SvPrimListAlloc(uint32_t bytes);
