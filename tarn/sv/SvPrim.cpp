/*
 * Builds chains of draw packets on a record and later plays them to the GE. The Add calls place
 * vertices in the open display list or point at a caller's buffer, pick indices to suit the
 * record's kind, and append packets that carry a copy of the record's texture and render settings.
 * Execute then walks the chain, sets the device state and draws. A global primitive system holds
 * shared strip index lists, with per-call lists as the fallback. The immediate calls fill one
 * global batch between a begin and an end call, and the end call turns it into packets on the same
 * kind of chain.
 */
#include "tarn/sv/SvPrim.h"

#include <cstring>
#include <new>

#include "platform/ge/GeCommands.h"
#include "platform/ge/Gu.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvDevice.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/SvRenderState.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/SvTexImageBind.h"
#include "tarn/sv/system/SvDrawArena.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// Null before Create and after Destroy. The code that reads it has a path for null, so records
// still work without it, at the cost of index lists built per call and format lookups per packet.
SvPrimSystem* g_system = nullptr;

constexpr int kTextured = 0, kColoured = 1, kLitTextured = 2, kLitColoured = 3;
constexpr int kPolygons = 0, kLines = 1, kSprites = 2;

// Indexed by kind; row 0 is a filler that validKind rejects. Textured layouts sit at the odd kinds
// and coloured ones at the even kinds. Execute relies on this by testing the lowest bit, so a new
// row has to keep the alternation. The last row has no primitive family (-1), so addByKind adds
// nothing for it.
constexpr SvPrimKindInfo kKinds[kSvPrimKinds + 1] = {
    {-1, 0, -1, false, false},
    {kTextured, 0x80001002, kPolygons, false, false},
    {kColoured, 0x80001004, kPolygons, false, false},
    {kTextured, 0x80001002, kPolygons, true, false},
    {kColoured, 0x80001004, kPolygons, true, false},
    {kTextured, 0x80001002, kLines, false, false},
    {kColoured, 0x80001004, kLines, false, false},
    {kTextured, 0x80001002, kLines, true, false},
    {kColoured, 0x80001004, kLines, true, false},
    {kLitTextured, 0x80001001, kPolygons, false, true},
    {kLitColoured, 0x80001003, kPolygons, false, true},
    {kLitTextured, 0x80001001, kLines, false, true},
    {kLitColoured, 0x80001003, kLines, false, true},
    {kTextured, 0x80001002, kLines, false, false},
    {kColoured, 0x80001004, kLines, false, false},
    {kTextured, 0x80001002, kLines, true, false},
    {kColoured, 0x80001004, kLines, true, false},
    {kLitTextured, 0x80001001, kLines, false, true},
    {kLitColoured, 0x80001003, kLines, false, true},
    {kTextured, 0x80001002, kSprites, false, false},
    {kColoured, 0x80001004, kSprites, false, false},
    {kTextured, 0x80001002, kSprites, true, false},
    {kColoured, 0x80001004, kSprites, true, false},
    {kTextured, 0x80001005, -1, false, false},
};

bool validKind(int kind) {
    return kind >= 1 && kind <= kSvPrimKinds;
}

// Strip rule: polygons of n vertices, each a strip joined to the next by two repeated indices.
int buildStrip(uint16_t* out, int count, int n) {
    // run counts the vertices of the current polygon. For 8 vertices and n = 4 the output is 0 1 2
    // 3 3 4 4 5 6 7: the triangles that use 3 or 4 twice have no area and only carry the strip
    // over to the next quad.
    int len = 0, run = 0;
    for (int k = 0; k < count; ++k) {
        if (run == n) {
            out[len++] = uint16_t(k - 1);
            out[len++] = uint16_t(k);
            out[len++] = uint16_t(k);
            run = 1;
        } else {
            out[len++] = uint16_t(k);
            ++run;
        }
    }
    // The length is count + 2 * ((count - 1) / n), so a buffer of count + 2 * (count / n) entries
    // is large enough.
    return len;
}

// Copies the settings out of the record, so setters called afterwards affect only packets added
// later. Returns null when the arena has no room.
SvDrawPacket* newPacket(SvPrimRecord* r, const SvMatrix* matrix) {
    auto* p =
        static_cast<SvDrawPacket*>(SvDrawArenaAlloc(SvGetDrawArena(), sizeof(SvDrawPacket), 16));
    if (!p)
        return nullptr;
    // Zero stands for end of chain, no index list, no preDraw hook and no matrix; append and
    // Execute depend on these defaults.
    std::memset(static_cast<void*>(p), 0, sizeof *p);
    if (matrix) {
        p->matrix = *matrix;
        p->hasMatrix = 1;
    }
    p->texture = r->texture;
    p->renderMode = r->renderMode;
    p->wrap = r->wrap;
    p->filter = r->filter;
    p->blend = r->blend;
    p->dither = r->dither;
    return p;
}

