#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvModelMotionSource.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/tests/ModelFixture.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using tarnfix::MotionSpec;

// Node 0 turns about y from 0 at frame 0 to 90 degrees at frame 30.
MotionSpec turnY() {
    const float s = std::sqrt(0.5f);
    MotionSpec m;
    m.length = 30.0f;
    m.channels = {
        tarnfix::poseChannel({{0.0f, {0, 0, 0, 0, 0, 0, 1}}, {30.0f, {0, 0, 0, 0, s, 0, s}}}),
        tarnfix::poseChannel({{0.0f, {0, 1.5f, 0, 0, 0, 0, 1}}})};
    return m;
}

class Counter : public SvPoseController {
  public:
    explicit Counter(int* runs) : runs_(runs) {}
    void Run(SvPoseBuffer*) override { ++*runs_; }

  private:
    int* runs_;
};

class SvModelObjectTest : public svtest::ModelFixture {
  protected:
    SvModel* box() { return new SvModel(chunk(tarnfix::hmdl({tarnfix::twoBoneBox()})), 0); }
};

TEST_F(SvModelObjectTest, ModelFromChunk) {
    SvModel* m = box();
    ASSERT_TRUE(m->IsCreated());
    EXPECT_EQ(std::memcmp(m->tag, "HMDL", 4), 0);
    EXPECT_EQ(m->drawKind, 1);
    EXPECT_EQ(m->nodeCount, 2);
    EXPECT_EQ(m->passBits, 0x20000u);
    EXPECT_EQ(m->countdown, 1);
    EXPECT_EQ(m->GetCullRadius(), 3.0f);
    auto* bad = new SvModel(chunk(tarnfix::hmot(turnY())), 0);
    EXPECT_TRUE(bad->IsFailed());
    EXPECT_TRUE(reports_.hasObject(3, 82));
    // Kind code 2 (data kind 4) gives draw kind 3: node queries are for normal models only.
    tarnfix::LodSpec other = tarnfix::twoBoneBox();
    other.header = 0x20000001;
    auto* kind3 = new SvModel(chunk(tarnfix::hmdl({other})), 0);
    ASSERT_TRUE(kind3->IsCreated());
    EXPECT_EQ(kind3->drawKind, 3);
    reports_.clear();
    EXPECT_EQ(kind3->FindNodeIndex(0), -1);
    EXPECT_TRUE(reports_.hasObject(3, 83));
    // The rest pose of node 1 from the data alone.
    SvMatrix n1;
    ASSERT_EQ(m->ComputeNodeMatrix(&n1, 1), 1);
    EXPECT_EQ(n1.m[3][1], 1.5f);
    delete m;
    delete bad;
    delete kind3;
}

TEST_F(SvModelObjectTest, SettersMarkDirtyOnlyOnChange) {
    SvModel* m = box();
    auto* motion = new SvMotion(chunk(tarnfix::hmot(turnY())));
    ASSERT_TRUE(motion->IsCreated());
    SvModelObject o(m);
    o.SetMotion(motion);
    ASSERT_NE(o.GetNodeMatrix(1), nullptr);
    EXPECT_EQ(o.poseDirty, 0);
    EXPECT_EQ(o.matricesDirty, 0);
    o.SetFrame(0.0f);
    EXPECT_EQ(o.poseDirty, 0);
    o.SetMotion(motion);
    o.SetTextureIndex(3);
    EXPECT_EQ(o.poseDirty, 0);
    o.SetFrame(15.0f);
    EXPECT_EQ(o.poseDirty, 1);
    EXPECT_EQ(o.matricesDirty, 1);
    // Node 1 sits 1.5 above node 0 whatever the turn.
    const SvMatrix* n1 = o.GetNodeMatrix(1);
    ASSERT_NE(n1, nullptr);
    EXPECT_NEAR(n1->m[3][1], 1.5f, 1e-6f);
    EXPECT_NEAR(n1->m[0][0], std::cos(kSvPi / 4), 1e-5f);

    SvMatrix out;
    EXPECT_EQ(o.CopyNodeMatrix(&out, 2), 0);  // the node count
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::memcmp(&out, identity, 64), 0);
    EXPECT_EQ(o.GetNodeMatrix(-1), nullptr);
    EXPECT_EQ(o.CopyNodeMatrix(&out, 1), 1);
    SvJointPose p;
    EXPECT_EQ(o.GetNodePose(&p, 5), 0);
    EXPECT_EQ(p.r.w, 1.0f);
    // The matrix computed from the data agrees with the instance's.
    SvMatrix direct;
    ASSERT_EQ(o.ComputeNodeMatrix(&direct, 1), 1);
    EXPECT_NEAR(direct.m[0][0], out.m[0][0], 1e-5f);
    EXPECT_NEAR(direct.m[3][1], out.m[3][1], 1e-5f);
    o.SetModel(nullptr);
    delete motion;
    delete m;
}

