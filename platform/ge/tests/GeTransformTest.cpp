// Transformed drawing: matrices and viewport, lighting, skinning, morphing, culling, clipping
// and fog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/ge/GeRaster.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using host::Rgba;

namespace {

struct CVtx {  // colour + float position
    uint32_t colour;
    float x, y, z;
};
struct NVtx {  // float normal + float position
    float nx, ny, nz;
    float x, y, z;
};
constexpr int kVtC = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D;
constexpr int kVtN = GU_NORMAL_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_3D;

const ScePspFMatrix4 kIdentity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class GeTransform : public GeFixture {
  protected:
    // Identity matrices: clip space is model space; x -1..1 spans 0..480, y 1..-1 spans 0..272.
    void begin3D() {
        begin();
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL, GU_TEXTURE})
            sceGuSetMatrix(m, &kIdentity);
        clear(0);
    }
    // A quad covering NDC [x0,x1] x [y0,y1] as a strip of normal vertices.
    NVtx* quadN(float x0, float y0, float x1, float y1, float z = 0) {
        auto* v = alloc<NVtx>(4);
        v[0] = {0, 0, 1, x0, y1, z};
        v[1] = {0, 0, 1, x1, y1, z};
        v[2] = {0, 0, 1, x0, y0, z};
        v[3] = {0, 0, 1, x1, y0, z};
        return v;
    }
};

TEST_F(GeTransform, ViewportMapsClipSpaceToPixels) {
    begin3D();
    auto* v = alloc<CVtx>(3);
    v[0] = {rgba(255, 0, 0), -1, 1, 0};
    v[1] = {rgba(255, 0, 0), 0, 1, 0};
    v[2] = {rgba(255, 0, 0), -1, 0, 0};
    sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
    // The same with a world matrix translating by (1, -1): lands in the bottom-right quarter.
    ScePspFMatrix4 t = kIdentity;
    t.w = {1, -1, 0, 1};
    sceGuSetMatrix(GU_MODEL, &t);
    sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
    run();
    EXPECT_EQ(pixel(2, 2).r, 255);
    EXPECT_EQ(pixel(200, 20).r, 255);
    EXPECT_EQ(pixel(20, 120).r, 255);
    EXPECT_EQ(pixel(238, 134).r, 0);  // beyond the diagonal
    EXPECT_EQ(pixel(242, 138).r, 255);
    EXPECT_EQ(pixel(470, 140).r, 255);
}

TEST_F(GeTransform, PerspectiveProjectionAndDepth) {
    begin3D();
    // A frustum: near 1, far 100, 90 degrees.
    float n = 1, f = 100;
    ScePspFMatrix4 p{{1, 0, 0, 0},
                     {0, 1, 0, 0},
                     {0, 0, -(f + n) / (f - n), -1},
                     {0, 0, -2 * f * n / (f - n), 0}};
    sceGuSetMatrix(GU_PROJECTION, &p);
    sceGuEnable(GU_DEPTH_TEST);
    sceGuDepthFunc(GU_GEQUAL);
    auto* v = alloc<CVtx>(8);
    // A far square at z=-10 (half size 5 => NDC 0.5), and a near one at z=-2 covering less.
    float h = 5;
    v[0] = {rgba(255, 0, 0), -h, h, -10};
    v[1] = {rgba(255, 0, 0), h, h, -10};
    v[2] = {rgba(255, 0, 0), -h, -h, -10};
    v[3] = {rgba(255, 0, 0), h, -h, -10};
    v[4] = {rgba(0, 255, 0), -0.2f, 0.2f, -2};
    v[5] = {rgba(0, 255, 0), 0.2f, 0.2f, -2};
    v[6] = {rgba(0, 255, 0), -0.2f, -0.2f, -2};
    v[7] = {rgba(0, 255, 0), 0.2f, -0.2f, -2};
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtC, 4, nullptr, v + 4);  // near first
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtC, 4, nullptr, v);
    run();
    EXPECT_EQ(pixel(240, 136).g, 255);  // the near square stays in front
    EXPECT_EQ(pixel(240 + 100, 136).r, 255);
    EXPECT_EQ(pixel(240 + 125, 136).r, 0);  // NDC 0.5 is 120 pixels from the centre
    EXPECT_GT(depth(240, 136), depth(340, 136));
}

TEST_F(GeTransform, TrianglesCrossingTheNearPlaneAreClipped) {
    begin3D();
    float n = 1, f = 100;
    ScePspFMatrix4 p{{1, 0, 0, 0},
                     {0, 1, 0, 0},
                     {0, 0, -(f + n) / (f - n), -1},
                     {0, 0, -2 * f * n / (f - n), 0}};
    sceGuSetMatrix(GU_PROJECTION, &p);
    auto* v = alloc<CVtx>(3);
    // One vertex behind the eye: without clipping it would flip across the screen.
    v[0] = {rgba(255, 255, 0), -1, -0.5f, -3};
    v[1] = {rgba(255, 255, 0), 1, -0.5f, -3};
    v[2] = {rgba(255, 255, 0), 0, -0.5f, 5};
    sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    int top = 0, bottom = 0;
    for (int y = 0; y < 272; ++y)
        for (int x = 0; x < 480; x += 4)
            (y < 136 ? top : bottom) += pixel(x, y).r == 255;
    EXPECT_EQ(top, 0);
    EXPECT_GT(bottom, 100);
}