// Adding at the tail keeps the order of submission, which is the order Execute draws in.
void append(SvPrimRecord* r, SvDrawPacket* p) {
    if (r->last)
        r->last->next = p;
    else
        r->first = p;
    r->last = p;
}

void addPacket(SvPrimRecord* r, const SvMatrix* matrix, int prim, uint8_t* vertices, int count,
               const uint16_t* indices, int indexCount, int stride) {
    SvDrawPacket* p = newPacket(r, matrix);
    if (!p)
        return;  // packet memory exhausted: this packet is dropped
    p->prim = prim;
    p->vertices = vertices;
    p->vertexCount = count;
    p->indices = indices;
    p->indexCount = indexCount;
    p->stride = stride;
    append(r, p);
}

// The copy lets the caller reuse its array at once. Sizes round up to 16 bytes: five vertices of
// 24 bytes need 120 and reserve 128.
uint8_t* copyToList(const void* data, uint32_t bytes) {
    auto* dst = static_cast<uint8_t*>(SvPrimListAlloc((bytes + 15) & ~15u));
    if (dst && bytes)
        std::memcpy(dst, data, bytes);
    return dst;
}

// Treats the v vertices as polygons of n vertices each. With n = 4 and a capacity of 8192, 20000
// vertices become packets of 8192, 8192 and 3616 vertices with 12286, 12286 and 5422 indices.
void addPolygons(SvPrimRecord* r, uint8_t* vertices, int v, int n, int stride,
                 const SvMatrix* matrix) {
    if (v <= 0 || n < 3)
        return;
    if (n == 3) {
        addPacket(r, matrix, GU_TRIANGLES, vertices, v, nullptr, 0, stride);
        return;
    }
    const SvPrimSystem* s = g_system;
    if (n >= 4 && n <= 6 && s && s->capacity[n - 4] > 0) {
        const int c = s->capacity[n - 4];
        const auto* list = guest::toHost<uint16_t>(s->lists[n - 4]);
        // Indices count from the packet's own vertex pointer, so moving that pointer on lets the
        // same list serve the next chunk. The capacity is a multiple of n, which keeps a polygon
        // from being cut in two.
        while (v > c) {
            addPacket(r, matrix, GU_TRIANGLE_STRIP, vertices, c, list, c + (c / n) * 2 - 2, stride);
            vertices += size_t(c) * size_t(stride);
            v -= c;
        }
        // The integer division leaves out an incomplete last polygon: 10 vertices with n = 4 give
        // 12 indices, and the last two only lead towards the third quad without drawing any of it.
        addPacket(r, matrix, GU_TRIANGLE_STRIP, vertices, v, list, v + (v / n) * 2 - 2, stride);
        return;
    }
    // Other n, or a shared list that could not be made: an index list of this call.
    if (v == n) {
        // A single polygon is already a strip in vertex order and needs no joining indices.
        addPacket(r, matrix, GU_TRIANGLE_STRIP, vertices, v, nullptr, 0, stride);
        return;
    }
    if (v > 0xFFFF)
        return;  // 16-bit indices cannot reach further
    const int entries = v + 2 * (v / n);
    auto* idx = static_cast<uint16_t*>(SvPrimListAlloc(uint32_t(entries) * 2));
    if (!idx)
        return;
    buildStrip(idx, v, n);
    addPacket(r, matrix, GU_TRIANGLE_STRIP, vertices, v, idx, v + (v / n) * 2 - 2, stride);
}

void addLines(SvPrimRecord* r, uint8_t* vertices, int v, int n, int stride,
              const SvMatrix* matrix) {
    if (v <= 0 || n < 2)
        return;
    if (v == n) {
        addPacket(r, matrix, GU_LINE_STRIP, vertices, v, nullptr, 0, stride);
        return;
    }
    if (n == 2) {
        addPacket(r, matrix, GU_LINES, vertices, v, nullptr, 0, stride);
        return;
    }
    if (v > 0xFFFF)
        return;
    // For whole polylines this is the exact index count: v = 6 and n = 3 give the 8 indices 0 1 1
    // 2 3 4 4 5. An incomplete last polyline can end the loop sooner (v = 5 gives 6), so the
    // packet is given len rather than count.
    const int count = 2 * v - 2 * (v / n);
    auto* idx = static_cast<uint16_t*>(SvPrimListAlloc(uint32_t(2 * v) * 2));
    if (!idx)
        return;
    int len = 0, a = 0;
    for (int run = 0; len + 1 < count; ++run) {
        for (int seg = 0; seg < n - 1 && len + 1 < count && a + 1 < v; ++seg, ++a) {
            idx[len++] = uint16_t(a);
            idx[len++] = uint16_t(a + 1);
        }
        // Steps from the last vertex of one polyline to the first of the next, so that no segment
        // joins the two.
        ++a;
        if (a >= v)
            break;
    }
    addPacket(r, matrix, GU_LINES, vertices, v, idx, len, stride);
}

