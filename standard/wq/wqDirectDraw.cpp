/*
 * Walks an object's sub-objects or its node tree, picks meshes by mask and hidden flags, and turns
 * them into matrix loads and primitive draws on the current GE sink. The public functions choose a
 * walk and a full or plain form; the plain form ignores the render flags. Start must come first
 * because it clears the shared draw state, which is then filled for each mesh or group before
 * wqApplyMaterial reads it. DrawMeshGeometry next chooses between streamed lists, the normal and
 * edge displays and ordinary strips, and Finish closes the draw. The draw state and gPaletteMode
 * are global, so draws cannot be nested.
 */
#include "standard/wq/wqDirectDraw.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqMaterial.h"
#include "standard/wq/wqStream.h"
#include "standard/wq/wqTexture.h"

namespace {

const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// Length of the lines in the normal display, measured before the mesh's matrix is applied.
constexpr float kNormalLength = 1.0f;

// Nonzero while DrawObject walks with matrices that already contain the vertex scale.
// FillMatrixPalette sets it and DrawObject clears it after the walk.
int gPaletteMode = 0;

template <class T>
const T* At(uint32_t address) {
    return guest::toHost<const T>(address);
}

// Without a sink the command is dropped. The argument is cut to 24 bits because the top byte of a
// GE word is the command.
void Cmd(uint32_t c, uint32_t a) {
    if (WqGeSink* sink = wqGetGeSink()) {
        sink->Command(static_cast<uint8_t>(c), a & 0xFFFFFF);
    }
}

// These types keep one scale for all three axes, in scale[0].
bool Uniform(uint32_t type) {
    return type == 1 || type == 2 || type == 4 || type == 8;
}

bool PerAxis(uint32_t type) {
    return type == 0x400 || type == 0x800 || type == 0x1000 || type == 0x2000;
}

// These types take their vertices through the index array of a primitive list; the other strip
// types read them in order.
bool Indexed(uint32_t type) {
    return type == 4 || type == 8 || type == 0x1000 || type == 0x2000;
}

// The scale of a vertex list by its type; false for types without one.
bool ScaleOf(const WqTableEntry* entry, float s[3]) {
    const WqVertexList* vl = At<WqVertexList>(entry->record);
    if (Uniform(entry->type)) {
        s[0] = s[1] = s[2] = vl->scale[0];
        return true;
    }
    if (PerAxis(entry->type)) {
        std::memcpy(s, vl->scale, 12);
        return true;
    }
    return false;
}

// Mask 0x80000000 accepts everything. Otherwise mask and flags must share a bit within 7 and
// another within 0x300: mask 0x101 accepts flags 0x103 but neither 0x201 nor 0x102.
bool Selected(uint32_t mask, uint32_t flags) {
    return mask == 0x80000000u || ((mask & flags & 7) != 0 && (mask & flags & 0x300) != 0);
}

// Bits 12 to 14 choose a debug display: 0x1000 gives 1 (edges), 0x3000 gives 3 (a colour per
// strip) and 0x6000 gives 6.
uint32_t DebugMode(uint32_t rf) {
    return (rf >> 12) & 7;
}

// What a draw in progress knows beyond the draw state.
struct Draw {
    // False for the plain draws, which then skip the normal, edge and debug displays.
    bool full;
    const WqMatrix* palette = nullptr;  // palette mode's scaled matrices
};

void Start(WqDrawState* st, const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
           uint32_t mask, uint32_t flags) {
    // Clears everything, so each field set for this draw has to be written after it.
    std::memset(st, 0, sizeof *st);
    st->object = o;
    st->matrices = matrices;
    st->hidden = hidden;
    st->mask = mask;
    st->renderFlags = flags;
    // No mesh has material -1, so the first mesh always applies its material.
    st->lastMaterial = -1;
    wqClearMaterialDrawWords();
    // Command 0x50 with 1 selects smooth shading.
    Cmd(0x50, 1);
}

void Finish() {
    if (wqMaterialUnlitAmbient()) {
        wqEmitKeptAmbient();
    }
}

// A null list hides nothing, and a negative node is never hidden, which also keeps it from being
// used as an index. Bit 0 of the node's word hides it.
bool Hidden(const uint32_t* hidden, int32_t node) {
    return hidden != nullptr && node >= 0 && (hidden[node] & 1) != 0;
}

void LoadScaled(WqGeSink* sink, int which, const WqMatrix& m, bool scale, const float s[3]) {
    if (!scale) {
        sink->LoadMatrix(which, m);
        return;
    }
    // The scale goes into a local copy because the caller's matrix may serve other meshes with
    // another scale.
    WqMatrix t;
    wqMatScale(&t, &m, s[0], s[1], s[2]);
    sink->LoadMatrix(which, t);
}

void Bone(WqGeSink* sink, uint32_t j, const WqMatrix& m, bool scale, const float s[3]) {
    if (!scale) {
        sink->BoneMatrix(j, m);
        return;
    }
    WqMatrix t;
    wqMatScale(&t, &m, s[0], s[1], s[2]);
    sink->BoneMatrix(j, t);
}

// Matrices of one mesh (nothing without matrices: the single and instance draws loaded the
// world matrix already).
void MeshMatrices(const Draw& d, const WqTableEntry* entry, int32_t matrixIndex, bool skinned,
                  const WqMatrix* matrices) {
    WqGeSink* sink = wqGetGeSink();
    if (matrices == nullptr || sink == nullptr) {
        return;
    }
    const WqVertexList* vl = At<WqVertexList>(entry->record);
    float s[3] = {1, 1, 1};
    // A scale applies only if the list asks for it with flag 0x10 and its type has one. Otherwise
    // s stays at 1.
    const bool scale = (vl->flags & 0x10) != 0 && ScaleOf(entry, s);
    const bool palette = gPaletteMode != 0 && d.palette != nullptr;
    if (skinned) {
        // Bone matrices already carry the whole model transform, so the world matrix must be
        // identity or a second transform would be added.
        sink->LoadMatrix(2, kIdentity);
        // The GE has eight bone matrices, so entries past the eighth are not loaded.
        const int32_t n = vl->paletteCount > 8 ? 8 : vl->paletteCount;
        const uint32_t* indices = vl->palette != 0 ? At<uint32_t>(vl->palette) : nullptr;
        for (int32_t j = 0; j < n && indices != nullptr; ++j) {
            if (palette) {
                // These matrices were scaled when the palette was filled; scaling them here would
                // apply the factor twice.
                sink->BoneMatrix(static_cast<uint32_t>(j), d.palette[indices[j]]);
            } else {
                Bone(sink, static_cast<uint32_t>(j), matrices[indices[j]], scale, s);
            }
        }
    } else if (palette) {
        sink->LoadMatrix(2, d.palette[matrixIndex]);
    } else {
        LoadScaled(sink, 2, matrices[matrixIndex], scale, s);
    }
}

// Draws all strips with the first texture layer, then types 2, 8, 0x800 and 0x2000 again with the
// second. Special render modes bind no layer and stop after one pass.
void DrawStrips(const WqTableEntry* entry, const WqTableEntry* primList, int32_t matrixIndex,
                bool skinned, const WqMatrix* matrices, uint32_t rf) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr) {
        return;
    }
    const WqVertexList* vl = At<WqVertexList>(entry->record);
    const WqDrawState* st = wqGetDrawState();
    const bool indexed = Indexed(entry->type);
    const bool special = wqIsSpecialMode(rf);
    const uint16_t* lengths = At<uint16_t>(vl->strips);
    const uint16_t* indexData = nullptr;
    if (indexed) {
        // An indexed list cannot be drawn without its indices, so this returns before any command
        // is sent.
        if (primList == nullptr || primList->record == 0) {
            return;
        }
        indexData = At<uint16_t>(At<WqPrimList>(primList->record)->indices);
    }
    // Vertex type bits 0x1C mean each vertex has a colour. With 7, ambient, diffuse and specular
    // all take that colour; with 0 the material's own colours stay.
    Cmd(0x53, (vl->vertexType & 0x1C) != 0 ? 7 : 0);
    // Each layer has its own flag for an environment texture matrix: 0x200 for the first and
    // 0x20000 for the second.
    const auto bindEnv = [&](uint32_t flag) {
        if (vl->flags & flag) {
            wqSetEnvTextureMatrix(matrices, matrixIndex, skinned);
        }
    };
    if (!special) {
        wqBindFirstLayer();
        bindEnv(0x200);
    } else if (DebugMode(rf) == 6) {
        wqSetDebugFormatColor(st->vertexListEntry);
    }
    const uint8_t* vertices = At<uint8_t>(vl->vertices);
    // Draws every strip once and returns the address after the last vertex used. Without indices v
    // moves on by n vertices per strip. With indices only idx moves, since the indices count from
    // the start of the whole array.
    const auto pass = [&](const uint8_t* v, const uint16_t* idx) {
        for (uint32_t k = 0; k < vl->stripCount; ++k) {
            const int n = lengths[k];
            if (DebugMode(rf) == 3) {
                wqSetDebugDrawState();
                // The colour depends on the strip number, so it has to be set again before each
                // strip.
                wqSetDebugColor3(static_cast<int32_t>(k), st->material, st->subObject + st->node);
            }
            if (indexed) {
                sink->DrawIndexed(kWqPrimTriangleStrip, vl->vertexType, n, idx, v);
                idx += n;
            } else {
                sink->DrawArray(kWqPrimTriangleStrip, vl->vertexType, n, v);
                v += static_cast<uint32_t>(n) * vl->stride;
            }
        }
        return v;
    };
    const uint8_t* after = pass(vertices, indexData);
    const bool second = indexed ? (entry->type == 8 || entry->type == 0x2000)
                                : (entry->type == 2 || entry->type == 0x800);
    if (!second || special) {
        return;
    }
    wqBindSecondLayer();
    bindEnv(0x20000);
    // secondOffset counts vertices, not bytes: 100 vertices with a stride of 24 start 2400 bytes
    // in. Flag 2 means both layers share the same vertices.
    if (indexed) {
        const uint8_t* v =
            (vl->flags & 2) != 0 ? vertices : vertices + vl->secondOffset * vl->stride;
        pass(v, indexData);
    } else {
        // If flags 1 and 2 are both clear, the second layer's vertices follow directly after the
        // first layer's, where the first pass ended.
        pass((vl->flags & 3) != 0 ? vertices : after, nullptr);
    }
}