TEST_F(GeTransform, TrianglesWhollyBeyondOneSideAreDropped) {
    // Clip space is model space: x and y beyond -1..1 lie beyond a side.
    struct Case {
        float v[3][2];
        int lit;  // pixels drawn
    };
    const Case cases[] = {
        {{{-3, -1}, {-3, 1}, {0.5f, 0}}, 1},      // two corners beyond the left, one inside
        {{{-3, -1}, {-3, 1}, {-1.2f, 0}}, 0},     // all three beyond the left
        {{{-3, -0.5f}, {3, -0.5f}, {0, 3}}, 1},   // beyond three sides, over the middle
        {{{-0.5f, 2}, {0.5f, 2}, {0, 1.5f}}, 0},  // all beyond the top
    };
    for (const Case& c : cases) {
        SetUp();
        begin3D();
        auto* v = alloc<CVtx>(3);
        for (int i = 0; i < 3; ++i)
            v[i] = {rgba(255, 0, 0), c.v[i][0], c.v[i][1], 0};
        sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
        run();
        const int lit = fullRedPixels();
        EXPECT_EQ(lit > 0, c.lit > 0) << c.v[2][0] << "," << c.v[2][1];
    }
}

TEST_F(GeTransform, CullingFollowsTheFrontFace) {
    struct Case {
        int frontFace;
        bool cull;
        bool drawn;
    };
    // The triangle is clockwise on screen.
    for (const Case& c :
         {Case{GU_CW, true, true}, Case{GU_CCW, true, false}, Case{GU_CCW, false, true}}) {
        SetUp();
        begin3D();
        sceGuFrontFace(c.frontFace);
        if (c.cull)
            sceGuEnable(GU_CULL_FACE);
        auto* v = alloc<CVtx>(3);
        v[0] = {rgba(255, 0, 0), -1, 1, 0};
        v[1] = {rgba(255, 0, 0), 0, 1, 0};
        v[2] = {rgba(255, 0, 0), -1, 0, 0};
        sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
        run();
        EXPECT_EQ(pixel(2, 2).r == 255, c.drawn) << c.frontFace << c.cull;
    }
}

TEST_F(GeTransform, LitTriangleDirectionalPointAndSpot) {
    struct Case {
        int type;
        ScePspFVector3 pos;
        float att[3];
        Rgba expect;
        int components = GU_DIFFUSE;
        float power = 1.0f;
    };
    // Material: ambient (40,40,40), diffuse white; light diffuse (200,100,50), ambient black.
    // The quad's normal faces +z.
    const Case cases[] = {
        {GU_DIRECTIONAL, {0, 0, 1}, {1, 0, 0}, Rgba{240, 140, 90, 0}},
        // 60 degrees off the normal: half the diffuse.
        {GU_DIRECTIONAL, {0, std::sqrt(3.0f), 1}, {1, 0, 0}, Rgba{140, 90, 65, 0}},
        // Point light 2 above the quad centre: each corner is sqrt(4.5) away, at cos 0.943;
        // attenuation 1 / (0.5 d) = 0.943, or 1 / d = 0.471.
        {GU_POINTLIGHT, {0, 0, 2}, {0, 0.5f, 0}, Rgba{218, 129, 84, 0}},
        {GU_POINTLIGHT, {0, 0, 2}, {0, 1, 0}, Rgba{129, 84, 62, 0}},
        // Light behind the surface.
        {GU_DIRECTIONAL, {0, 0, -1}, {1, 0, 0}, Rgba{40, 40, 40, 0}},
        // Powered diffuse: the 60-degree cosine squared, a quarter of the diffuse.
        {GU_DIRECTIONAL,
         {0, std::sqrt(3.0f), 1},
         {1, 0, 0},
         Rgba{90, 65, 52, 0},
         GU_UNKNOWN_LIGHT_COMPONENT,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.type << " " << c.pos.y << " " << c.att[1] << " " << c.components);
        SetUp();
        begin3D();
        sceGuEnable(GU_LIGHTING);
        sceGuEnable(GU_LIGHT0);
        sceGuAmbient(rgba(255, 255, 255, 255));
        sceGuAmbientColor(rgba(40, 40, 40, 255));
        sceGuMaterial(GU_DIFFUSE, int(rgba(255, 255, 255)));
        sceGuSpecular(c.power);
        sceGuLight(0, c.type, c.components, &c.pos);
        sceGuLightColor(0, GU_DIFFUSE, rgba(200, 100, 50));
        sceGuLightColor(0, GU_AMBIENT, 0);
        sceGuLightAtt(0, c.att[0], c.att[1], c.att[2]);
        sceGuDrawArray(GU_TRIANGLE_STRIP, kVtN, 4, nullptr, quadN(-0.5f, -0.5f, 0.5f, 0.5f));
        run();
        EXPECT_TRUE(near(pixel(240, 136), c.expect, 2)) << pixel(240, 136);
    }
}

