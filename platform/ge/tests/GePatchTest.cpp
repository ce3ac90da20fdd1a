// Curved surfaces (Bezier and spline patches) and object culling by bounding box.
#include <gtest/gtest.h>

#include "platform/ge/GeCommands.h"
#include "platform/ge/tests/GeTestUtil.h"

using namespace getest;
using namespace ge;

namespace {

struct CVtx {  // colour + float position
    uint32_t colour;
    float x, y, z;
};
struct PVtx {  // float position only
    float x, y, z;
};
constexpr int kVtC = GU_COLOR_8888 | GU_VERTEX_32BITF | GU_TRANSFORM_3D;
constexpr int kVtP = GU_VERTEX_32BITF | GU_TRANSFORM_3D;

const ScePspFMatrix4 kIdentity{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

class GePatch : public GeFixture {
  protected:
    // Identity matrices: x -1..1 spans pixels 0..480, y 1..-1 spans 0..272, so the square
    // -0.5..0.5 covers x 120..360, y 68..204.
    void begin3D() {
        begin();
        sceGuOffset(2048 - 240, 2048 - 136);
        sceGuViewport(2048, 2048, 480, 272);
        for (int m : {GU_PROJECTION, GU_VIEW, GU_MODEL, GU_TEXTURE})
            sceGuSetMatrix(m, &kIdentity);
        clear(0);
        sceGuColor(rgba(255, 255, 255));
    }
    // A perspective camera at the origin looking down -z (near 1, far 100, 90 degrees).
    void perspective() {
        float n = 1, f = 100;
        ScePspFMatrix4 p{{1, 0, 0, 0},
                         {0, 1, 0, 0},
                         {0, 0, -(f + n) / (f - n), -1},
                         {0, 0, -2 * f * n / (f - n), 0}};
        sceGuSetMatrix(GU_PROJECTION, &p);
    }
    // A flat grid of nu x nv control points spanning -0.5..0.5 evenly in x and y.
    PVtx* flatGrid(int nu, int nv) {
        auto* v = alloc<PVtx>(size_t(nu * nv));
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                v[j * nu + i] = {-0.5f + float(i) / float(nu - 1), -0.5f + float(j) / float(nv - 1),
                                 0};
        return v;
    }
    bool lit(int x, int y) const { return pixel(x, y).r != 0; }
    // Lit pixels in row y from x0 to x1 inclusive.
    int litInRow(int y, int x0, int x1) const {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += lit(x, y);
        return n;
    }
};

TEST_F(GePatch, FlatBezierFillsItsSquare) {
    begin3D();
    sceGuPatchDivide(4, 4);
    sceGuPatchPrim(GU_TRIANGLE_STRIP);
    sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    for (auto [x, y] : {std::pair{123, 71}, {240, 136}, {357, 201}, {123, 201}, {357, 71}})
        EXPECT_TRUE(lit(x, y)) << x << "," << y;
    for (auto [x, y] : {std::pair{116, 136}, {364, 136}, {240, 64}, {240, 208}})
        EXPECT_FALSE(lit(x, y)) << x << "," << y;
}

TEST_F(GePatch, BezierFollowsTheCurveNotTheControlPoints) {
    begin3D();
    PVtx* v = flatGrid(4, 4);
    // The inner two points of the top row pulled up to y 0.9: the edge's middle reaches
    // 0.125 * 0.5 * 2 + 0.375 * 0.9 * 2 = 0.8, i.e. pixel row 27.
    v[13].y = v[14].y = 0.9f;
    sceGuPatchDivide(16, 16);
    sceGuDrawBezier(kVtP, 4, 4, nullptr, v);
    run();
    EXPECT_TRUE(lit(240, 31));
    EXPECT_FALSE(lit(240, 23));
    EXPECT_FALSE(lit(240, 16));  // the control points themselves lie at row 13.6
    // Colours and indices: a 7x4 grid (two patches) through an index array, each control
    // point's colour carried over the surface.
    begin3D();
    auto* c = alloc<CVtx>(28);
    auto* idx = alloc<uint16_t>(28);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i) {
            int k = j * 7 + i;
            c[27 - k] = {rgba(0, 255, 0), -0.5f + float(i) / 6.0f, -0.5f + float(j) / 3.0f, 0};
            idx[k] = uint16_t(27 - k);
        }
    sceGuPatchDivide(4, 4);
    sceGuDrawBezier(kVtC | GU_INDEX_16BIT, 7, 4, idx, c);
    run();
    EXPECT_EQ(pixel(130, 136).g, 255);
    EXPECT_EQ(pixel(350, 136).g, 255);
    EXPECT_EQ(pixel(110, 136).g, 0);
}

TEST_F(GePatch, DivisionsSetTheGridOfLinesAndPoints) {
    // A flat patch drawn as lines: the inner grid lines sit at the division boundaries.
    struct Case {
        int div;
        std::vector<int> lines;  // pixel columns of the inner vertical lines
    };
    for (const Case& k : {Case{1, {}}, Case{2, {240}}, Case{4, {180, 240, 300}}}) {
        begin3D();
        sceGuPatchDivide(unsigned(k.div), 1);
        sceGuPatchPrim(GU_LINE_STRIP);
        sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
        run();
        int expected = 0;
        for (int x : k.lines) {
            EXPECT_GT(litInRow(136, x - 1, x + 1), 0) << k.div << " at " << x;
            ++expected;
        }
        // Only the grid lines: none inside the square apart from them, both outer edges.
        EXPECT_EQ(litInRow(136, 125, 355), expected) << k.div;
        EXPECT_GT(litInRow(136, 118, 122), 0);
        EXPECT_GT(litInRow(136, 358, 362), 0);
    }
    // Points: one per grid point, (div + 1)^2 of them.
    begin3D();
    sceGuPatchDivide(2, 2);
    sceGuPatchPrim(GU_POINTS);
    sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
    run();
    int points = 0;
    for (int y = 0; y < 272; ++y)
        points += litInRow(y, 0, 479);
    EXPECT_EQ(points, 9);
    EXPECT_GT(litInRow(136, 239, 241), 0);
}

TEST_F(GePatch, GouraudPatchTessellatesFiner) {
    // Colours differ only at the corners of a 4x4 grid (bright top-left corner); the
    // interpolated colour at a point between grid points is nearer the exact surface value
    // with more divisions.
    auto draw = [&](int div) {
        begin3D();
        auto* c = alloc<CVtx>(16);
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                c[j * 4 + i] = {i == 0 && j == 3 ? rgba(255, 0, 0) : rgba(0, 0, 0),
                                -0.5f + float(i) / 3.0f, -0.5f + float(j) / 3.0f, 0};
        sceGuPatchDivide(unsigned(div), unsigned(div));
        sceGuDrawBezier(kVtC, 4, 4, nullptr, c);
        run();
        // s = t = 0.25 from the top-left: exact weight (0.75^3)^2 = 0.178 -> 45.
        return int(pixel(180, 102).r);
    };
    int coarse = draw(1), fine = draw(8);
    EXPECT_NEAR(fine, 45, 6);
    EXPECT_GT(std::abs(coarse - 45), 15);  // two triangles over the patch: linear, not cubic
}

TEST_F(GePatch, SplineEdgesOpenReachTheEndPoints) {
    // Four control points each way: a single span. Open edges reach the outer control points
    // (x -0.5 / 0.5, pixels 120 / 360); closed edges stop at (P0 + 4 P1 + P2) / 6 = -1/6,
    // pixel 200 (and 280 at the other end).
    struct Case {
        int uedge;
        std::vector<int> litCols, darkCols;
    };
    const Case cases[] = {
        {GU_SPLINE_OPEN_OPEN, {123, 240, 357}, {116, 364}},
        {GU_SPLINE_CLOSE_CLOSE, {204, 240, 276}, {123, 196, 284, 357}},
        {GU_SPLINE_OPEN_CLOSE, {123, 240}, {116, 320, 357}},
        {GU_SPLINE_CLOSE_OPEN, {240, 357}, {116, 160, 364}},
    };
    for (const Case& k : cases) {
        begin3D();
        sceGuPatchDivide(8, 2);
        sceGuDrawSpline(kVtP, 4, 4, k.uedge, GU_SPLINE_OPEN_OPEN, nullptr, flatGrid(4, 4));
        EXPECT_EQ(run(), host::GeRunResult::Finished);
        for (int x : k.litCols)
            EXPECT_TRUE(lit(x, 136)) << k.uedge << " at " << x;
        for (int x : k.darkCols)
            EXPECT_FALSE(lit(x, 136)) << k.uedge << " at " << x;
        EXPECT_TRUE(lit(240, 71));  // open in v: reaches the top and bottom rows
        EXPECT_TRUE(lit(240, 201));
    }
    // Several spans (6 x 5 points, open edges) make one surface over the whole square.
    begin3D();
    sceGuPatchDivide(3, 3);
    sceGuDrawSpline(kVtP, 6, 5, GU_SPLINE_OPEN_OPEN, GU_SPLINE_OPEN_OPEN, nullptr, flatGrid(6, 5));
    run();
    EXPECT_EQ(litInRow(136, 123, 357), 357 - 123 + 1);
    EXPECT_EQ(litInRow(100, 116, 119), 0);
}

TEST_F(GePatch, PatchCullingAndFrontFace) {
    // A flat patch faces +z with its rows along +x and columns along +y; on screen (y down)
    // its triangles wind one way, and the patch front face turns them round.
    struct Case {
        bool cull;
        unsigned face;
        bool drawn;
    };
    int drawnWith[2] = {0, 0};
    for (const Case& k :
         {Case{false, 0, true}, Case{false, 1, true}, Case{true, 0, false}, Case{true, 1, false}}) {
        begin3D();
        sceGuFrontFace(GU_CW);
        if (k.cull)
            sceGuEnable(GU_PATCH_CULL_FACE);
        sceGuPatchFrontFace(k.face);
        sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
        run();
        if (k.cull)
            drawnWith[k.face] = lit(240, 136);
        else
            EXPECT_TRUE(lit(240, 136));
    }
    // Exactly one of the two faces survives culling.
    EXPECT_EQ(drawnWith[0] + drawnWith[1], 1);
    // The ordinary cull enable leaves patches alone.
    begin3D();
    sceGuEnable(GU_CULL_FACE);
    sceGuFrontFace(GU_CW);
    sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
    run();
    EXPECT_TRUE(lit(240, 136));
}

TEST_F(GePatch, NormalsAndTextureCoordinatesOfPatches) {
    // Lit by a light on +z (ambient 40, diffuse 200): a patch without normals gets the
    // surface normal (+z, or -z with the front face turned); given normals are blended.
    struct Case {
        bool normals;  // control points carry the normal (0, 0, -1)
        unsigned face;
        int red;
    };
    struct NPVtx {
        float nx, ny, nz, x, y, z;
    };
    for (const Case& k : {Case{false, 0, 240}, Case{false, 1, 40}, Case{true, 0, 40}}) {
        begin3D();
        sceGuEnable(GU_LIGHTING);
        sceGuEnable(GU_LIGHT0);
        sceGuAmbient(rgba(255, 255, 255, 255));
        sceGuAmbientColor(rgba(40, 40, 40, 255));
        sceGuMaterial(GU_DIFFUSE, int(rgba(255, 255, 255)));
        ScePspFVector3 pos{0, 0, 1};
        sceGuLight(0, GU_DIRECTIONAL, GU_DIFFUSE, &pos);
        sceGuLightColor(0, GU_DIFFUSE, rgba(200, 200, 200));
        sceGuPatchFrontFace(k.face);
        PVtx* g = flatGrid(4, 4);
        if (k.normals) {
            auto* n = alloc<NPVtx>(16);
            for (int i = 0; i < 16; ++i)
                n[i] = {0, 0, -1, g[i].x, g[i].y, g[i].z};
            sceGuDrawBezier(GU_NORMAL_32BITF | kVtP, 4, 4, nullptr, n);
        } else {
            sceGuDrawBezier(kVtP, 4, 4, nullptr, g);
        }
        run();
        EXPECT_NEAR(pixel(240, 136).r, k.red, 2) << k.normals << " " << k.face;
    }
    // Without texture coordinates the patch's parametric position maps the texture once over
    // the patch: u along the rows (+x), v along the columns (+y, up the screen).
    begin3D();
    auto* tex = alloc<uint32_t>(4);
    tex[0] = rgba(255, 0, 0);  // (0, 0)
    tex[1] = rgba(0, 255, 0);  // (1, 0)
    tex[2] = rgba(0, 0, 255);  // (0, 1)
    tex[3] = rgba(255, 255, 255);
    sceGuEnable(GU_TEXTURE_2D);
    sceGuTexMode(GU_PSM_8888, 0, 0, 0);
    sceGuTexImage(0, 2, 2, 2, tex);
    sceGuTexFunc(GU_TFX_REPLACE, GU_TCC_RGB);
    sceGuTexFilter(GU_NEAREST, GU_NEAREST);
    sceGuTexWrap(GU_CLAMP, GU_CLAMP);
    sceGuPatchDivide(4, 4);
    sceGuDrawBezier(kVtP, 4, 4, nullptr, flatGrid(4, 4));
    run();
    EXPECT_EQ(pixel(130, 195), (host::Rgba{255, 0, 0, 0}));  // bottom left: u 0, v 0
    EXPECT_EQ(pixel(350, 195), (host::Rgba{0, 255, 0, 0}));
    EXPECT_EQ(pixel(130, 78), (host::Rgba{0, 0, 255, 0}));
    EXPECT_EQ(pixel(350, 78), (host::Rgba{255, 255, 255, 0}));
}

TEST_F(GePatch, BadPatchesAreRejected) {
    // Too few control points draw nothing; control points outside memory stop the list.
    begin3D();
    sceGuDrawBezier(kVtP, 3, 4, nullptr, flatGrid(4, 4));
    sceGuDrawSpline(kVtP, 4, 2, 0, 0, nullptr, flatGrid(4, 4));
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_EQ(litInRow(136, 0, 479), 0);
    begin3D();
    sceGuSendCommandi(BASE, 0x0f0000);
    sceGuSendCommandi(VADDR, 0xfffff0);
    sceGuSendCommandi(BEZIER, 0x0404);
    EXPECT_EQ(run(), host::GeRunResult::Error);
    // Absurd divisions are cut down rather than tessellated for ever.
    begin3D();
    sceGuPatchDivide(255, 255);
    sceGuDrawSpline(kVtP, 40, 40, 3, 3, nullptr, flatGrid(40, 40));
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_TRUE(lit(240, 136));
}

// ---- Object culling ----

TEST_F(GePatch, BoundingBoxSkipsObjectsOutsideTheView) {
    struct Case {
        const char* name;
        float x0, x1, z0, z1;  // box extents (y is -1..1)
        bool drawn;
    };
    const Case cases[] = {
        {"in front", -1, 1, -5, -3, true},
        {"behind the camera", -1, 1, 3, 5, false},
        {"right of the view", 20, 22, -6, -5, false},
        {"beyond the far plane", -1, 1, -300, -200, false},
        {"partly in view", 4, 8, -6, -5, true},
        {"around the eye", -1, 1, -5, 5, true},
    };
    for (const Case& k : cases) {
        begin3D();
        perspective();
        auto* box = alloc<PVtx>(8);
        for (int i = 0; i < 8; ++i)
            box[i] = {i & 1 ? k.x1 : k.x0, i & 2 ? 1.0f : -1.0f, i & 4 ? k.z1 : k.z0};
        sceGuBeginObject(kVtP, 8, nullptr, box);
        sprite2D(0, 0, 480, 272, rgba(255, 0, 0));
        sceGuEndObject();
        sprite2D(0, 0, 8, 8, rgba(0, 255, 0));  // after the object: always drawn
        EXPECT_EQ(run(), host::GeRunResult::Finished) << k.name;
        EXPECT_EQ(pixel(240, 136).r == 255, k.drawn) << k.name;
        EXPECT_EQ(pixel(2, 2).g, 255) << k.name;
    }
}

TEST_F(GePatch, BoundingBoxUsesTheScissorAndNests) {
    begin3D();
    // Identity matrices: a box over pixels 0..120 only (x -1..-0.5).
    auto* left = alloc<PVtx>(8);
    for (int i = 0; i < 8; ++i)
        left[i] = {i & 1 ? -0.5f : -1.0f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    auto* centre = alloc<PVtx>(8);
    for (int i = 0; i < 8; ++i)
        centre[i] = {i & 1 ? 0.1f : -0.1f, i & 2 ? 0.1f : -0.1f, i & 4 ? 0.1f : -0.1f};
    // Outer object visible, inner one outside the scissor: only the inner draw is skipped.
    sceGuScissor(200, 0, 480, 272);
    sceGuBeginObject(kVtP, 8, nullptr, centre);
    sprite2D(200, 0, 300, 10, rgba(0, 0, 255));
    sceGuBeginObject(kVtP, 8, nullptr, left);
    sprite2D(200, 20, 300, 30, rgba(255, 0, 0));
    sceGuEndObject();
    sprite2D(200, 40, 300, 50, rgba(0, 255, 0));
    sceGuEndObject();
    // With the scissor opened the same box is visible.
    sceGuScissor(0, 0, 480, 272);
    sceGuBeginObject(kVtP, 8, nullptr, left);
    sprite2D(200, 60, 300, 70, rgba(255, 255, 0));
    sceGuEndObject();
    EXPECT_EQ(run(), host::GeRunResult::Finished);
    EXPECT_EQ(pixel(250, 5).b, 255);
    EXPECT_EQ(pixel(250, 25).r, 0);
    EXPECT_EQ(pixel(250, 45).g, 255);
    EXPECT_EQ(pixel(250, 65).r, 255);
}

TEST_F(GePatch, BoundingBoxWithBadVerticesStopsTheList) {
    begin3D();
    sceGuSendCommandi(BASE, 0x0f0000);
    sceGuSendCommandi(VADDR, 0xfffff0);
    sceGuSendCommandi(BBOX, 8);
    EXPECT_EQ(run(), host::GeRunResult::Error);
}

}  // namespace
