/*
 * Plays short lists of controller nodes and checks the values they feed, read from the probe's
 * records or from the screen's projection. A controller drives the next node that is not a
 * controller, so the order in each list decides what feeds what, and values fed to the same input
 * add up. The fixture registers the node types before anything is played and keeps a screen for
 * the field of view node. The first update after play runs at time 0, so a speed controller shows
 * its speed itself after the second.
 */
#include <cmath>

#include "tarn/ferrolin/nodes/FrControllerNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"

namespace {

// One record of one cell per index; an empty vector gives the empty list that the
// broken-controller test relies on.
FxCell inputs(std::vector<int32_t> indices) {
    std::vector<std::vector<FxCell>> r;
    for (int32_t i : indices)
        r.push_back({fxInt(i)});
    return fxRecords(r);
}

// A speed controller on input 0 with this limit.
FxNode speedController(float speed, int32_t limitMode = 0, float low = 0, float high = 0) {
    return fxNode(701, {inputs({0}), fxFloat(speed), fxInt(0), fxInt(limitMode), fxFloat(low),
                        fxFloat(high)});
}

class FrControllerNodesTest : public FrNodeRig {
  protected:
    void SetUp() override {
        FrNodeRig::SetUp();
        use({550, 700, 701, 704, 710, 712});
        screen_ = new SvScreen();
    }
    // The effect is stopped before the screen is deleted, so no node is running when it goes.
    void TearDown() override {
        stop();
        delete screen_;
        FrNodeRig::TearDown();
    }
    // Runs n updates and returns input 0 of the first record of the last one. The default of two
    // reaches t = 1. Without records it fails the test and returns -1 instead of reading an empty
    // vector.
    float fed(int n = 2) {
        std::vector<ProbeRecord> r;
        for (int i = 0; i < n; ++i)
            r = update();
        EXPECT_FALSE(r.empty());
        return r.empty() ? -1.0f : r[0].inputs[0];
    }
};

TEST_F(FrControllerNodesTest, ControllersAddUpOnTheFieldOfView) {
    // 30 + 15 degrees at t = 1.
    play({speedController(30.0f), speedController(15.0f), fxNode(550, {})});
    update();
    update();
    // A reference, so the checks after the second play see the new projection.
    const SvProjection& p = screen_->projection;
    EXPECT_EQ(p.type, 0u);
    // The angle passes through whole steps of 65536 per turn: 45 degrees become 8192 steps, then
    // about 0.7854 radians.
    EXPECT_FLOAT_EQ(p.fov, float(int32_t(45.0f * 182.04445f)) * 9.58738e-5f);
    // Nothing fed: orthographic.
    play({fxNode(550, {})});
    update();
    EXPECT_EQ(p.type, 1u);
    EXPECT_FLOAT_EQ(p.fov, 0.0f);
}

TEST_F(FrControllerNodesTest, AControllerSkipsControllersToItsTarget) {
    // A step controller (rate 2, fed x step) before a speed controller: both drive the probe.
    play({fxNode(700, {inputs({0, 1}), fxFloat(2)}), speedController(3.0f)});
    update();
    const std::vector<ProbeRecord> r = update();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].inputs[0], 2.0f + 3.0f);
    EXPECT_FLOAT_EQ(r[0].inputs[1], 2.0f);
    // Node 2 is the probe that play appends; node 1 is itself a controller and is passed over.
    EXPECT_EQ(static_cast<FrController*>(firstNode())->target, nodeAt(2));
    EXPECT_EQ(static_cast<FrController*>(nodeAt(1))->target, nodeAt(2));
}

TEST_F(FrControllerNodesTest, LimitModesClampAndWrap) {
    struct Case {
        int32_t mode;
        float v, low, high, expect;
    };
    // Mode 2 wraps, so 370 becomes 10 and -10 becomes 350; mode 1 clamps 5 to 1; mode 0 ignores
    // the bounds.
    for (const Case& c : {Case{2, 370, 0, 360, 10}, Case{2, -10, 0, 360, 350}, Case{1, 5, 0, 1, 1},
                          Case{0, 5, 0, 1, 5}}) {
        play({speedController(c.v, c.mode, c.low, c.high)});
        EXPECT_FLOAT_EQ(fed(), c.expect) << c.mode << " " << c.v;
    }
}

TEST_F(FrControllerNodesTest, SpreadGivesEachCopyItsShare) {
    // Three copies divide 0..10 into 0, 5 and 10, while a single copy takes the middle, 5.
    for (int32_t copies : {3, 1}) {
        play({fxNode(712, {inputs({0}), fxFloat(0), fxFloat(10)})}, copies);
        const std::vector<ProbeRecord> r = update();
        ASSERT_EQ(int32_t(r.size()), copies);
        if (copies == 3) {
            EXPECT_FLOAT_EQ(r[0].inputs[0], 0.0f);
            EXPECT_FLOAT_EQ(r[1].inputs[0], 5.0f);
            EXPECT_FLOAT_EQ(r[2].inputs[0], 10.0f);
        } else {
            EXPECT_FLOAT_EQ(r[0].inputs[0], 5.0f);
        }
    }
}

TEST_F(FrControllerNodesTest, CurveNeedsTwoKeysAndFollowsThem) {
    auto key = [](float duration, float v) {
        return std::vector<FxCell>{fxFloat(duration), fxFloat(v), fxFloat(0), fxFloat(0),
                                   fxFloat(0),        fxFloat(0), fxInt(0)};
    };
    play({fxNode(710, {inputs({0}), fxRecords({key(2, 4)}), fxInt(0)})});
    update();
    EXPECT_TRUE(firstNode()->flags & FrNode::kFailed);

    play({fxNode(710, {inputs({0}), fxRecords({key(2, 4), key(0, 10)}), fxInt(0)})});
    // The first key is read at t = 0. Two more updates reach t = 2, where its duration ends and
    // the second key's value is due.
    EXPECT_NEAR(fed(1), 4.0f, 1e-4f);
    update();
    EXPECT_NEAR(fed(1), 10.0f, 1e-3f);
}

TEST_F(FrControllerNodesTest, BrokenWithoutInputsOrTarget) {
    play({fxNode(701, {inputs({}), fxFloat(1), fxInt(0)})});
    update();
    EXPECT_TRUE(firstNode()->flags & FrNode::kFailed);
    // The last argument leaves out the probe, so the controller has no node to drive.
    play({speedController(1.0f)}, 1, false);
    update();
    EXPECT_TRUE(firstNode()->flags & FrNode::kFailed);
    // A random step of an unknown mode leaves its value at 0.
    play({fxNode(704, {inputs({0}), fxFloat(1), fxFloat(2), fxInt(7)})});
    EXPECT_FLOAT_EQ(fed(), 0.0f);
}

}  // namespace