// Turns component i of a signed 8-bit, signed 16-bit or float vector into a float, with 127 or
// 32767 as 1.0. The values are copied out bytewise, so p need not be aligned.
float Component(const uint8_t* p, uint32_t format, int i) {
    switch (format) {
        case 1: {
            int8_t v;
            std::memcpy(&v, p + i, 1);
            return static_cast<float>(v) / 127.0f;
        }
        case 2: {
            int16_t v;
            std::memcpy(&v, p + 2 * i, 2);
            return static_cast<float>(v) / 32767.0f;
        }
        default: {
            float v;
            std::memcpy(&v, p + 4 * i, 4);
            return v;
        }
    }
}

// Weights are unsigned and, unlike components, are scaled by a power of two: 128 or 32768 is 1.0,
// so a byte of 64 gives 0.5.
float Weight(const uint8_t* p, uint32_t format, int i) {
    switch (format) {
        case 1:
            return static_cast<float>(p[i]) * (1.0f / 128.0f);
        case 2: {
            uint16_t v;
            std::memcpy(&v, p + 2 * i, 2);
            return static_cast<float>(v) * (1.0f / 32768.0f);
        }
        default: {
            float v;
            std::memcpy(&v, p + 4 * i, 4);
            return v;
        }
    }
}

// Draws a line from each vertex along its normal. Both ends are rewritten as floats in list
// memory, so one output layout serves all input formats, and each end repeats the vertex's weights
// so the line moves with the skin. Indexed lists and vertices without a normal draw nothing.
void DrawNormals(const WqTableEntry* entry) {
    WqGeSink* sink = wqGetGeSink();
    const WqVertexList* vl = At<WqVertexList>(entry->record);
    const uint32_t t = entry->type;
    const uint32_t vt = vl->vertexType;
    if (sink == nullptr || !(t == 1 || t == 2 || t == 0x400 || t == 0x800) || (vt & 0x60) == 0) {
        return;
    }
    const uint32_t weightFormat = (vt >> 9) & 3, normalFormat = (vt >> 5) & 3,
                   positionFormat = (vt >> 7) & 3;
    // The type stores the number of weights less one, so 0x4000 in these bits means two.
    const int weights = weightFormat != 0 ? static_cast<int>((vt >> 14) & 7) + 1 : 0;
    // GE vertices are laid out as weights, texture coordinates, colour, normal, position. The
    // first three sizes therefore lead to the normal, and the weights start at offset 0.
    const uint32_t normalAt = vl->sizes[0] + vl->sizes[1] + vl->sizes[2];
    const uint32_t positionAt = normalAt + vl->sizes[3];
    // With two weights each end takes 4 * 2 + 12 = 20 bytes, which must match the layout named by
    // outType.
    const uint32_t outSize = 4 * static_cast<uint32_t>(weights) + 12;
    const uint32_t outType = weights != 0 ? (0x780u | (vt & 0x1C000u)) : 0x180u;
    const uint16_t* lengths = At<uint16_t>(vl->strips);
    const uint8_t* v = At<uint8_t>(vl->vertices);
    for (uint32_t k = 0; k < vl->stripCount; ++k) {
        const uint32_t n = lengths[k];
        // Every vertex gives two ends, hence 2 * n. If list memory runs out, the strips already
        // drawn stay and the rest are left out.
        auto* out = static_cast<uint8_t*>(sink->AllocListMemory(2 * n * outSize));
        if (out == nullptr) {
            return;
        }
        uint8_t* o = out;
        for (uint32_t i = 0; i < n; ++i, v += vl->stride) {
            float w[8];
            for (int j = 0; j < weights; ++j) {
                w[j] = Weight(v, weightFormat, j);
            }
            float p[3], nv[3];
            for (int c = 0; c < 3; ++c) {
                p[c] = Component(v + positionAt, positionFormat, c);
                nv[c] = Component(v + normalAt, normalFormat, c);
            }
            const float len = std::sqrt(nv[0] * nv[0] + nv[1] * nv[1] + nv[2] * nv[2]);
            // A zero normal gives a factor of 0, so both ends fall on the vertex instead of
            // dividing by zero.
            const float inv = len > 0.0f ? kNormalLength / len : 0.0f;
            for (int end = 0; end < 2; ++end) {
                std::memcpy(o, w, 4 * static_cast<size_t>(weights));
                o += 4 * weights;
                for (int c = 0; c < 3; ++c) {
                    float x = p[c] + (end != 0 ? nv[c] * inv : 0.0f);
                    std::memcpy(o, &x, 4);
                    o += 4;
                }
            }
        }
        // The GE reads main memory, not the CPU cache, so the new vertices must be written back
        // before the draw that uses them.
        sink->WritebackRange(out, 2 * n * outSize);
        sink->DrawArray(1, outType, static_cast<int>(2 * n), out);
    }
}

