#include "tarn/ferrolin/nodes/FrColorNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"

namespace {

class FrColorNodesTest : public FrDrawRig {
  protected:
    // A key {value, ease 0, duration, power 1, flag 0, continue}.
    static std::vector<uint32_t> key(float value, float duration, int cont) {
        return {cellFloat(value), 0, cellFloat(duration), cellFloat(1), 0, uint32_t(cont), 0};
    }
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST_F(FrColorNodesTest, OperationsCombineIntoTheChosenColour) {
    struct Case {
        int op, second;
        float want[4];
    };
    // The node's colour (0.5, 0.25, 2, 1) onto a target of (1, 1, 1, 1).
    const Case cases[] = {
        {0, 0, {0.5f, 0.25f, 2.0f, 1.0f}},
        {1, 0, {1.5f, 1.25f, 3.0f, 2.0f}},
        {2, 0, {0.5f, 0.75f, -1.0f, 0.0f}},
        {3, 0, {1, 1, 1, 1}},
        {7, 0, {1, 1, 1, 1}},
        {1, 1, {1.5f, 1.25f, 3.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op * 10 + c.second);
        for (int i = 0; i < 4; ++i)
            element_.colour[i] = element_.colour2[i] = 1.0f;
        element_.flags = 0;
        auto* n = make<FrColorConstNode>({cellFloat(0.5f), cellFloat(0.25f), cellFloat(2),
                                          cellFloat(1), uint32_t(c.second), uint32_t(c.op)});
        step(n, &m_, 0.5f);
        const float* target = c.second ? element_.colour2 : element_.colour;
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(target[i], c.want[i]) << i;
        // The primary target is marked written, whatever the operation.
        EXPECT_EQ((element_.flags & kFrElementColourWritten) != 0, c.second == 0);
    }
    // Not visible after its end: it stops applying.
    const uint32_t hidden = cells_->Definition(FrNode::kKeepAfterEnd, 0.0f, 1.0f,
                                               cells_->Cells({cellFloat(0), 0, 0, 0, 0, 0}));
    auto* n = new FrColorConstNode(&context_, &entity_, &element_, FrPtr<const FrNodeDef>(hidden));
    nodes_.push_back(n);
    step(n, &m_, 0.5f);
    EXPECT_FLOAT_EQ(element_.colour[0], 0.0f);
    element_.colour[0] = 1.0f;
    step(n, &m_, 1.0f);
    EXPECT_FLOAT_EQ(element_.colour[0], 1.0f);
}

TEST_F(FrColorNodesTest, KeyChannelsLoopOrHold) {
    const uint32_t loop = keys({key(0, 1, 1), key(1, 1, 1)});
    const uint32_t hold = keys({key(0.3f, 1, 0)});
    const uint32_t once = keys({key(1, 0, 0)});
    auto* n = make<FrColorKeyNode>({loop, hold, once, once, 0, 0, 3});
    ASSERT_FALSE(n->flags & FrNode::kFailed);
    std::vector<float> red;
    for (int i = 0; i < 48; ++i) {
        step(n, &m_, 0.25f);
        red.push_back(n->colour[0]);
    }
    // All keys continue: the channel runs for ever with a period of 2 time units (8 steps).
    EXPECT_FALSE(n->channels[0].stopped);
    for (int i = 8; i < 40; ++i)
        EXPECT_FLOAT_EQ(red[size_t(i)], red[size_t(i + 8)]) << i;
    EXPECT_FLOAT_EQ(red[3], 0.0f);
    EXPECT_FLOAT_EQ(red[7], 1.0f);
    // A key without the continue flag ends the channel on its value.
    EXPECT_FLOAT_EQ(n->colour[1], 0.3f);
    EXPECT_FLOAT_EQ(n->colour[2], 1.0f);
    // A list of keys without time that all continue stops instead of spinning.
    const uint32_t spin = keys({key(0.2f, 0, 1), key(0.4f, 0, 1)});
    auto* s = make<FrColorKeyNode>({spin, hold, once, once, 0, 0, 3});
    step(s, &m_, 0.25f);
    EXPECT_TRUE(s->channels[0].stopped);
    // An empty list breaks the node.
    EXPECT_TRUE(make<FrColorKeyNode>({0, hold, once, once, 0, 0, 3})->flags & FrNode::kFailed);
}

TEST_F(FrColorNodesTest, ZeroPeriodsHoldAndDistanceKeysClamp) {
    // Pulse: period 0, R between 1 and 0, phase 0: held at the middle.
    auto* pulse = make<FrColorPulseNode>(
        {0, cellFloat(1), 0, cellFloat(1), 0, cellFloat(1), 0, cellFloat(1), 0, 0, 0, 0, 3});
    for (int i = 0; i < 4; ++i) {
        step(pulse, &m_, 0.7f);
        EXPECT_FLOAT_EQ(pulse->colour[0], 0.5f);
    }
    // Wave with a drawn period of 0 (unseeded mode 2 over equal bounds).
    std::vector<uint32_t> w(24, 0);
    w[20] = 2;
    w[23] = 3;
    auto* wave = make<FrColorWaveNode>(w);
    step(wave, &m_, 0.7f);
    step(wave, &m_, 0.7f);
    EXPECT_FLOAT_EQ(wave->colour[0], 0.0f);
    // Distance keys at 10 (black) and 20 (white).
    const FrRecordList dk = FrCellList(
        cells_->Cells(
            {keys({{cellFloat(10), 0, 0, 0, 0},
                   {cellFloat(20), cellFloat(1), cellFloat(1), cellFloat(1), cellFloat(1)}})}),
        0);
    struct Case {
        float d, want;
    };
    for (const Case& c :
         {Case{2, 0.0f}, Case{10, 0.0f}, Case{15, 0.5f}, Case{20, 1.0f}, Case{90, 1.0f}}) {
        float out[4] = {};
        ASSERT_TRUE(FrColorAtDistance(dk, c.d, out));
        EXPECT_FLOAT_EQ(out[0], c.want) << c.d;
    }
    float out[4];
    EXPECT_FALSE(FrColorAtDistance(FrRecordList{}, 1.0f, out));
    EXPECT_TRUE(make<FrColorAngleNode>({0, cellFloat(1), 0, 0, 0, 0})->flags & FrNode::kFailed);
}

}  // namespace