TEST_F(SvModelObjectTest, BlendsFromThePreviousMotion) {
    SvModel* m = box();
    auto* a = new SvMotion(chunk(tarnfix::hmot(turnY())));
    auto* b = new SvMotion(chunk(tarnfix::hmot(turnY())));
    SvModelObject o(m);
    o.SetMotion(a);
    o.SetFrame(30.0f);
    o.SetMotion(b);
    o.SetFrame(0.0f);
    o.SetBlendWeight(2.0f);
    EXPECT_EQ(o.block.blendMotion, a);
    EXPECT_EQ(o.block.blendFrame, 30.0f);
    EXPECT_EQ(o.block.blendWeight, 1.0f);
    o.SetBlendWeight(0.5f);  // a blend is set: no change
    EXPECT_EQ(o.block.blendWeight, 1.0f);
    o.BlendFromPrevious(30.0f, 0.5f);
    EXPECT_EQ(o.block.blendWeight, 0.5f);
    // Halfway between 90 degrees (a at 30) and 0 (b at 0).
    const SvMatrix* n0 = o.GetNodeMatrix(0);
    ASSERT_NE(n0, nullptr);
    EXPECT_NEAR(std::atan2(n0->m[2][0], n0->m[0][0]), kSvPi / 4, 1e-4f);

    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvBeginFrame();
    ASSERT_EQ(o.Draw(), 1);
    EXPECT_EQ(o.block.blendMotion, nullptr);  // a blend lasts one draw
    EXPECT_EQ(o.blendUsed, 1);
    o.poseDirty = 0;
    o.EndBlend();
    EXPECT_EQ(o.poseDirty, 1);
    o.poseDirty = 0;
    o.EndBlend();
    EXPECT_EQ(o.poseDirty, 0);  // once
    SvEndFrame();
    SvSetCurrentEnv(nullptr);
    env->Release();
    o.SetModel(nullptr);
    delete a;
    delete b;
    delete m;
}

TEST_F(SvModelObjectTest, BlendSlotsLayerTheirMotionsAndFitTheModel) {
    SvModel* m = box();
    auto* turn = new SvMotion(chunk(tarnfix::hmot(turnY())));
    MotionSpec single = turnY();
    single.channels.pop_back();
    auto* other = new SvMotion(chunk(tarnfix::hmot(single)));
    SvModelObject o(m);
    o.SetFrame(30.0f);
    // A motion of one channel was made for another model.
    EXPECT_EQ(o.SetBlendMotion(0, other), 0);
    EXPECT_TRUE(reports_.hasObject(3, 100));
    EXPECT_EQ(o.SetBlendMotion(SvModelObject::kBlendSlots, turn), 0);
    ASSERT_EQ(o.SetBlendMotion(1, turn), 1);
    ASSERT_EQ(o.SetBlendWeight(1, 0.5f), 1);
    // Half of 90 degrees over the rest pose.
    const SvMatrix* n0 = o.GetNodeMatrix(0);
    ASSERT_NE(n0, nullptr);
    EXPECT_NEAR(std::atan2(n0->m[2][0], n0->m[0][0]), kSvPi / 4, 1e-4f);
    EXPECT_EQ(o.SetBlendMotion(1, nullptr), 1);
    n0 = o.GetNodeMatrix(0);
    EXPECT_NEAR(std::atan2(n0->m[2][0], n0->m[0][0]), 0.0f, 1e-5f);

    // The object as a motion source: its nodes are the locators.
    o.SetMotion(turn);
    SvModelMotionSource source(&o);
    EXPECT_EQ(source.GetLocatorCount(), 2);
    EXPECT_FLOAT_EQ(source.GetFrameCount(), 30.0f);
    source.SetFrame(15.0f);
    EXPECT_FLOAT_EQ(source.GetFrame(), 15.0f);
    EXPECT_FLOAT_EQ(source.GetCurrentTime(), 15.0f);
    SvMatrix at;
    ASSERT_EQ(source.GetNodeMatrix(&at, 0), 1);
    EXPECT_NEAR(std::atan2(at.m[2][0], at.m[0][0]), kSvPi / 4, 1e-3f);
    SvMatrix base;
    SvMtxIdentity(&base);
    base.m[3][0] = 5.0f;
    ASSERT_EQ(source.GetLocatorMatrix(&at, &base, 1, 0.0f), 1);
    EXPECT_NEAR(at.m[3][0], 5.0f, 1e-5f);
    EXPECT_NEAR(at.m[3][1], 1.5f, 1e-5f);
    EXPECT_EQ(source.GetLocatorMatrix(&at, nullptr, 2, 0.0f), 0);
    EXPECT_EQ(source.FindLocator(int32_t(m->GetNodeId(0))), 0);
    EXPECT_EQ(source.FindLocator(0x7FFF1234), -1);
    SvModelMotionSource none(nullptr);
    EXPECT_EQ(none.GetLocatorCount(), 0);
    EXPECT_EQ(none.FindLocator(0), -1);
    o.SetMotion(nullptr);
    o.SetModel(nullptr);
    delete turn;
    delete other;
    delete m;
}