// Draws the outline of every triangle by giving each strip a new index list for one line strip.
// Four vertices give 1, 0, 2, 1, 3, 2, which runs along the edges 1-0, 0-2, 2-1, 1-3 and 3-2. The
// vertices themselves are used as they are.
void DrawEdges(const WqTableEntry* entry, const WqTableEntry* primList) {
    WqGeSink* sink = wqGetGeSink();
    const WqVertexList* vl = At<WqVertexList>(entry->record);
    if (sink == nullptr) {
        return;
    }
    const bool indexed = Indexed(entry->type);
    const uint16_t* idx = nullptr;
    if (indexed) {
        if (primList == nullptr || primList->record == 0) {
            return;
        }
        idx = At<uint16_t>(At<WqPrimList>(primList->record)->indices);
    }
    // Replaces whatever index format the list has with 16-bit indices, the kind written below.
    const uint32_t type = (vl->vertexType & ~0x1800u) | 0x1000u;
    const uint16_t* lengths = At<uint16_t>(vl->strips);
    const uint8_t* v = At<uint8_t>(vl->vertices);
    for (uint32_t k = 0; k < vl->stripCount; ++k) {
        const uint32_t n = lengths[k];
        // A strip of fewer than two vertices has no edge, but the pointers after this block must
        // still move past it.
        if (n >= 2) {
            // 2 * n - 2 indices of two bytes each: 12 bytes for n = 4.
            auto* out = static_cast<uint16_t*>(sink->AllocListMemory(2 * (2 * n - 2)));
            if (out == nullptr) {
                return;
            }
            // Without indices, numbering restarts at 0 for each strip, because v is moved to the
            // strip's first vertex.
            const auto of = [&](uint32_t i) { return static_cast<uint16_t>(indexed ? idx[i] : i); };
            uint32_t m = 0;
            out[m++] = of(1);
            out[m++] = of(0);
            for (uint32_t i = 2; i < n; ++i) {
                out[m++] = of(i);
                out[m++] = of(i - 1);
            }
            sink->WritebackRange(out, 2 * m);
            sink->DrawIndexed(2, type, static_cast<int>(m), out, v);
        }
        if (indexed) {
            idx += n;
        } else {
            v += n * vl->stride;
        }
    }
}