void addByKind(SvPrimRecord* r, uint8_t* vertices, int count, int n, int stride,
               const SvMatrix* matrix) {
    switch (kKinds[r->kind].primitives) {
        case kPolygons:
            addPolygons(r, vertices, count, n, stride, matrix);
            break;
        case kLines:
            addLines(r, vertices, count, n, stride, matrix);
            break;
        case kSprites:
            addPacket(r, matrix, GU_SPRITES, vertices, count, nullptr, 0, stride);
            break;
        default:
            break;
    }
}

// Guards the Add calls that write a fixed vertex layout: the kind's format must describe the same
// layout, or the GE would read the fields from the wrong offsets.
bool kindHasLayout(const SvPrimRecord* r, int layout) {
    return validKind(r->kind) && kKinds[r->kind].layout == layout;
}

// Rigid inverse rotation of a world matrix applied to (x, y, 0).
void inverseRotate(const SvMatrix* w, float x, float y, float out[3]) {
    // The transpose of the rotation part maps a view-facing offset back into model space.
    for (int c = 0; c < 3; ++c)
        out[c] = x * w->m[c][0] + y * w->m[c][1];
}

// Turns the parameters packed by AddBillboards into quad corners, cancelling the world rotation so
// that the quad keeps facing the view. The corners overwrite the parameters, so a packet can be
// expanded only once.
void billboardExpander(SvDrawPacket* p, const SvMatrix*, const SvMatrix* world) {
    SvMatrix identity;
    SvMtxIdentity(&identity);
    const SvMatrix* w = world ? world : &identity;
    auto* v = static_cast<SvTexturedVertex*>(p->user);
    for (int q = 0; q + 3 < p->vertexCount; q += 4) {
        // The parameters are read before any corner is stored, because the corners go into the
        // same four vertices.
        const float cx = v[q].x, cy = v[q].y, cz = v[q].z;
        const float hw = v[q + 1].x, hh = v[q + 1].y;
        const float s = v[q + 2].x, c = v[q + 2].y;
        float a[3], b[3];
        // a and b are two neighbouring corners relative to the centre; the other two are their
        // negatives. With half sizes 2 and 1 and an identity world, angle 0 gives a = (-2, 1) and
        // b = (-2, -1), and a quarter turn gives a = (1, 2) and b = (-1, 2).
        inverseRotate(w, hh * s - c * hw, s * hw + c * hh, a);
        inverseRotate(w, -c * hw - hh * s, s * hw - c * hh, b);
        // The corners end up in the order a, b, -b, -a, the zigzag that a four-vertex strip needs.
        v[q] = {v[q].u, v[q].v, v[q].colour, cx + a[0], cy + a[1], cz + a[2]};
        v[q + 3] = {v[q + 3].u, v[q + 3].v, v[q + 3].colour, cx - a[0], cy - a[1], cz - a[2]};
        v[q + 1] = {v[q + 1].u, v[q + 1].v, v[q + 1].colour, cx + b[0], cy + b[1], cz + b[2]};
        v[q + 2] = {v[q + 2].u, v[q + 2].v, v[q + 2].colour, cx - b[0], cy - b[1], cz - b[2]};
    }
}

// Counterpart for AddBillboardsQuick: the first vertex of a pair holds the centre, the second the
// half sizes, and they become opposite corners of a GE sprite. It also works in place, so it too
// can run only once per packet.
void quickExpander(SvDrawPacket* p, const SvMatrix*, const SvMatrix* world) {
    SvMatrix identity;
    SvMtxIdentity(&identity);
    const SvMatrix* w = world ? world : &identity;
    auto* v = static_cast<SvTexturedVertex*>(p->user);
    for (int i = 0; i + 1 < p->vertexCount; i += 2) {
        const float cx = v[i].x, cy = v[i].y, cz = v[i].z;
        float o[3];
        inverseRotate(w, -v[i + 1].x, v[i + 1].y, o);
        v[i].x = cx + o[0];
        v[i].y = cy + o[1];
        v[i].z = cz + o[2];
        v[i + 1].x = cx - o[0];
        v[i + 1].y = cy - o[1];
        v[i + 1].z = cz - o[2];
    }
}

// State of the one batch in progress. Starting another batch discards it. count is in vertices,
// while quads counts completed groups of four.
struct Immediate {
    SvPrimRecord* record = nullptr;
    int n = 0;
    int count = 0;
    int quads = 0;
    uint8_t* area = nullptr;
    uint8_t* cursor = nullptr;
    uint32_t* jump = nullptr;      // the two words that jump over the area
    uint32_t* reserved = nullptr;  // the list's write pointer after the reservation
    bool quadMode = false;
};
Immediate g_imm;

}  // namespace

