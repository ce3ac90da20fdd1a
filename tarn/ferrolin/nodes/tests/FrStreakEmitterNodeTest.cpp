#include <cmath>

#include "tarn/ferrolin/nodes/FrStreakEmitterNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvImmediate.h"

namespace {

class FrStreakEmitterNodeTest : public FrDrawRig {
  protected:
    // Line streaks of 3 points from the origin at rest, one a time unit, life 10, endless.
    static std::vector<uint32_t> cells() {
        std::vector<uint32_t> c(38, 0);
        c[1] = 3;
        c[2] = 2;  // a box of size 0: the centre
        c[14] = cellFloat(-1.0f);
        c[15] = cellFloat(1.0f);
        c[16] = cellFloat(10.0f);
        c[18] = 1;
        return c;
    }
    const SvTexturedVertex* vertices(const FrStreakEmitterNode* n) const {
        return reinterpret_cast<const SvTexturedVertex*>(n->buffer->record->cpuData);
    }
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST_F(FrStreakEmitterNodeTest, EmissionEndsPreRollAndTheBufferBound) {
    struct Case {
        float end;
        int live;  // after 5 updates of 1.0
    };
    for (const Case& c : {Case{-1.0f, 5}, Case{2.5f, 2}}) {
        std::vector<uint32_t> p = cells();
        p[14] = cellFloat(c.end);
        auto* n = make<FrStreakEmitterNode>(p);
        for (int i = 0; i < 5; ++i)
            step(n, &m_, 1.0f);
        EXPECT_EQ(n->LiveCount(), c.live) << c.end;
    }
    // Pre-roll 2.5 runs steps at 0, 1 and 2: three streaks before the first update.
    std::vector<uint32_t> p = cells();
    p[17] = cellFloat(2.5f);
    auto* pre = make<FrStreakEmitterNode>(p);
    pre->OnStart(&m_, 0.0f);
    EXPECT_EQ(pre->LiveCount(), 3);
    EXPECT_FLOAT_EQ(pre->head->next->next->age, 3.0f);
    // An interval of 0 counts one generation: 3 points x 2 a spawn; the writes stop there.
    std::vector<uint32_t> z = cells();
    z[15] = 0;
    z[18] = 2;
    auto* zero = make<FrStreakEmitterNode>(z);
    for (int i = 0; i < 5; ++i)
        step(zero, &m_, 1.0f);
    EXPECT_EQ(zero->capacity, 6);
    EXPECT_EQ(zero->LiveCount(), 10);
    EXPECT_EQ(zero->counter, 2);
}

TEST_F(FrStreakEmitterNodeTest, HistoriesRibbonsAndColourKeys) {
    // One point a particle still keeps two history points; the ribbon faces the view.
    std::vector<uint32_t> p = cells();
    p[0] = 1;
    p[1] = 1;
    p[11] = cellFloat(2.0f);
    p[22] = p[23] = cellFloat(1.0f);  // velocity y 1
    auto* n = make<FrStreakEmitterNode>(p);
    step(n, &m_, 1.0f);
    step(n, &m_, 1.0f);
    ASSERT_NE(n->head, nullptr);
    EXPECT_EQ(n->head->pointCount, 2);
    const SvTexturedVertex* v = vertices(n);
    // The older streak moved up by 1 then 1; its sides are 1 either way along x.
    const SvTexturedVertex* older = v + 2;
    EXPECT_FLOAT_EQ(older[0].y, 2.0f);
    EXPECT_FLOAT_EQ(std::fabs(older[0].x - older[1].x), 2.0f);
    EXPECT_FLOAT_EQ(older[0].u, 0.0f);
    EXPECT_FLOAT_EQ(older[1].u, 1.0f);
    // Colour keys red at 0 and blue after 2: half way at age 1, blue past the end.
    std::vector<uint32_t> c = cells();
    c[36] = keys(
        {{0, cellFloat(1), 0, 0, cellFloat(1)}, {cellFloat(2), 0, 0, cellFloat(1), cellFloat(1)}});
    auto* k = make<FrStreakEmitterNode>(c);
    step(k, &m_, 1.0f);
    EXPECT_EQ(vertices(k)[0].colour, 0xFF7F007Fu);
    for (int i = 0; i < 3; ++i)
        step(k, &m_, 1.0f);
    EXPECT_EQ(vertices(k)[3 * 3].colour, 0xFFFF0000u);  // the oldest streak, age 4
    // A negative key time breaks the node.
    c[36] = keys({{cellFloat(-1), 0, 0, 0, 0}});
    auto* bad = make<FrStreakEmitterNode>(c);
    step(bad, &m_, 1.0f);
    EXPECT_TRUE(bad->flags & FrNode::kFailed);
}

}  // namespace
