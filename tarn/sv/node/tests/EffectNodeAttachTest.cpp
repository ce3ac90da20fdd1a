// Nodes over a live effect: the emitters find their textures in the element's texture list
// whatever its kind; the trail emitter and the projected screen quad follow the model node the
// entity's definition names.
#include "tarn/ferrolin/FrEntity.h"
#include "tarn/ferrolin/FrModelHolder.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/sv/node/EffectNodeScreenQuad.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

namespace {

// The entity's model: node 3 scaled by 2 at (1, 2, 3), node 5 at (0, -3, 20); no other node.
class NodeHolder : public FrModelHolder {
  public:
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) override {
        const SvMatrix three{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}}};
        const SvMatrix five{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -3, 20, 1}}};
        if (i != 3 && i != 5)
            return 0;
        SvMtxMultiply(out, i == 3 ? &three : &five, m);
        return 1;
    }
};
FrModelHolder* makeHolder(int32_t, int32_t, int32_t) {
    return new NodeHolder();
}

class EffectNodeAttachTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        registry_ = new FrNodeRegistry();
        FrSetRegistry(registry_);
        for (int32_t t : {kEffectNodeParticles, kEffectNodeTrailParticles, kEffectNodeScreenQuad}) {
            const FrNodeClassDesc* c = EffectNodeFindClass(t);
            ASSERT_NE(c, nullptr);
            FrRegisterNodeClass(registry_, c->create, c->destroy, c->typeFn, c->size);
        }
        FrSetCreateModelHook(&makeHolder);
        tarnfix::GimImage g;
        g.format = 3;
        g.width = g.height = 2;
        g.texels.assign(4, 0xFFFFFFFFu);
        resources_ = tarnfix::buildResourceData(
            {{0, tarnfix::build(tarnfix::htex({tarnfix::htsf(tarnfix::gim(g))}))}});
        resImage_.emplace(resources_);
    }
    void TearDown() override {
        FrSetCreateModelHook(nullptr);
        delete registry_;
        FrClearRegistry();
        FrDrawRig::TearDown();
    }
    // Runs one entity of two elements for two updates; the node of the second, with the
    // library.
    template <class T, class Check>
    void run(const tarnfix::FxElement& first, const tarnfix::FxElement& second, uint8_t attachMode,
             int32_t attachNode, const SvMatrix& world, SvCamera* camera, SvScreen* screen,
             Check check) {
        tarnfix::FxEntity en;
        en.elements = {first, second};
        en.attachMode = attachMode;
        en.attachNode = attachNode;
        en.attachSlot = -1;
        tarnfix::FxEffect e;
        e.entities = {en};
        const tarnfix::Bytes native = tarnfix::buildNativeData({e});
        tarnfix::GuestBuffer nativeImage(native);
        FrLibrary library(nativeImage.data(), uint32_t(native.size()));
        ASSERT_NE(library.Load(resImage_->data(), uint32_t(resources_.size()), 0), 0);
        FrEffectInstance instance(1.0f);
        ASSERT_EQ(instance.Start(&library, 0, 0, nullptr), 1);
        instance.SetMatrix(world);
        for (int i = 0; i < 2; ++i)
            frame([&] { instance.Update(env_, camera, screen, 0, 1.0f); });
        FrEntity* entity = instance.Slot(0);
        ASSERT_NE(entity, nullptr);
        ASSERT_EQ(entity->Model() != nullptr, first.kind == 0);
        const FrElement* el = entity->Root(1);
        ASSERT_NE(el, nullptr);
        const auto* n = static_cast<const T*>(el->nodes);
        ASSERT_NE(n, nullptr);
        check(*n, *el, library);
    }
    // The same with a model element (or a plain one) first and `node` on a sprite element.
    template <class T, class Check>
    void runOnSprite(const tarnfix::FxNode& node, bool model, uint8_t attachMode,
                     int32_t attachNode, const SvMatrix& world, SvCamera* camera, SvScreen* screen,
                     Check check) {
        tarnfix::FxElement first;
        first.kind = model ? 0 : 5;
        first.layers = {tarnfix::FxLayer{}};
        tarnfix::FxElement second;
        second.kind = 8;
        second.lists = {{0}};
        second.layers = {tarnfix::FxLayer{0, 0, {node}}};
        run<T>(first, second, attachMode, attachNode, world, camera, screen,
               [&](const T& n, const FrElement&, const FrLibrary&) {
                   ASSERT_FALSE(n.flags & FrNode::kFailed);
                   check(n);
               });
    }

    FrNodeRegistry* registry_ = nullptr;
    tarnfix::Bytes resources_;
    std::optional<tarnfix::GuestBuffer> resImage_;
};