const SvPrimKindInfo* SvPrimGetKindInfo(int kind) {
    return validKind(kind) ? &kKinds[kind] : nullptr;
}

// Takes memory out of the open display list; sceGuGetMemory writes a jump so that the GE skips it.
// The 16 extra bytes leave room to round the address up: one ending in 8 moves on by 8. Returns
// null when no list is open. The memory lasts only as long as the list's contents.
void* SvPrimListAlloc(uint32_t bytes) {
    if (!sceGuGetListPointer())
        return nullptr;
    auto* raw = static_cast<uint8_t*>(sceGuGetMemory(int(bytes + 16)));
    if (!raw)
        return nullptr;
    return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(raw) + 15) & ~uintptr_t(15));
}

// ---- Primitive system ----

SvPrimSystem::SvPrimSystem() {
    for (int kind = 1; kind <= kSvPrimKinds; ++kind) {
        // Resolved once so that Execute can fetch a format by kind. A missing format stops
        // construction with error set, which makes Create return 0.
        formats[kind] = SvVertexFormatFind(kKinds[kind].declaration);
        if (!formats[kind]) {
            SvReportError(4, 4);
            error = 1;
            return;
        }
    }
    // The largest multiples of 4, 5 and 6 that do not exceed 8192: 8190 is 1638 * 5 and also 1365
    // * 6. addPolygons counts on a full chunk ending at a polygon boundary.
    static constexpr int32_t kCapacity[3] = {0x2000, 0x1FFE, 0x1FFE};
    SvDevice* d = SvGetDevice();
    for (int i = 0; i < 3; ++i) {
        const int n = i + 4, c = kCapacity[i];
        // Two bytes for each of c + 2 * (c / n) indices: for n = 4 that is 8192 + 4096 indices, or
        // 24576 bytes.
        const uint32_t bytes = uint32_t((c / n) * 4 + c * 2);
        const uint32_t block = SvDeviceAllocFrameMemory(d, bytes);
        if (!block) {
            SvReportError(3, 25);
            // Not fatal, as error is not set here: a capacity of 0 makes addPolygons and
            // AddBillboards build index lists of their own.
            capacity[i] = 0;
            continue;
        }
        lists[i] = block;
        capacity[i] = c;
        buildStrip(guest::toHost<uint16_t>(block), c, n);
    }
}

SvPrimSystem::~SvPrimSystem() {
    for (uint32_t& block : lists) {
        if (block)
            SvDeviceFreeFrameMemory(SvGetDevice(), block);
        block = 0;
    }
}

int SvPrimSystem::Create() {
    // The old system goes first, so its lists are freed before the new ones are allocated.
    Destroy();
    auto* s = new (std::nothrow) SvPrimSystem;
    if (!s)
        return 0;
    g_system = s;
    return s->error ? 0 : 1;
}

void SvPrimSystem::Destroy() {
    delete g_system;
    g_system = nullptr;
}

SvPrimSystem* SvPrimSystem::Get() {
    return g_system;
}

// ---- Primitive record ----

void SvPrimRecord::Init(SvPrimRecord* r, int kind, uint32_t renderMode) {
    r->kind = kind;
    r->renderMode = renderMode;
    r->texture = 0;
    r->blend = 2;
    // These defaults are read at this moment; changing them in the system later does not reach
    // records already initialised.
    r->wrap = g_system ? g_system->wrap : 0;
    r->filter = g_system ? g_system->filter : 0;
    r->dither = g_system ? g_system->dither : 0;
    // Drops any earlier chain without freeing it, since the packets belong to the draw arena.
    r->first = r->last = nullptr;
}
void SvPrimRecord::SetTexture(SvPrimRecord* r, int index) {
    r->texture = index;
}
void SvPrimRecord::SetBlendMode(SvPrimRecord* r, int mode) {
    r->blend = mode;
}
void SvPrimRecord::SetTextureWrap(SvPrimRecord* r, int wrap) {
    r->wrap = wrap;
}
void SvPrimRecord::SetTextureFilter(SvPrimRecord* r, int filter) {
    r->filter = filter;
}
void SvPrimRecord::SetDither(SvPrimRecord* r, int dither) {
    r->dither = dither;
}
void SvPrimRecord::Terminate(SvPrimRecord* r) {
    if (r->last)
        r->last->next = nullptr;
}

// Returns 0 whether or not a packet was added, so the result does not reveal a dropped batch. n is
// the vertex count per polygon or polyline and has no effect on sprites.
int SvPrimRecord::AddTextured(SvPrimRecord* r, const SvTexturedVertex* v, int count, int n,
                              const SvMatrix* matrix) {
    if (!kindHasLayout(r, kTextured) || !v || count <= 0)
        return 0;
    uint8_t* data = copyToList(v, uint32_t(count) * 24);
    if (data)
        addByKind(r, data, count, n, 24, matrix);
    return 0;
}

