/*
 * Turns primitives into GE commands and vertex arrays for the current sink, in three families:
 * screen-space batches kept in gPrim, transform-bypass 2D, and simple 3D kept in g3D. Blend,
 * texture and mode setters for screen-space batches store values that the begin call sends, so
 * they have to come before it, and the draw calls rely on the mode or vertex type that the begin
 * call left behind. With no sink set, commands are dropped and draws do nothing.
 */
#include "standard/wq/wqPrim.h"

#include <bit>
#include <cstring>

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqTexture.h"

namespace {

constexpr int kStateTexture = 9;

// A GE command word has 24 bits for its argument, so higher bits are cut off here.
void Cmd(uint8_t c, uint32_t a) {
    if (WqGeSink* s = wqGetGeSink()) {
        s->Command(c, a & 0xFFFFFF);
    }
}

void State(int state, bool on) {
    if (WqGeSink* s = wqGetGeSink()) {
        s->SetState(state, on);
    }
}

void Matrix(int which, const WqMatrix& m) {
    if (WqGeSink* s = wqGetGeSink()) {
        s->LoadMatrix(which, m);
    }
}

// GE float arguments are the upper 24 bits of a single-precision float: 1.0f (0x3F800000) is sent
// as 0x3F8000, losing the lowest 8 mantissa bits.
uint32_t GeFloat(float f) {
    return std::bit_cast<uint32_t>(f) >> 8;
}

const WqMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

struct PrimState {
    const WqTextureTable* table = nullptr;
    int32_t index = 0;
    bool textureSet = false;
    int32_t function = 0, mapping = 0, wrapU = 1, wrapV = 1;
    int mode = 0;
    uint32_t vertexType2D = 0;
    bool is2D = false;
};
PrimState gPrim;

// Material and matrix values wait here until wqBegin3D sends them. Once `active` is set the
// setters talk to the GE directly, and this lasts until wqReset3D.
struct Simple3D {
    bool active = false;
    int lightMode = 0;
    uint32_t vertexType = 0;
    uint32_t diffuse = 0xFFCCCCCC, ambient = 0xFF333333, specular = 0xFF000000;
    WqMatrix world = kIdentity;
    int32_t projected = 0;
};
Simple3D g3D;

void TextureScaleOffset() {
    Cmd(0x48, GeFloat(1.0f));
    Cmd(0x49, GeFloat(1.0f));
    Cmd(0x4A, GeFloat(0.0f));
    Cmd(0x4B, GeFloat(0.0f));
}

void UvMapping() {
    Cmd(0xC0, 0);
    Cmd(0xC1, 0 | 1 << 8);
}

// An empty table or an index outside it leaves the bound texture as it was.
bool BindEntry(const WqTextureTable* table, int32_t index) {
    if (table == nullptr || table->count <= 0 || index < 0 || index >= table->count) {
        return false;
    }
    WqTexture* tex = wqTextureTableEntry(table, index);
    wqApplyTextureFilter(tex);
    wqBindTexture(tex);
    return true;
}

void Ambient(uint32_t c) {
    Cmd(0x55, c & 0xFFFFFF);
    Cmd(0x58, c >> 24);
}

// Sends the whole state of a screen-space batch, so that nothing left by earlier drawing shows
// through. Alpha, depth and blend values come from the shared wqRenderState, read at this moment;
// later changes to it do not reach an open batch.
void PrimBatchState(int mode, int blend) {
    gPrim.mode = mode;
    Cmd(0x50, mode == 1 || mode == 2 ? 1 : 0);
    State(kWqStateCullFace, false);
    State(kWqStateColourTest, false);
    State(kWqStateStencilTest, false);
    const WqRenderStateCache& r = wqRenderState;
    State(kWqStateAlphaTest, true);
    Cmd(0xDB, static_cast<uint32_t>(r.alphaFunc | r.alphaRef << 8 | r.alphaMask << 16));
    State(kWqStateDepthTest, true);
    Cmd(0xDE, static_cast<uint32_t>(r.depthFunc));
    State(kWqStateLogicOp, false);
    Cmd(0xE7, static_cast<uint32_t>(r.depthMask));
    Cmd(0xE8, r.pixelMask);
    if (blend == 1) {
        State(kWqStateBlend, true);
        // Packs the source factor from bit 0, the destination from bit 4 and the operation from
        // bit 8: factors 2 and 3 with operation 0 give 0x32.
        Cmd(0xDF, static_cast<uint32_t>(r.blendSrc | r.blendDst << 4 | r.blendOp << 8));
        Cmd(0xE0, r.blendSrcFix);
        Cmd(0xE1, r.blendDstFix);
    } else {
        State(kWqStateBlend, false);
    }
    wqApplyFog(wqGetFogMode());
    State(kWqStateLighting, false);
    if (mode == 2 && gPrim.textureSet) {
        State(kStateTexture, true);
        gPrim.mapping = 0;
        TextureScaleOffset();
        // Function 1 is sent as GE function 3 (replace), any other value as 0 (modulate). Bit 8
        // makes the texture's alpha count too.
        Cmd(0xC9, static_cast<uint32_t>((gPrim.function == 1 ? 3 : 0) | 1 << 8));
        Cmd(0xC7, static_cast<uint32_t>(gPrim.wrapU | gPrim.wrapV << 8));
        UvMapping();
        BindEntry(gPrim.table, gPrim.index);
    } else {
        State(kStateTexture, false);
    }
    // PrimProject delivers points already in view space, so world and view must both be identity
    // or the points would leave their pixels.
    Matrix(2, kIdentity);
    Matrix(1, kIdentity);
}

// Runs the projection backwards: a pixel becomes a -1..1 screen coordinate, is multiplied by the
// clip-space w of the given depth (`q`), and the matrix terms are then taken off. On a 480-wide
// screen pixel 360 gives (360 - 240) * 2 / 480 = 0.5. Projecting the result again lands on the
// same pixel, but with a real depth for the depth test and fog.
int PrimProject(int primitive, const void* points, int count, float depth) {
    WqGeSink* sink = wqGetGeSink();
    // View depths in front of the eye are negative: near 1 and far 100 allow -100 to -1. The
    // negated form also refuses a NaN depth.
    if (!(depth >= -wqScreenRect.farZ && depth <= -wqScreenRect.nearZ) || count <= 0 ||
        points == nullptr || sink == nullptr) {
        return 0;
    }
    // Indexed by the batch mode: plain, coloured, textured. An output vertex is 4 bytes larger
    // than its source point because it gains a z.
    static const uint32_t kIn[3] = {8, 12, 20};
    static const uint32_t kOut[3] = {12, 16, 24};
    static const uint32_t kType[3] = {kWqPrimVertexPlain, kWqPrimVertexColour,
                                      kWqPrimVertexTextured};
    const int mode = gPrim.mode;
    if (mode < 0 || mode > 2) {
        return 0;
    }
    auto* out =
        static_cast<uint8_t*>(wqAllocDisplayListMemory(kOut[mode] * static_cast<uint32_t>(count)));
    if (out == nullptr) {
        return 0;
    }
    const float* P = wqProjectionMatrix.m;
    const float w = wqScreenSize.width, h = wqScreenSize.height;
    // The terms every point shares, worked out once (the same operations in the same order):
    // the vertex stores could otherwise alias the matrix, so the loop would reload them.
    const float q = P[11] * depth + P[15];
    const float halfW = w / 2, halfH = h / 2;
    const float x8 = P[8] * depth, x12 = P[12], x0 = P[0];
    const float y9 = P[9] * depth, y13 = P[13], y5 = P[5];
    const uint32_t inSize = kIn[mode], outSize = kOut[mode];
    const auto* in = static_cast<const uint8_t*>(points);
    for (int i = 0; i < count; ++i) {
        const uint8_t* point = in + inSize * static_cast<uint32_t>(i);
        float p[2];
        std::memcpy(p, point, 8);
        const float xyz[3] = {((p[0] - halfW) * 2 / w * q - x8 - x12) / x0,
                              ((halfH - p[1]) * 2 / h * q - y9 - y13) / y5, depth};
        uint8_t* v = out + outSize * static_cast<uint32_t>(i);
        // The GE expects texture coordinates, then colour, then position, while a source point
        // begins with its position, so the fields are picked out of order.
        if (mode == 2) {
            std::memcpy(v, point + 12, 8);
            v += 8;
        }
        if (mode >= 1) {
            uint32_t colour = 0;
            std::memcpy(&colour, point + 8, 4);
            // Reverses the bytes from RGBA to the GE's order, with red lowest: 0x11223344 becomes
            // 0x44332211.
            colour = __builtin_bswap32(colour);
            std::memcpy(v, &colour, 4);
            v += 4;
        }
        std::memcpy(v, xyz, 12);
    }
    sink->DrawArray(primitive, kType[mode], count, out);
    return 1;
}

}  // namespace