TEST_F(EffectNodeAttachTest, EmittersTakeTheTextureOfTheElementsList) {
    struct Case {
        int32_t kind;
        std::vector<std::vector<int32_t>> lists;
        bool textured;
    };
    // Resource 0 is the only texture.
    const Case cases[] = {
        {8, {{0}}, true},                      // a sprite's list 0
        {0, {{}, {}, {}, {}, {}, {0}}, true},  // a model's list 5
        {0, {}, false},                        // a model without textures
        {5, {{0}, {0}}, false},                // a kind without a texture list
    };
    for (const int32_t type : {kEffectNodeParticles, kEffectNodeTrailParticles})
        for (const Case& k : cases) {
            SCOPED_TRACE(type * 100 + k.kind * 10 + k.textured);
            // One texture slot (0), entry 1 of a one-entry texture: reported, entry 0 used.
            std::vector<tarnfix::FxCell> cells(59, tarnfix::fxInt(0));
            const bool trail = type == kEffectNodeTrailParticles;
            cells[trail ? 16 : 19] = tarnfix::fxInt(8);  // capacity
            cells[trail ? 44 : 50] = tarnfix::fxInt(1);  // texture entry
            cells[trail ? 47 : 53] = tarnfix::fxInt(1);  // columns
            tarnfix::FxElement plain;
            plain.layers = {tarnfix::FxLayer{}};
            tarnfix::FxElement owner;
            owner.kind = k.kind;
            owner.lists = k.lists;
            owner.layers = {tarnfix::FxLayer{
                0, 0, {tarnfix::FxNode{type, FrNode::kVisible, 0.0f, -1.0f, cells}}}};
            run<EffectNodeParticles>(
                plain, owner, 0, -1, SvMatrix{}, nullptr, nullptr,
                [&](const EffectNodeParticles& n, const FrElement& el, const FrLibrary& library) {
                    EXPECT_EQ(bool(n.flags & FrNode::kFailed), !k.textured);
                    EXPECT_EQ(el.block.texture, k.textured ? library.GetResource(0) : nullptr);
                    EXPECT_EQ(el.block.textureEntry, 0);
                });
        }
}

