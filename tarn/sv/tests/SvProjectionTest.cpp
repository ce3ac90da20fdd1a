/*
 * Tests the path from projection, viewport and 2D screen records to the matrices used for drawing,
 * and the sprite node data and transforms built beside it. Setters on the GE side only mark
 * records as pending; a commit turns them into the shared 3D and 2D projections. Sprite nodes are
 * evaluated from parent to child into 2D affine matrices, with flags choosing what a child
 * inherits. Chunks are built in memory, and malformed ones must be refused with a report. The
 * expected numbers assume a 480 x 272 display.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvGeScreen.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvProjection.h"
#include "tarn/sv/SvSpriteNode.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/SvReports.h"

using namespace tarnfix;

namespace {

// Sets the display size before each test because the default centre and viewport come from it, and
// gathers error reports so that a test can ask for a severity and code.
class SvProjectionTest : public ::testing::Test {
  protected:
    void SetUp() override { SvSetDisplaySize(480, 272); }
    SvReports reports_;
};

TEST_F(SvProjectionTest, DefaultsSettersAndFocalLength) {
    SvProjection p;
    SvProjection::Init(&p);
    EXPECT_EQ(p.nearClip, -1.0f);
    EXPECT_EQ(p.farClip, -65535.0f);
    EXPECT_EQ(p.centerX, 240.0f);
    EXPECT_EQ(p.centerY, 136.0f);
    EXPECT_EQ(p.fov, 1.0471976f);
    for (auto [in, out] :
         {std::pair{-0.5f, -1.0f}, std::pair{-10.0f, -10.0f}, std::pair{3.0f, -1.0f}}) {
        // Near distances are negative and stop at -1: -0.5 is too close and 3 lies behind the eye,
        // so both become -1, while -10 is kept.
        SvProjection::SetNear(&p, in);
        EXPECT_EQ(SvProjection::GetNear(&p), out);
    }
    // fov pi/3: 10922 units, half 5461, tan(pi/6) -> 272 / (2 * 0.57735) = 235.56.
    EXPECT_NEAR(SvProjection::GetFocalLength(&p), 235.57f, 0.02f);
}

TEST_F(SvProjectionTest, PerspectiveMatrixAndViewportScale) {
    SvProjection p;
    SvProjection::Init(&p);
    SvViewport vp;
    SvViewport::Init(&vp);
    EXPECT_EQ(vp.endX, 480.0f);
    SvMatrix m, half, twice;
    SvBuildPerspectiveMatrix(&m, &p, &vp);
    const float f = SvProjection::GetFocalLength(&p);
    EXPECT_EQ(m.m[2][0], 0.0f);
    EXPECT_EQ(m.m[2][1], 0.0f);
    // The focal length is in pixels; relative to half the display height it is 235.57 / 136 =
    // 1.732, the cotangent of half the field of view.
    EXPECT_FLOAT_EQ(m.m[1][1], 2.0f * f / 272.0f);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f * f / 480.0f);
    EXPECT_EQ(m.m[2][3], -1.0f);
    EXPECT_EQ(m.m[3][3], 0.0f);
    // This is -2 x near x far / (far - near) for the distances 1 and 65535.
    EXPECT_FLOAT_EQ(m.m[3][2], -2.0f * 65535.0f / 65534.0f);
    SvViewport::SetScale(&vp, 0.5f, 0.5f);
    SvBuildPerspectiveMatrix(&half, &p, &vp);
    // A scale of one half leaves the matrix the same to the last bit, whereas a scale of 2 doubles
    // the x term below.
    EXPECT_EQ(std::memcmp(&half, &m, sizeof m), 0);
    SvViewport::SetScale(&vp, 2.0f, 1.0f);
    SvBuildPerspectiveMatrix(&twice, &p, &vp);
    EXPECT_FLOAT_EQ(twice.m[0][0], 2.0f * m.m[0][0]);
    EXPECT_FLOAT_EQ(twice.m[2][0], -2.0f * (480.0f - 240.0f) / 480.0f);  // the centre moves too
    SvProjection::SetType(&p, 1);
    SvBuildOrthoMatrix(&m, &p);
    EXPECT_FLOAT_EQ(m.m[0][0], 2.0f / 480.0f);
    // Screen y grows downward and clip y upward, hence the minus sign.
    EXPECT_FLOAT_EQ(m.m[1][1], -2.0f / 272.0f);
}

TEST_F(SvProjectionTest, ScreenRecordsReachTheProjectionsAtTheCommit) {
    SvProjection p;
    SvProjection::Init(&p);
    SvViewport vp;
    SvViewport::Init(&vp);
    SvScreen2D s;
    SvScreen2D::Init(&s);
    SvScreen2D::SetCenter(&s, 10.0f, 20.0f);
    SvScreen2D::SetAspect(&s, 2.0f, 1.0f);
    // The count runs on across tests, so only its increase can be checked.
    const int refreshes = SvGetViewportRefreshCount();
    SvGeSetProjection(&p);
    SvGeSetScreen2D(&s);
    SvGeSetViewport(&vp);
    // One bit is pending for each of the three records set. The single commit clears them all and
    // refreshes the viewport once, not three times.
    EXPECT_EQ(SvGeGetScreenPending(), 7u);
    SvGeCommitScreen();
    EXPECT_EQ(SvGeGetScreenPending(), 0u);
    EXPECT_EQ(SvGetViewportRefreshCount(), refreshes + 1);
    SvMatrix want;
    SvBuildPerspectiveMatrix(&want, &p, &vp);
    EXPECT_EQ(std::memcmp(&SvGetProjection3D(), &want, sizeof want), 0);
    // 2D: the point (5, 6) moves by the centre less half the display, (-225, -110), is scaled
    // by the aspect about the display's middle and lands on pixel (240 - 450, 136 - 110).
    SvVector pt{5, 6, -1, 1}, clip;
    SvMtxTransformPoint(&clip, &SvGetProjection2D(), &pt);
    EXPECT_NEAR((clip.x + 1.0f) * 240.0f, -210.0f, 1e-3f);
    EXPECT_NEAR((1.0f - clip.y) * 136.0f, 26.0f, 1e-3f);
    // GE depths (32500 - 32500 clip): the orthographic ones of the clip planes (65000 at the
    // near plane, 0 at the far one), scaled by 65000 / 65535 so that a point in front of the
    // near plane, up to depth 65535, stays inside the clip volume.
    auto depth = [](float z) {
        SvVector q{0, 0, z, 1}, c;
        SvMtxTransformPoint(&c, &SvGetProjection2D(), &q);
        return 32500.0f - 32500.0f * c.z;
    };
    // The point lies at z = -1, on the near plane, where the depth is 65000 x 65000 / 65535 =
    // 64469.37.
    EXPECT_NEAR(32500.0f - 32500.0f * clip.z, 65000.0f * 65000.0f / 65535.0f, 0.05f);
    EXPECT_NEAR(depth(p.farClip), 0.0f, 0.05f);
    EXPECT_NEAR(depth(0.0f), (65000.0f + 32500.0f * 2.0f / 65534.0f) * 65000.0f / 65535.0f, 0.05f);
    EXPECT_LE(depth(500.0f), 65000.0f);
    SvProjection::SetType(&p, 1);
    SvGeSetProjection(&p);
    SvGeCommitScreen();
    SvBuildOrthoMatrix(&want, &p);
    EXPECT_EQ(std::memcmp(&SvGetProjection3D(), &want, sizeof want), 0);
    // Both projections are shared state that outlives this test, so put plain ones back for
    // whatever runs next.
    SvMtxIdentity(&SvGetProjection3D());
    SvBuildScreenProjection(&SvGetProjection2D(), 480.0f, 272.0f);
}

TEST_F(SvProjectionTest, ModelLayerRecordSetters) {
    uint32_t record[6] = {1, 0x10, 3, 4, 5, 6};
    SvRecordOrFlags(record, 0x101);
    SvRecordSetValue(record, 77);
    // The flags are merged, 0x10 | 0x101 = 0x111, and the value replaces word 4; the other words
    // must stay as they were.
    const uint32_t want[6] = {1, 0x111, 3, 4, 77, 6};
    EXPECT_EQ(std::memcmp(record, want, sizeof want), 0);
}

TEST_F(SvProjectionTest, ScreenChunks) {
    GuestBuffer good(build(hscr(0.5f, -2.0f, -1000.0f, 10, 20, 1, 2, 1)));
    SvProjection p;
    ASSERT_EQ(SvProjection::InitFromChunk(&p, good.as<SvChunkHeader>()), 1);
    EXPECT_EQ(p.fov, 0.5f);
    EXPECT_EQ(p.farClip, -1000.0f);
    EXPECT_EQ(p.type, 1u);
    Chunk wrong = hscr(0.5f, -2, -9, 0, 0, 1, 1, 0);
    wrong.children[0].tag = "SVXX";
    GuestBuffer bad(build(wrong));
    // p still holds the good chunk's values, so finding the default near plane afterwards shows
    // that a refused chunk resets the projection instead of leaving the old one.
    EXPECT_EQ(SvProjection::InitFromChunk(&p, bad.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, 19));
    EXPECT_EQ(p.nearClip, -1.0f);  // back to the defaults
}

TEST_F(SvProjectionTest, SpriteDataBindMarksNodesAndFindsIds) {
    GuestBuffer buf(build(hspr({{{0x41424344, 0, false}, {7, 0, true}}, {{9, 0, true}}})));
    SvSpriteData d;
    ASSERT_EQ(SvSpriteData::Bind(&d, buf.as<SvChunkHeader>()), 1);
    EXPECT_EQ(d.words[1], 3u);
    EXPECT_EQ(SvSpriteData::GetMaxNodeCount(d.data.get()), 2);
    // The result is the node's position within the given scene, not within the whole data: id 9 is
    // at 0 in scene 1 and unknown in scene 0. A scene past the last one also gives -1.
    EXPECT_EQ(SvSpriteData::FindNode(d.data.get(), 0, 0x41424344), 0);
    EXPECT_EQ(SvSpriteData::FindNode(d.data.get(), 0, 7), 1);
    EXPECT_EQ(SvSpriteData::FindNode(d.data.get(), 0, 9), -1);
    EXPECT_EQ(SvSpriteData::FindNode(d.data.get(), 1, 9), 0);
    EXPECT_EQ(SvSpriteData::FindNode(d.data.get(), 2, 9), -1);
    GuestBuffer wrong(build(hscr(1, -1, -2, 0, 0, 1, 1, 0)));
    EXPECT_EQ(SvSpriteData::Bind(&d, wrong.as<SvChunkHeader>()), 0);
    EXPECT_TRUE(reports_.has(3, 87));
    // A failed bind also drops the data bound before it, so no stale pointer remains.
    EXPECT_FALSE(d.data);
}

TEST_F(SvProjectionTest, NodeWorkLayout) {
    // A full node takes 160 bytes of state and 80 of animation. A lite node takes 96 bytes less,
    // so five need 800 bytes in place of 1280.
    EXPECT_EQ(SvSpriteNodeWorkSize(5, false), 5u * 240 + 32 + 48);
    EXPECT_EQ(SvSpriteNodeWorkSize(5, true), 5u * 144 + 32 + 48);
    GuestBuffer block(SvSpriteNodeWorkSize(5, false));
    SvSpriteNodeWork* w = SvSpriteNodeWorkInit(block.data(), 5, false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->capacity, 5u);
    EXPECT_EQ(w->count, 0u);
    EXPECT_EQ(w->scene, -1);
    EXPECT_EQ(w->motion, -1);
    EXPECT_EQ(w->states.address() % 16, 0u);
    EXPECT_EQ(w->anims.address() - w->states.address(), 5u * 160);
    EXPECT_EQ(w->flags.address() - w->anims.address(), 5u * 80);
    // Five flag words take 20 bytes and must end inside the block even after the states have been
    // aligned to 16.
    EXPECT_LE(w->flags.address() + 20, block.address() + SvSpriteNodeWorkSize(5, false));
}

TEST_F(SvProjectionTest, NodeStatesInheritByFlags) {
    // Node 0 the root, node 1 its child.
    GuestBuffer mem(2 * 80 + 2 * 80);
    auto* anims = mem.as<SvSpriteAnim>();
    auto* nodes = mem.as<uint32_t>(160);
    nodes[2] = 0;
    // A node record is 8 words long and word 2 links to the parent, so node 1 hangs from node 0.
    nodes[8 + 2] = 0;
    anims[0] = {};
    anims[0].tx = 10;
    anims[0].ty = 5;
    anims[0].sx = 2;
    anims[0].sy = 3;
    anims[0].colour = 0xFFFFFFFF;
    anims[1] = anims[0];
    anims[1].colour = 0x80FF00FF;
    anims[1].hidden = 1;
    const float base[4] = {1, 1, 1, 1};
    uint32_t flags[2] = {kSvSpriteTranslate | kSvSpriteScale, kSvSpriteTranslate};
    SvSpriteNodeState s[2];
    SvSpriteEvalNodeStates(s, anims, nodes, flags, 2, base);
    EXPECT_EQ(s[0].combined.m[2][0], 10.0f);
    EXPECT_EQ(s[0].combined.m[0][0], 2.0f);
    EXPECT_EQ(s[0].colour, 0xFFFFFFFFu);
    // No keep bits: the axes start from the identity, the translation from 0, the colour from
    // the base colour and the flag from 0.
    EXPECT_EQ(s[1].combined.m[0][0], 1.0f);
    EXPECT_EQ(s[1].combined.m[1][1], 1.0f);
    EXPECT_EQ(s[1].combined.m[2][0], 10.0f);
    EXPECT_EQ(s[1].combined.m[2][1], 5.0f);
    EXPECT_EQ(s[1].colour, 0x80FF00FFu);  // 255 x 255 stays 255, 0 stays 0
    EXPECT_EQ(s[1].flag, 1u);
    EXPECT_EQ(s[1].anim.get(), &anims[1]);
    // Keeping translation, rotation and scale: the child moves in the parent's scaled axes.
    flags[1] |= kSvSpriteKeepTranslation | kSvSpriteKeepRotation | kSvSpriteKeepScale;
    SvSpriteEvalNodeStates(s, anims, nodes, flags, 2, base);
    EXPECT_EQ(s[1].combined.m[0][0], 2.0f);
    EXPECT_EQ(s[1].combined.m[1][1], 3.0f);
    // The child's offset (10, 5) is stretched by the parent's scale (2, 3) and added to the
    // parent's position: 10 + 20 = 30 and 5 + 15 = 20.
    EXPECT_EQ(s[1].combined.m[2][0], 30.0f);
    EXPECT_EQ(s[1].combined.m[2][1], 20.0f);
    SvMatrix m;
    SvSpriteNodeToMtx(&m, &s[1]);
    // The 2D translation row 2 becomes row 3 of the 4 x 4 matrix.
    EXPECT_EQ(m.m[3][0], 30.0f);
    EXPECT_EQ(m.m[1][1], 3.0f);
    // Rotation by 90 degrees turns the X axis into (0, -1).
    flags[0] = kSvSpriteRotate;
    // Rotations here are in degrees, unlike the 16-bit angles of the matrix functions.
    anims[0].rotation = 90;
    SvSpriteLiteNodeState lite[2];
    SvSpriteEvalLiteNodeStates(lite, anims, nodes, flags, 1, base);
    EXPECT_NEAR(lite[0].combined.m[0][1], -1.0f, 1e-4f);
    EXPECT_NEAR(lite[0].combined.m[1][0], 1.0f, 1e-4f);
}

TEST_F(SvProjectionTest, SphereInViewAgainstEveryPlane) {
    // 90 degree field of view on 480 x 272: focal 136, so at depth 10 the sides lie at
    // x = +-17.65 and y = +-10; depth range 1 .. 100.
    SvProjection p;
    SvProjection::Init(&p);
    SvProjection::SetFov(&p, 1.5707964f);
    SvProjection::SetCenter(&p, 240.0f, 136.0f);
    SvProjection::SetAspect(&p, 1.0f, 1.0f);
    SvProjection::SetFar(&p, -100.0f);
    SvMatrix view;
    SvMtxIdentity(&view);
    // The view matrix moves the world, so it holds the eye position negated; a point at z = -95 is
    // 105 away, 5 past the far plane.
    view.m[3][2] = -10.0f;  // eye at (0, 0, 10) looking down -Z
    struct Case {
        uint32_t type;
        float x, y, z, r;
        int in;
    } cases[] = {
        {0, 0, 0, 0, 1, 1},      {0, 0, 0, 15, 1, 0},     {0, 0, 0, 15, 7, 1},
        {0, 0, 0, -95, 1, 0},    {0, 0, 0, -95, 10, 1},   {0, 19, 0, 0, 1, 1},
        {0, 20.5f, 0, 0, 1, 0},  {0, -20.5f, 0, 0, 1, 0}, {0, 0, 11.2f, 0, 1, 1},
        {0, 0, -11.5f, 0, 1, 0}, {0, 19, 0, 0, -1, 0},    {1, 245, 0, 0, 4, 0},
        {1, 245, 0, 0, 6, 1},    {1, 0, -140, 0, 3, 0},   {1, 0, 0, -95, 1, 0},
    };
    // The distance is measured square to the plane, not along x or y. At x = 19 the centre is 1.35
    // outside but only 0.67 from the slanted side, so radius 1 still touches; at 20.5 it is 1.41
    // away and does not. A negative radius demands that the centre lie inside by that much.
    for (const Case& c : cases) {
        // Type 1 is orthographic, with straight sides at x = +-240 and y = +-136. A centre at x =
        // 245 is 5 outside, so radius 4 misses and radius 6 reaches in.
        SvProjection::SetType(&p, c.type);
        SvVector centre{c.x, c.y, c.z, 1.0f};
        EXPECT_EQ(SvIsSphereInView(&p, &view, &centre, c.r), c.in)
            << c.type << " (" << c.x << ", " << c.y << ", " << c.z << ") r " << c.r;
    }
}

TEST_F(SvProjectionTest, Affine2DAndFullStateOperations) {
    SvAffine2D m;
    SvAffine2DIdentity(&m);
    SvAffine2DRotate(&m, 90.0f);          // rows (0, -1), (1, 0)
    SvAffine2DTranslate(&m, 2.0f, 0.0f);  // local: along row 0, to (0, -2)
    SvVector2 p{1.0f, 0.0f};
    SvAffine2DTransformPoint(&p, &m);
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    // The point follows row 0, (0, -1), from the origin at (0, -2), which gives (0, -3).
    EXPECT_NEAR(p.y, -3.0f, 1e-4f);
    SvAffine2DScale(&m, 2.0f, 3.0f);
    p = {1.0f, 1.0f};
    SvAffine2DTransformPoint(&p, &m);
    // Scaling stretches the rows to (0, -2) and (3, 0) and leaves the translation alone, so (1, 1)
    // goes to (0 + 3, -2 - 2) = (3, -4).
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, -4.0f, 1e-4f);

    SvSpriteNodeState s{};
    SvSpriteStateIdentity(&s);
    SvSpriteStateRotate(&s, 90.0f);
    SvSpriteStateScale(&s, 2.0f, 3.0f);
    // This moves the combined matrix only, along its turned and scaled rows: 5 x (0, -2) + 6 x (3,
    // 0) = (18, -10).
    SvAffine2DTranslate(&s.combined, 5.0f, 6.0f);
    EXPECT_NEAR(s.combined.m[0][1], -2.0f, 1e-4f);
    EXPECT_NEAR(s.combined.m[1][0], 3.0f, 1e-4f);
    // The state keeps rotation and scale apart as well as combined, which lets either one be
    // dropped later without taking the combined matrix to pieces.
    EXPECT_NEAR(s.rotation.m[0][1], -1.0f, 1e-4f);
    EXPECT_EQ(s.scale.m[1][1], 3.0f);
    SvSpriteStateDropRotation(&s);  // combined keeps the scale only
    EXPECT_EQ(s.combined.m[0][0], 2.0f);
    EXPECT_EQ(s.combined.m[0][1], 0.0f);
    EXPECT_EQ(s.combined.m[1][1], 3.0f);
    EXPECT_EQ(s.rotation.m[0][0], 1.0f);
    EXPECT_EQ(s.rotation.m[0][1], 0.0f);
    SvSpriteStateDropScale(&s);  // and now neither
    EXPECT_EQ(s.combined.m[0][0], 1.0f);
    EXPECT_EQ(s.combined.m[1][1], 1.0f);
    EXPECT_EQ(s.scale.m[0][0], 1.0f);
    // Dropping rotation and scale resets the axes but not the position, which goes only with the
    // call below.
    EXPECT_NE(s.combined.m[2][0], 0.0f);
    SvSpriteStateDropTranslation(&s);
    EXPECT_EQ(s.combined.m[2][0], 0.0f);
    EXPECT_EQ(s.combined.m[2][1], 0.0f);
}

}  // namespace