// Changes just the cached render state, which reaches the GE at the next begin call with blend 1.
void wqSetPrimBlendMode(int alpha) {
    WqRenderStateCache& r = wqRenderState;
    r.blendOp = 0;
    r.blendSrc = 2;
    if (alpha != 0) {
        r.blendDst = 3;
        r.blendSrcFix = 0;
        r.blendDstFix = 0;
    } else {
        // Factor 10 takes the fixed colour, here all ones, so the destination is kept in full and
        // the source, scaled by its alpha, is added to it.
        r.blendDst = 10;
        r.blendSrcFix = 0;
        r.blendDstFix = 0xFFFFFFFF;
    }
}

// Stores the table pointer itself, so the table must still exist when wqBeginPrim binds the entry.
// A null table or negative index makes the next mode 2 batch untextured.
void wqSetPrimTexture(const WqTextureTable* table, int32_t index) {
    if (table == nullptr || index < 0) {
        gPrim.textureSet = false;
        return;
    }
    gPrim.table = table;
    gPrim.index = index;
    gPrim.textureSet = true;
    TextureScaleOffset();
}

void wqSetPrimTextureMode(int32_t function, int32_t mapping, int32_t wrapU, int32_t wrapV) {
    gPrim.function = function;
    gPrim.mapping = mapping;
    gPrim.wrapU = wrapU;
    gPrim.wrapV = wrapV;
}