TEST_F(EffectNodeAttachTest, TrailEmitsAtTheOffsetThroughTheAttachedModelNode) {
    struct Case {
        int32_t node;
        uint8_t mode;
        bool model;
        float x, y, z;
    };
    // Offset (1, 0, 0); the effect's world, and so the element's matrix, at (10, 0, 0).
    const Case cases[] = {
        {3, 0, true, 3, 2, 3},    // node 3 on the identity: 2 x offset + (1, 2, 3)
        {3, 1, true, 13, 2, 3},   // on the effect's world
        {3, 2, true, 13, 2, 3},   // on the given matrix
        {-1, 1, true, 11, 0, 0},  // no node: the matrix's translation plus the offset
        {4, 1, true, 11, 0, 0},   // no such node
        {3, 1, false, 11, 0, 0},  // no model
    };
    const SvMatrix world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.node * 10 + k.mode + (k.model ? 100 : 0));
        std::vector<tarnfix::FxCell> cells(53, tarnfix::fxInt(0));
        cells[1] = cells[2] = tarnfix::fxInt(1);  // one per emission
        cells[3] = tarnfix::fxFloat(1.0f);        // offset x
        for (int c : {6, 7, 8, 9})
            cells[size_t(c)] = tarnfix::fxFloat(1.0f);
        cells[16] = tarnfix::fxInt(16);  // capacity
        cells[39] = tarnfix::fxFloat(100.0f);
        cells[47] = tarnfix::fxInt(1);
        const tarnfix::FxNode node{kEffectNodeTrailParticles, FrNode::kVisible, 0.0f, -1.0f, cells};
        runOnSprite<EffectNodeTrailParticles>(node, k.model, k.mode, k.node, world, nullptr,
                                              nullptr, [&](const EffectNodeTrailParticles& n) {
                                                  ASSERT_GE(n.FirstLive(), 0);
                                                  // The first filled frame emits at point 0 as it
                                                  // was then; the same place since.
                                                  for (int32_t i = n.FirstLive(); i >= 0;
                                                       i = n.Pool()[i].next) {
                                                      EXPECT_FLOAT_EQ(n.Pool()[i].position[0], k.x);
                                                      EXPECT_FLOAT_EQ(n.Pool()[i].position[1], k.y);
                                                      EXPECT_FLOAT_EQ(n.Pool()[i].position[2], k.z);
                                                  }
                                              });
    }
}

TEST_F(EffectNodeAttachTest, ProjectedQuadFollowsTheAttachedNodeAndHidesBehindTheNearPlane) {
    SvSetDisplaySize(480.0f, 272.0f);
    SvCamera camera;
    const SvVector eye{0, 0, 10, 1}, target{0, 0, 0, 1};
    camera.SetEyeTarget(&eye, &target);
    auto* screen = new SvScreen;
    // The effect's world at (0, 3, 0): node 3 lies at (1, 5, 3), node 5 at (0, 0, 20) behind the
    // eye.
    const SvMatrix world{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 3, 0, 1}}};
    const SvVector own{0, 3, 0, 1}, nodeThree{1, 5, 3, 1};
    SvVector ownAt, threeAt;
    ASSERT_EQ(SvProjectToScreen(screen, &ownAt, camera.GetViewMatrix(), &own), 1);
    ASSERT_EQ(SvProjectToScreen(screen, &threeAt, camera.GetViewMatrix(), &nodeThree), 1);
    struct Case {
        uint8_t mode;
        int32_t node;
        bool visible;
        float x, y;
    };
    const Case cases[] = {
        // Attached: the node's screen position moved by the matrix's translation.
        {1, 3, true, threeAt.x + 0.0f, threeAt.y + 3.0f},
        {1, 5, false, 0.0f, 3.0f},  // behind the near plane: hidden
        // Not attached, or no node: the matrix's translation projected.
        {0, 3, true, ownAt.x, ownAt.y},
        {1, -1, true, ownAt.x, ownAt.y},
        {1, 4, true, ownAt.x, ownAt.y},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode * 100 + k.node);
        const uint32_t corner = cells_->Cells({0, 0, 0, 0, 0, 0});
        const uint32_t rec = cells_->Cells(
            {1, 0, 1, 0, 0, 0, cellFloat(1), cellFloat(1), corner, corner, corner, corner});
        // The parameter block's first word is the record's address.
        const tarnfix::FxNode node{
            kEffectNodeScreenQuad, FrNode::kVisible, 0.0f, -1.0f, {tarnfix::FxCell{rec, 0, {}}}};
        runOnSprite<EffectNodeScreenQuad>(node, true, k.mode, k.node, world, &camera, screen,
                                          [&](const EffectNodeScreenQuad& q) {
                                              EXPECT_EQ(q.Visible(), k.visible);
                                              EXPECT_FLOAT_EQ(q.Vertices()[3].x, k.x);
                                              EXPECT_FLOAT_EQ(q.Vertices()[3].y, k.y);
                                          });
    }
    screen->Release();
}

}  // namespace
