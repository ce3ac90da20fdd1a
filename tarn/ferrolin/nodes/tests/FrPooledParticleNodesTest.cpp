#include "tarn/ferrolin/nodes/FrPooledParticleNodes.h"

#include <algorithm>

#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tarn/sv/object/SvScreen.h"

namespace {

class FrPooledParticleNodesTest : public FrDrawRig {
  protected:
    // Quad cells: camera-facing, a point at the origin, 1 x 1, a pool of `pool`, bursts of
    // `burst` every `interval`, a life of 100.
    static std::vector<uint32_t> quad(int pool = 16, int burst = 1, float interval = 1.0f) {
        std::vector<uint32_t> c(68, 0);
        c[19] = c[20] = c[21] = c[22] = cellFloat(1.0f);
        c[28] = 3;  // alpha blending
        c[29] = uint32_t(pool);
        c[30] = cellFloat(interval);
        c[31] = uint32_t(burst);
        c[53] = cellFloat(100.0f);
        return c;
    }
    // The same for the billboard node (its cells are the quad's less the orientation ones).
    static std::vector<uint32_t> billboard(int pool = 16, int burst = 1, float interval = 1.0f) {
        std::vector<uint32_t> c(63, 0);
        c[12] = c[13] = c[14] = c[15] = cellFloat(1.0f);
        c[21] = 3;
        c[22] = uint32_t(pool);
        c[23] = cellFloat(interval);
        c[24] = uint32_t(burst);
        c[47] = cellFloat(100.0f);
        return c;
    }
    void SetUp() override {
        FrDrawRig::SetUp();
        camera_ = new SvCamera;
        screen_ = new SvScreen;
        camera_->SetPosition(0, 0, 10);
        env_->camera = camera_;
        env_->screen = screen_;
        context_.camera = camera_;
    }
    void TearDown() override {
        env_->camera = nullptr;
        env_->screen = nullptr;
        camera_->Release();
        screen_->Release();
        FrDrawRig::TearDown();
    }
    SvCamera* camera_ = nullptr;
    SvScreen* screen_ = nullptr;
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
};

TEST_F(FrPooledParticleNodesTest, BurstsLimitsAndPreRoll) {
    struct Case {
        int limitMode;
        float limit;
        std::vector<int> emitted;  // after each update of 0.5
    };
    // Bursts of 2 every 1.0; the first update emits.
    for (const Case& c : {Case{0, 0, {2, 2, 4, 4, 6}}, Case{1, 3, {2, 2, 3, 3, 3}},
                          Case{2, 1.6f, {2, 2, 4, 4, 4}}}) {
        std::vector<uint32_t> p = quad(16, 2);
        p[32] = uint32_t(c.limitMode);
        p[33] = cellFloat(c.limit);
        auto* n = make<FrQuadParticleNode>(p);
        std::vector<int> seen;
        for (size_t i = 0; i < c.emitted.size(); ++i) {
            step(n, &m_, 0.5f);
            seen.push_back(n->emitted);
        }
        EXPECT_EQ(seen, c.emitted) << c.limitMode;
    }
    // Pre-roll 2.5 with an interval of 1: bursts at 0, 1 and 2, each moved on since.
    std::vector<uint32_t> p = quad();
    p[54] = cellFloat(2.5f);
    p[38] = p[39] = cellFloat(1.0f);  // velocity x 1
    auto* pre = make<FrQuadParticleNode>(p);
    pre->OnStart(&m_, 0.0f);
    EXPECT_EQ(pre->emitted, 3);
    EXPECT_FLOAT_EQ(pre->live->next->next->position.x, 3.0f);
    // A full pool skips the burst's rest; speed deaths free the records.
    auto* full = make<FrQuadParticleNode>(quad(3, 5));
    step(full, &m_, 1.0f);
    EXPECT_EQ(full->LiveCount(), 3);
    std::vector<uint32_t> s = quad(4, 1);
    s[52] = 2;  // dies when the speed falls to the threshold
    s[53] = cellFloat(0.5f);
    auto* slow = make<FrQuadParticleNode>(s);
    frame([&] {
        step(slow, &m_, 1.0f);
        FrNodeDrawTick(slow, &m_, 1.0f);
        step(slow, &m_, 0.25f);
    });
    EXPECT_EQ(slow->LiveCount(), 0);
}

TEST_F(FrPooledParticleNodesTest, LongQuadRunsDrawEveryVertex) {
    // 1,000 quads in one draw: 4,000 vertices, more than one immediate area holds.
    auto* n = make<FrQuadParticleNode>(quad(1000, 1000));
    element_.texture = texture_;
    frame([&] {
        step(n, &m_, 1.0f);
        FrNodeDrawTick(n, &m_, 1.0f);
        EXPECT_EQ(n->drawnCount, 4000);
        ASSERT_GT(env_->entryCount, 0);
        const auto* r = static_cast<const SvBatchRecord*>(env_->entries[env_->entryCount - 1].data);
        ASSERT_NE(r, nullptr);
        int vertices = 0;
        for (const SvBatchPacket* b = r->first; b; b = b->next)
            for (const SvDrawPacket* d = b->prim.first; d; d = d->next)
                vertices += d->vertexCount;
        EXPECT_EQ(vertices, 4000);
        env_->Render(0xFFFFFFFFu, 1);
    });
    // The camera-facing quads of the origin cover the centre of the frame.
    EXPECT_NE(shown(240, 136) & 0xFFFFFFu, 0u);
}

TEST_F(FrPooledParticleNodesTest, BillboardsStepTheirSheetIntoSpriteRecords) {
    std::vector<uint32_t> p = billboard();
    p[51] = 1;                // sheet
    p[54] = cellFloat(1.0f);  // a frame a time unit
    p[55] = 0;                // no loop
    p[56] = 4;
    p[57] = 2;
    p[58] = 4;
    p[59] = 5;
    auto* n = make<FrBillboardParticleNode>(p);
    std::vector<int32_t> frames;
    for (int i = 0; i < 3; ++i)
        frame([&] {
            step(n, &m_, 1.0f);
            FrNodeDrawTick(n, &m_, 1.0f);
            const FrPooledParticle* oldest = n->live;
            while (oldest->next)
                oldest = oldest->next;
            frames.push_back(oldest->frame);
        });
    EXPECT_EQ(frames, (std::vector<int32_t>{5, 5, 5}));  // forward to 5, then held
    EXPECT_EQ(n->drawnCount, 3);
    // The draw setting at value offset 0x1F4 is the batch's texture filter, for 0 and 1 alike.
    for (int32_t filter : {1, 0}) {
        std::vector<uint32_t> f = billboard();
        f[62] = uint32_t(filter);
        auto* b = make<FrBillboardParticleNode>(f);
        frame([&] {
            step(b, &m_, 1.0f);
            FrNodeDrawTick(b, &m_, 1.0f);
            ASSERT_GT(env_->entryCount, 0);
            const auto* r =
                static_cast<const SvBatchRecord*>(env_->entries[env_->entryCount - 1].data);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->filter, filter);
            int sprites = 0;
            for (const SvBatchPacket* p = r->first; p; p = p->next)
                for (const SvDrawPacket* d = p->prim.first; d; d = d->next) {
                    EXPECT_EQ(d->filter, filter);
                    ++sprites;
                }
            EXPECT_GT(sprites, 0);
        });
    }
    // A sheet frame outside the cells breaks the node at start.
    p[59] = 8;
    auto* bad = make<FrBillboardParticleNode>(p);
    step(bad, &m_, 1.0f);
    EXPECT_TRUE(bad->flags & FrNode::kFailed);
    // A size curve switched on with fewer than 2 keys breaks it at construction.
    std::vector<uint32_t> q = quad();
    q[24] = 1;
    EXPECT_TRUE(make<FrQuadParticleNode>(q)->flags & FrNode::kFailed);
}