TEST_F(GeTransform, SpotLightCutoffAndSpecular) {
    begin3D();
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    sceGuAmbient(0xff000000);
    sceGuAmbientColor(0xff000000);
    sceGuMaterial(GU_DIFFUSE | GU_SPECULAR, int(rgba(255, 255, 255)));
    sceGuSpecular(1.0f);
    ScePspFVector3 pos{0, 0, 1}, dir{0, 0, -1};
    sceGuLight(0, GU_SPOTLIGHT, GU_DIFFUSE, &pos);
    sceGuLightSpot(0, &dir, 1.0f, 0.95f);
    sceGuLightColor(0, GU_DIFFUSE, rgba(100, 100, 100));
    // Small quad at the centre is inside the cone; a quad far to the side is outside it.
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtN, 4, nullptr, quadN(-0.05f, -0.05f, 0.05f, 0.05f));
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtN, 4, nullptr, quadN(0.7f, -0.05f, 0.8f, 0.05f));
    run();
    EXPECT_TRUE(near(pixel(240, 136), Rgba{100, 100, 100, 0}, 2)) << pixel(240, 136);
    EXPECT_EQ(pixel(240 + 180, 136), (Rgba{0, 0, 0, 0}));

    // Specular of a directional light straight on: diffuse + specular.
    SetUp();
    begin3D();
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    sceGuAmbient(0xff000000);
    sceGuAmbientColor(0xff000000);
    sceGuMaterial(GU_DIFFUSE | GU_SPECULAR, int(rgba(255, 255, 255)));
    sceGuSpecular(4.0f);
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &pos);
    sceGuLightColor(0, GU_DIFFUSE, rgba(100, 0, 0));
    sceGuLightColor(0, GU_SPECULAR, rgba(0, 80, 0));
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtN, 4, nullptr, quadN(-0.5f, -0.5f, 0.5f, 0.5f));
    run();
    EXPECT_TRUE(near(pixel(240, 136), Rgba{100, 80, 0, 0}, 2)) << pixel(240, 136);
}

TEST_F(GeTransform, MaterialColourSourceTakesTheVertexColour) {
    begin3D();
    sceGuEnable(GU_LIGHTING);
    sceGuEnable(GU_LIGHT0);
    sceGuAmbient(0xff000000);
    sceGuColorMaterial(GU_DIFFUSE);
    ScePspFVector3 pos{0, 0, 1};
    sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE, &pos);
    sceGuLightColor(0, GU_DIFFUSE, rgba(255, 255, 255));
    struct V {
        uint32_t colour;
        float nx, ny, nz, x, y, z;
    };
    auto* v = alloc<V>(3);
    v[0] = {rgba(0, 128, 0), 0, 0, 1, -1, 1, 0};
    v[1] = {rgba(0, 128, 0), 0, 0, 1, 0, 1, 0};
    v[2] = {rgba(0, 128, 0), 0, 0, 1, -1, 0, 0};
    sceGuDrawArray(GU_TRIANGLES, GU_COLOR_8888 | GU_NORMAL_32BITF | GU_VERTEX_32BITF, 3, nullptr,
                   v);
    run();
    EXPECT_TRUE(near(pixel(5, 5), Rgba{0, 128, 0, 0}, 1)) << pixel(5, 5);  // ambient alpha 0
}

TEST_F(GeTransform, SkinnedStripBlendsBoneMatrices) {
    begin3D();
    // Bone 0 identity, bone 1 moves by +1 in x (half the screen).
    ScePspFMatrix4 b1 = kIdentity;
    b1.w = {1, 0, 0, 1};
    sceGuBoneMatrix(0, &kIdentity);
    sceGuBoneMatrix(1, &b1);
    struct W {
        float w0, w1;
        uint32_t colour;
        float x, y, z;
    };
    auto* v = alloc<W>(4);
    // Left edge fully on bone 0, right edge halfway between the bones.
    v[0] = {1, 0, rgba(255, 255, 255), -1, 0.5f, 0};
    v[1] = {0.5f, 0.5f, rgba(255, 255, 255), -0.5f, 0.5f, 0};
    v[2] = {1, 0, rgba(255, 255, 255), -1, 0, 0};
    v[3] = {0.5f, 0.5f, rgba(255, 255, 255), -0.5f, 0, 0};
    sceGuDrawArray(GU_TRIANGLE_STRIP,
                   GU_WEIGHT_32BITF | GU_WEIGHTS(2) | GU_COLOR_8888 | GU_VERTEX_32BITF, 4, nullptr,
                   v);
    run();
    // The right edge moves from x = -0.5 (120 px) to 0.0 (240 px).
    EXPECT_EQ(pixel(200, 100).r, 255);
    EXPECT_EQ(pixel(235, 100).r, 255);
    EXPECT_EQ(pixel(245, 100).r, 0);
    EXPECT_EQ(pixel(5, 100).r, 255);
}

