#include "tarn/ferrolin/nodes/FrSpriteParticleNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvPrimBatch.h"

namespace {

class FrSpriteParticleNodeTest : public FrDrawRig {
  protected:
    // A point emitter of one particle a frame, 1 x 1, a pool of 16, a life of 10.
    static std::vector<uint32_t> cells() {
        std::vector<uint32_t> c(56, 0);
        c[2] = c[3] = 1;
        c[8] = c[9] = c[10] = c[11] = cellFloat(1.0f);
        c[18] = 16;
        c[41] = cellFloat(10.0f);
        return c;
    }
    // An atlas of columns x rows from start to end, one cell a time unit.
    static std::vector<uint32_t> atlas(int columns, int rows, int start, int end, int direction,
                                       int loop) {
        std::vector<uint32_t> c = cells();
        c[44] = 1;
        c[47] = cellFloat(1.0f);
        c[48] = uint32_t(loop);
        c[49] = uint32_t(columns);
        c[50] = uint32_t(rows);
        c[51] = uint32_t(start);
        c[52] = uint32_t(end);
        c[53] = uint32_t(direction);
        return c;
    }
    SvMatrix m_{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}}};
};

TEST_F(FrSpriteParticleNodeTest, EmissionCountsPausesAndLimits) {
    std::vector<uint32_t> c = cells();
    c[2] = c[3] = 5;
    auto* n = make<FrSpriteParticleNode>(c);
    step(n, &m_, 0.5f);
    EXPECT_EQ(n->LiveCount(), 1);  // the first update emits exactly one
    EXPECT_FLOAT_EQ(n->history[0].x, 5.0f);
    step(n, &m_, 0.5f);
    EXPECT_EQ(n->LiveCount(), 6);
    // A step below 0.0001 updates once (one particle, no shift), then waits.
    auto* paused = make<FrSpriteParticleNode>(c);
    step(paused, &m_, 0.5f);
    step(paused, &m_, 0.0f);
    EXPECT_EQ(paused->LiveCount(), 2);
    EXPECT_EQ(paused->historyFilled, 2);
    step(paused, &m_, 0.0f);
    EXPECT_EQ(paused->LiveCount(), 2);
    EXPECT_EQ(paused->historyFilled, 2);
    // A count limit of 2.9 allows 2; a time limit stops once the clock reaches it.
    struct Case {
        int mode;
        float limit;
        int want;
    };
    for (const Case& k : {Case{1, 2.9f, 2}, Case{2, 1.6f, 3}, Case{0, 0.0f, 5}}) {
        std::vector<uint32_t> l = cells();
        l[19] = uint32_t(k.mode);
        l[20] = cellFloat(k.limit);
        auto* limited = make<FrSpriteParticleNode>(l);
        for (int i = 0; i < 5; ++i)
            step(limited, &m_, 0.5f);
        EXPECT_EQ(limited->emitted, k.want) << k.mode;
    }
    // Stopped emission emits nothing; the pool bounds the live particles.
    auto* stopped = make<FrSpriteParticleNode>(cells());
    step(stopped, &m_, 0.5f);
    stopped->StopEmission();
    step(stopped, &m_, 0.5f);
    EXPECT_EQ(stopped->emitted, 1);
    std::vector<uint32_t> small = cells();
    small[2] = small[3] = 10;
    small[18] = 4;
    auto* full = make<FrSpriteParticleNode>(small);
    step(full, &m_, 0.5f);
    step(full, &m_, 0.5f);
    EXPECT_EQ(full->LiveCount(), 4);
}

TEST_F(FrSpriteParticleNodeTest, CellModesAndAtlasChecks) {
    struct Case {
        int start, end, direction, mode;
    };
    for (const Case& c : {Case{0, 3, 0, 0}, Case{2, 2, 0, 1}, Case{3, 1, 0, 1}, Case{1, 3, 1, 2},
                          Case{3, 0, 1, 3}}) {
        auto* n = make<FrSpriteParticleNode>(atlas(2, 2, c.start, c.end, c.direction, 0));
        step(n, &m_, 0.5f);
        ASSERT_FALSE(n->flags & FrNode::kFailed);
        EXPECT_EQ(n->cellMode, c.mode) << c.start << " " << c.end;
    }
    // A cell outside the atlas, a texture slot past the list: broken.
    for (const auto& bad : {atlas(2, 2, 0, 4, 0, 0), atlas(2, 2, -1, 2, 0, 0)}) {
        auto* n = make<FrSpriteParticleNode>(bad);
        step(n, &m_, 0.5f);
        EXPECT_TRUE(n->flags & FrNode::kFailed);
    }
    std::vector<uint32_t> slot = atlas(2, 2, 0, 3, 0, 0);
    slot[45] = 1;
    auto* n = make<FrSpriteParticleNode>(slot);
    step(n, &m_, 0.5f);
    EXPECT_TRUE(n->flags & FrNode::kFailed);
}

