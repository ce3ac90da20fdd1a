#include <cmath>

#include "tarn/ferrolin/nodes/FrRotationNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"

namespace {

class FrRotationNodesTest : public FrNodeRig {};

TEST_F(FrRotationNodesTest, DegreesTruncateTowardZeroIntoAngleUnits) {
    use({20});
    struct Case {
        float degrees;
        int32_t units;
    };
    for (const Case& c : {Case{90.0f, 16384}, Case{0.01f, 1}, Case{-0.01f, -1},
                          Case{-90.01f, -16385}, Case{360.0f, 65536}}) {
        // A step node of rate (d, 0, 0) over a step of 1.
        play({fxNode(20, {fxFloat(c.degrees), fxFloat(0), fxFloat(0)})});
        update();
        auto* n = static_cast<FrRotStepNode*>(firstNode());
        EXPECT_EQ(n->out[0], c.units) << c.degrees;
        EXPECT_EQ(n->out[1], 0);
    }
}

TEST_F(FrRotationNodesTest, ResetKeepsTheTranslationOnly) {
    use({20, 31});
    // Turned 90 degrees about Z, then reset.
    play({fxNode(20, {fxFloat(0), fxFloat(0), fxFloat(90)}), fxNode(31, {})});
    SvMatrix world = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4, 5, 6, 1}}};
    instance_->SetMatrix(world);
    const SvMatrix m = after(2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << c;
    EXPECT_FLOAT_EQ(m.m[3][0], 4.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 5.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], 6.0f);
}

TEST_F(FrRotationNodesTest, KeepAfterEndAppliesOnlyWhileVisible) {
    use({20});
    struct Case {
        uint32_t flags;
        bool applied;
    };
    for (const Case& c : {Case{FrNode::kKeepAfterEnd, false},
                          Case{FrNode::kKeepAfterEnd | FrNode::kVisible, true}, Case{0, false}}) {
        play({fxNode(20, {fxFloat(0), fxFloat(0), fxFloat(90)}, c.flags, 0.0f, 1.0f)});
        update();
        update();
        const SvMatrix m = after(2);  // past the window
        EXPECT_EQ(std::fabs(m.m[0][0]) < 1e-4f, c.applied) << c.flags;
    }
}

}  // namespace

namespace {

TEST_F(FrRotationNodesTest, KeysTooShortForTheCarriedTimeDoNotHang) {
    use({28});
    // Two looping keys of 1e-5 (a total below the wrap threshold) started at t = 1000: the
    // walk stops after a bounded number of keys and the sequence keeps running.
    auto key = [](float v) {
        return std::vector<FxCell>{fxFloat(0), fxFloat(0), fxFloat(v), fxInt(0), fxFloat(1e-5f),
                                   fxFloat(1), fxInt(0),   fxInt(1),   fxInt(-1)};
    };
    play({fxNode(28, {fxRecords({key(10), key(20)}), fxInt(1)}, 0, 1000.0f)});
    update(1000.0f);
    update(1000.0f);
    update(1000.0f);
    EXPECT_FALSE(firstNode()->flags & FrNode::kFailed);
    EXPECT_TRUE(firstNode()->flags & FrNode::kRunning);
}

}  // namespace