// Step 4 of the mesh walks: streamed lists, the display modes, or the strips.
void DrawMeshGeometry(const Draw& d, const WqTableEntry* vle, const WqTableEntry* ple,
                      int32_t matrixIndex, uint32_t meshFlags, const WqMatrix* matrices) {
    const uint32_t rf = wqGetDrawState()->renderFlags;
    const bool skinned = (meshFlags & 0x200) != 0;
    // In palette mode streamed lists also get the matrices that are already scaled.
    const WqMatrix* streamMatrices =
        matrices != nullptr && gPaletteMode != 0 && d.palette != nullptr ? d.palette : matrices;
    // This test comes first because a streamed entry refers to another kind of record, which the
    // code below would read as a WqVertexList.
    if (vle->type == kWqStreamedVertexList) {
        if (d.full && (rf & 0x300) == 0x100) {
            wqDrawStreamedNormals(matrixIndex, meshFlags, streamMatrices, vle, ple, rf);
        } else if (d.full && DebugMode(rf) == 1) {
            wqDrawStreamedEdges(matrixIndex, meshFlags, streamMatrices, vle, ple, rf);
        } else {
            wqDrawStreamedMesh(matrixIndex, meshFlags, streamMatrices, vle, ple, d.full ? rf : 0);
        }
        return;
    }
    // The normal display needs 0x100 set and 0x200 clear, and it wins over the edge display when
    // both are asked for.
    if (d.full && (rf & 0x300) == 0x100) {
        MeshMatrices(d, vle, matrixIndex, skinned, matrices);
        DrawNormals(vle);
    } else if (d.full && DebugMode(rf) == 1) {
        MeshMatrices(d, vle, matrixIndex, skinned, matrices);
        DrawEdges(vle, ple);
    } else {
        MeshMatrices(d, vle, matrixIndex, skinned, matrices);
        DrawStrips(vle, ple, matrixIndex, skinned, matrices, d.full ? rf : 0);
    }
}

