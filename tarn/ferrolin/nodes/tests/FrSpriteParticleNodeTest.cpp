#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/ferrolin/nodes/FrSpriteParticleNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvPrimBatch.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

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

// The model of the effect's entities: node 3 at (1, 2, 3) scaled by 2, no other node.
class NodeThreeHolder : public FrModelHolder {
  public:
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) override {
        if (i != 3)
            return 0;
        const SvMatrix n{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}};
        SvMtxMultiply(out, &n, m);
        return 1;
    }
};
FrModelHolder* makeNodeThreeHolder(int32_t, int32_t, int32_t) {
    return new NodeThreeHolder();
}

TEST_F(FrSpriteParticleNodeTest, EmitsAtANodeOfTheEntitysModel) {
    auto* registry = new FrNodeRegistry();
    FrSetRegistry(registry);
    const FrNodeClassDesc* c = FrNodesFindClass(105);
    ASSERT_NE(c, nullptr);
    FrRegisterNodeClass(registry, c->create, c->destroy, c->typeFn, c->size);
    FrSetCreateModelHook(&makeNodeThreeHolder);
    tarnfix::GimImage g;
    g.format = 3;
    g.width = g.height = 2;
    g.texels.assign(4, 0xFFFFFFFFu);
    const tarnfix::Bytes res = tarnfix::buildResourceData(
        {{0, tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))}))}});
    tarnfix::GuestBuffer resImage(res);
    struct Case {
        int32_t node;
        uint8_t space;
        bool model;  // the entity's first element is a model
        float x, y, z;
    };
    // Offset (1, 0, 0); the instance's world and so the element matrix M at (10, 0, 0).
    const Case cases[] = {
        {3, 0, true, 3, 2, 3},    // node 3 on the identity: 2 x offset + (1, 2, 3)
        {3, 1, true, 13, 2, 3},   // on the instance's world matrix
        {3, 2, true, 13, 2, 3},   // on M
        {-1, 0, true, 11, 0, 0},  // no node: M's translation plus the offset
        {4, 0, true, 11, 0, 0},   // no such node
        {3, 0, false, 11, 0, 0},  // no model
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.node * 10 + k.space + (k.model ? 100 : 0));
        std::vector<tarnfix::FxCell> cells(56, tarnfix::fxInt(0));
        cells[2] = cells[3] = tarnfix::fxInt(1);
        cells[4] = tarnfix::fxInt(k.node);
        cells[5] = tarnfix::fxFloat(1.0f);
        cells[8] = cells[9] = cells[10] = cells[11] = tarnfix::fxFloat(1.0f);
        cells[18] = tarnfix::fxInt(4);
        cells[41] = tarnfix::fxFloat(10.0f);
        tarnfix::FxElement model;
        model.kind = k.model ? 0 : 5;
        model.layers = {tarnfix::FxLayer{}};
        tarnfix::FxElement sprites;
        sprites.kind = 8;
        sprites.lists = {{0}};
        sprites.layers = {
            tarnfix::FxLayer{0, 0, {tarnfix::FxNode{105, FrNode::kVisible, 0.0f, -1.0f, cells}}}};
        tarnfix::FxEntity en;
        en.elements = {model, sprites};
        en.attachMode = k.space;
        en.attachSlot = -1;
        tarnfix::FxEffect e;
        e.entities = {en};
        const tarnfix::Bytes native = tarnfix::buildNativeData({e});
        tarnfix::GuestBuffer nativeImage(native);
        FrLibrary library(nativeImage.data(), uint32_t(native.size()));
        ASSERT_NE(library.Load(resImage.data(), uint32_t(res.size()), 0), 0);
        FrEffectInstance instance(1.0f);
        ASSERT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
        instance.SetMatrix({{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}}});
        frame([&] { instance.Update(env_, nullptr, nullptr, 0, 1.0f); });
        FrEntity* entity = instance.Slot(0);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->Model() != nullptr, k.model);
        const FrElement* el = entity->Root(1);
        ASSERT_NE(el, nullptr);
        const auto* n = static_cast<const FrSpriteParticleNode*>(el->nodes);
        ASSERT_NE(n, nullptr);
        ASSERT_FALSE(n->flags & FrNode::kFailed);
        EXPECT_FLOAT_EQ(n->history[0].x, k.x);
        EXPECT_FLOAT_EQ(n->history[0].y, k.y);
        EXPECT_FLOAT_EQ(n->history[0].z, k.z);
        ASSERT_NE(n->liveHead, nullptr);
        EXPECT_FLOAT_EQ(n->liveHead->position.x, k.x);
    }
    FrSetCreateModelHook(nullptr);
    delete registry;
    FrClearRegistry();
}

}  // namespace