TEST_F(FrSpriteParticleNodeTest, AtlasCellsStepAndHoldOnTheEndCell) {
    // A 4 x 2 atlas from cell 4 to 5, half a cell a frame: the oldest particle's cells.
    for (int loop : {0, 1}) {
        auto* n = make<FrSpriteParticleNode>(atlas(4, 2, 4, 5, 0, loop));
        std::vector<int32_t> shown;
        for (int i = 0; i < 6; ++i)
            frame([&] {
                step(n, &m_, 0.5f);
                FrNodeDrawTick(n, &m_, 0.5f);
                ASSERT_GT(n->drawnCount, 0);
                const SvSpriteRecord& r = n->drawn[n->drawnCount - 1];
                shown.push_back(int32_t(r.u0 * 4.0f) + 4 * int32_t(r.v0 * 2.0f));
                if (i == 1) {
                    // Cell 5: column 1, row 1; the bottom is the cell's (the atlas's) bottom.
                    EXPECT_FLOAT_EQ(r.u0, 0.25f);
                    EXPECT_FLOAT_EQ(r.v0, 0.5f);
                    EXPECT_FLOAT_EQ(r.u1, 0.5f);
                    EXPECT_FLOAT_EQ(r.v1, 1.0f);
                }
            });
        EXPECT_EQ(shown, loop ? (std::vector<int32_t>{4, 5, 5, 4, 4, 5})
                              : (std::vector<int32_t>{4, 5, 5, 5, 5, 5}));
    }
}

TEST_F(FrSpriteParticleNodeTest, ColourGradientScaleAndMotion) {
    std::vector<uint32_t> c = cells();
    c[42] = keys({{0, cellFloat(1), cellFloat(0), cellFloat(0), cellFloat(1)},
                  {cellFloat(2), cellFloat(0), cellFloat(0), cellFloat(1), cellFloat(0)}});
    c[13] = 1;  // two scale keys: linear
    c[14] = keys({{0, cellFloat(1), cellFloat(2)}, {cellFloat(4), cellFloat(3), cellFloat(2)}});
    c[26] = c[27] = cellFloat(2.0f);  // velocity x 2
    auto* n = make<FrSpriteParticleNode>(c);
    frame([&] {
        step(n, &m_, 1.0f);
        FrNodeDrawTick(n, &m_, 1.0f);
        ASSERT_EQ(n->drawnCount, 1);
        const SvSpriteRecord& r = n->drawn[0];
        EXPECT_EQ(r.colour, 0x7F7F007Fu);  // half way: R 0.5, B 0.5, A 0.5
        EXPECT_FLOAT_EQ(r.width, 1.5f);    // scale x 1 + 0.5 x 1
        EXPECT_FLOAT_EQ(r.height, 2.0f);
        EXPECT_FLOAT_EQ(r.x, 7.0f);  // emitted at 5, moved 2
    });
    // Past the gradient the last key holds; a dead particle draws transparent once.
    c[41] = cellFloat(3.5f);
    auto* old = make<FrSpriteParticleNode>(c);
    std::vector<uint32_t> colours;
    for (int i = 0; i < 4; ++i)
        frame([&] {
            step(old, &m_, 1.0f);
            old->StopEmission();
            FrNodeDrawTick(old, &m_, 1.0f);
            colours.push_back(old->drawnCount ? old->drawn[0].colour : 1u);
        });
    EXPECT_EQ(colours, (std::vector<uint32_t>{0x7F7F007Fu, 0x00FF0000u, 0x00FF0000u, 0u}));
    step(old, &m_, 1.0f);
    EXPECT_EQ(old->LiveCount(), 0);
    // A negative colour key time breaks the node at start.
    std::vector<uint32_t> bad = cells();
    bad[42] = keys({{cellFloat(-1), 0, 0, 0, 0}});
    auto* broken = make<FrSpriteParticleNode>(bad);
    step(broken, &m_, 1.0f);
    EXPECT_TRUE(broken->flags & FrNode::kFailed);
}

}  // namespace
