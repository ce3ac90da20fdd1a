#include <gtest/gtest.h>

#include "tarn/ferrolin/nodes/FrEventNodes.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"

namespace {

struct Fired {
    float at;
    int32_t a, b;
};
std::vector<Fired> g_fired;
float g_now = 0.0f;
void record(int32_t kind, int32_t a, int32_t b, float, float) {
    if (kind == 3)
        g_fired.push_back({g_now, a, b});
}

class FrEventNodesTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        g_fired.clear();
        context_.callback = &record;
    }
    // Events of these delays (arguments 10 + i and 20 + i, local time), repeated.
    FrTimedEventNode* timed(const std::vector<float>& delays, int32_t repeats) {
        std::vector<std::vector<uint32_t>> events;
        for (size_t i = 0; i < delays.size(); ++i)
            events.push_back({cellFloat(delays[i]), cellFloat(10.0f + float(i)),
                              cellFloat(20.0f + float(i)), 0});
        return make<FrTimedEventNode>({uint32_t(repeats), keys(events)});
    }
    // Updates of `dt` from time 0 until `until`; the times events fired at.
    std::vector<float> run(FrNode* n, float dt, float until) {
        SvMatrix m;
        SvMtxIdentity(&m);
        g_now = 0.0f;
        step(n, &m, 0.0f);
        while (g_now < until) {
            g_now += dt;
            step(n, &m, dt);
        }
        std::vector<float> at;
        for (const Fired& f : g_fired)
            at.push_back(f.at);
        return at;
    }
};

TEST_F(FrEventNodesTest, TimedEventsFollowTheirDelaysAndRepeats) {
    auto* once = timed({1, 2}, 1);
    EXPECT_EQ(run(once, 1.0f, 10.0f), (std::vector<float>{1, 3, 4, 6}));
    EXPECT_TRUE(once->flags & kFrFinished);
    ASSERT_EQ(g_fired.size(), 4u);
    EXPECT_EQ(g_fired[1].a, 11);
    EXPECT_EQ(g_fired[1].b, 21);

    g_fired.clear();
    auto* always = timed({1, 2}, -1);
    EXPECT_EQ(run(always, 1.0f, 12.0f), (std::vector<float>{1, 3, 4, 6, 7, 9, 10, 12}));
    EXPECT_FALSE(always->flags & kFrFinished);

    // Two event times passed in one update both fire in it.
    g_fired.clear();
    EXPECT_EQ(run(timed({1, 1, 5}, 0), 2.5f, 10.0f), (std::vector<float>{2.5f, 2.5f, 7.5f}));

    // Zero delays for ever: at most the whole list in one update, never without end.
    g_fired.clear();
    const std::vector<float> zero = run(timed({0, 0}, -1), 1.0f, 2.0f);
    ASSERT_GE(zero.size(), 2u);
    EXPECT_LE(zero.size(), 6u);
    EXPECT_EQ(zero[0], 0.0f);
    EXPECT_EQ(zero[1], 0.0f);

    // An empty list is broken.
    EXPECT_TRUE(make<FrTimedEventNode>({0, 0})->flags & kFrBroken);
}

TEST(FrNodeClassTableTest, ModelEventAndGeometryClassesAreListed) {
    for (int32_t type : {602, 606, 611, 614, 630})
        EXPECT_NE(FrNodesFindClass(type), nullptr) << type;
}

}  // namespace