void wqBeginPrim(int mode, int blend) {
    wqSetMaterialColourWord(mode == 0 ? 0xFFFFFFFF : 0xFF000000);
    PrimBatchState(mode, blend);
}

int wqDrawPrimPolygon(int strip, const void* points, int count, float depth) {
    return PrimProject(strip != 0 ? 4 : 3, points, count, depth);
}

void wqBeginPrimLines(const float colour[4], int blend) {
    PrimBatchState(0, blend);
    // Mode 0 vertices carry no colour, so the lines take this one material colour.
    wqSetMaterialColourWord(wqColourWord(colour[0], colour[1], colour[2], colour[3]));
}

int wqDrawPrimLines(int strip, const void* points, int count, float depth) {
    return PrimProject(strip != 0 ? 2 : 1, points, count, depth);
}

void wqEndPrim() {}

void wqEndPrimLines() {}

void wqBegin2D(uint32_t vertexType) {
    gPrim.vertexType2D = vertexType;
    wqSetMaterialColourWord(0xFFFFFFFF);
    // Type 0x100 has a position and nothing else, so there are no vertex colours to blend and flat
    // shading will do.
    Cmd(0x50, vertexType == 0x100 ? 0 : 1);
    State(kStateTexture, (vertexType & 3) != 0);
    State(kWqStateColourTest, false);
    State(kWqStateStencilTest, false);
    State(kWqStateLogicOp, false);
    gPrim.is2D = true;
}

// The through bit is added here, so the coordinates are taken as screen pixels and the matrices
// play no part.
void wqDraw2D(int primitive, const void* vertices, int count) {
    WqGeSink* sink = wqGetGeSink();
    if (sink != nullptr && vertices != nullptr && count > 0) {
        sink->DrawArray(primitive, gPrim.vertexType2D | kWqVertexThrough, count, vertices);
    }
}

void wqEnd2D() {
    gPrim.is2D = false;
    wqSetMaterialColourWord(0xFFFFFFFF);
}

int wqIs2D() {
    return gPrim.is2D ? 1 : 0;
}

// Makes the setters store again instead of sending. The world matrix and the projected flag keep
// their values.
void wqReset3D() {
    g3D.active = false;
    g3D.lightMode = 0;
    g3D.vertexType = 0;
    g3D.diffuse = 0xFFCCCCCC;
    g3D.ambient = 0xFF333333;
    g3D.specular = 0xFF000000;
}

// Before wqBegin3D the colours are stored; in an open batch they are sent at once and the stored
// ones stay as they were. The mode is stored in both cases.
void wqSet3DLighting(int mode, uint32_t diffuse, uint32_t ambient, uint32_t specular) {
    g3D.lightMode = mode;
    if (!g3D.active) {
        g3D.diffuse = diffuse;
        g3D.ambient = ambient;
        g3D.specular = specular;
        return;
    }
    Ambient(ambient);
    // Bits 0x60 are the vertex normal format. Without normals there is nothing to light, so the
    // diffuse colour becomes the plain material colour.
    if (mode != 0 && (g3D.vertexType & 0x60) != 0) {
        State(kWqStateLighting, true);
        Cmd(0x56, diffuse & 0xFFFFFF);
    } else {
        State(kWqStateLighting, false);
        wqSetMaterialColourWord(diffuse);
    }
}

void wqSet3DWorldMatrix(const WqMatrix* m) {
    if (g3D.active) {
        Matrix(2, *m);
    } else {
        // An open batch sends its matrix without storing it, so wqSet3DTextureMode works from the
        // one stored here.
        g3D.world = *m;
    }
}