int SvPrimRecord::AddColoured(SvPrimRecord* r, const SvColouredVertex* v, int count, int n,
                              const SvMatrix* matrix) {
    if (!kindHasLayout(r, kColoured) || !v || count <= 0)
        return 0;
    uint8_t* data = copyToList(v, uint32_t(count) * 16);
    if (data)
        addByKind(r, data, count, n, 16, matrix);
    return 0;
}

// Builds the coloured vertices directly in list memory, with one colour for all of them; w is
// dropped.
int SvPrimRecord::AddPositions(SvPrimRecord* r, const SvVector* positions, int count, int n,
                               uint32_t colour, const SvMatrix* matrix) {
    if (!kindHasLayout(r, kColoured) || !positions || count <= 0)
        return 0;
    auto* data = static_cast<SvColouredVertex*>(SvPrimListAlloc(uint32_t(count) * 16));
    if (!data)
        return 0;
    for (int i = 0; i < count; ++i)
        data[i] = {colour, positions[i].x, positions[i].y, positions[i].z};
    addByKind(r, reinterpret_cast<uint8_t*>(data), count, n, 16, matrix);
    return 0;
}

int SvPrimRecord::AddLit(SvPrimRecord* r, const SvLitVertex* v, int count, int n,
                         const SvMatrix* matrix) {
    if (!validKind(r->kind) || !v || count <= 0)
        return 0;
    // The lit textured kinds, whose vertices take 36 bytes. The lit coloured kinds 10, 12 and 18
    // use another format and are turned away.
    if (r->kind != 9 && r->kind != 11 && r->kind != 17)
        return 0;
    uint8_t* data = copyToList(v, uint32_t(count) * 36);
    if (data)
        addByKind(r, data, count, n, 36, matrix);
    return 0;
}

// Refers to the caller's buffer without copying it, so the data has to stay valid and unchanged
// until the GE has drawn it. The draw call receives no stride: the value only locates first and
// the chunk starts, and must equal the vertex size of the kind's format.
int SvPrimRecord::AddFromBuffer(SvPrimRecord* r, uint8_t* data, int stride, int first, int count,
                                int n, const SvMatrix* matrix) {
    if (!validKind(r->kind) || !data || count <= 0 || stride <= 0 || first < 0)
        return 0;
    uint8_t* at = data + size_t(stride) * size_t(first);
    const int k = r->kind;
    if ((k >= 1 && k <= 4) || k == 9 || k == 10)
        addPolygons(r, at, count, n, stride, matrix);
    else if (k >= 19 && k <= 22)
        addPacket(r, matrix, GU_SPRITES, at, count, nullptr, 0, stride);
    else
        addLines(r, at, count, n, stride, matrix);
    return 0;
}

// Stores parameters instead of corners, because the corners depend on the world matrix that is
// known only in Execute; billboardExpander finishes the job there. The record is left with the
// texture of the last billboard. The result is count even when a packet was dropped for lack of
// memory.
int SvPrimRecord::AddBillboards(SvPrimRecord* r, const SvBillboard* b, int count,
                                const SvMatrix* matrix) {
    if (!b || count <= 0)
        return 0;
    auto* v = static_cast<SvTexturedVertex*>(SvPrimListAlloc(uint32_t(count) * 96));
    if (!v)
        return 0;
    const SvPrimSystem* s = g_system;
    const uint16_t* quadList =
        s && s->capacity[0] > 0 ? guest::toHost<uint16_t>(s->lists[0]) : nullptr;
    const int cap = s && s->capacity[0] > 0 ? s->capacity[0] : 8192;
    r->texture = b[0].texture;
    int runStart = 0;
    auto close = [&](int end) {
        const int vc = (end - runStart) * 4;
        if (vc <= 0)
            return;
        uint8_t* verts = reinterpret_cast<uint8_t*>(v + runStart * 4);
        const uint16_t* idx = quadList;
        if (!idx) {
            auto* own = static_cast<uint16_t*>(SvPrimListAlloc(uint32_t(vc + 2 * (vc / 4)) * 2));
            if (!own)
                return;
            buildStrip(own, vc, 4);
            idx = own;
        }
        SvDrawPacket* p = newPacket(r, matrix);
        if (p) {
            p->prim = GU_TRIANGLE_STRIP;
            p->vertices = verts;
            p->vertexCount = vc;
            p->indices = idx;
            p->indexCount = vc + (vc / 4) * 2 - 2;
            p->stride = 24;
            p->user = verts;
            p->preDraw = billboardExpander;
            append(r, p);
        }
        runStart = end;
    };
    for (int i = 0; i < count; ++i) {
        float sn, cs;
        SvSinCos(&sn, &cs, b[i].angle);
        SvTexturedVertex* q = v + i * 4;
        // Vertex 0 carries the centre, vertex 1 the half sizes and vertex 2 the sine and cosine.
        // Vertex 3 has only its texture coordinates and colour to deliver until the expansion.
        q[0] = {b[i].u0, b[i].v0, b[i].colour, b[i].x, b[i].y, b[i].z};
        q[1] = {b[i].u0, b[i].v1, b[i].colour, b[i].width / 2, b[i].height / 2, b[i].z};
        q[2] = {b[i].u1, b[i].v0, b[i].colour, sn, cs, b[i].z};
        q[3] = {b[i].u1, b[i].v1, b[i].colour, 0.0f, 0.0f, b[i].z};
        // A billboard of another texture starts a run of its own, so every packet draws
        // with the texture of all its billboards.
        if (b[i].texture != r->texture) {
            // The run ends before i, whose vertices are already written but belong to the next
            // run. The record must still hold the old texture here, since newPacket copies it.
            // Textures 5, 5, 7 close a packet of 8 vertices and 10 indices at i = 2, and the final
            // close adds one of 4 vertices and 4 indices.
            close(i);
            r->texture = b[i].texture;
        }
        if ((i + 1 - runStart) * 4 >= cap)
            close(i + 1);
    }
    close(count);
    return count;
}

