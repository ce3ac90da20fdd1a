/*
 * Draws single lens flare nodes through a real camera and screen and reads back their vertices,
 * time and glare alpha. The fixture builds a node from raw parameter cells, then takes it through
 * start, one update and one draw, counting the entries the draw queues. The tests cover where a
 * sprite lies on the screen, which depths draw nothing, and how the node's direction fades it. The
 * camera and screen sit in the shared context, so they have to be in place before a node runs.
 */
#include <gtest/gtest.h>

#include "tarn/ferrolin/nodes/FrLensFlareNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"

namespace {

class FrLensFlareNodeTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        camera_ = new SvCamera;
        camera_->SetPosition(0, 0, 10);
        camera_->SetTarget(0, 0, 0);
        screen_ = new SvScreen;
        // With the camera at z = 10 looking at the origin, a source at z = -200 is 210 away and so
        // past this far plane, while the origin is only 10 away.
        SvProjection::SetFar(&screen_->projection, -100.0f);
        context_.camera = camera_;
        context_.projection = screen_;
    }
    void TearDown() override {
        camera_->Release();
        screen_->Release();
        FrDrawRig::TearDown();
    }
    // One sprite at line position `t`, full size and alpha.
    FrLensFlareNode* flare(float t, int32_t angleRange = 0) {
        // Only the line position varies between tests. The other cells stay fixed so that a
        // difference in the vertices comes from the position, the angle range or the source
        // matrix.
        const std::vector<uint32_t> sprite = {0,
                                              cellFloat(t),
                                              cellFloat(0.0f),
                                              cellFloat(-1.0f),
                                              cellFloat(0.0f),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(2),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(0.5f),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1),
                                              cellFloat(1)};
        return make<FrLensFlareNode>({cellFloat(1.0f), cellFloat(0.5f), cellFloat(0.0f),
                                      cellFloat(0.0f), cellFloat(1.0f), cellFloat(1.0f),
                                      cellFloat(1.0f), uint32_t(angleRange), 0, keys({sprite})});
    }
    // Start, place the source, draw once; the entries queued.
    int draw(FrLensFlareNode* n, float x, float y, float z, const SvMatrix* turn = nullptr) {
        SvMatrix m;
        SvMtxIdentity(&m);
        if (turn)
            m = *turn;
        // The translation is written after `turn` is copied, so a turn matrix contributes its
        // rotation alone and the source still stands at the given point.
        m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
        n->OnStart(&m, 0.0f);
        n->OnUpdate(&m, 1.0f);
        SvBeginFrame();
        // The count is a difference because entries may already be in the environment; it is taken
        // before SvEndFrame closes the frame.
        const int before = env_->entryCount;
        n->OnDraw(&m, 1.0f);
        const int queued = env_->entryCount - before;
        SvEndFrame();
        SvFinishFrame();
        return queued;
    }
    // Vertices 0 and 3 are opposite corners, so their midpoint is the sprite's centre whatever its
    // size.
    static float centreX(const FrLensFlareNode* n) {
        return (n->vertices[0].x + n->vertices[3].x) / 2.0f;
    }
    static float centreY(const FrLensFlareNode* n) {
        return (n->vertices[0].y + n->vertices[3].y) / 2.0f;
    }
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
};

TEST_F(FrLensFlareNodeTest, SpritesLieOnTheLineThroughTheScreenCentre) {
    float sx = 0, sy = 0, cx = 0, cy = 0, ax = 1, ay = 1;
    const SvVector at{3.0f, 2.0f, 0.0f, 1.0f};
    SvProjectToScreenXY(screen_, &sx, &sy, camera_->GetViewMatrix(), &at);
    SvProjection::GetCenter(&screen_->projection, &cx, &cy);
    SvScreen2D::GetAspect(&screen_->screen2D, &ax, &ay);
    // Without an offset from the centre, the three x positions below would coincide and the test
    // would prove nothing.
    ASSERT_NE(sx, cx);
    struct Case {
        float t, x, y;
    };
    // The position runs as s + t * (c - s). With a source at 400 and a centre at 320, t = 2 gives
    // 240, the mirror image.
    for (const Case& c : {Case{0, sx, sy}, Case{1, cx, cy}, Case{2, 2 * cx - sx, 2 * cy - sy}}) {
        auto* n = flare(c.t);
        EXPECT_EQ(draw(n, at.x, at.y, at.z), 2) << c.t;  // the sprite and the glare
        // Vertices are stored divided by the screen aspect, so the expected screen position is
        // divided too.
        EXPECT_NEAR(centreX(n), c.x / ax, 1e-3f) << c.t;
        EXPECT_NEAR(centreY(n), c.y / ay, 1e-3f) << c.t;
        EXPECT_FLOAT_EQ(n->flareTime, 1.0f);
    }
    // Full size: the 16 x 16 texture entry.
    auto* n = flare(0.0f);
    draw(n, at.x, at.y, at.z);
    EXPECT_NEAR((n->vertices[3].x - n->vertices[0].x) * ax, 16.0f, 1e-3f);
}

TEST_F(FrLensFlareNodeTest, SourcesOutsideTheDepthRangeDrawNothing) {
    // The camera stands at z = 10 and looks towards -Z, so 20 lies 10 behind it.
    for (float z : {20.0f, -200.0f}) {  // behind the camera, past the far plane
        auto* n = flare(0.5f);
        EXPECT_EQ(draw(n, 0.0f, 0.0f, z), 0) << z;
        // The flare time stays at 0 although the update was given a step of 1; a visible source
        // reaches 1 in the same run.
        EXPECT_FLOAT_EQ(n->flareTime, 0.0f) << z;
    }
}

TEST_F(FrLensFlareNodeTest, TheViewAngleFadesTheSprites) {
    // Range 90: looking along the node's +Z gives full alpha, at right angles none.
    SvMatrix along, across;
    SvMtxIdentity(&along);
    SvMtxIdentity(&across);
    SvMtxRotateY(&across, &across, 0x4000);
    // The source at the origin is in the middle of the view, which the glare check at the end
    // relies on: 0.5 of 255 is 127.5, cut to 127.
    auto* full = flare(0.0f, 90);
    draw(full, 0.0f, 0.0f, 0.0f, &along);
    // The top byte of the vertex colour is its alpha.
    EXPECT_EQ(full->vertices[0].colour >> 24, 255u);
    auto* none = flare(0.0f, 90);
    draw(none, 0.0f, 0.0f, 0.0f, &across);
    EXPECT_EQ(none->vertices[0].colour >> 24, 0u);
    // At the centre the glare is at its maximum (cell 1 = 0.5).
    EXPECT_EQ(full->glareAlpha, 127u);
}

}  // namespace
