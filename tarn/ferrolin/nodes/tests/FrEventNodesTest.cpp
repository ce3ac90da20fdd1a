#include <gtest/gtest.h>

#include "tarn/ferrolin/nodes/FrEventNodes.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/motion/SvMotionSource.h"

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

namespace {

// A motion source whose frames the test sets; node i sits i up.
struct FakeSource : SvMotionSource {
    float GetCurrentTime() const override { return frame; }
    int GetLocatorCount() const override { return 0; }
    int GetLocatorMatrix(SvMatrix*, const SvMatrix*, int, float) const override { return 0; }
    int FindLocator(int32_t) const override { return -1; }
    void SetFrame(float f) override {
        frame = f;
        set.push_back(f);
    }
    float GetFrame() const override { return frame; }
    float GetFrameCount() const override { return 60.0f; }
    int GetNodeMatrix(SvMatrix* out, int i) const override {
        SvMtxIdentity(out);
        out->m[3][1] = float(i);
        return 1;
    }
    float frame = 0.0f;
    std::vector<float> set;
};

struct FrameFired {
    float at, frame;
    int32_t a;
};
std::vector<FrameFired> g_frames;
FakeSource* g_source = nullptr;
void recordFrame(int32_t kind, int32_t a, int32_t, float frame, float) {
    if (kind == 3)
        g_frames.push_back({g_source->frame, frame, a});
}
struct MatrixFired {
    SvMatrix m;
    int32_t node;
    float frame;
};
std::vector<MatrixFired> g_matrices;
void recordMatrix(int32_t kind, const SvMatrix* m, int32_t node, float frame) {
    if (kind == 3)
        g_matrices.push_back({*m, node, frame});
}

TEST_F(FrEventNodesTest, FrameEventsFirePerPassAndRearmOnAWrap) {
    FakeSource source;
    g_source = &source;
    entity_.motionSource = &source;
    context_.callback = &recordFrame;
    g_frames.clear();
    // Events at -1, -100, 59.5 and 1 (first argument 0-3).
    std::vector<std::vector<uint32_t>> events;
    const float at[] = {-1.0f, -100.0f, 59.5f, 1.0f};
    for (int i = 0; i < 4; ++i)
        events.push_back({cellFloat(at[i]), cellFloat(float(i)), cellFloat(0.0f)});
    auto* n = make<FrFrameEventNode>({keys(events)});
    ASSERT_FALSE(n->flags & kFrBroken);
    SvMatrix m;
    SvMtxIdentity(&m);
    struct Step {
        float frame;
        std::vector<int32_t> fired;  // first arguments, in order
    };
    const Step steps[] = {
        {0, {1}},        // -100 counts back to frame 0
        {57, {3}},       // frame 1
        {58, {0}},       // -1 on 60 frames is frame 58
        {59, {}},        // 59.5 not yet
        {2, {2, 1, 3}},  // the wrap fires 59.5, then frames 0 and 1 again
        {2, {}},
    };
    for (const Step& s : steps) {
        g_frames.clear();
        source.frame = s.frame;
        step(n, &m, 1.0f);
        std::vector<int32_t> fired;
        for (const FrameFired& f : g_frames)
            fired.push_back(f.a);
        EXPECT_EQ(fired, s.fired) << s.frame;
    }
    // Without a motion source nothing happens; an empty list is broken.
    entity_.motionSource = nullptr;
    g_frames.clear();
    source.frame = 0.0f;
    step(n, &m, 1.0f);
    EXPECT_TRUE(g_frames.empty());
    EXPECT_TRUE(make<FrFrameEventNode>({keys({})})->flags & kFrBroken);
}

TEST_F(FrEventNodesTest, FrameAttachHandsOverTheNodeMatrix) {
    FakeSource source;
    entity_.motionSource = &source;
    context_.matrixCallback = &recordMatrix;
    g_matrices.clear();
    // Frame 10 at node 2, moved 1 along x, turned a quarter about Z, scaled by 2; and every
    // update at node 1.
    const std::vector<uint32_t> at10 = {cellFloat(10), 2,
                                        cellFloat(1),  cellFloat(0),
                                        cellFloat(0),  cellFloat(0),
                                        cellFloat(0),  cellFloat(90),
                                        cellFloat(2),  cellFloat(2),
                                        cellFloat(2)};
    const std::vector<uint32_t> always = {cellFloat(-1), 1,
                                          cellFloat(0),  cellFloat(0),
                                          cellFloat(0),  cellFloat(0),
                                          cellFloat(0),  cellFloat(0),
                                          cellFloat(1),  cellFloat(1),
                                          cellFloat(1)};
    auto* n = make<FrFrameAttachNode>({keys({at10, always})});
    SvMatrix m;
    SvMtxIdentity(&m);
    source.frame = 5.0f;
    step(n, &m, 1.0f);
    ASSERT_EQ(g_matrices.size(), 1u);
    EXPECT_EQ(g_matrices[0].node, 1);
    EXPECT_FLOAT_EQ(g_matrices[0].m.m[3][1], 1.0f);
    EXPECT_FLOAT_EQ(g_matrices[0].frame, 5.0f);
    g_matrices.clear();
    source.set.clear();
    source.frame = 12.0f;
    step(n, &m, 1.0f);
    ASSERT_EQ(g_matrices.size(), 2u);
    const MatrixFired& f = g_matrices[0];
    EXPECT_EQ(f.node, 2);
    EXPECT_FLOAT_EQ(f.frame, 10.0f);
    EXPECT_NEAR(f.m.m[3][0], 1.0f, 1e-5f);
    EXPECT_NEAR(f.m.m[3][1], 2.0f, 1e-5f);
    EXPECT_NEAR(f.m.m[0][1], 2.0f, 1e-4f);  // x turned onto y, twice as long
    EXPECT_NEAR(f.m.m[1][0], -2.0f, 1e-4f);
    EXPECT_NEAR(f.m.m[2][2], 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.m.m[0][3], 0.0f);  // only the first three columns scale
    // The source was moved to the event's frame and back to its own.
    EXPECT_EQ(source.set, (std::vector<float>{10.0f, 12.0f}));
    EXPECT_FLOAT_EQ(source.frame, 12.0f);
}

}  // namespace