// Uses two sprite vertices per billboard and no indices, so runs split only where the texture
// changes. The billboard's angle is ignored.
int SvPrimRecord::AddBillboardsQuick(SvPrimRecord* r, const SvBillboard* b, int count,
                                     const SvMatrix* matrix) {
    if (!b || count <= 0)
        return 0;
    auto* v = static_cast<SvTexturedVertex*>(SvPrimListAlloc(uint32_t(count) * 48));
    if (!v)
        return 0;
    r->texture = b[0].texture;
    int runStart = 0;
    auto close = [&](int end) {
        if (end <= runStart)
            return;
        SvDrawPacket* p = newPacket(r, matrix);
        if (p) {
            p->prim = GU_SPRITES;
            p->vertices = reinterpret_cast<uint8_t*>(v + runStart * 2);
            p->vertexCount = (end - runStart) * 2;
            p->stride = 24;
            p->user = p->vertices;
            p->preDraw = quickExpander;
            append(r, p);
        }
        runStart = end;
    };
    for (int i = 0; i < count; ++i) {
        v[i * 2] = {b[i].u0, b[i].v0, b[i].colour, b[i].x, b[i].y, b[i].z};
        v[i * 2 + 1] = {b[i].u1, b[i].v1, b[i].colour, b[i].width / 2, b[i].height / 2, b[i].z};
        if (b[i].texture != r->texture) {
            close(i);
            r->texture = b[i].texture;
        }
    }
    close(count);
    return count;
}