TEST_F(SvModelObjectTest, RebindKeepsOrDropsThePoseController) {
    SvModel* m = box();
    tarnfix::LodSpec three = tarnfix::twoBoneBox();
    three.nodes.push_back(three.nodes[1]);
    SvModel* m3 = new SvModel(chunk(tarnfix::hmdl({three})), 0);
    SvModel* big = new SvModel(chunk(tarnfix::hmdl({tarnfix::twoBoneBox()})), 0);
    big->data.mesh[0]->radius = 300.0f;
    int runs = 0;
    SvModelObject o(m);
    o.SetPoseController(new Counter(&runs), 1);
    o.GetNodeMatrix(0);
    o.GetNodeMatrix(0);
    EXPECT_EQ(runs, 2);  // an enabled controller rebuilds every query
    o.SetModel(big);
    EXPECT_NE(o.controller, nullptr);
    EXPECT_EQ(o.block.cullRadius, 0.0f);  // 300 and above is never culled
    o.SetModel(m3);
    EXPECT_EQ(o.controller, nullptr);
    EXPECT_EQ(o.GetNodeCount(), 3);
    o.SetModel(nullptr);
    delete m;
    delete m3;
    delete big;
}

TEST_F(SvModelObjectTest, ConstraintsMarksAndChildren) {
    SvModel* m = box();
    SvModelObject o(m), child(m), sibling(m);
    SvMatrix* c = o.SetNodeConstraint(1, 1, 1);
    ASSERT_NE(c, nullptr);
    c->m[3][0] = 7.0f;
    EXPECT_EQ(o.GetNodeMatrix(1)->m[3][0], 7.0f);  // kind 1: the constraint itself
    o.SetNodeConstraintKind(1, 4);
    EXPECT_EQ(o.GetNodeMatrix(1)->m[3][1], 0.0f);  // kind 4: no translation
    o.ClearNodeConstraint(1);
    EXPECT_EQ(o.GetNodeMatrix(1)->m[3][1], 1.5f);
    EXPECT_EQ(o.SetNodeConstraint(2, 1, 1), nullptr);
    EXPECT_EQ(o.SetNodeMark(0, 1), 1);
    EXPECT_EQ(o.matricesDirty, 0);  // setting a mark does not mark dirty
    EXPECT_EQ(o.SetNodeMark(0, 0), 1);
    EXPECT_EQ(o.matricesDirty, 1);

    SvModelObject::AttachChild(&o, &sibling);
    SvModelObject::AttachChild(&o, &child);
    EXPECT_EQ(o.firstChild, &child);
    EXPECT_EQ(child.nextSibling, &sibling);
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    SvBeginFrame();
    // Drawing the child directly also queues its following sibling.
    ASSERT_EQ(child.Draw(), 1);
    ASSERT_EQ(o.Draw(), 1);
    int counts[2] = {0, 0};
    for (int e = 0; e < 2; ++e)
        for (auto* p = static_cast<SvModelDrawPacket*>(env->entries[e].data); p; p = p->next)
            ++counts[e];
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(env->entries[1].flags & 0xE0000u, 0x20000u);
    SvEndFrame();
    EXPECT_EQ(SvModelObject::DetachChild(&o, &sibling), 1);
    EXPECT_EQ(SvModelObject::DetachChild(&o, &sibling), 0);
    EXPECT_EQ(SvModelObject::DetachAllChildren(&o), 1);
    EXPECT_EQ(child.parent, nullptr);
    SvSetCurrentEnv(nullptr);
    env->Release();
    for (SvModelObject* x : {&o, &child, &sibling})
        x->SetModel(nullptr);
    delete m;
}