TEST_F(GeTransform, MorphTargetsAreBlended) {
    begin3D();
    sceGuMorphWeight(0, 0.5f);
    sceGuMorphWeight(1, 0.5f);
    struct M {
        uint32_t colour;
        float x, y, z;
    };
    // Two targets per vertex: a square at the left and one at the right; the blend is centred.
    auto* v = alloc<M>(8);
    float xs[4] = {-1, -0.8f, -1, -0.8f}, ys[4] = {0.1f, 0.1f, -0.1f, -0.1f};
    for (int i = 0; i < 4; ++i) {
        v[2 * i] = {rgba(255, 0, 0), xs[i], ys[i], 0};
        v[2 * i + 1] = {rgba(0, 0, 255), xs[i] + 1.8f, ys[i], 0};
    }
    sceGuDrawArray(GU_TRIANGLE_STRIP, GU_COLOR_8888 | GU_VERTEX_32BITF | GU_VERTICES(2), 4, nullptr,
                   v);
    run();
    EXPECT_TRUE(near(pixel(240, 136), Rgba{128, 0, 128, 0}, 1)) << pixel(240, 136);
    EXPECT_EQ(pixel(10, 136).r, 0);
}

TEST_F(GeTransform, FogBlendsTowardsTheFogColour) {
    begin3D();
    sceGuEnable(GU_FOG);
    sceGuFog(0.0f, 10.0f, rgba(0, 0, 255));
    ScePspFMatrix4 proj = kIdentity;
    proj.z.z = 0.1f;  // keeps view z -5 inside the clip volume
    sceGuSetMatrix(GU_PROJECTION, &proj);
    auto* v = alloc<CVtx>(4);
    // View z -5: halfway, so half fog.
    v[0] = {rgba(255, 0, 0), -1, 1, -5};
    v[1] = {rgba(255, 0, 0), 1, 1, -5};
    v[2] = {rgba(255, 0, 0), -1, -1, -5};
    v[3] = {rgba(255, 0, 0), 1, -1, -5};
    sceGuDrawArray(GU_TRIANGLE_STRIP, kVtC, 4, nullptr, v);
    run();
    EXPECT_TRUE(near(pixel(240, 136), Rgba{128, 0, 128, 0}, 1)) << pixel(240, 136);
}

TEST_F(GeTransform, IndexedDrawsUseIndicesOfBothSizes) {
    begin3D();
    auto* v = alloc<CVtx>(4);
    v[0] = {rgba(255, 0, 0), -1, 1, 0};
    v[1] = {rgba(255, 0, 0), 1, 1, 0};
    v[2] = {rgba(255, 0, 0), -1, -1, 0};
    v[3] = {rgba(0, 255, 0), 1, -1, 0};
    auto* i8 = alloc<uint8_t>(3);
    i8[0] = 0;
    i8[1] = 1;
    i8[2] = 2;  // top-left half, red
    auto* i16 = alloc<uint16_t>(3);
    i16[0] = 3;
    i16[1] = 2;
    i16[2] = 1;  // bottom-right half, green last vertex is 1 (red)
    sceGuShadeModel(GU_FLAT);
    sceGuDrawArray(GU_TRIANGLES, kVtC | GU_INDEX_8BIT, 3, i8, v);
    i16[2] = 3;
    i16[0] = 1;
    sceGuDrawArray(GU_TRIANGLES, kVtC | GU_INDEX_16BIT, 3, i16, v);
    run();
    EXPECT_EQ(pixel(10, 10), (Rgba{255, 0, 0, 0}));
    EXPECT_EQ(pixel(470, 262), (Rgba{0, 255, 0, 0}));
}

TEST_F(GeTransform, DepthRangeDropsTransformedFragmentsOnly) {
    begin3D();
    sceGuDepthRange(40000, 20000);  // z -1..1 maps to 40000..20000
    auto* v = alloc<CVtx>(6);
    // z = 0.5 maps to 25000 (inside); the clip volume also holds z = 0.9 (21000) and the
    // range test is what keeps a pixel out when the range is narrowed below it.
    for (int i = 0; i < 3; ++i)
        v[i] = {rgba(255, 0, 0), i == 1 ? 0.f : -1.f, i == 2 ? 0.f : 1.f, 0.5f};
    for (int i = 3; i < 6; ++i)
        v[i] = {rgba(0, 255, 0), i == 4 ? 1.f : 0.f, i == 5 ? 0.f : 1.f, 0.5f};
    sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v);
    sceGuSendCommandi(ge::MINZ, 26000);  // now 25000 lies outside the range
    sceGuDrawArray(GU_TRIANGLES, kVtC, 3, nullptr, v + 3);
    sprite2D(400, 200, 410, 210, rgba(0, 0, 255), 100);  // through mode ignores the range
    run();
    EXPECT_EQ(pixel(5, 5).r, 255);
    EXPECT_EQ(pixel(250, 5).g, 0);
    EXPECT_EQ(pixel(405, 205).b, 255);
}