// Table address 0 gives null. The index is not compared with the table's length, so it must come
// from matching mesh data.
const WqTableEntry* EntryAt(uint32_t table, int32_t i) {
    return table != 0 ? &At<WqTableEntry>(table)[i] : nullptr;
}

// Fills the draw state for a mesh and applies its material when needed; false skips it.
bool PrepareMesh(const Draw& d, WqDrawState* st, const WqObject* o, const WqMesh& m, int32_t mesh,
                 int32_t sub) {
    st->material = m.material;
    // Has to run before the next line overwrites the current list.
    st->previousVertexList = st->vertexList;
    st->vertexList = m.vertexList;
    st->node = m.node;
    st->mesh = mesh;
    st->subObject = sub;
    st->materialEntry = EntryAt(o->materials, m.material);
    st->vertexListEntry = EntryAt(o->vertexLists, m.vertexList);
    st->resetCache = 0;
    st->repeat = 0;
    // 0x6000 covers debug modes 2 to 7, in which the material is applied for every mesh even if it
    // has not changed.
    const bool force = d.full && (st->renderFlags & 0x6000) != 0;
    if (st->material != st->lastMaterial || wqMaterialTwoLayer() || force) {
        if (!wqApplyMaterial(st)) {
            // lastMaterial stays as it was, so the next mesh with this material tries again
            // instead of taking it as applied.
            return false;
        }
        st->lastMaterial = st->material;
    }
    return true;
}

// Goes through the sub-objects in order and draws each mesh as it is reached. With null matrices
// the world matrix loaded by the caller stays in force for the whole walk.
void WalkMeshes(const Draw& d, WqDrawState* st, const WqMatrix* matrices) {
    const WqObject* o = st->object;
    const WqSubObject* subs = At<WqSubObject>(o->subObjects);
    for (int32_t s = 0; s < o->subObjectCount; ++s) {
        if (!Selected(st->mask, subs[s].flags)) {
            continue;
        }
        const WqMesh* meshes = At<WqMesh>(subs[s].meshes);
        for (int32_t k = 0; k < subs[s].meshCount; ++k) {
            const WqMesh& m = meshes[k];
            // Checked before the material, so a hidden mesh leaves the draw state and lastMaterial
            // untouched.
            if (Hidden(st->hidden, m.node)) {
                continue;
            }
            if (!PrepareMesh(d, st, o, m, k, s)) {
                continue;
            }
            DrawMeshGeometry(d, st->vertexListEntry, EntryAt(o->primLists, m.primList), m.matrix,
                             subs[s].flags, matrices);
        }
    }
}