// The box drawn lit at frames 0 and 15 of the turn: at frame 15 it has turned 45 degrees, so its
// silhouette is wider (a corner faces the camera) and two faces share the light.
TEST_F(SvModelObjectTest, TurningBoxReachesTheFrame) {
    SvModel* m = box();
    auto* motion = new SvMotion(chunk(tarnfix::hmot(turnY())));
    SvEnv* env = scene(false);
    SvLight sun;
    const SvVector down{0, 0, -1, 0};
    const float white[4] = {1, 1, 1, 1}, dim[4] = {0.25f, 0.25f, 0.25f, 1};
    sun.SetDirectional(&down, white);
    ambient_->SetAmbient(dim);
    SvLightSet* lights = SvEnv::GetWritableLightSet(env);
    SvLightSet::SetMainLight(lights, ambient_);
    SvLightSet::SetLight(lights, 0, &sun);
    SvModelObject o(m);
    o.SetMotion(motion);
    const float frames[2] = {0.0f, 15.0f};
    uint32_t edge[2], centre[2], top[2];
    for (int k = 0; k < 2; ++k) {
        o.SetFrame(frames[k]);
        frame([&] {
            ASSERT_EQ(o.Draw(), 1);
            env->Render(0xFFFFFFFFu, 1);
        });
        EXPECT_TRUE(saveShown("box_frame" + std::to_string(int(frames[k]))));
        // Half a side is about 1 / 10 of the focal length; the corner reaches sqrt(2) times as
        // far.
        const int half = int(focal() / 10.0f);
        edge[k] = shown(240 + half + half / 4, 136) & 0xFFFFFFu;
        centre[k] = shown(240, 136) & 0xFFFFFFu;
        top[k] = shown(240, 136 - int(focal() * 2.0f / 10.0f)) & 0xFFFFFFu;
    }
    EXPECT_EQ(edge[0], 0u);    // beyond the square's side
    EXPECT_NE(edge[1], 0u);    // inside the turned box's wider outline
    EXPECT_NE(centre[0], 0u);  // lit red face
    EXPECT_EQ(centre[0] & 0xFFFF00u, 0u);
    EXPECT_GT(centre[0] & 0xFFu, centre[1] & 0xFFu);  // facing the light, then at 45 degrees
    EXPECT_NE(top[0] & 0x00FF00u, 0u);                // the green child cube above
    o.SetModel(nullptr);
    delete motion;
    delete m;
}

TEST_F(SvModelObjectTest, EachDrawKeepsTheColourItWasQueuedWith) {
    SvModel* m = box();
    SvEnv* env = scene(false);
    // The instance's colour multiplies the diffuse colour: a light straight onto the front faces.
    SvLight sun;
    const SvVector ahead{0, 0, -1, 0};
    const float white[4] = {1, 1, 1, 1};
    sun.SetDirectional(&ahead, white);
    SvLightSet::SetLight(SvEnv::GetWritableLightSet(env), 0, &sun);
    SvModelObject o(m);
    // The same box twice in one frame, at x -2.5 in full colour and at x 2.5 at a quarter.
    const SvMatrix left{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-2.5f, 0, 0, 1}}};
    const SvMatrix right{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2.5f, 0, 0, 1}}};
    const float quarter[4] = {0.25f, 0.25f, 0.25f, 1.0f};
    frame([&] {
        ASSERT_EQ(o.DrawWithMatrix(&left), 1);
        o.SetColour(quarter);
        ASSERT_EQ(o.DrawWithMatrix(&right), 1);
        o.SetColour(white);
        env->Render(0xFFFFFFFFu, 1);
    });
    const int dx = int(focal() * 0.25f);
    const uint32_t full = shown(240 - dx, 136) & 0xFFu, dim = shown(240 + dx, 136) & 0xFFu;
    EXPECT_GT(full, 200u);  // the red face under a white light
    EXPECT_NEAR(double(dim), double(full) / 4.0, 2.0);
    EXPECT_EQ(shown(240, 136) & 0xFFFFFFu, 0u);  // between the two boxes
    o.SetModel(nullptr);
    delete m;
}