// Writes `bytes` at `offset` of vertex `i` of a vertex array of `stride` bytes.
template <class T>
void put(uint8_t* base, int stride, int i, int offset, const T& value) {
    std::memcpy(base + size_t(i) * size_t(stride) + size_t(offset), &value, sizeof(T));
}

TEST_F(GeTransform, EveryVertexComponentFormatDecodesAtItsAlignedOffset) {
    // One triangle covering the screen centre, per format mix. Offsets and strides follow the
    // GE's layout: weights, texture, colour, normal, position, each aligned to its element
    // size, the vertex padded to its largest element.
    struct Case {
        const char* name;
        int vtype;
        int stride, colOff, posOff, posBytes;  // posBytes: 1, 2 or 4 per component
        uint16_t colour16;                     // for 16-bit colours
        Rgba expect;
    };
    const Case cases[] = {
        {"5650 s8", GU_COLOR_5650 | GU_VERTEX_8BIT, 6, 0, 2, 1, 0x001f, Rgba{255, 0, 0, 0}},
        {"5551 s16", GU_COLOR_5551 | GU_VERTEX_16BIT, 8, 0, 2, 2, uint16_t(0x8000 | (31 << 5)),
         Rgba{0, 255, 0, 0}},
        {"4444 float", GU_COLOR_4444 | GU_VERTEX_32BITF, 16, 0, 4, 4, 0xff00, Rgba{0, 0, 255, 0}},
        {"u8 uv, 4444, s8 normal, s16",
         GU_TEXTURE_8BIT | GU_COLOR_4444 | GU_NORMAL_8BIT | GU_VERTEX_16BIT, 14, 2, 8, 2, 0xf0f0,
         Rgba{0, 255, 0, 0}},
        {"u16 uv, 5650, s16 normal, float",
         GU_TEXTURE_16BIT | GU_COLOR_5650 | GU_NORMAL_16BIT | GU_VERTEX_32BITF, 24, 4, 12, 4,
         uint16_t(31 << 11), Rgba{0, 0, 255, 0}},
        {"3 u8 weights, 8888, s16",
         GU_WEIGHT_8BIT | GU_WEIGHTS(3) | GU_COLOR_8888 | GU_VERTEX_16BIT, 16, 4, 8, 2, 0,
         Rgba{10, 20, 30, 0}},
        {"u16 weight, u16 uv, no colour, float",
         GU_WEIGHT_16BIT | GU_TEXTURE_16BIT | GU_VERTEX_32BITF, 20, -1, 8, 4, 0,
         Rgba{255, 255, 0, 0}},
    };
    const float corner[3][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        begin3D();
        sceGuBoneMatrix(0, &kIdentity);
        sceGuColor(rgba(255, 255, 0));
        auto* v = alloc<uint8_t>(size_t(c.stride) * 3);
        std::memset(v, 0, size_t(c.stride) * 3);
        for (int i = 0; i < 3; ++i) {
            if (c.vtype & (3 << 9)) {  // all weight on bone 0 (1.0 in the format's fixed point)
                if ((c.vtype & (3 << 9)) == GU_WEIGHT_8BIT)
                    put<uint8_t>(v, c.stride, i, 0, 128);
                else
                    put<uint16_t>(v, c.stride, i, 0, 32768);
            }
            if (c.colOff >= 0) {
                if ((c.vtype & (7 << 2)) == GU_COLOR_8888)
                    put<uint32_t>(v, c.stride, i, c.colOff, rgba(10, 20, 30));
                else
                    put<uint16_t>(v, c.stride, i, c.colOff, c.colour16);
            }
            for (int k = 0; k < 2; ++k) {
                float f = corner[i][k];
                int at = c.posOff + k * c.posBytes;
                if (c.posBytes == 1)
                    put<int8_t>(v, c.stride, i, at, int8_t(f * 128));
                else if (c.posBytes == 2)
                    put<int16_t>(v, c.stride, i, at, int16_t(f * 32768));
                else
                    put<float>(v, c.stride, i, at, f);
            }
        }
        sceGuDrawArray(GU_TRIANGLES, c.vtype, 3, nullptr, v);
        run();
        EXPECT_TRUE(near(pixel(240, 136), c.expect, 1)) << pixel(240, 136);
        // The triangle's apex is at y = 0.5 (68 px): above it nothing is drawn.
        EXPECT_EQ(pixel(240, 60), (Rgba{0, 0, 0, 0}));
        EXPECT_EQ(pixel(110, 136), (Rgba{0, 0, 0, 0}));
    }
}