void SvPrimRecord::Execute(SvPrimRecord* r, const SvMatrix* drawMatrix) {
    SvDevice* d = SvGetDevice();
    if (!r || !d || !validKind(r->kind))
        return;
    const SvPrimKindInfo& kind = kKinds[r->kind];
    d->renderMode = r->renderMode;
    // The mode is stored first, then the group is invalidated, then flushed, so that the flush
    // works with this record's mode.
    SvInvalidateStateGroup(kSvStateRender);
    SvFlushRenderState();
    const SvRenderOptions& opt = SvGetRenderOptions();
    // Lighting is off only when the override is active with the value 1; any other override value
    // leaves it on.
    const int lighting = !(opt.lightingOverride && opt.lightingValue == 1);
    const float bias = opt.biasOverride ? opt.bias : 0.0f;
    const SvMatrix* projection = &SvGetProjection3D();
    if (kind.screenSpace) {
        projection = &SvGetProjection2D();
        SvDeviceSetProjectionMatrix(d, *projection);
    }
    SvDeviceSetCull(d, nullptr);
    const float white[4] = {1, 1, 1, 1}, emissive[4] = {0, 0, 0, 1};
    SvDeviceSetDiffuse(d, white);
    SvDeviceSetSpecular(d, white);
    SvDeviceSetEmissive(d, emissive);
    sceGuTexOffset(0.0f, 0.0f);
    sceGuTexScale(1.0f, 1.0f);
    // Works because the odd rows of kKinds are the textured ones.
    const bool textured = (r->kind & 1) != 0;
    const SvRenderState& rs = SvGetRenderState();
    for (SvDrawPacket* p = r->first; p; p = p->next) {
        if (!kind.screenSpace && rs.fogEnable)
            sceGuEnable(GU_FOG);
        else
            sceGuDisable(GU_FOG);
        const SvGeLightData mainLight = SvGeGetLight(1);
        const SvGeLightData* main = &mainLight;
        // Light 1 supplies the ambient colour only for lit kinds with lighting on; otherwise it is
        // white.
        const float ambient[3] = {kind.lit && lighting ? main->colourA[0] : 1.0f,
                                  kind.lit && lighting ? main->colourA[1] : 1.0f,
                                  kind.lit && lighting ? main->colourA[2] : 1.0f};
        SvDeviceSetAmbient(d, ambient);
        SvDeviceSetBlendPreset(d, opt.blendOverride ? opt.blend : p->blend);
        if (textured) {
            const SvTexImage* image = SvTextureListGetImage(p->texture);
            const SvClutImage* clut = SvTextureListGetClut(p->texture);
            uint16_t mag, min, wu, wv;
            SvTexFilterFromPreset(opt.filterOverride ? opt.filter : p->filter, &mag, &min);
            SvTexWrapFromIndex(p->wrap, &wu, &wv);
            SvDeviceSetTextureStage(d, 0, image, clut);
            const bool mips = image && image->desc.levelCount > 1;
            // An image with a single level uses the magnification filter both ways, since the
            // minification choice may be one that reads mip levels.
            sceGuTexFilter(mips ? min : mag, mag);
            sceGuTexWrap(wu, wv);
            sceGuTexLevelMode(0, bias);
            sceGuTexFunc(GU_TFX_MODULATE, SvTexImageColourComponent(image));
            sceGuEnable(GU_TEXTURE_2D);
        } else {
            sceGuDisable(GU_TEXTURE_2D);
        }
        if (p->dither)
            sceGuEnable(GU_DITHER);
        else
            sceGuDisable(GU_DITHER);
        SvMatrix world;
        if (!drawMatrix) {
            if (p->hasMatrix)
                world = p->matrix;
            else
                SvMtxIdentity(&world);
        } else if (p->hasMatrix) {
            // With row vectors the left matrix applies first: the packet's own placement, then the
            // caller's.
            SvMtxMultiply(&world, &p->matrix, drawMatrix);
        } else {
            world = *drawMatrix;
        }
        SvDeviceSetVertexFormat(
            d, g_system ? g_system->formats[r->kind] : SvVertexFormatFind(kind.declaration));
        // Has to run once world is final and before the draw, because the expanders rewrite the
        // packet's vertices from it.
        if (p->preDraw)
            p->preDraw(p, projection, &world);
        SvDeviceSetModelMatrix(d, world);
        SvDeviceApplyMaterial(d, lighting);
        // A packet with an index list but no indices draws nothing instead of falling through to
        // the unindexed form. addLines makes such a packet for one vertex with n = 3.
        if (p->indices && p->indexCount > 0)
            sceGuDrawArray(p->prim, int(d->vertexType) | GU_INDEX_16BIT, p->indexCount, p->indices,
                           p->vertices);
        else if (!p->indices && p->vertexCount > 0)
            sceGuDrawArray(p->prim, int(d->vertexType), p->vertexCount, nullptr, p->vertices);
    }
    // Whatever the chain used, fog is left enabled and the 3D projection is back in place for the
    // drawing that follows.
    d->renderMode = kSvRenderModeNone;
    sceGuEnable(GU_FOG);
    if (kind.screenSpace)
        SvDeviceSetProjectionMatrix(d, SvGetProjection3D());
}

// ---- Immediate vertices ----

namespace {
// The unlit textured polygon and line kinds. AddVertex writes 24-byte textured vertices, and End
// can only build polygons or lines, so sprites are excluded.
bool immediateKind(int kind) {
    return kind == 1 || kind == 3 || kind == 5 || kind == 7 || kind == 13 || kind == 15;
}
// Room for immediate vertices reserved at the end of the list.
constexpr uint32_t kImmediateBytes = 0x10000;

// Reserves the vertex area at the end of the frame's list.
void openArea() {
    // Must be read before the allocation, because sceGuGetMemory writes its jump at this position
    // and closeArea patches it there.
    g_imm.jump = sceGuGetListPointer();
    g_imm.area = static_cast<uint8_t*>(SvPrimListAlloc(kImmediateBytes));
    g_imm.cursor = g_imm.area;
    g_imm.reserved = g_imm.area ? sceGuGetListPointer() : nullptr;
}

// Gives the unused end of the area back: the jump over the area lands after the last vertex and
// the list goes on from there. Only while nothing was written after the reservation; the frame's
// list is a send list, so the GE has not read the jump yet.
void closeArea() {
    if (!g_imm.area || !g_imm.jump || sceGuGetListPointer() != g_imm.reserved)
        return;
    // List commands are 32-bit words, so the list has to resume on a 4-byte boundary.
    auto* end = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(g_imm.cursor) + 3) &
                                            ~uintptr_t(3));
    const uint32_t target = guest::toGuest(end);
    // BASE carries the top address byte in bits 16 to 23 and JUMP the low 24 bits: a target of
    // 0x08812340 gives 0x080000 and 0x812340.
    g_imm.jump[0] = ge::word(ge::BASE, (target >> 8) & 0xFF0000);
    g_imm.jump[1] = ge::word(ge::JUMP, target & 0xFFFFFF);
    sceGuSetListPointer(end);
}

}  // namespace