TEST_F(FrPooledParticleNodesTest, ModelParticlesBurstMoveFadeAndDie) {
    // Bursts of 2 whenever the countdown of 1 runs out, at (5, 0, 0), scale 2, velocity y 1,
    // life 2; alpha 0 at birth, 1 after a fade-in of 1, 0.5 at death over the last 1.
    std::vector<uint32_t> c(57, 0);
    c[0] = 4;
    c[1] = c[2] = cellFloat(1.0f);
    c[3] = 2;
    c[6] = 1;
    c[7] = cellFloat(2.0f);
    c[9] = 2;
    c[10] = cellFloat(5.0f);
    for (int k = 18; k < 24; ++k)
        c[size_t(k)] = cellFloat(2.0f);
    c[27] = c[28] = cellFloat(1.0f);
    c[52] = 0;
    c[53] = cellFloat(1.0f);
    c[54] = cellFloat(0.5f);
    c[55] = cellFloat(1.0f);
    c[56] = cellFloat(1.0f);
    auto* n = make<FrModelParticleNode>(c);
    std::vector<int> live;
    for (int i = 0; i < 6; ++i) {
        step(n, &m_, 0.5f);
        live.push_back(n->LiveCount());
    }
    // Bursts after 1.0, 2.0 and 3.0; each pair lives 2.
    EXPECT_EQ(live, (std::vector<int>{0, 2, 2, 4, 2, 4}));
    const FrModelParticle* p = nullptr;
    for (int32_t i = 0; i < n->poolSize && !p; ++i)
        if (n->pool[i].alive && n->pool[i].age > 0.9f)
            p = &n->pool[i];
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->alpha, 1.0f);
    frame([&] { FrNodeDrawTick(n, &m_, 0.5f); });
    EXPECT_EQ(n->drawnCount, 4);
    EXPECT_FLOAT_EQ(p->matrix.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(p->matrix.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(p->matrix.m[3][1], p->position.y);
}

// Records the draw lists handed to it.
class ListProbeHolder : public FrModelHolder {
  public:
    int DrawAtRecords(const FrModelDrawRecord* list, const float* c) override {
        seen.clear();
        for (const FrModelDrawRecord* r = list; r; r = r->next)
            seen.push_back(*r);
        for (int i = 0; i < 4; ++i)
            colour[i] = c ? c[i] : -1.0f;
        return int(seen.size());
    }
    std::vector<FrModelDrawRecord> seen;
    float colour[4] = {};
};

TEST_F(FrPooledParticleNodesTest, ModelParticlesDrawAtTheirListsRecords) {
    // A burst of 3 at the first update, alpha 0.25 throughout; draw value 7; the mark on or off.
    for (const uint32_t marked : {1u, 0u}) {
        SCOPED_TRACE(marked);
        std::vector<uint32_t> c(57, 0);
        c[0] = 4;
        c[3] = 3;
        c[6] = 1;
        c[7] = cellFloat(10.0f);
        c[8] = 7;
        for (int k = 18; k < 24; ++k)
            c[size_t(k)] = cellFloat(1.0f);
        c[51] = marked;
        c[52] = c[53] = c[54] = cellFloat(0.25f);
        ListProbeHolder holder;
        element_.kind = 0;
        element_.kindObject = &holder;
        const float colour[4] = {1.0f, 0.5f, 0.25f, 0.8f};
        std::copy(colour, colour + 4, element_.colour);
        auto* n = make<FrModelParticleNode>(c);
        step(n, &m_, 0.5f);
        ASSERT_EQ(n->LiveCount(), 3);
        frame([&] { FrNodeDrawTick(n, &m_, 0.5f); });
        ASSERT_EQ(holder.seen.size(), 3u);
        for (const FrModelDrawRecord& r : holder.seen) {
            EXPECT_EQ(r.flags, marked ? 0x80000000u : 0u);
            EXPECT_EQ(r.value, 7);
            EXPECT_FLOAT_EQ(r.alpha, 0.25f);
            ASSERT_NE(r.matrix, nullptr);
        }
        // In pool order, each under its particle's matrix.
        EXPECT_EQ(holder.seen[0].matrix, &n->pool[0].matrix);
        EXPECT_EQ(holder.seen[2].matrix, &n->pool[2].matrix);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(holder.colour[i], colour[i]);
        element_.kindObject = nullptr;
    }
}

TEST(FrAtlasAdvanceTest, OrdersLoopAndHold) {
    struct Case {
        int order, cell, start, end, count;
        bool loop;
        int want;
    };
    const Case cases[] = {
        {0, 1, 0, 2, 4, false, 2}, {0, 2, 0, 2, 4, false, 2}, {0, 2, 0, 2, 4, true, 0},
        {1, 3, 2, 1, 4, false, 0}, {1, 1, 2, 1, 4, false, 1}, {1, 1, 2, 1, 4, true, 2},
        {2, 0, 1, 3, 4, false, 3}, {2, 3, 1, 3, 4, true, 1},  {3, 1, 3, 1, 4, false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrAtlasAdvance(c.order, c.cell, c.start, c.end, c.count, c.loop), c.want)
            << c.order << " " << c.cell;
}

}  // namespace
