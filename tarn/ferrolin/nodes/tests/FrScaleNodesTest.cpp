#include "tarn/ferrolin/nodes/FrScaleNodes.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"

namespace {

class FrScaleNodesTest : public FrNodeRig {
  protected:
    void SetUp() override {
        FrNodeRig::SetUp();
        use({40, 41, 44, 46, 50});
    }
    static void expectScale(const SvMatrix& m, float x, float y, float z) {
        EXPECT_FLOAT_EQ(m.m[0][0], x);
        EXPECT_FLOAT_EQ(m.m[1][1], y);
        EXPECT_FLOAT_EQ(m.m[2][2], z);
        EXPECT_FLOAT_EQ(m.m[0][3], 0.0f);
        EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
    }
};

TEST_F(FrScaleNodesTest, SpeedAddsToOneAndStepIsTheProductItself) {
    // Speed (0.5, 0, 0) on the entity clock: at t = 2 the scale is (2, 1, 1).
    play({fxNode(41, {fxFloat(0.5f), fxFloat(0), fxFloat(0), fxInt(1)})});
    expectScale(after(3), 2.0f, 1.0f, 1.0f);
    // A step node of rate (1, 1, 1) scales by the frame step.
    play({fxNode(40, {fxFloat(1), fxFloat(1), fxFloat(1)})});
    expectScale(after(2, 0.25f), 0.25f, 0.25f, 0.25f);
    // Rate keys of (1, 1, 1) per time unit build the scale up from 0.
    const FxCell keys = fxRecords({{fxFloat(1), fxFloat(1), fxFloat(1), fxInt(0), fxFloat(1),
                                    fxFloat(1), fxInt(0), fxInt(0), fxInt(-1)}});
    play({fxNode(50, {keys, fxInt(0)})});
    expectScale(after(1), 1.0f, 1.0f, 1.0f);
}

TEST_F(FrScaleNodesTest, UniformRandomSpeedGrowsAllAxesTogether) {
    for (int32_t uniform : {1, 0}) {
        // x speed drawn from [1, 3], y and z from [0, 0].
        play({fxNode(44, {fxFloat(1), fxFloat(0), fxFloat(0), fxFloat(3), fxFloat(0), fxFloat(0),
                          fxInt(0), fxInt(0), fxInt(uniform)})});
        const SvMatrix m = after(2);
        EXPECT_GT(m.m[0][0], 2.0f) << uniform;
        if (uniform) {
            EXPECT_FLOAT_EQ(m.m[1][1], m.m[0][0]);
            EXPECT_FLOAT_EQ(m.m[2][2], m.m[0][0]);
        } else {
            EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
        }
    }
}

TEST_F(FrScaleNodesTest, SwingBetweenFactorsHasItsCentreAndHalfRange) {
    play({fxNode(46, {fxFloat(4), fxFloat(0.5f), fxFloat(1.5f), fxFloat(1), fxFloat(1), fxFloat(1),
                      fxFloat(1), fxFloat(0), fxInt(0)})});
    update();
    auto* n = static_cast<FrScaleOscillateNode*>(firstNode());
    EXPECT_FLOAT_EQ(n->swing.centre[0], 1.0f);
    EXPECT_FLOAT_EQ(n->swing.half[0], 0.5f);
    EXPECT_FLOAT_EQ(n->swing.frequency, 90.0f);
    expectScale(after(1), 1.5f, 1.0f, 1.0f);
}

}  // namespace
