#include <gtest/gtest.h>

#include "tarn/ferrolin/nodes/FrModelNodes.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvModel.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using namespace tarnfix;

LodSpec chain(int n) {
    LodSpec l;
    for (int i = 0; i < n; ++i) {
        NodeSpec s;
        s.parent = i - 1;
        s.t[1] = 1.0f;
        l.nodes.push_back(s);
    }
    return l;
}

// A library whose element (kind 0) lists a one-node and a three-node model, then a motion of 60
// frames that holds every node 1 above its parent.
class FrModelNodesTest : public FrDrawRig {
  protected:
    void SetUp() override {
        FrDrawRig::SetUp();
        FxElement el;
        el.kind = 0;
        el.lists = {{0, 1}, {2}};
        FxEntity en;
        en.elements = {el};
        FxEffect e;
        e.entities = {en};
        native_ = std::make_unique<GuestBuffer>(buildNativeData({e}));
        MotionSpec motion;
        motion.length = 60.0f;
        // Every node 1 up from its parent, still.
        for (int i = 0; i < 3; ++i)
            motion.channels.push_back(poseChannel({{0.0f, {0, 1, 0, 0, 0, 0, 1}}}));
        resources_ = std::make_unique<GuestBuffer>(buildResourceData({{10, build(hmdl({chain(1)}))},
                                                                      {11, build(hmdl({chain(3)}))},
                                                                      {12, build(hmot(motion))}}));
        library_ = new FrLibrary(native_->data(), uint32_t(native_->size()));
        ASSERT_NE(library_->Load(resources_->data(), uint32_t(resources_->size()), 0), 0);
        ASSERT_NE(library_->GetResource(2), nullptr);
        context_.library = library_;
        camera_ = new SvCamera;
        camera_->SetPosition(0, 0, 0);
        camera_->SetTarget(0, 0, -1);
        context_.camera = camera_;
    }
    void TearDown() override {
        for (FrNode* n : made_)
            delete n;
        for (FrElement* e : elements_)
            delete e;
        delete library_;
        camera_->Release();
        FrDrawRig::TearDown();
    }
    FrElement* element(uint16_t seed) {
        const auto* entity =
            FrPtrAt<const FrEntityDef>(FrGetEffectDef(library_->GetNative(), 0)->entities, 0);
        elements_.push_back(new FrElement(&context_, &entity_,
                                          FrPtrAt<const FrElementDef>(entity->elements, 0),
                                          FrSpawnInfo{1, seed, 0, 0, 0, nullptr}));
        return elements_.back();
    }
    template <class T>
    T* node(FrElement* e, const std::vector<uint32_t>& params) {
        const uint32_t def =
            cells_->Definition(FrNode::kVisible, 0.0f, -1.0f, cells_->Cells(params));
        T* n = new T(&context_, &entity_, &e->block, FrPtr<const FrNodeDef>(def));
        made_.push_back(n);
        return n;
    }
    // Bone attachment parameters: model entry, motion entry, start frame, spread, loop.
    std::vector<uint32_t> bone(int32_t model, float start, int32_t loop, int32_t motion = 0) {
        return {uint32_t(model), uint32_t(motion), cellFloat(start), cellFloat(0.0f),
                uint32_t(loop)};
    }

    std::unique_ptr<GuestBuffer> native_, resources_;
    FrLibrary* library_ = nullptr;
    SvCamera* camera_ = nullptr;
    std::vector<FrNode*> made_;
    std::vector<FrElement*> elements_;
};