// Scales all of the object's matrices once into the registered buffer, so that the meshes need no
// scaling of their own. The scale is that of the first vertex list and serves the whole walk.
// Returns null with the mode left off if matrices, lists, buffer or scale are missing or the
// buffer is too small; each mesh is then scaled separately.
WqMatrix* FillMatrixPalette(const WqObject* o, const WqMatrix* matrices) {
    uint32_t capacity = 0;
    WqMatrix* buffer = wqRegisteredMatrixBuffer(&capacity);
    // The sign is checked before the cast, which would turn a negative count into a huge one.
    if (matrices == nullptr || o->vertexLists == 0 || o->vertexListCount <= 0 ||
        buffer == nullptr || o->paletteCount < 0 ||
        static_cast<uint32_t>(o->paletteCount) > capacity) {
        return nullptr;
    }
    float s[3];
    if (!ScaleOf(At<WqTableEntry>(o->vertexLists), s)) {
        return nullptr;
    }
    for (int32_t i = 0; i < o->paletteCount; ++i) {
        wqMatScale(&buffer[i], &matrices[i], s[0], s[1], s[2]);
    }
    gPaletteMode = 1;
    return buffer;
}

void DrawObject(bool full, const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
                uint32_t mask, uint32_t flags) {
    // Bit 0 of the flags cancels a full draw. The plain form does not look at it.
    if (o == nullptr || (full && (flags & 1) != 0) || wqGetGeSink() == nullptr) {
        return;
    }
    WqDrawState* st = wqGetDrawState();
    Start(st, o, matrices, hidden, mask, full ? flags : 0);
    Draw d{full};
    d.palette = FillMatrixPalette(o, matrices);
    WalkMeshes(d, st, matrices);
    // Cleared before returning, since wqPaletteModeGet would otherwise still report scaled
    // matrices after the draw.
    gPaletteMode = 0;
    Finish();
}

// Places the whole object with one matrix, loaded before the walk. The walk gets no matrices, so
// MeshMatrices leaves this one alone. The scale comes from the first mesh of the first sub-object
// and holds for all the others.
void DrawObjectSingle(bool full, const WqObject* o, const WqMatrix* matrix, const uint32_t* hidden,
                      uint32_t mask, uint32_t flags) {
    WqGeSink* sink = wqGetGeSink();
    if (o == nullptr || matrix == nullptr || (full && (flags & 1) != 0) || sink == nullptr) {
        return;
    }
    WqDrawState* st = wqGetDrawState();
    Start(st, o, nullptr, hidden, mask, full ? flags : 0);
    float s[3] = {1, 1, 1};
    bool scale = false;
    if (o->subObjectCount > 0) {
        const WqSubObject& sub = At<WqSubObject>(o->subObjects)[0];
        if (sub.meshCount > 0) {
            const WqTableEntry* vle = EntryAt(o->vertexLists, At<WqMesh>(sub.meshes)[0].vertexList);
            // The type is tested before the flags are read, because a streamed record has a
            // different layout.
            scale = vle != nullptr && vle->type != kWqStreamedVertexList &&
                    (At<WqVertexList>(vle->record)->flags & 0x10) != 0 && ScaleOf(vle, s);
        }
    }
    LoadScaled(sink, 2, *matrix, scale, s);
    // Receives the matrix without the vertex scale, unlike the GE.
    wqSetModelMatrix(matrix);
    Draw d{full};
    WalkMeshes(d, st, nullptr);
    Finish();
}