void wqBegin3D(uint32_t vertexType, int cull) {
    g3D.vertexType = vertexType;
    Cmd(0x50, 1);
    // Projected texturing makes its own coordinates, so it needs the texture on even when the
    // vertices have none. The flag is read here, so wqSet3DTextureMode has to come first.
    State(kStateTexture, (vertexType & 3) != 0 || g3D.projected == 1);
    State(kWqStateColourTest, false);
    State(kWqStateStencilTest, false);
    State(kWqStateLogicOp, false);
    wqApplyFog(wqGetFogMode());
    // Any `cull` value other than 0, 1 or 2 leaves the culling state alone.
    if (cull == 1 || cull == 2) {
        Cmd(0x9B, cull == 1 ? 0 : 1);
        State(kWqStateCullFace, true);
    } else if (cull == 0) {
        State(kWqStateCullFace, false);
    }
    if ((vertexType & 0x60) != 0) {
        Ambient(g3D.ambient);
        Cmd(0x56, g3D.diffuse & 0xFFFFFF);
        if (g3D.lightMode == 1 || g3D.lightMode == 2) {
            State(kWqStateLighting, true);
            Cmd(0x57, g3D.lightMode == 2 ? g3D.specular & 0xFFFFFF : 0);
        } else if (g3D.lightMode == 0) {
            State(kWqStateLighting, false);
            Cmd(0x57, 0);
            wqSetMaterialColourWord(g3D.diffuse);
        }
    } else {
        State(kWqStateLighting, false);
        Ambient(g3D.ambient);
        Cmd(0x57, 0);
        wqSetMaterialColourWord(g3D.diffuse);
    }
    Matrix(2, g3D.world);
    g3D.active = true;
}

int wqDraw3D(int primitive, const void* vertices, int count) {
    WqGeSink* sink = wqGetGeSink();
    if (sink == nullptr || vertices == nullptr || count <= 0) {
        return 0;
    }
    sink->DrawArray(primitive, g3D.vertexType, count, vertices);
    return 1;
}

void wqSet3DTexture(const WqTextureTable* table, int32_t index) {
    BindEntry(table, index);
}

void wqSet3DTextureMode(int32_t function, int32_t projected, int32_t wrapU, int32_t wrapV,
                        uint32_t envColour) {
    Cmd(0xC9, static_cast<uint32_t>(function | 1 << 8));
    if (function == 2) {
        Cmd(0xCA, envColour & 0xFFFFFF);
    }
    Cmd(0xC7, static_cast<uint32_t>(wrapU | wrapV << 8));
    TextureScaleOffset();
    g3D.projected = projected;
    if (projected != 1) {
        UvMapping();
        return;
    }
    Cmd(0xC0, 1 | 2 << 8);
    Cmd(0xC1, 2 | 3 << 8);
    // Maps -1..1 to 0..1 with v turned over: x = -1 gives u = 0, x = 1 gives u = 1, and y = 1
    // gives v = 0.
    static const WqMatrix kProject = {
        {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 1, 1}};
    WqMatrix world = g3D.world;
    // Just the rotation and scale may turn the texture; with the translation kept, moving the
    // model would slide it.
    world.m[12] = world.m[13] = world.m[14] = 0.0f;
    WqMatrix tex;
    wqMatMultiply(&tex, &kProject, &world);
    Matrix(3, tex);
}

// The view axis `f` points from the target back to the eye, so the camera looks along negative z.
// With the eye at (0, 0, 5), the target at the origin and up along y, the origin lands at view
// depth -5. `up` must not be parallel to the view direction, or its cross product with `f` is
// zero.
void wqMatLookAtFromAxes(WqMatrix* out, const WqVec3* eye, const WqVec3* target, const WqVec3* up) {
    WqVec3 f, r, u;
    wqVec3Sub(&f, eye, target);
    wqVec3Normalize(&f, &f);
    wqVec3Cross(&r, up, &f);
    wqVec3Normalize(&r, &r);
    wqVec3Cross(&u, &f, &r);
    auto dot = [](const WqVec3& a, const WqVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    *out = {{r.x, u.x, f.x, 0, r.y, u.y, f.y, 0, r.z, u.z, f.z, 0, -dot(r, *eye), -dot(u, *eye),
             -dot(f, *eye), 1}};
}

void wqMatLookAt(WqMatrix* out, const void* camera) {
    float c[14];
    std::memcpy(c, camera, sizeof c);
    const WqVec3 eye{c[5], c[6], c[7]}, target{c[8], c[9], c[10]}, up{c[11], c[12], c[13]};
    wqMatLookAtFromAxes(out, &eye, &target, &up);
}

void* wqAllocDisplayListMemory(uint32_t size) {
    WqGeSink* sink = wqGetGeSink();
    // The limit keeps the rounding below from wrapping round to a tiny size; 13 bytes become 16.
    if (sink == nullptr || size > 0x7FFFFFFCu) {
        return nullptr;
    }
    return sink->AllocListMemory((size + 3u) & ~3u);
}