TEST_F(GeTransform, SkinningBlendsAllEightBonesInEveryWeightFormat) {
    // Bone k moves by 0.2 k in x. A quad at x -1..-0.8 on bone 7 alone lands at 0.4..0.6
    // (336..384 px); with eight equal weights it moves by the mean, 0.7: -0.3..-0.1 (168..216).
    struct Case {
        int format, bytes;
    };
    const Case cases[] = {{GU_WEIGHT_8BIT, 1}, {GU_WEIGHT_16BIT, 2}, {GU_WEIGHT_32BITF, 4}};
    for (const Case& c : cases) {
        for (bool spread : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.bytes << (spread ? " spread" : " bone 7"));
            SetUp();
            begin3D();
            for (int k = 0; k < 8; ++k) {
                ScePspFMatrix4 b = kIdentity;
                b.w = {0.2f * float(k), 0, 0, 1};
                sceGuBoneMatrix(unsigned(k), &b);
            }
            const int colOff = 8 * c.bytes, posOff = colOff + 4, stride = posOff + 12;
            auto* v = alloc<uint8_t>(size_t(stride) * 4);
            std::memset(v, 0, size_t(stride) * 4);
            const float xs[4] = {-1, -0.8f, -1, -0.8f}, ys[4] = {0.1f, 0.1f, -0.1f, -0.1f};
            for (int i = 0; i < 4; ++i) {
                for (int k = 0; k < 8; ++k) {
                    float w = spread ? 0.125f : (k == 7 ? 1.0f : 0.0f);
                    if (c.bytes == 1)
                        put<uint8_t>(v, stride, i, k, uint8_t(w * 128));
                    else if (c.bytes == 2)
                        put<uint16_t>(v, stride, i, 2 * k, uint16_t(w * 32768));
                    else
                        put<float>(v, stride, i, 4 * k, w);
                }
                put<uint32_t>(v, stride, i, colOff, rgba(255, 255, 255));
                put<float>(v, stride, i, posOff, xs[i]);
                put<float>(v, stride, i, posOff + 4, ys[i]);
            }
            sceGuDrawArray(GU_TRIANGLE_STRIP,
                           c.format | GU_WEIGHTS(8) | GU_COLOR_8888 | GU_VERTEX_32BITF, 4, nullptr,
                           v);
            run();
            const int in = spread ? 192 : 360, out = spread ? 360 : 192;
            EXPECT_EQ(pixel(in, 136).r, 255);
            EXPECT_EQ(pixel(out, 136).r, 0);
            EXPECT_EQ(pixel(10, 136).r, 0);
            EXPECT_EQ(pixel(spread ? 164 : 332, 136).r, 0);
            EXPECT_EQ(pixel(spread ? 220 : 388, 136).r, 0);
        }
    }
}

}  // namespace

namespace {

// The frame buffer's bytes (as 32-bit pixels) and the depth buffer's.
std::vector<uint8_t> frameAndDepth() {
    std::vector<uint8_t> out(size_t(kStride) * 272 * 6);
    std::memcpy(out.data(), guest::toHost(guest::kVramBase + kFbOffset), size_t(kStride) * 272 * 4);
    std::memcpy(out.data() + size_t(kStride) * 272 * 4, guest::toHost(guest::kVramBase + kZbOffset),
                size_t(kStride) * 272 * 2);
    return out;
}

constexpr uint32_t kTexels = 0x08C00000;

}  // namespace

class GeTransformScenes : public GeTransform {
  protected:
    void TearDown() override { ge::setRasterFastPaths(true); }

    // A perspective camera, a textured, lit and fogged state, the depth test on.
    void beginLitScene(Lcg& g) {
        begin3D();
        float n = 1, f = 40;
        ScePspFMatrix4 p{{1.2f, 0, 0, 0},
                         {0, 1.6f, 0, 0},
                         {0, 0, -(f + n) / (f - n), -1},
                         {0, 0, -2 * f * n / (f - n), 0}};
        sceGuSetMatrix(GU_PROJECTION, &p);
        sceGuEnable(GU_DEPTH_TEST);
        sceGuDepthFunc(GU_GEQUAL);
        auto* texels = static_cast<uint32_t*>(guest::toHost(kTexels));
        for (int i = 0; i < 16 * 16; ++i)
            texels[i] = g.next() | 0xff000000u;
        sceGuEnable(GU_TEXTURE_2D);
        sceGuTexMode(GU_PSM_8888, 0, 0, 0);
        sceGuTexImage(0, 16, 16, 16, texels);
        sceGuTexFilter(GU_NEAREST, GU_NEAREST);
        sceGuTexFunc(GU_TFX_MODULATE, GU_TCC_RGBA);
        sceGuEnable(GU_LIGHTING);
        sceGuEnable(GU_LIGHT0);
        const ScePspFVector3 dir{0.3f, 0.5f, 1};
        sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE_AND_SPECULAR, &dir);
        sceGuLightColor(0, GU_DIFFUSE, rgba(200, 150, 100));
        sceGuLightColor(0, GU_SPECULAR, rgba(60, 60, 60));
        sceGuSpecular(4.0f);
        sceGuAmbientColor(rgba(50, 60, 70, 255));
        sceGuMaterial(GU_AMBIENT | GU_DIFFUSE | GU_SPECULAR, int(rgba(180, 200, 220)));
        sceGuColorMaterial(GU_AMBIENT | GU_DIFFUSE);
        sceGuEnable(GU_FOG);
        sceGuFog(2.0f, 20.0f, rgba(30, 40, 50));
    }
};

