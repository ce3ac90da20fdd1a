// Camera, facing, billboard, texture offset and element speed nodes.
#include "tarn/ferrolin/nodes/FrCameraNodes.h"
#include "tarn/ferrolin/nodes/FrSurfaceNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"

namespace {

class FrCameraNodesTest : public FrNodeRig {
  protected:
    void SetUp() override {
        FrNodeRig::SetUp();
        use({150, 301, 303, 450, 452, 612, 650, 700});
    }
    void TearDown() override {
        stop();
        delete camera_;
        FrNodeRig::TearDown();
    }
    void look(SvVector eye, SvVector at) {
        if (!camera_)
            camera_ = new SvCamera();
        camera_->SetEyeTarget(&eye, &at);
    }
    static void expectHalfTurnAboutY(const SvMatrix& m) {
        EXPECT_NEAR(m.m[0][0], -1.0f, 1e-5f);
        EXPECT_NEAR(m.m[1][1], 1.0f, 1e-5f);
        EXPECT_NEAR(m.m[2][2], -1.0f, 1e-5f);
        EXPECT_NEAR(m.m[0][2], 0.0f, 1e-5f);
    }
};

TEST_F(FrCameraNodesTest, RollNeedsACameraAndTakesInputZero) {
    // A step controller feeds 90 degrees per time unit into input 0, one into input 1.
    auto nodes = [] {
        return std::vector<FxNode>{fxNode(700, {fxRecords({{fxInt(0)}}), fxFloat(90)}),
                                   fxNode(700, {fxRecords({{fxInt(1)}}), fxFloat(30)}),
                                   fxNode(452, {fxInt(0)})};
    };
    play(nodes());
    update();  // no camera: nothing
    look({0, 0, 10, 1}, {0, 0, 0, 1});
    camera_->SetRoll(5);
    play(nodes());
    update();
    EXPECT_EQ(camera_->GetRoll(), 16384);
    // Relative: added to the camera's roll.
    play({fxNode(700, {fxRecords({{fxInt(0)}}), fxFloat(90)}), fxNode(452, {fxInt(1)})});
    update();
    EXPECT_EQ(camera_->GetRoll(), 2 * 16384);
}

TEST_F(FrCameraNodesTest, EyeNodeMovesTheCamera) {
    look({0, 0, 10, 1}, {0, 0, 0, 1});
    play({fxNode(450, {fxInt(0)})});
    instance_->SetMatrix({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 4, 5, 1}}});
    update();
    SvVector eye;
    camera_->GetPosition(&eye);
    EXPECT_FLOAT_EQ(eye.x, 3.0f);
    EXPECT_FLOAT_EQ(eye.z, 5.0f);
}

TEST_F(FrCameraNodesTest, FacingModes) {
    // Mode 0 looking straight down -Z: the half-turn fallback, placed at the eye.
    look({0, 0, 0, 1}, {0, 0, -10, 1});
    play({fxNode(
        612, {fxInt(0), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(0)})});
    expectHalfTurnAboutY(after(1));
    // Mode 2 with the height minimum above the maximum: the minimum.
    look({0, 5, 0, 1}, {0, 0, -10, 1});
    play({fxNode(
        612, {fxInt(2), fxFloat(0), fxFloat(1), fxFloat(1), fxFloat(0), fxFloat(8), fxFloat(2)})});
    const SvMatrix m = after(1);
    EXPECT_FLOAT_EQ(m.m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 8.0f);
}

TEST_F(FrCameraNodesTest, FullBillboardWithTheCameraBehindTurnsHalfAboutY) {
    look({0, 0, -10, 1}, {0, 0, 0, 1});
    play({fxNode(150, {fxInt(0), fxFloat(0), fxInt(0)})});
    const SvMatrix m = after(1, 0.5f);
    expectHalfTurnAboutY(m);
    // Moved towards the eye by the step.
    EXPECT_NEAR(m.m[3][2], -0.5f, 1e-5f);
    // Screen-aligned: the rows face the camera.
    look({0, 0, 10, 1}, {0, 0, 0, 1});
    play({fxNode(150, {fxInt(1), fxFloat(0), fxInt(0)})});
    const SvMatrix s = after(1, 0.0f);
    EXPECT_NEAR(s.m[2][2], 1.0f, 1e-5f);
    EXPECT_NEAR(s.m[1][1], 1.0f, 1e-5f);
}

TEST_F(FrCameraNodesTest, ElementSpeedWithoutInputIsZero) {
    play({fxNode(700, {fxRecords({{fxInt(0)}}), fxFloat(2)}), fxNode(650, {})});
    update();
    FrElementBlock* b = firstNode()->elementBlock;
    EXPECT_TRUE(b->flags & kFrElementSpeedOn);
    EXPECT_FLOAT_EQ(b->speed, 2.0f);
    play({fxNode(650, {})});
    update();
    b = firstNode()->elementBlock;
    EXPECT_TRUE(b->flags & kFrElementSpeedOn);
    EXPECT_FLOAT_EQ(b->speed, 0.0f);
}

TEST_F(FrCameraNodesTest, ViewAngleRatesAndScroll) {
    use({300});
    // Records {0..10 at 0.01, 10..30 at 0.02}: 20 degrees give 0.1 + 0.2, -20 the same
    // wrapped to 0.7; 40 lies past them: 0.
    const FxCell rates = fxRecords(
        {{fxFloat(0), fxFloat(10), fxFloat(0.01f)}, {fxFloat(10), fxFloat(30), fxFloat(0.02f)}});
    play({fxNode(300, {fxFloat(0), fxFloat(0), fxFloat(1), fxInt(0), rates, rates})});
    update();
    const FrRecordList list = FrRecordList::At(FrRecWord(firstNode()->params, 36));
    ASSERT_EQ(list.count, 2u);
    EXPECT_NEAR(FrViewAngleOffset(list, 20.0f), 0.3f, 1e-6f);
    EXPECT_NEAR(FrViewAngleOffset(list, -20.0f), 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(FrViewAngleOffset(list, 40.0f), 0.0f);

    // Scroll (0.25, 0.5) per time unit: from 0, wrapped once into 0..1.
    play({fxNode(301, {fxFloat(0.25f), fxFloat(0.5f), fxInt(0), fxInt(0)})});
    for (int i = 0; i < 4; ++i)
        update();
    auto* n = static_cast<FrUvScrollNode*>(firstNode());
    EXPECT_FLOAT_EQ(n->offset[0], 0.75f);
    EXPECT_FLOAT_EQ(n->offset[1], 0.5f);
}

}  // namespace