// Discards any batch still open. When the area cannot be reserved the result is 0, and AddVertex
// then refuses vertices.
int SvPrimImmediate::Begin(SvPrimRecord* r, int n) {
    if (!r || !immediateKind(r->kind))
        return 0;
    g_imm = {};
    g_imm.record = r;
    g_imm.n = n;
    openArea();
    return g_imm.area ? 1 : 0;
}

int SvPrimImmediate::AddVertex(uint32_t colour, float x, float y, float z, float u, float v) {
    if (!g_imm.record || !immediateKind(g_imm.record->kind) || !g_imm.area)
        return 0;
    // The area holds 2730 vertices of 24 bytes. A refused vertex leaves the batch unchanged, and
    // End still draws those already stored.
    if (g_imm.cursor + sizeof(SvTexturedVertex) > g_imm.area + kImmediateBytes)
        return 0;
    SvTexturedVertex vert{u, v, colour, x, y, z};
    std::memcpy(g_imm.cursor, &vert, sizeof vert);
    g_imm.cursor += sizeof vert;
    ++g_imm.count;
    return 1;
}

// Transforms on the CPU, as End adds its packets without a matrix; vertices of one batch can
// therefore use different matrices.
int SvPrimImmediate::AddVertexTransformed(uint32_t colour, const SvMatrix* m, float x, float y,
                                          float z, float u, float v) {
    SvVector in{x, y, z, 1.0f}, out;
    SvMtxTransformPoint(&out, m, &in);
    return AddVertex(colour, out.x, out.y, out.z, u, v);
}

int SvPrimImmediate::End() {
    SvPrimRecord* r = g_imm.record;
    if (!r || !immediateKind(r->kind))
        return 0;
    // Must come before the packets are built: an index list allocated for them would move the list
    // pointer, and closeArea would then leave the whole 64 KB reserved.
    closeArea();
    if (g_imm.count > 0) {
        if (kKinds[r->kind].primitives == kPolygons)
            addPolygons(r, g_imm.area, g_imm.count, g_imm.n, 24, nullptr);
        else
            addLines(r, g_imm.area, g_imm.count, g_imm.n, 24, nullptr);
    }
    g_imm = {};
    return 1;
}

// Does not test the kind. The batch consists of SvLitVertex data, so the record needs a kind whose
// format matches it, such as those AddLit accepts.
int SvPrimImmediate::BeginQuads(SvPrimRecord* r) {
    if (!r)
        return 0;
    g_imm = {};
    g_imm.record = r;
    g_imm.quadMode = true;
    openArea();
    return g_imm.area ? 1 : 0;
}

int SvPrimImmediate::AddQuadVertex(const SvLitVertex& v) {
    if (!g_imm.quadMode || !g_imm.area || g_imm.cursor + sizeof v > g_imm.area + kImmediateBytes)
        return 0;
    std::memcpy(g_imm.cursor, &v, sizeof v);
    g_imm.cursor += sizeof v;
    // Only completed quads count: after 10 vertices quads is 2, and EndQuads draws the first 8.
    if (++g_imm.count % 4 == 0)
        ++g_imm.quads;
    return 1;
}

int SvPrimImmediate::EndQuads() {
    SvPrimRecord* r = g_imm.record;
    if (!r || !g_imm.quadMode)
        return 0;
    closeArea();
    if (g_imm.quads > 0) {
        auto* idx = static_cast<uint16_t*>(SvPrimListAlloc(uint32_t(g_imm.quads) * 12));
        if (idx) {
            for (int q = 0; q < g_imm.quads; ++q) {
                // The four vertices run around the outline. Quad 1 starts at 4 and yields the
                // triangles 4 5 7 and 5 7 6, which share the diagonal from 5 to 7. The area holds
                // at most 1820 vertices of 36 bytes, so 16-bit indices are enough.
                const uint16_t b = uint16_t(4 * q);
                const uint16_t six[6] = {b,
                                         uint16_t(b + 1),
                                         uint16_t(b + 3),
                                         uint16_t(b + 1),
                                         uint16_t(b + 3),
                                         uint16_t(b + 2)};
                std::memcpy(idx + 6 * q, six, sizeof six);
            }
            addPacket(r, nullptr, GU_TRIANGLES, g_imm.area, g_imm.quads * 4, idx, g_imm.quads * 6,
                      36);
        }
    }
    g_imm = {};
    return 1;
}