TEST_F(GeTransformScenes, FloatLayoutsDecodeAndTransformAsTheGeneralPath) {
    // Strips of every layout of float texture coordinates, 8888 colours and float normals, each
    // there or not, with float positions: decoded as the general decoder decodes them (a layout
    // without coordinates takes those of the vertex read before it), and transformed as the
    // general transform does, under world and view matrices whose products round: lit; unlit,
    // fogged or not, with scaled and offset coordinates or the material's colour; unlit with
    // coordinates from the texture matrix; lit and skinned by one to eight float weights (some
    // of them 0).
    enum Scene { Lit, UnlitFogged, UnlitScaled, UnlitTextureMatrix, Skinned };
    for (Scene scene : {Lit, UnlitFogged, UnlitScaled, UnlitTextureMatrix, Skinned}) {
        SCOPED_TRACE(int(scene));
        auto render = [&](bool fast) {
            ge::setRasterFastPaths(fast);
            SetUp();
            Lcg g{11};
            beginLitScene(g);
            // World and view matrices whose every product rounds.
            const ScePspFMatrix4 model{{0.96f, 0.28f, -0.03f, 0},
                                       {-0.27f, 0.95f, 0.13f, 0},
                                       {0.07f, -0.12f, 0.99f, 0},
                                       {0.31f, -0.17f, 0.23f, 1}};
            const ScePspFMatrix4 view{{0.99f, -0.05f, 0.11f, 0},
                                      {0.06f, 0.998f, -0.02f, 0},
                                      {-0.11f, 0.03f, 0.993f, 0},
                                      {-0.13f, 0.21f, -0.37f, 1}};
            sceGuSetMatrix(GU_MODEL, &model);
            sceGuSetMatrix(GU_VIEW, &view);
            // Lit: many colours past white. Skinned: lit colours well short of white, so that a
            // change of normal shows, and the specular colour kept apart.
            if (scene == Lit)
                sceGuAmbientColor(rgba(240, 230, 220, 255));
            if (scene == Skinned) {
                sceGuLightColor(0, GU_DIFFUSE, rgba(90, 70, 50));
                sceGuLightColor(0, GU_SPECULAR, rgba(30, 30, 30));
                sceGuAmbientColor(rgba(20, 25, 30, 255));
                sceGuLightMode(GU_SEPARATE_SPECULAR_COLOR);
            }
            if (scene != Lit && scene != Skinned)
                sceGuDisable(GU_LIGHTING);
            if (scene == UnlitScaled) {
                sceGuDisable(GU_FOG);
                sceGuTexScale(0.75f, 1.5f);
                sceGuTexOffset(0.125f, -0.25f);
                sceGuMaterial(GU_AMBIENT, int(rgba(90, 160, 230, 200)));
            }
            if (scene == UnlitTextureMatrix) {
                const ScePspFMatrix4 t{
                    {0.5f, 0.25f, 0, 0}, {-0.25f, 0.5f, 0, 0}, {0, 0, 1, 0}, {0.125f, 0.25f, 0, 1}};
                sceGuSetMatrix(GU_TEXTURE, &t);
                sceGuTexMapMode(GU_TEXTURE_MATRIX, 0, 0);
            }
            if (scene == Skinned)
                for (int b = 0; b < 8; ++b) {
                    const float f = float(b) / 20.0f;
                    const ScePspFMatrix4 bone{
                        {1, f, 0, 0}, {-f, 1, 0, 0}, {0, 0, 1, 0}, {2 * f, -f, 0.1f, 1}};
                    sceGuBoneMatrix(unsigned(b), &bone);
                }
            for (int round = 0; round < 2; ++round)
                for (int layout = 0; layout < 8; ++layout) {
                    const bool tc = layout & 1, col = layout & 2, nrm = layout & 4;
                    const int weights = scene == Skinned ? layout + 1 : 0;
                    const int vt = (tc ? GU_TEXTURE_32BITF : 0) | (col ? GU_COLOR_8888 : 0) |
                                   (nrm ? GU_NORMAL_32BITF : 0) | GU_VERTEX_32BITF |
                                   (weights ? GU_WEIGHT_32BITF | GU_WEIGHTS(weights) : 0) |
                                   GU_TRANSFORM_3D;
                    const int words = weights + (tc ? 2 : 0) + (col ? 1 : 0) + (nrm ? 3 : 0) + 3;
                    auto* v = alloc<uint32_t>(size_t(words) * 8);
                    auto* w = v;
                    auto put = [&](float f) { std::memcpy(w++, &f, 4); };
                    for (int i = 0; i < 8; ++i) {
                        for (int k = 0; k < weights; ++k)
                            put(g.chance(25) ? 0.0f : float(g.range(1, 100)) / 100.0f);
                        if (tc) {
                            put(float(g.range(-20, 120)) / 50.0f);
                            put(float(g.range(-20, 120)) / 50.0f);
                        }
                        if (col)
                            *w++ = g.next() | (g.next() << 24);
                        if (nrm) {
                            put(float(g.range(-100, 100)) / 100.0f);
                            put(float(g.range(-100, 100)) / 100.0f);
                            put(float(g.range(0, 100)) / 100.0f);
                        }
                        put(float(layout * 2 - 8 + (i >> 1) * 2 + g.range(-30, 30) / 40.0f) / 4.0f);
                        put(float(round * 4 - 2 + (i & 1) * 3) / 2.0f);
                        put(-2.0f - float(g.range(0, 100)) / 10.0f);
                    }
                    sceGuDrawArray(GU_TRIANGLE_STRIP, vt, 8, nullptr, v);
                }
            EXPECT_EQ(run(), host::GeRunResult::Finished);
            return frameAndDepth();
        };
        const std::vector<uint8_t> general = render(false);
        EXPECT_TRUE(render(true) == general);
        // The strips drew: not all of the frame is the clear colour.
        EXPECT_GT(std::count_if(general.begin(), general.begin() + kStride * 272 * 4,
                                [](uint8_t b) { return b != 0; }),
                  20000);
    }
}

