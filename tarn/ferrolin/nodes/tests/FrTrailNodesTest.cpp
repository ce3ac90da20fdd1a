/*
 * Checks the ribbon, blade and key ribbon trail nodes by feeding them hand-made cell lists and
 * then reading their fields, their vertices and the entries they queue. The cells come from
 * Ribbon, blade() or a lambda, make() turns them into a node, and the node is either started and
 * updated directly or driven by drawAfter(), which moves the element and draws once. The expected
 * numbers are mostly rounding rules, so they are worked out beside the cases. Nodes share the
 * rig's element_, context_ and env_, so a change to these affects the nodes made after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/ferrolin/nodes/FrTrailNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"

namespace {

// Ribbon trail cells 0-26.
struct Ribbon {
    // The defaults make a straight ribbon of 7 + 1 = 8 points that narrows from width 2 at the
    // head to 0 at the tail. Tests that need the trail to end set their own end and fade.
    float start = 0.0f, end = -1.0f, fade = 10.0f;
    int32_t history = 8, points = 7;
    float alphaStep = 0.0f;
    int32_t uvMode = 0, blend = 3, locator = -1;
    float headWidth = 2.0f, tailWidth = 0.0f;
    int32_t sideMode = 0, noCurve = 1;
    float headAlpha = 1.0f;
    int32_t tiles = 1;
    std::vector<uint32_t> cells() const {
        std::vector<uint32_t> c(27, 0);
        c[1] = cellFloat(start);
        c[2] = cellFloat(end);
        c[3] = cellFloat(fade);
        c[4] = uint32_t(history);
        c[5] = uint32_t(points);
        c[6] = cellFloat(alphaStep);
        c[7] = uint32_t(uvMode);
        c[8] = uint32_t(blend);
        c[9] = uint32_t(locator);
        c[10] = cellFloat(headWidth);
        c[11] = cellFloat(tailWidth);
        c[12] = uint32_t(sideMode);
        c[13] = uint32_t(noCurve);
        for (int k = 17; k <= 19; ++k)
            c[size_t(k)] = cellFloat(1.0f);
        c[20] = cellFloat(headAlpha);
        c[26] = uint32_t(tiles);
        return c;
    }
};

// Blade trail cells 0-35: edge A at offset (0, 0, 0), edge B at (0, 1, 0).
std::vector<uint32_t> blade(int32_t history, int32_t cellsMinusOne, float alphaA, float fade,
                            float end = -1.0f) {
    // Edge B repeats the layout of edge A 11 cells further on: cells 9 and 20, colours from 13 and
    // 24, alphas in 16 and 27. Edge B's alpha is fixed at 0.5 so that the two edges can be told
    // apart in the vertices.
    std::vector<uint32_t> c(36, 0);
    c[1] = cellFloat(0.0f);
    c[2] = cellFloat(end);
    c[3] = cellFloat(fade);
    c[4] = uint32_t(history);
    c[5] = uint32_t(cellsMinusOne);
    c[8] = 3;
    c[9] = uint32_t(-1);
    c[16] = cellFloat(alphaA);
    c[20] = uint32_t(-1);
    c[22] = cellFloat(1.0f);
    c[27] = cellFloat(0.5f);
    for (int k : {13, 14, 15, 24, 25, 26})
        c[size_t(k)] = cellFloat(1.0f);
    return c;
}

class FrTrailNodesTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        camera_ = new SvCamera;
        camera_->SetPosition(0, 0, 10);
        camera_->SetTarget(0, 0, 0);
        context_.camera = camera_;
    }
    void TearDown() override {
        camera_->Release();
        FrDrawRig::TearDown();
    }
    // Updates moving the element along x by 1 each; the entries one draw queues.
    int drawAfter(FrNode* n, int updates) {
        SvMatrix m;
        SvMtxIdentity(&m);
        for (int i = 0; i < updates; ++i) {
            // The position starts again at x 0 in each call, while the node goes on from the state
            // that earlier calls left in it.
            m.m[3][0] = float(i);
            step(n, &m, 1.0f);
        }
        SvBeginFrame();
        // The environment may already hold entries, so the result is the difference and not the
        // count itself.
        const int before = env_->entryCount;
        FrNodeDrawTick(n, &m, 1.0f);
        const int queued = env_->entryCount - before;
        SvEndFrame();
        SvFinishFrame();
        return queued;
    }
    SvCamera* camera_ = nullptr;
};

TEST_F(FrTrailNodesTest, RibbonTrailsLayOutTheirTilesAndDrawFromTwoSamples) {
    struct Case {
        int32_t points, tiles;
        int32_t n, perTile, vertices;
    };
    // Cell 5 counts steps, so there is one point more. 7 steps in 3 tiles round up to 9, giving 10
    // points. Each tile then has 3 steps and 4 points, as neighbouring tiles both carry their
    // shared point: 3 * 4 * 2 = 24 vertices. Likewise 4 steps in 2 tiles give 2 * 3 * 2 = 12. With
    // a single tile pointsPerTile is the whole point count, 8.
    const Case cases[] = {
        {7, 3, 10, 3, 24},  // rounded up to 9
        {7, 1, 8, 8, 16},
        {4, 2, 5, 2, 12},
    };
    for (const Case& c : cases) {
        Ribbon r;
        r.points = c.points;
        r.tiles = c.tiles;
        auto* n = make<FrRibbonTrailNode>(r.cells());
        SvMatrix m;
        SvMtxIdentity(&m);
        n->OnStart(&m, 0.0f);
        ASSERT_FALSE(n->flags & kFrBroken);
        EXPECT_EQ(n->pointCount, c.n) << c.points << "/" << c.tiles;
        EXPECT_EQ(n->pointsPerTile, c.perTile);
        EXPECT_EQ(n->vertexCount, c.vertices);
    }
    // One sample draws nothing; two draw one strip.
    EXPECT_EQ(drawAfter(make<FrRibbonTrailNode>(Ribbon{}.cells()), 1), 0);
    auto* two = make<FrRibbonTrailNode>(Ribbon{}.cells());
    EXPECT_EQ(drawAfter(two, 2), 1);
    // The head pair sits across the newest sample, narrowed by one width step: 1 - 2 / 14.
    const SvTexturedVertex* v = two->vertices;
    // The second update put the element at x 1, so that is the newest sample. The width falls from
    // 2 to 0 over 7 steps, and after one step it is 2 * 6 / 7, about 1.714.
    EXPECT_NEAR(v[0].x, 1.0f, 1e-5f);
    const float across = std::fabs(v[1].y - v[0].y);
    EXPECT_NEAR(across, 2.0f * (1.0f - 1.0f / 7.0f), 1e-4f);
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[1].v, 1.0f);
    // A tile count of 0 is broken.
    Ribbon none;
    none.tiles = 0;
    auto* broken = make<FrRibbonTrailNode>(none.cells());
    broken->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(broken->flags & kFrBroken);
}

TEST_F(FrTrailNodesTest, LongTrailsKeepEveryVertex) {
    // 3,200 vertices: more than one 64 KiB run of immediate vertices holds.
    Ribbon r;
    // 1599 steps give 1600 points with two vertices each. Three updates are enough, because the
    // vertex count follows from cell 5 and not from the samples taken.
    r.points = 1599;
    auto* n = make<FrRibbonTrailNode>(r.cells());
    SvMatrix m;
    SvMtxIdentity(&m);
    for (int i = 0; i < 3; ++i) {
        m.m[3][0] = float(i);
        step(n, &m, 1.0f);
    }
    ASSERT_EQ(n->vertexCount, 3200);
    SvBeginFrame();
    const int before = env_->entryCount;
    FrNodeDrawTick(n, &m, 1.0f);
    ASSERT_EQ(env_->entryCount - before, 1);
    const auto* rec = static_cast<const SvImmediateRecord*>(env_->entries[before].data);
    int drawn = 0;
    // The strip may be split over several packets of the one record, so their counts are added up.
    // Dropped vertices would show as a smaller sum.
    for (const SvDrawPacket* p = rec->prim.first; p; p = p->next)
        drawn += p->vertexCount;
    EXPECT_EQ(drawn, 3200);
    SvEndFrame();
    SvFinishFrame();
}

TEST_F(FrTrailNodesTest, ZeroFadesAndSinglePointsEndAndDrawNothing) {
    // The fade rate: the smallest head alpha / fade + k / 255 that reaches 1 over the fade.
    struct Case {
        float headAlpha, fade, rate;
    };
    // With alpha 0.5 and fade 2 the plain rate 0.25 reaches only 0.5 over the fade. The missing
    // 0.25 per time unit is 63.75 / 255, so k is 64. With alpha 1 and fade 10 the rate 0.1 already
    // reaches 1 and k is 0. A fade of 0 gives rate 0 instead of a division by zero.
    for (const Case& c : {Case{1.0f, 10.0f, 0.1f}, Case{0.5f, 2.0f, 0.25f + 64.0f / 255.0f},
                          Case{1.0f, 0.0f, 0.0f}}) {
        Ribbon r;
        r.headAlpha = c.headAlpha;
        r.fade = c.fade;
        auto* n = make<FrRibbonTrailNode>(r.cells());
        n->OnStart(nullptr, 0.0f);
        EXPECT_NEAR(n->fadeRate, c.rate, 1e-6f) << c.headAlpha << "/" << c.fade;
    }
    // A fade time of 0 ends the trail right after its emission end.
    Ribbon quick;
    quick.end = 2.0f;
    quick.fade = 0.0f;
    auto* q = make<FrRibbonTrailNode>(quick.cells());
    SvMatrix m;
    SvMtxIdentity(&m);
    for (int i = 0; i < 4; ++i)
        step(q, &m, 1.0f);
    EXPECT_TRUE(q->flags & kFrFinished);
    // One point (cell 5 = 0) draws nothing, however many samples.
    Ribbon single;
    // Unlike a tile count of 0, this is a valid set-up: the node stays unbroken and just has no
    // second point to span a strip.
    single.points = 0;
    auto* s = make<FrRibbonTrailNode>(single.cells());
    EXPECT_EQ(drawAfter(s, 4), 0);
    EXPECT_FALSE(s->flags & kFrBroken);
}

TEST_F(FrTrailNodesTest, BladesFadeInWholeStepsAndDrawBetweenTheirEdges) {
    struct Case {
        float alpha, fade;
        int32_t step;
    };
    // The step is 255 / fade rounded up: 25.5 becomes 26, since ten steps of 25 would leave 5
    // over. It does not depend on the head alpha, as 0.5 also gives 26, and a fade of 0 takes the
    // full 255 at once.
    for (const Case& c : {Case{1.0f, 10.0f, 26}, Case{1.0f, 1.0f, 255}, Case{0.5f, 10.0f, 26},
                          Case{1.0f, 0.0f, 255}}) {
        auto* n = make<FrBladeTrailNode>(blade(8, 4, c.alpha, c.fade));
        n->OnStart(nullptr, 0.0f);
        EXPECT_EQ(n->fadeStep, c.step) << c.alpha << "/" << c.fade;
    }
    auto* n = make<FrBladeTrailNode>(blade(8, 4, 1.0f, 10.0f));
    EXPECT_EQ(drawAfter(n, 1), 0);  // one sample
    EXPECT_EQ(drawAfter(n, 2), 1);
    // 4 steps make 5 pairs, so vertices 8 and 9 are the tail pair, where u reaches 1.
    EXPECT_EQ(n->vertexCount, 10);
    // Edge B sits 1 above edge A, A's alpha 255 and B's 127 at the head.
    EXPECT_NEAR(n->vertices[1].y - n->vertices[0].y, 1.0f, 1e-4f);
    EXPECT_EQ(n->vertices[0].colour >> 24, 255u);
    // 0.5 * 255 = 127.5 is cut down, not rounded up.
    EXPECT_EQ(n->vertices[1].colour >> 24, 127u);
    EXPECT_FLOAT_EQ(n->vertices[8].u, 1.0f);
    // After the end the alpha falls by the fade step per whole time unit.
    auto* fading = make<FrBladeTrailNode>(blade(8, 4, 1.0f, 10.0f, 2.0f));
    SvMatrix m;
    SvMtxIdentity(&m);
    for (int i = 0; i < 5; ++i) {
        m.m[3][0] = float(i);
        step(fading, &m, 1.0f);
    }
    // With the end at 2, three of the five updates fade: 255 - 78 = 177.
    EXPECT_EQ(fading->vertices[0].colour >> 24, uint32_t(255 - 3 * 26));
}

TEST_F(FrTrailNodesTest, KeyRibbonsSweepTheirKeysAndRestart) {
    auto keyRecord = [&](int32_t node) {
        // The keys differ only in their first word, so what the tests see comes from the sweep and
        // not from the key values.
        return std::vector<uint32_t>{
            uint32_t(node),  cellFloat(1.0f), 0, 0, 0, cellFloat(1.0f), cellFloat(1.0f),
            cellFloat(1.0f), cellFloat(1.0f)};
    };
    auto ribbon = [&](int32_t samples, int32_t perKey, int32_t keyCount) {
        std::vector<std::vector<uint32_t>> k;
        for (int32_t i = 0; i < keyCount; ++i)
            k.push_back(keyRecord(i));
        return make<FrKeyRibbonNode>(
            {uint32_t(samples), uint32_t(perKey), cellFloat(0.0f), 0, 3, keys(k)});
    };
    SvMatrix m;
    SvMtxIdentity(&m);
    // Two keys: the first step already ends the sweep; N steps later it starts again.
    auto* two = ribbon(4, 1, 2);
    two->OnStart(&m, 1.0f);
    ASSERT_FALSE(two->flags & kFrBroken);
    two->OnUpdate(&m, 1.0f);
    EXPECT_EQ(two->ending, 1);
    EXPECT_FLOAT_EQ(two->samples[1].fraction, 1.0f);
    // With the first update these make four, the number of samples, and the sweep is back at key
    // 0.
    for (int i = 0; i < 3; ++i)
        two->OnUpdate(&m, 1.0f);
    EXPECT_EQ(two->ending, 0);
    EXPECT_EQ(two->currentKey, 0);
    // Fewer than one update per key (0, or 1 time unit at dt 2) advances a key each step.
    for (const auto& [perKey, dt] : {std::pair<int32_t, float>{0, 1.0f}, {1, 2.0f}}) {
        // One time unit per key at dt 2 is half an update, which counts as less than one. Both
        // cases must move exactly one key per update and land on it, with fraction 0.
        auto* fast = ribbon(4, perKey, 5);
        fast->OnStart(&m, dt);
        fast->OnUpdate(&m, dt);
        EXPECT_EQ(fast->currentKey, 1) << perKey;
        fast->OnUpdate(&m, dt);
        EXPECT_EQ(fast->currentKey, 2) << perKey;
        EXPECT_EQ(fast->samples[0].key, 2);
        EXPECT_FLOAT_EQ(fast->samples[0].fraction, 0.0f);
    }
    // A zero step leaves everything as it was.
    auto* still = ribbon(3, 2, 5);
    still->OnStart(&m, 1.0f);
    still->OnUpdate(&m, 1.0f);
    // The values are taken after a real update, so they differ from those of a fresh node: one of
    // two updates per key gives fraction 0.5.
    const int32_t key = still->currentKey, counter = still->counter;
    const float fraction = still->samples[0].fraction;
    const uint32_t colour = still->vertices[0].colour;
    still->OnUpdate(&m, 0.0f);
    EXPECT_EQ(still->currentKey, key);
    EXPECT_EQ(still->counter, counter);
    EXPECT_FLOAT_EQ(still->samples[0].fraction, fraction);
    EXPECT_EQ(still->vertices[0].colour, colour);
    EXPECT_FLOAT_EQ(still->samples[0].fraction, 0.5f);
    // Without a texture the node is broken.
    element_.textureCount = 0;
    // element_ is shared by the nodes of this test, so the textures are taken away only after the
    // other nodes are done.
    element_.textures = nullptr;
    auto* bare = ribbon(3, 1, 2);
    bare->OnStart(&m, 1.0f);
    EXPECT_TRUE(bare->flags & kFrBroken);
}

}  // namespace
