// Placement, spin, offset and key sequence motion nodes.
#include "tarn/ferrolin/nodes/FrKeyMotionNodes.h"
#include "tarn/ferrolin/nodes/FrOffsetNodes.h"
#include "tarn/ferrolin/nodes/FrPlacementNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"
#include "tarn/sv/SvGraphicsSystem.h"

namespace {

class FrMotionNodesTest : public FrNodeRig {
  protected:
    void SetUp() override {
        FrNodeRig::SetUp();
        use({0, 1, 5, 8, 9, 13, 22, 60, 61, 62, 63});
    }
    static void expectAt(const SvMatrix& m, float x, float y, float z) {
        EXPECT_NEAR(m.m[3][0], x, 1e-4f);
        EXPECT_NEAR(m.m[3][1], y, 1e-4f);
        EXPECT_NEAR(m.m[3][2], z, 1e-4f);
    }
};

TEST_F(FrMotionNodesTest, ArcPlacementSpreadsTheCopies) {
    struct Case {
        int32_t copies, start, end;
        std::vector<int32_t> angles;
    };
    for (const Case& c : {Case{4, 0, 0, {0, 0x4000, 0x8000, 0xC000}},
                          Case{3, 0, 0x4000, {0, 0x2000, 0x4000}}, Case{1, 0, 0x4000, {0}}}) {
        // Axis Z, arc mode, distance factor 10.
        play({fxNode(60, {fxInt(2), fxInt(c.start), fxInt(c.end), fxFloat(10), fxInt(0)})},
             c.copies);
        const std::vector<ProbeRecord> r = update();
        ASSERT_EQ(r.size(), c.angles.size());
        for (size_t i = 0; i < c.angles.size(); ++i) {
            EXPECT_EQ(static_cast<FrArcPlacementNode*>(nodeAt(0, int(i)))->angle, c.angles[i])
                << c.copies << " copies, copy " << i;
            const float a = float(c.angles[i]) * 9.58738e-5f;
            expectAt(r[i].m, 10.0f * std::cos(a), 10.0f * std::sin(a), 0.0f);
        }
    }
}

TEST_F(FrMotionNodesTest, LineAndRecordPlacement) {
    // One copy sits at the midpoint of the line.
    play({fxNode(61, {fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(2), fxFloat(4), fxFloat(6)})});
    expectAt(after(1), 1.0f, 2.0f, 3.0f);
    // Kind 0: copy 4 of three records takes record 1 (at x = 1, scaled 2 on x).
    auto record = [](float x) {
        return std::vector<FxCell>{fxFloat(x), fxFloat(0), fxFloat(0), fxFloat(0), fxFloat(0),
                                   fxFloat(0), fxFloat(2), fxFloat(1), fxFloat(1)};
    };
    play({fxNode(62, {fxRecords({record(0), record(1), record(2)}), fxInt(0)})}, 5);
    const std::vector<ProbeRecord> r = update();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(static_cast<FrRandomPlacementNode*>(nodeAt(0, 4))->picked, 1);
    expectAt(r[4].m, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(r[4].m.m[0][0], 2.0f);
}

TEST_F(FrMotionNodesTest, APathOfOnePointPlacesNothing) {
    auto point = [](float x) {
        return std::vector<FxCell>{fxFloat(x), fxFloat(0), fxFloat(0), fxInt(1), fxInt(1)};
    };
    // Open, by length, reference +X.
    play({fxNode(63, {fxInt(0), fxInt(0), fxInt(0), fxRecords({point(5)})})}, 2);
    std::vector<ProbeRecord> r = update();
    ASSERT_EQ(r.size(), 2u);
    expectAt(r[1].m, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(nodeAt(0, 1)->flags & FrNode::kFailed);
    // Two points: copy 1 of 2 at the end of the path.
    play({fxNode(63, {fxInt(0), fxInt(0), fxInt(4), fxRecords({point(0), point(8)})})}, 2);
    r = update();
    ASSERT_EQ(r.size(), 2u);
    expectAt(r[1].m, 8.0f, 0.0f, 0.0f);
}

TEST_F(FrMotionNodesTest, SpinFollowsHalfATSquared) {
    // 90 degrees per time unit squared about Z on the local time: 45 degrees at t = 1.
    play({fxNode(22, {fxFloat(0), fxFloat(0), fxFloat(90), fxInt(0)})});
    update();
    update();
    auto* n = static_cast<FrSpinNode*>(firstNode());
    EXPECT_EQ(n->out[2], int32_t(45.0f * 182.04445f));
    update();
    EXPECT_EQ(n->out[2], int32_t(45.0f * 182.04445f) + int32_t(135.0f * 182.04445f));
}

TEST_F(FrMotionNodesTest, AccelerationStartsAtZeroOnTheLocalTime) {
    struct Case {
        int32_t timeBase;
        float x;
    };
    // A = (2, 0, 0), window from 3, world offset mode 1.
    for (const Case& c : {Case{0, 0.0f}, Case{1, 9.0f}}) {
        play({fxNode(5,
                     {fxFloat(2), fxFloat(0), fxFloat(0), fxFloat(2), fxFloat(0), fxFloat(0),
                      fxInt(0), fxInt(c.timeBase), fxInt(1), fxInt(-1)},
                     0, 3.0f)});
        expectAt(after(4), c.x, 0.0f, 0.0f);
    }
}

TEST_F(FrMotionNodesTest, KeepAfterEndWithoutVisibleStopsMoving) {
    struct Case {
        uint32_t flags;
        float x;
    };
    // V = (1, 0, 0) x t in the window [0, 1]; after it the last offset (1) or nothing.
    for (const Case& c : {Case{FrNode::kKeepAfterEnd, 0.0f},
                          Case{FrNode::kKeepAfterEnd | FrNode::kVisible, 1.0f}}) {
        play({fxNode(1, {fxFloat(1), fxFloat(0), fxFloat(0), fxInt(0), fxInt(1), fxInt(-1)},
                     c.flags, 0.0f, 1.0f)});
        expectAt(after(2), 1.0f, 0.0f, 0.0f);
        expectAt(after(2), c.x, 0.0f, 0.0f);
    }
}

TEST_F(FrMotionNodesTest, APathNeedsTwoKeys) {
    auto key = [](float t, float x) {
        return std::vector<FxCell>{fxFloat(t), fxFloat(x), fxFloat(0), fxFloat(0), fxFloat(0),
                                   fxFloat(0), fxFloat(0), fxFloat(0), fxInt(0)};
    };
    play({fxNode(9, {fxRecords({key(0, 1)}), fxInt(0), fxInt(1), fxInt(-1)})});
    update();
    EXPECT_TRUE(firstNode()->flags & FrNode::kFailed);
    play({fxNode(9, {fxRecords({key(0, 0), key(2, 6)}), fxInt(0), fxInt(1), fxInt(-1)})});
    expectAt(after(1), 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(after(2).m[3][0], 6.0f, 1e-3f);
}

// A position key: (x, 0, 0) in world space.
std::vector<FxCell> positionKey(float x, float duration, int32_t next) {
    return {fxFloat(x), fxFloat(0), fxFloat(0), fxInt(0),    fxFloat(duration), fxFloat(1),
            fxInt(0),   fxInt(1),   fxInt(0),   fxInt(next), fxInt(-1)};
}

TEST_F(FrMotionNodesTest, KeySequencesEndWrapAndHold) {
    // All continuing with duration 0: over at the first update.
    play({fxNode(8, {fxRecords({positionKey(1, 0, 1), positionKey(2, 0, 1)}), fxInt(0)})});
    update();
    EXPECT_TRUE(firstNode()->flags & FrNode::kFailed);

    // Keys of 1 and 1 all continuing, started at t = 5 (2.5 cycles): half way, at key 1's start.
    play(
        {fxNode(8, {fxRecords({positionKey(0, 1, 1), positionKey(10, 1, 1)}), fxInt(1)}, 0, 5.0f)});
    std::vector<ProbeRecord> r;
    for (int i = 0; i < 11; ++i)
        r = update(0.5f);
    expectAt(r[0].m, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(static_cast<FrPositionKeyNode*>(firstNode())->seq.index, 1);
    expectAt(after(1, 0.5f), 5.0f, 0.0f, 0.0f);

    // A last key that does not continue holds.
    play({fxNode(8, {fxRecords({positionKey(0, 1, 1), positionKey(4, 1, 0)}), fxInt(0)})});
    expectAt(after(6), 4.0f, 0.0f, 0.0f);
}

TEST_F(FrMotionNodesTest, PathModesMapAndCameraModesNeedACamera) {
    auto key = [](float t, float x) {
        return std::vector<FxCell>{fxFloat(t), fxFloat(x), fxFloat(0), fxFloat(0), fxFloat(0),
                                   fxFloat(0), fxFloat(0), fxFloat(0), fxInt(0)};
    };
    struct Case {
        int32_t data, mode;
    };
    for (const Case& c : {Case{-1, 0}, Case{0, 2}, Case{1, 1}, Case{3, 3}, Case{5, 5}}) {
        play({fxNode(9, {fxRecords({key(0, 0), key(1, 4)}), fxInt(0), fxInt(c.data), fxInt(-1)})});
        update();
        EXPECT_EQ(static_cast<FrPathNode*>(firstNode())->mode, c.mode) << c.data;
        EXPECT_EQ((firstNode()->state & FrNode::kDrawable) != 0, c.mode == 5) << c.data;
    }
    // Mode 3 (camera offset) moves nothing without a camera.
    play({fxNode(9, {fxRecords({key(0, 0), key(1, 4)}), fxInt(0), fxInt(3), fxInt(-1)})});
    expectAt(after(2), 0.0f, 0.0f, 0.0f);
}

TEST_F(FrMotionNodesTest, ScreenKeysSitAtTheirAnchors) {
    // Key: x anchor, x scaled, y anchor, y scaled, position (10, 20, 0), held, set flag.
    auto key = [](int32_t xAnchor) {
        return std::vector<FxCell>{fxInt(xAnchor), fxInt(0),   fxInt(0), fxInt(0),   fxFloat(10),
                                   fxFloat(20),    fxFloat(0), fxInt(0), fxFloat(0), fxFloat(1),
                                   fxInt(0),       fxInt(1),   fxInt(0), fxInt(-1)};
    };
    play({fxNode(13, {fxRecords({key(0)}), fxInt(0)})});
    expectAt(after(2), 10.0f, 20.0f, 0.0f);
    // Anchor 2: the middle of the display.
    ASSERT_GT(SvGetDisplayWidth(), 0.0f);
    play({fxNode(13, {fxRecords({key(2)}), fxInt(0)})});
    expectAt(after(2), 10.0f + SvGetDisplayWidth() / 2.0f, 20.0f, 0.0f);
}

}  // namespace