TEST_F(SvModelObjectTest, PreDrawCullsTheEntryByItsSphere) {
    SvModel* m = box();  // bounding radius 3
    SvEnv* env = scene(true);
    SvModelObject o(m);
    // Shifted along x at depth 10: the sphere leaves the view only once it clears the side.
    const float side = 10.0f * 240.0f / focal();  // half width at depth 10
    struct Case {
        float x;
        bool culled;
    } cases[] = {{0.0f, false}, {side + 2.0f, false}, {side + 8.0f, true}, {-side - 8.0f, true}};
    for (const Case& c : cases) {
        SvMatrix at;
        SvMtxIdentity(&at);
        at.m[3][0] = c.x;
        frame([&] {
            ASSERT_EQ(o.DrawWithMatrix(&at), 1);
            env->Render(0xFFFFFFFFu, 1);
            ASSERT_EQ(env->entryCount, 1);
            EXPECT_EQ((env->entries[0].flags & kSvEntryCulled) != 0, c.culled) << c.x;
            env->FrameReset();
        });
        EXPECT_EQ(shown(240, 136) != 0, c.x == 0.0f) << c.x;
    }
    o.SetModel(nullptr);
    delete m;
}

// The reduced path (any draw mode but 1) draws the box's indexed strips, without material state
// (so black under the lights): over a blue clear the front cube covers the middle of the frame
// and nothing beside it, as the full path's strips do.
TEST_F(SvModelObjectTest, ReducedPathDrawsTheSameStrips) {
    SvModel* m = box();
    SvEnv* env = scene(true);
    SvModelObject o(m);
    const uint32_t clear = SvGetClearColor();
    SvSetClearColorF(0.0f, 0.0f, 1.0f, 1.0f);
    const int half = int(focal() / 10.0f);
    for (const int mode : {0, 1}) {
        o.block.drawMode = mode;
        frame([&] {
            ASSERT_EQ(o.Draw(), 1);
            env->Render(0xFFFFFFFFu, 1);
            env->FrameReset();
        });
        const uint32_t blue = 0xFF0000u;
        EXPECT_NE(shown(240, 136) & 0xFFFFFFu, blue) << mode;
        EXPECT_NE(shown(240 + half * 9 / 10, 136 + half * 9 / 10) & 0xFFFFFFu, blue) << mode;
        EXPECT_EQ(shown(240 + half * 14 / 10, 136) & 0xFFFFFFu, blue) << mode;
    }
    SvSetClearColor(clear);
    o.SetModel(nullptr);
    delete m;
}

// An entry is seen through the camera its first item was queued under: the box queued while the
// env looked from the front stays in the middle of the frame when the env has turned to another
// camera by the render, whose view comes back for what the env draws after it.
TEST_F(SvModelObjectTest, EntriesDrawThroughTheCameraTheyWereQueuedUnder) {
    SvModel* m = box();
    SvEnv* env = scene(true);
    SvCamera* front = camera_;
    auto* aside = new SvCamera;
    aside->SetPosition(30, 0, 10);
    aside->SetTarget(30, 0, 0);
    SvModelObject o(m);
    for (SvCamera* queuedUnder : {front, aside}) {
        frame([&] {
            env->camera = queuedUnder;
            ASSERT_EQ(o.Draw(), 1);
            env->camera = aside;
            env->Render(0xFFFFFFFFu, 1);
            EXPECT_EQ(env->view.m[3][0], -30.0f);
            env->FrameReset();
        });
        EXPECT_EQ(shown(240, 136) != 0, queuedUnder == front);
    }
    env->camera = front;
    o.SetModel(nullptr);
    aside->Release();
    delete m;
}

}  // namespace

namespace {

class SvNodeUserValueTest : public svtest::ModelFixture {};

TEST_F(SvNodeUserValueTest, MarksOnlyTheNodeWithTheId) {
    tarnfix::LodSpec lod = tarnfix::twoBoneBox();
    lod.nodes[0].id = 41;
    lod.nodes[1].id = 42;
    auto* model = new SvModel(chunk(tarnfix::hmdl({lod})), 0);
    ASSERT_TRUE(model->IsCreated());
    auto* o = new SvModelObject(model);
    EXPECT_EQ(SvNodeSetUserValue(o, 42, 0x1234), 1);
    EXPECT_EQ(SvNodeSetUserValue(o, 99, 7), 1);  // no such node: nothing changes
    const SvNodeRecord* nodes = SvModelData::Nodes(SvModelData::Mesh(&model->data, 0));
    EXPECT_EQ(nodes[1].flags & (1u << 18), 1u << 18);
    EXPECT_EQ(nodes[1].hookValue, 0x1234u);
    EXPECT_EQ(nodes[0].flags & (1u << 18), 0u);
    EXPECT_EQ(SvNodeClearUserValue(o, 42), 1);
    EXPECT_EQ(nodes[1].flags & (1u << 18), 0u);
    delete o;
    delete model;
}

}  // namespace