// Goes mesh by mesh and draws every instance of one before moving on. A material is thus set up
// once per mesh, and between instances only the matrix changes.
void DrawObjectInstances(bool full, const WqObject* o, const void* matrices,
                         const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                         int32_t count, bool contiguous) {
    WqGeSink* sink = wqGetGeSink();
    if (o == nullptr || matrices == nullptr || (full && (flags & 1) != 0) || sink == nullptr ||
        o->subObjectCount <= 0 || count < 1) {
        return;
    }
    // Sets every bit of both groups, but Selected still needs a match in each. A sub-object with
    // flags 0x001 is skipped here, though the other draws accept it under the "everything" mask.
    if (mask == 0x80000000u) {
        mask = 0x307;
    }
    WqDrawState* st = wqGetDrawState();
    // The hidden list is null because each instance may bring its own, checked in the inner loop.
    Start(st, o, nullptr, nullptr, mask, full ? flags : 0);
    const uint32_t rf = st->renderFlags;
    Draw d{full};
    const WqSubObject* subs = At<WqSubObject>(o->subObjects);
    for (int32_t s = 0; s < o->subObjectCount; ++s) {
        if (!Selected(mask, subs[s].flags)) {
            continue;
        }
        const WqMesh* meshes = At<WqMesh>(subs[s].meshes);
        for (int32_t k = 0; k < subs[s].meshCount; ++k) {
            const WqMesh& m = meshes[k];
            if (!PrepareMesh(d, st, o, m, k, s)) {
                continue;
            }
            const WqTableEntry* vle = st->vertexListEntry;
            const WqTableEntry* ple = EntryAt(o->primLists, m.primList);
            // Indexed lists are not drawn as instances.
            if (Indexed(vle->type)) {
                continue;
            }
            const WqVertexList* vl = At<WqVertexList>(vle->record);
            float sc[3] = {1, 1, 1};
            const bool scale =
                vle->type != kWqStreamedVertexList && (vl->flags & 0x10) != 0 && ScaleOf(vle, sc);
            for (int32_t i = 0; i < count; ++i) {
                if (hiddenLists != nullptr && Hidden(hiddenLists[i], m.node)) {
                    continue;
                }
                // The matrices come either as one array of WqMatrix or as an array of pointers. A
                // null pointer leaves out that instance.
                const WqMatrix* mx = contiguous ? static_cast<const WqMatrix*>(matrices) + i
                                                : static_cast<const WqMatrix* const*>(matrices)[i];
                if (mx == nullptr) {
                    continue;
                }
                LoadScaled(sink, 2, *mx, scale, sc);
                wqSetModelMatrix(mx);
                if (vle->type == kWqStreamedVertexList) {
                    // Streamed instances are always drawn as meshes, without the normal and edge
                    // displays. In a plain draw rf is already 0.
                    wqDrawStreamedMesh(m.matrix, subs[s].flags, nullptr, vle, ple, rf);
                } else {
                    DrawMeshGeometry(d, vle, ple, m.matrix, subs[s].flags, nullptr);
                }
            }
        }
    }
    Finish();
}

// Draws a node, then its children, then its next sibling. Siblings are handled by the loop and
// only children by recursion, so stack use grows with the depth of the tree and not its width.
void WalkTree(const Draw& d, WqDrawState* st, const WqTextureTable* saved, uint32_t address) {
    while (address != 0) {
        const WqTreeNode* n = At<WqTreeNode>(address);
        // Hiding or not selecting a node skips only its own groups; its children are still visited
        // below. The flags must equal 0x80000002 exactly.
        if (!Hidden(st->hidden, n->index) && n->flags == 0x80000002u &&
            Selected(st->mask, n->passMask)) {
            st->node = n->index;
            // Material numbers refer to the node's own table, so the number left by another node
            // has no meaning here.
            st->material = -1;
            // Set for every drawn node, so that a node without a table gets the caller's and not
            // the previous node's.
            wqSetTextureTable(n->textureTable != 0 ? At<WqTextureTable>(n->textureTable) : saved);
            const WqMeshGroup* groups = At<WqMeshGroup>(n->groups);
            for (int32_t g = 0; g < n->groupCount; ++g) {
                const WqMeshGroup& group = groups[g];
                if (!Selected(st->mask, group.flags)) {
                    continue;
                }
                const WqTreeMesh* meshes = At<WqTreeMesh>(group.meshes);
                st->lastMaterial = st->material;
                st->material = group.material;
                st->materialEntry = EntryAt(n->materials, group.material);
                // The material is applied before the mesh loop, so the group's first mesh supplies
                // the vertex list for it.
                if (group.meshCount > 0) {
                    st->vertexList = meshes[0].vertexList;
                    st->vertexListEntry = EntryAt(n->vertexLists, meshes[0].vertexList);
                }
                st->mesh = -1;
                st->resetCache = 0;
                st->repeat = 0;
                if (!wqApplyMaterial(st)) {
                    continue;
                }
                for (int32_t k = 0; k < group.meshCount; ++k) {
                    const WqTreeMesh& m = meshes[k];
                    // The group has already passed the full test. A mesh is checked only against
                    // the 0x300 bits.
                    if (st->mask != 0x80000000u && (m.flags & st->mask & 0x300) == 0) {
                        continue;
                    }
                    st->mesh = k;
                    st->previousVertexList = st->vertexList;
                    st->vertexList = m.vertexList;
                    st->vertexListEntry = EntryAt(n->vertexLists, m.vertexList);
                    // The skinning bit 0x200 comes from the mesh's own flags here, not from a
                    // sub-object as in WalkMeshes.
                    DrawMeshGeometry(d, st->vertexListEntry, EntryAt(n->primLists, m.primList),
                                     m.matrix, m.flags, st->matrices);
                }
            }
        }
        if (n->child != 0) {
            WalkTree(d, st, saved, n->child);
        }
        address = n->sibling;
    }
}