TEST_F(GeTransformScenes, StripsFansAndIndexedDrawsAsTheirTrianglesOneByOne) {
    // Strips, fans and indexed strips (indices repeated) whose vertices lie in front of the
    // near plane, behind it and beyond the sides, culled or not, flat or smooth: drawn as
    // the same triangles in lists of their own vertices, corner for corner.
    struct V {
        float u, v;
        uint32_t colour;
        float nx, ny, nz;
        float x, y, z;
    };
    constexpr int kVt =
        GU_TEXTURE_32BITF | GU_COLOR_8888 | GU_NORMAL_32BITF | GU_VERTEX_32BITF | GU_TRANSFORM_3D;
    for (uint32_t seed : {3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        auto render = [&](bool asLists) {
            SetUp();
            Lcg g{seed};
            beginLitScene(g);
            for (int draw = 0; draw < 24; ++draw) {
                const int prim = draw % 3 == 0   ? GU_TRIANGLE_STRIP
                                 : draw % 3 == 1 ? GU_TRIANGLE_FAN
                                                 : -1;  // indexed strip
                if (g.chance(50))
                    sceGuEnable(GU_CULL_FACE);
                else
                    sceGuDisable(GU_CULL_FACE);
                sceGuFrontFace(g.chance(50) ? GU_CW : GU_CCW);
                sceGuShadeModel(g.chance(30) ? GU_FLAT : GU_SMOOTH);
                const int n = g.range(3, 12);
                auto* v = alloc<V>(size_t(n));
                for (int i = 0; i < n; ++i) {
                    const float z = g.chance(25) ? float(g.range(-12, 20)) / 10.0f
                                                 : -float(g.range(15, 150)) / 10.0f;
                    v[i] = {float(g.range(0, 100)) / 50.0f,
                            float(g.range(0, 100)) / 50.0f,
                            g.next() | (g.next() << 24),
                            0.0f,
                            0.0f,
                            1.0f,
                            float(g.range(-40, 40)) / 10.0f,
                            float(g.range(-30, 30)) / 10.0f,
                            z};
                }
                std::vector<int> order;  // the vertices in the order the draw reads them
                const int count = prim < 0 ? g.range(4, 16) : n;
                uint16_t* idx = prim < 0 ? alloc<uint16_t>(size_t(count)) : nullptr;
                for (int i = 0; i < count; ++i) {
                    order.push_back(prim < 0 ? g.range(0, n - 1) : i);
                    if (idx)
                        idx[i] = uint16_t(order.back());
                }
                if (!asLists) {
                    if (prim < 0)
                        sceGuDrawArray(GU_TRIANGLE_STRIP, kVt | GU_INDEX_16BIT, count, idx, v);
                    else
                        sceGuDrawArray(prim, kVt, count, nullptr, v);
                    continue;
                }
                std::vector<int> corners;
                for (int i = 2; i < count; ++i) {
                    if (prim == GU_TRIANGLE_FAN)
                        corners.insert(corners.end(), {order[0], order[i - 1], order[i]});
                    else if (i & 1)
                        corners.insert(corners.end(), {order[i - 1], order[i - 2], order[i]});
                    else
                        corners.insert(corners.end(), {order[i - 2], order[i - 1], order[i]});
                }
                auto* list = alloc<V>(corners.size());
                for (size_t i = 0; i < corners.size(); ++i)
                    list[i] = v[corners[i]];
                sceGuDrawArray(GU_TRIANGLES, kVt, int(corners.size()), nullptr, list);
            }
            EXPECT_EQ(run(), host::GeRunResult::Finished);
            return frameAndDepth();
        };
        const std::vector<uint8_t> lists = render(true);
        EXPECT_TRUE(render(false) == lists);
        EXPECT_GT(std::count_if(lists.begin(), lists.begin() + kStride * 272 * 4,
                                [](uint8_t b) { return b != 0; }),
                  10000);
    }
}