TEST_F(FrModelNodesTest, BonesComeFromTheSeedAndNeverNodeZeroOfALargerModel) {
    for (uint16_t seed = 0; seed < 6; ++seed) {
        auto* one = node<FrBoneAttachNode>(element(seed), bone(0, 0, 0));
        auto* three = node<FrBoneAttachNode>(element(seed), bone(1, 0, 0));
        ASSERT_FALSE(one->flags & kFrBroken);
        ASSERT_FALSE(three->flags & kFrBroken);
        EXPECT_EQ(one->bone, 0) << seed;
        EXPECT_EQ(three->bone, 1 + seed % 2) << seed;
    }
    // A missing motion or model breaks the node.
    EXPECT_TRUE(node<FrBoneAttachNode>(element(0), bone(0, 0, 0, 1))->flags & kFrBroken);
    EXPECT_TRUE(node<FrBoneAttachNode>(element(0), bone(2, 0, 0))->flags & kFrBroken);
    // The element matrix goes onto the bone: node 1 of the chain sits 2 up.
    auto* n = node<FrBoneAttachNode>(element(0), bone(1, 0, 0));
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = 5.0f;
    n->OnUpdate(&m, 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 2.0f);
}

TEST_F(FrModelNodesTest, BoneFramesStartInsideAndWrapOnce) {
    struct Case {
        float start;
        int32_t loop;
        float step;
        float first, next;  // the frame at construction and after one update
    };
    const Case cases[] = {
        {59, 0, 1, 0, 1},    // the end frame (length - 1) becomes 0
        {60, 1, 1, 0, 1},    // looping: the end is the length
        {58, 1, 5, 58, 3},   // passes the end by 3
        {57, 0, 5, 57, 59},  // holds at the end
        {-2, 0, 1, 0, 1},    // negative becomes 0
    };
    for (const Case& c : cases) {
        auto* n = node<FrBoneAttachNode>(element(0), bone(0, c.start, c.loop));
        EXPECT_FLOAT_EQ(n->frame, c.first) << c.start;
        SvMatrix m;
        SvMtxIdentity(&m);
        n->OnUpdate(&m, c.step);
        EXPECT_FLOAT_EQ(n->frame, c.next) << c.start;
    }
}

TEST_F(FrModelNodesTest, DistanceSwitchTakesTheFirstOpenRange) {
    auto level = [&](int32_t model, float nearD, float farD) {
        return std::vector<uint32_t>{uint32_t(model), cellFloat(nearD), cellFloat(farD), 0};
    };
    FrElement* e = element(0);
    auto* n = node<FrDistanceSwitchNode>(e, {keys({level(0, 0, 10), level(1, 10, 100)})});
    n->OnStart(nullptr, 0.0f);
    ASSERT_FALSE(n->flags & kFrBroken);
    FrModelHolder* h = e->ModelHolder();
    ASSERT_NE(h, nullptr);
    struct Step {
        float distance;
        int32_t level;
    };
    // Distances equal to near or far change nothing.
    for (const Step& s :
         {Step{5, 0}, Step{10, 0}, Step{50, 1}, Step{100, 1}, Step{10, 1}, Step{3, 0}}) {
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = -s.distance;
        n->OnUpdate(&m, 1.0f);
        EXPECT_EQ(n->current, s.level) << s.distance;
        EXPECT_EQ(static_cast<SvObject*>(h->GetModel()), library_->GetResource(s.level))
            << s.distance;
    }
    // A level past the element's model list breaks the node.
    auto* bad = node<FrDistanceSwitchNode>(e, {keys({level(0, 0, 10), level(2, 10, 100)})});
    bad->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(bad->flags & kFrBroken);
}

TEST_F(FrModelNodesTest, EndTriggerRaisesTheEndRequestOnce) {
    FrElement* e = element(0);
    auto* n = node<FrEndTriggerNode>(e, {cellFloat(2.0f), 0});
    SvMatrix m;
    SvMtxIdentity(&m);
    step(n, &m, 1.0f);
    EXPECT_FALSE(e->block.flags & 0x4);
    EXPECT_FALSE(n->flags & kFrFinished);
    step(n, &m, 1.0f);
    EXPECT_TRUE(e->block.flags & 0x4);
    EXPECT_TRUE(n->flags & kFrFinished);
    EXPECT_EQ(n->done, 1);
}

}  // namespace