void DrawTree(bool full, const WqObject* o, const WqTreeNode* node, const WqMatrix* matrices,
              const uint32_t* hidden, uint32_t mask, uint32_t flags) {
    if (o == nullptr || node == nullptr || (full && (flags & 1) != 0) || wqGetGeSink() == nullptr) {
        return;
    }
    WqDrawState* st = wqGetDrawState();
    Start(st, o, matrices, hidden, mask, full ? flags : 0);
    // Zero is a valid index, so -1 is needed to say that nothing is current yet.
    st->material = st->vertexList = st->mesh = -1;
    const WqTextureTable* saved = wqGetTextureTable();
    // The palette stays null, so tree meshes are scaled one at a time when their matrices are
    // loaded.
    Draw d{full};
    WalkTree(d, st, saved, guest::toGuest(node));
    // The walk changes the current texture table, so the caller's is put back.
    wqSetTextureTable(saved);
    Finish();
}

// nodes is an array of guest addresses whose first element is the root. Without one the result is
// null, and DrawTree then draws nothing.
const WqTreeNode* Root(const WqObject* o) {
    if (o == nullptr || o->nodes == 0 || o->nodeCount <= 0) {
        return nullptr;
    }
    const uint32_t root = At<uint32_t>(o->nodes)[0];
    return root != 0 ? At<WqTreeNode>(root) : nullptr;
}

}  // namespace

int wqPaletteModeGet() {
    return gPaletteMode;
}

void wqDrawObject(const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
                  uint32_t mask, uint32_t flags) {
    DrawObject(true, o, matrices, hidden, mask, flags);
}

// The flags have no effect in the plain draws: not even bit 0 cancels them, and the render flags
// are stored as 0.
void wqDrawObjectPlain(const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
                       uint32_t mask, uint32_t flags) {
    DrawObject(false, o, matrices, hidden, mask, flags);
}

void wqDrawObjectSingle(const WqObject* o, const WqMatrix* matrix, const uint32_t* hidden,
                        uint32_t mask, uint32_t flags) {
    DrawObjectSingle(true, o, matrix, hidden, mask, flags);
}

void wqDrawObjectSinglePlain(const WqObject* o, const WqMatrix* matrix, const uint32_t* hidden,
                             uint32_t mask, uint32_t flags) {
    DrawObjectSingle(false, o, matrix, hidden, mask, flags);
}

// A nonzero contiguous means matrices points to count matrices in a row; zero means it points to
// count pointers. hiddenLists may be null, and so may its elements.
void wqDrawObjectInstances(const WqObject* o, const void* matrices,
                           const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                           int32_t count, int contiguous) {
    DrawObjectInstances(true, o, matrices, hiddenLists, mask, flags, count, contiguous != 0);
}

void wqDrawObjectInstancesPlain(const WqObject* o, const void* matrices,
                                const uint32_t* const* hiddenLists, uint32_t mask, uint32_t flags,
                                int32_t count, int contiguous) {
    DrawObjectInstances(false, o, matrices, hiddenLists, mask, flags, count, contiguous != 0);
}

void wqDrawTreeObject(const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
                      uint32_t mask, uint32_t flags) {
    DrawTree(true, o, Root(o), matrices, hidden, mask, flags);
}

void wqDrawTreeObjectPlain(const WqObject* o, const WqMatrix* matrices, const uint32_t* hidden,
                           uint32_t mask, uint32_t flags) {
    DrawTree(false, o, Root(o), matrices, hidden, mask, flags);
}

// Starts at the given node, but the walk also follows that node's siblings, so more than its own
// subtree may be drawn.
void wqDrawTree(const WqObject* o, const WqTreeNode* node, const WqMatrix* matrices,
                const uint32_t* hidden, uint32_t mask, uint32_t flags) {
    DrawTree(true, o, node, matrices, hidden, mask, flags);
}

void wqDrawTreePlain(const WqObject* o, const WqTreeNode* node, const WqMatrix* matrices,
                     const uint32_t* hidden, uint32_t mask, uint32_t flags) {
    DrawTree(false, o, node, matrices, hidden, mask, flags);
}
