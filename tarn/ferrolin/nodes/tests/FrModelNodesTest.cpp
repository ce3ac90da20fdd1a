/*
 * Runs the nodes that place, switch, draw and animate an element's model, sprite or light, and
 * checks what reaches the model holder, the draw list or the light set. The main fixture builds a
 * small effect library in memory, makes elements from its definition and hangs nodes on them by
 * raw parameter cells. Nodes and their element share the element's block, which carries the model
 * holder, the colours and the end request. Where drawing or calls matter, hooks swap in a
 * recording holder; other tests read the real model instance. Two tests run a whole effect
 * instance instead, because they depend on an entity with a model of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tarn/ferrolin/nodes/FrEventNodes.h"
#include "tarn/ferrolin/nodes/FrModelNodes.h"
#include "tarn/ferrolin/nodes/FrMotionSequenceNodes.h"
#include "tarn/ferrolin/nodes/FrScreenQuadNode.h"
#include "tarn/ferrolin/nodes/tests/FrDrawRig.h"
#include "tarn/ferrolin/nodes/tests/FrNodeRig.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/shadow/SvShadowPass.h"
#include "tarn/sv/sprite/SvSprite.h"
#include "tarn/sv/sprite/SvSpriteObject.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/SpriteBuilder.h"

namespace {

using namespace tarnfix;

// A holder over a model object of its own that records what the part, link and select nodes
// ask of it.
struct ProbeHolder : FrModelHolder {
    // The number of holders alive shows whether a node has deleted the holder it made.
    static inline int live = 0;
    static inline std::vector<ProbeHolder*> made;
    ProbeHolder() {
        ++live;
        made.push_back(this);
    }
    ~ProbeHolder() override {
        --live;
        // The list holds what the default constructor added, so the search hits; erasing end()
        // would be undefined behaviour.
        made.erase(std::find(made.begin(), made.end(), this));
    }
    // Records pile up over calls and the total is returned. The copies are shallow: `matrix` still
    // points at the node's own storage, so read it before the node drops its parts.
    int DrawAtRecords(const FrModelDrawRecord* list, const float*) override {
        for (const FrModelDrawRecord* r = list; r; r = r->next)
            records.push_back(*r);
        return int(records.size());
    }
    // Unlike the records, the matrices are replaced on each call, so a test sees the last draw
    // only.
    int DrawAtMatrices(const SvMatrix* m, int count) override {
        matrices.assign(m, m + count);
        return count;
    }
    int CallFunction(int32_t a, int32_t b) override {
        calls.push_back({a, b});
        return 1;
    }
    // Node i sits 10 i up.
    int CopyNodeMatrix(SvMatrix* out, int i) override {
        SvMtxIdentity(out);
        out->m[3][1] = 10.0f * float(i);
        return 1;
    }
    // The node matrix is built in a local first, so `m` is still intact for the product even when
    // `out` and `m` are the same matrix. The node comes first and `m` is applied after it.
    int TransformNodeMatrix(SvMatrix* out, const SvMatrix* m, int i) override {
        SvMatrix n;
        CopyNodeMatrix(&n, i);
        SvMtxMultiply(out, &n, m);
        return 1;
    }
    std::vector<FrModelDrawRecord> records;
    std::vector<SvMatrix> matrices;
    std::vector<std::pair<int32_t, int32_t>> calls;
};

// Two hooks need two signatures: this one serves the hook that makes an element's holder, and
// newProbe the one behind FrNewModelHolder. The three arguments do not affect the result.
FrModelHolder* makeProbe(int32_t, int32_t, int32_t) {
    return FrModelHolder::MakeOwn<ProbeHolder>();
}
FrModelHolder* newProbe() {
    return FrModelHolder::MakeOwn<ProbeHolder>();
}

// Node 0 has parent -1 and is the root. Offsets add up along the chain, so node i stands i + 1 up:
// node 1 is at 2.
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
        // The numbers are positions in the resource data below, not its ids 10 to 12. Models are
        // entries 0 and 1 of the first list; the motion is entry 0 of the second, yet resource 2
        // of the library.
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
        // The library is given raw pointers into the two buffers, so both are members that outlive
        // it; TearDown deletes it before they go.
        library_ = new FrLibrary(native_->data(), uint32_t(native_->size()));
        ASSERT_NE(library_->Load(resources_->data(), uint32_t(resources_->size()), 0), 0);
        ASSERT_NE(library_->GetResource(2), nullptr);
        context_.library = library_;
        camera_ = new SvCamera;
        // The camera stands at the origin looking along -Z, so a matrix with z = -d is at distance
        // d from it.
        camera_->SetPosition(0, 0, 0);
        camera_->SetTarget(0, 0, -1);
        context_.camera = camera_;
    }
    // The order follows the pointers: nodes hold their element's block, and elements were built
    // from the library's definitions through a context that names it. Users go first.
    void TearDown() override {
        for (FrNode* n : made_)
            delete n;
        for (FrElement* e : elements_)
            delete e;
        delete library_;
        camera_->Release();
        FrDrawRig::TearDown();
    }
    // Every element comes from the same definition; only the seed differs. The fixture keeps the
    // pointer and deletes it in TearDown, so a test must not delete it.
    FrElement* element(uint16_t seed) {
        const auto* entity =
            FrPtrAt<const FrEntityDef>(FrGetEffectDef(library_->GetNative(), 0)->entities, 0);
        elements_.push_back(new FrElement(&context_, &entity_,
                                          FrPtrAt<const FrElementDef>(entity->elements, 0),
                                          FrSpawnInfo{1, seed, 0, 0, 0, nullptr}));
        return elements_.back();
    }
    // This only constructs the node. A test that needs OnStart calls it itself or goes through
    // step(), so flags read straight afterwards were set by the constructor.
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
        // Seeds 0, 1, 2 give bones 1, 2, 1: the three-node model picks among nodes 1 and 2, while
        // the one-node model has nothing but node 0.
        EXPECT_EQ(three->bone, 1 + seed % 2) << seed;
    }
    // A missing motion or model breaks the node.
    EXPECT_TRUE(node<FrBoneAttachNode>(element(0), bone(0, 0, 0, 1))->flags & kFrBroken);
    // Both lookups miss by one: the element lists a single motion, so motion entry 1 above is past
    // its end, and two models, so model entry 2 is too.
    EXPECT_TRUE(node<FrBoneAttachNode>(element(0), bone(2, 0, 0))->flags & kFrBroken);
    // The element matrix goes onto the bone: node 1 of the chain sits 2 up.
    auto* n = node<FrBoneAttachNode>(element(0), bone(1, 0, 0));
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = 5.0f;
    // The matrix is changed in place. The bone adds its height of 2 and the element's own x of 5
    // survives.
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
    // The motion is 60 long, so the end is 59 without looping and 60 with it. Looping, 58 + 5 = 63
    // wraps to 3; without it, 57 + 5 = 62 is cut to 59.
    const Case cases[] = {
        {59, 0, 1, 0, 1},    // the end frame (length - 1) becomes 0
        {60, 1, 1, 0, 1},    // looping: the end is the length
        {58, 1, 5, 58, 3},   // passes the end by 3
        {57, 0, 5, 57, 59},  // holds at the end
        {-2, 0, 1, 0, 1},    // negative becomes 0
    };
    for (const Case& c : cases) {
        // The start frame is settled in the constructor, so each case needs a node of its own.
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
    // The ranges touch at 10, where neither is open. The model entry equals the level's index
    // here, which lets the loop below use one number for both.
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
        // The node swaps the model inside the element's existing holder; the holder pointer
        // fetched before the loop stays good.
        EXPECT_EQ(static_cast<SvObject*>(h->GetModel()), library_->GetResource(s.level))
            << s.distance;
    }
    // A level past the element's model list breaks the node.
    auto* bad = node<FrDistanceSwitchNode>(e, {keys({level(0, 0, 10), level(2, 10, 100)})});
    // Resource 2 does exist in the library, but it is the motion of the second list. The check is
    // against the element's model list.
    bad->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(bad->flags & kFrBroken);
}

TEST_F(FrModelNodesTest, DistanceLevelsWriteTheirSettingsNegatedOnlyIntoAnEnabledTable) {
    auto pair = [](int32_t index, float value) {
        return std::vector<uint32_t>{uint32_t(index), cellFloat(value)};
    };
    // Level 0 (0-10) writes -0.25 into entry 1 and 0.5 into entry 3; level 1 (10-100) -1 into
    // entry 1; an entry outside the table (9) is left alone.
    const std::vector<uint32_t> near{0, cellFloat(0), cellFloat(10),
                                     keys({pair(1, 0.25f), pair(3, -0.5f), pair(9, -1.0f)})};
    const std::vector<uint32_t> far{1, cellFloat(10), cellFloat(100), keys({pair(1, 1.0f)})};
    FrElement* e = element(0);
    SvModelObject* o = e->ModelHolder()->GetInstance();
    auto* n = node<FrDistanceSwitchNode>(e, {keys({near, far})});
    n->OnStart(nullptr, 0.0f);
    ASSERT_FALSE(n->flags & kFrBroken);
    // The entry for index 9 still counts as a setting; it is passed over only when the weights are
    // written.
    ASSERT_EQ(n->levels[0].settingCount, 3);
    auto at = [&](float distance) {
        SvMatrix m;
        SvMtxIdentity(&m);
        m.m[3][2] = -distance;
        n->OnUpdate(&m, 1.0f);
    };
    // Disabled: the level switches, the table keeps its weights.
    at(5);
    EXPECT_EQ(n->current, 0);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[1], 0.0f);
    // Weights are written when the level changes, so the next distance has to move out of level 0
    // before the flag shows any effect.
    o->weightFlags = SvModelObject::kWeightsEnabled;
    at(50);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[1], -1.0f);
    at(5);
    // Back in level 0, entry 1 gets 0.25 negated and entry 3 gets -0.5 negated. Level 1 has no
    // setting for entry 3, so its 0.5 can only come from this switch.
    EXPECT_FLOAT_EQ(o->blendSlotWeight[1], -0.25f);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[3], 0.5f);
    // Inside the current level only, nothing is written again.
    o->blendSlotWeight[3] = 0.0f;
    // Distance 6 is inside level 0, which is already current. The 0 put in by hand would turn into
    // 0.5 again if the node wrote on each update.
    at(6);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[3], 0.0f);
}

TEST_F(FrModelNodesTest, EndTriggerRaisesTheEndRequestOnce) {
    FrElement* e = element(0);
    auto* n = node<FrEndTriggerNode>(e, {cellFloat(2.0f), 0});
    SvMatrix m;
    SvMtxIdentity(&m);
    // The trigger time is 2, so the first update of 1 stops short of it and the second reaches it.
    step(n, &m, 1.0f);
    EXPECT_FALSE(e->block.flags & 0x4);
    EXPECT_FALSE(n->flags & kFrFinished);
    step(n, &m, 1.0f);
    // Bit 0x4 of the shared block is the end request, which is how the node reaches its element.
    EXPECT_TRUE(e->block.flags & 0x4);
    EXPECT_TRUE(n->flags & kFrFinished);
    EXPECT_EQ(n->done, 1);
}

}  // namespace

namespace {

// A part record: position, rotation (degrees), scale, value A, flag, value B.
std::vector<uint32_t> part(float x, float y, float z, float rz, float sx, int32_t a, int32_t flag,
                           int32_t b) {
    // Rotation about x and y stays 0 and the y and z scales stay 1, so a wrong order of turning
    // and scaling shows up in the first two rows.
    return {cellFloat(x),    cellFloat(y),  cellFloat(z),   cellFloat(0.0f),
            cellFloat(0.0f), cellFloat(rz), cellFloat(sx),  cellFloat(1.0f),
            cellFloat(1.0f), uint32_t(a),   uint32_t(flag), uint32_t(b)};
}

TEST_F(FrModelNodesTest, PartsDrawTheElementsModelAtEveryPlacement) {
    // Both hooks must be set before the element is made: its holder and the node's are cast to
    // ProbeHolder below, which is valid only if the probes were really created.
    FrSetCreateModelHook(&makeProbe);
    FrSetNewModelHolderHook(&newProbe);
    FrElement* e = element(0);
    auto* source = static_cast<ProbeHolder*>(e->ModelHolder());
    ASSERT_NE(source, nullptr);
    const uint32_t parts = keys({part(1, 2, 3, 90, 2, 7, 1, 8), part(0, 0, -4, 0, 1, 9, 0, 10)});
    auto* n = node<FrModelPartsNode>(e, {parts});
    // The node gets a second holder of its own here, so its draws are recorded apart from the
    // element's.
    n->OnStart(nullptr, 0.0f);
    ASSERT_FALSE(n->flags & kFrBroken);
    auto* own = static_cast<ProbeHolder*>(n->holder);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, source);
    SvMatrix m;
    SvMtxIdentity(&m);
    // The update hands the element's current model to the node's holder, so it has to come before
    // the draw.
    n->OnUpdateCommon(&m, 1.0f);
    EXPECT_EQ(own->GetModel(), source->GetModel());
    EXPECT_NE(own->GetModel(), nullptr);
    n->OnDrawCommon(&m, 1.0f);
    ASSERT_EQ(own->records.size(), 2u);
    const FrModelDrawRecord& r0 = own->records[0];
    // A part's flag of 1 becomes the top bit of the record's flags; a flag of 0 leaves them empty.
    EXPECT_EQ(r0.flags, 0x80000000u);
    EXPECT_EQ(r0.value, 7);
    EXPECT_EQ(r0.valueB, 8);
    EXPECT_FLOAT_EQ(r0.alpha, 1.0f);
    // Turned a quarter about Z, then row 0 scaled by 2; the translation stays.
    EXPECT_NEAR(r0.matrix->m[0][1], 2.0f, 1e-4f);
    // The quarter turn makes the rows (0, 1, 0) and (-1, 0, 0); scaling row 0 by 2 gives (0, 2, 0)
    // and leaves row 1. Scaling columns instead would give 1 and -2.
    EXPECT_NEAR(r0.matrix->m[1][0], -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(r0.matrix->m[3][0], 1.0f);
    EXPECT_FLOAT_EQ(r0.matrix->m[3][2], 3.0f);
    EXPECT_EQ(own->records[1].flags, 0u);
    EXPECT_EQ(own->records[1].value, 9);
    EXPECT_FLOAT_EQ(own->records[1].matrix->m[3][2], -4.0f);
    // After the window the parts go and the node is finished.
    const int live = ProbeHolder::live;
    // This deletes the node's holder, so `own` and the records read through it must not be used
    // from here on.
    n->OnUpdateAfterEnd(&m, 1.0f);
    EXPECT_TRUE(n->flags & kFrFinished);
    EXPECT_EQ(n->holder, nullptr);
    // Only one holder goes: the element's is untouched and serves the next node.
    EXPECT_EQ(ProbeHolder::live, live - 1);

    // Copies draw at the matrices and run.
    auto* c = node<FrModelCopiesNode>(e, {parts});
    c->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(c->flags & FrNode::kRunning);
    // Copies need a matrix per placement and no records; the values and flag of the part cells are
    // not passed on.
    EXPECT_EQ(c->records, nullptr);
    c->OnDrawCommon(&m, 1.0f);
    auto* copies = static_cast<ProbeHolder*>(c->holder);
    ASSERT_EQ(copies->matrices.size(), 2u);
    EXPECT_FLOAT_EQ(copies->matrices[1].m[3][2], -4.0f);
    EXPECT_TRUE(copies->records.empty());

    // An empty list breaks the node; without a model object nothing is made.
    auto* empty = node<FrModelPartsNode>(e, {keys({})});
    empty->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(empty->flags & kFrBroken);
    EXPECT_EQ(empty->holder, nullptr);
    // The hooks are global, so without this reset later tests would be handed probes instead of
    // the library's holders.
    FrResetHooks();
}

TEST_F(FrModelNodesTest, TheLibrarysHolderDrawsOncePerMatrix) {
    FrModelHolder* h = FrNewModelHolder();  // no host hook: the library's own
    ASSERT_NE(h, nullptr);
    h->SetModel(static_cast<SvModel*>(library_->GetResource(1)));
    SvMatrix at[3];
    for (SvMatrix& m : at)
        SvMtxIdentity(&m);
    // The count is read before the frame opens, so the check for 3 also requires that SvBeginFrame
    // queues nothing itself.
    const int before = env_->entryCount;
    SvBeginFrame();
    EXPECT_EQ(h->DrawAtMatrices(at, 3), 3);
    EXPECT_EQ(env_->entryCount - before, 3);
    // A null list draws nothing even with a count of 3, and reports 0.
    EXPECT_EQ(h->DrawAtMatrices(nullptr, 3), 0);
    SvEndFrame();
    SvFinishFrame();
    // A holder from FrNewModelHolder belongs to the caller.
    delete h;
}

TEST_F(FrModelNodesTest, ModelCallsComeOnceAndAttachmentsFollowTheNode) {
    FrSetCreateModelHook(&makeProbe);
    FrElement* e = element(0);
    auto* h = static_cast<ProbeHolder*>(e->ModelHolder());
    // Target 0 at time 2, by local time.
    auto* call = node<FrModelCallNode>(e, {cellFloat(2.0f), 5, 6, 0, 0});
    SvMatrix m;
    SvMtxIdentity(&m);
    // Five updates pass time 2 and go on beyond it, so a node that called again after its time
    // would show more than one call.
    for (int i = 0; i < 5; ++i)
        step(call, &m, 1.0f);
    ASSERT_EQ(h->calls.size(), 1u);
    EXPECT_EQ(h->calls[0], std::make_pair(5, 6));
    // Target 1 is the holder the start value names, once there is one.
    static ProbeHolder* named = nullptr;
    // The hook is a plain function pointer, so the lambda may capture nothing; `named` is static
    // to be reachable from it.
    FrSetStartObjectHolderHook(
        [](int32_t v) -> FrModelHolder* { return v == 42 ? named : nullptr; });
    context_.startValue = 42;
    auto* byStart = node<FrModelCallNode>(e, {cellFloat(0.0f), 1, 2, 0, 1});
    // The time 0 has come but the hook still returns null. The node must not count this as its
    // call, or the holder that turns up on the next update would get none.
    step(byStart, &m, 1.0f);
    named = h;
    step(byStart, &m, 1.0f);
    step(byStart, &m, 1.0f);
    // The total of 2 is one call from the first node and one from this one; the third update added
    // nothing.
    EXPECT_EQ(h->calls.size(), 2u);
    // Other targets call nothing.
    auto* none = node<FrModelCallNode>(e, {cellFloat(0.0f), 1, 2, 0, 3});
    step(none, &m, 1.0f);
    EXPECT_EQ(h->calls.size(), 2u);

    // Attachment: node 2 of the element's model, then the element matrix.
    auto* attach = node<FrModelAttachNode>(e, {0, 2});
    m.m[3][0] = 4.0f;
    // Node 2 stands 20 up in the probe. The node's matrix is combined with the element matrix in
    // place, so x stays 4 and y becomes 20.
    step(attach, &m, 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][0], 4.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 20.0f);
    // The entity's model is not there: nothing moves.
    auto* onEntity = node<FrModelAttachNode>(e, {1, 2});
    // The last step moved `m`, so it starts from identity again; otherwise the old 20 would hide
    // whether this node moved anything.
    SvMtxIdentity(&m);
    step(onEntity, &m, 1.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 0.0f);
    FrResetHooks();
}

TEST_F(FrModelNodesTest, ResourceSelectionStaysInsideTheList) {
    FrElement* e = element(0);
    FrModelHolder* h = e->ModelHolder();
    ASSERT_NE(h, nullptr);
    // The element's model list has two entries: index 2 is past it.
    auto* past = node<FrResourceSelectNode>(e, {2});
    past->OnStart(nullptr, 0.0f);
    EXPECT_TRUE(past->flags & kFrBroken);
    auto* n = node<FrResourceSelectNode>(e, {1});
    n->OnStart(nullptr, 0.0f);
    ASSERT_FALSE(n->flags & kFrBroken);
    EXPECT_EQ(n->count, 2);
    SvMatrix m;
    SvMtxIdentity(&m);
    // The selected index only reaches the holder on an update; OnStart and Command by themselves
    // choose it.
    n->OnUpdate(&m, 1.0f);
    EXPECT_EQ(static_cast<SvObject*>(h->GetModel()), library_->GetResource(1));
    struct Case {
        int32_t command, index;
    };
    // Commands outside 0 to 1 select entry 0. The 1 in the middle takes the index away from 0, so
    // the fall back on 2 is a real change.
    for (const Case& c : {Case{-1, 0}, Case{1, 1}, Case{2, 0}, Case{7, 0}}) {
        n->Command(c.command, 0);
        EXPECT_EQ(n->index, c.index) << c.command;
        n->OnUpdate(&m, 1.0f);
        EXPECT_EQ(static_cast<SvObject*>(h->GetModel()), library_->GetResource(c.index));
    }
}

TEST_F(FrModelNodesTest, ShadowPassesTakeTheClampedSecondColour) {
    FrElement* e = element(0);
    const float second[4] = {2.0f, -1.0f, 0.5f, 1.0f};
    // The colour goes into the element's block, which the three nodes below all read. Two
    // components are out of range, so 2 must become 1 and -1 must become 0.
    std::copy(second, second + 4, e->block.colour2);
    struct Case {
        int32_t mode;
        int entries;
        uint32_t kind;
    };
    // Modes 0 and 1 queue three entries each but differ in the record's kind, and only mode 0
    // carries the colour. Mode 5 queues nothing.
    for (const Case& c : {Case{0, 3, 1}, Case{1, 3, 2}, Case{5, 0, 0}}) {
        auto* n = node<FrShadowPassNode>(e, {uint32_t(c.mode)});
        // The node counts as drawable whatever its mode; an unknown mode shows only in the empty
        // draw.
        EXPECT_TRUE(n->state & FrNode::kDrawable);
        SvBeginFrame();
        const int before = env_->entryCount;
        n->OnDraw(nullptr, 0.0f);
        ASSERT_EQ(env_->entryCount - before, c.entries) << c.mode;
        if (c.entries) {
            // The record sits in the first of the entries queued, at the index the count had
            // before the draw.
            const auto* r = static_cast<const SvShadowPassRecord*>(env_->entries[before].data);
            EXPECT_EQ(r->kind, c.kind);
            const float want[4] = {1.0f, 0.0f, 0.5f, 1.0f};
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(r->colour[i], c.mode == 0 ? want[i] : 0.0f) << i;
        }
        SvEndFrame();
        SvFinishFrame();
    }
}

// Target 2 is the entity's model: none until its model element starts, then one call.
class FrModelCallEffectTest : public FrNodeRig {};

// The caller's time is 0 but the model element starts at 3, so the call must wait for the model
// instead of being lost.
TEST_F(FrModelCallEffectTest, TheEntitysModelIsCalledOnceItAppears) {
    use({618});
    // The hook is set before the instance starts, because the entity's model is cast to
    // ProbeHolder below.
    FrSetCreateModelHook(&makeProbe);
    FxElement model;
    model.kind = 0;
    model.start = 3.0f;
    FxElement caller;
    caller.layers = {
        {0, 0, {fxNode(618, {fxFloat(0.0f), fxInt(4), fxInt(9), fxInt(0), fxInt(2)})}}};
    FxEntity en;
    en.elements = {model, caller};
    FxEffect fx;
    fx.entities = {en};
    const Bytes b = buildNativeData({fx});
    library_ = new FrLibrary(place(b), uint32_t(b.size()));
    instance_ = new FrEffectInstance(1.0f);
    ASSERT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);
    ProbeHolder* seen = nullptr;
    for (int i = 0; i < 8; ++i) {
        update();
        FrEntity* entity = instance_->Slot(0);
        // The entity may not be there yet, and its model is looked up afresh after each update, so
        // the checks after the loop use the latest pointer.
        seen = entity ? static_cast<ProbeHolder*>(entity->Model()) : nullptr;
        if (i < 3) {
            EXPECT_EQ(seen, nullptr) << i;
        }
    }
    ASSERT_NE(seen, nullptr);
    // More updates follow the model's appearance, and still there is just one call.
    ASSERT_EQ(seen->calls.size(), 1u);
    EXPECT_EQ(seen->calls[0], std::make_pair(4, 9));
}

}  // namespace

namespace {

TEST_F(FrModelNodesTest, BlendsBindTheMotionListAndFadeTheirWeights) {
    FrElement* e = element(0);
    FrModelHolder* h = e->ModelHolder();
    SvModelObject* o = h->GetInstance();
    auto* motion = static_cast<SvMotion*>(library_->GetResource(2));
    // The one-node model does not fit the three-node motion: nothing is bound.
    auto* fixed = node<FrMotionBlendNode>(e, {keys({{0, cellFloat(0.25f)}, {5, cellFloat(1)}})});
    SvMatrix m;
    SvMtxIdentity(&m);
    // A motion that does not fit is reported and leaves the slot empty, but the node is not given
    // up: the same node binds below once the model fits.
    step(fixed, &m, 1.0f);
    EXPECT_EQ(o->blendSlotMotion[0], nullptr);
    EXPECT_TRUE(reports_.hasObject(3, 100));
    // The model is exchanged inside the holder while the instance `o` points to stays in use, so
    // the slots can still be read through it.
    h->SetModel(static_cast<SvModel*>(library_->GetResource(1)));
    step(fixed, &m, 1.0f);
    EXPECT_EQ(o->blendSlotMotion[0], motion);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[0], 0.25f);
    EXPECT_EQ(o->blendSlotMotion[1], nullptr);  // entry 1 is past the motion list
    // A fade of 2 from 0.2 to 0.6: the mean half way, then the end value for good.
    auto* fade = node<FrMotionBlendFadeNode>(
        e, {cellFloat(2.0f), keys({{0, cellFloat(0.2f), cellFloat(0.6f)}})});
    // Half of the fade has passed: 0.2 + (0.6 - 0.2) * 1 / 2 = 0.4.
    step(fade, &m, 1.0f);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[0], 0.4f);
    EXPECT_FALSE(fade->flags & kFrFinished);
    step(fade, &m, 1.0f);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[0], 0.6f);
    EXPECT_TRUE(fade->flags & kFrFinished);
    // Finished: the node no longer touches the weight.
    o->SetBlendWeight(0, 0.0f);
    step(fade, &m, 1.0f);
    EXPECT_FLOAT_EQ(o->blendSlotWeight[0], 0.0f);
}

// A projected screen quad of an entity whose definition names node 2 of its model.
TEST_F(FrModelCallEffectTest, ProjectedQuadsFollowTheNamedModelNode) {
    use({611});
    // The probe puts node i at 10 * i, so node 2 gives the height of 20 expected below.
    FrSetCreateModelHook(&makeProbe);
    auto* camera = new SvCamera;
    auto* screen = new SvScreen;
    camera->SetPosition(0, 0, 100);
    camera->SetTarget(0, 0, 0);
    camera_ = camera;
    screen_ = screen;
    FxElement model;
    model.kind = 0;
    // Cell 0 is set to 1 for a projected quad. Cells 22 to 25 are lists and need real lists of
    // cells, even if they hold zeros.
    std::vector<FxCell> quad(27, fxInt(0));
    quad[0] = fxInt(1);
    quad[12] = quad[13] = fxFloat(1.0f);
    for (int i = 22; i < 26; ++i)
        quad[size_t(i)] = fxList(std::vector<FxCell>(20, fxInt(0)));
    FxElement caller;
    caller.layers = {{0, 0, {fxNode(611, quad)}}};
    // Mode 1 ties the entity to its node 2 and the quad should follow it; mode 0 names the same
    // node but must leave the quad at the origin.
    for (const uint8_t mode : {uint8_t(1), uint8_t(0)}) {
        FxEntity en;
        en.attachMode = mode;
        en.attachNode = 2;
        en.elements = {model, caller};
        FxEffect fx;
        fx.entities = {en};
        const Bytes b = buildNativeData({fx});
        // The instance and library of the previous pass have to go before their pointers are
        // overwritten.
        stop();
        library_ = new FrLibrary(place(b), uint32_t(b.size()));
        instance_ = new FrEffectInstance(1.0f);
        ASSERT_EQ(instance_->Start(library_, 0, 0, nullptr), 1);
        update();
        update();
        // The caller is the second element of the entity, hence root 1; its single node is the
        // first in the list.
        auto* n = static_cast<FrScreenQuadNode*>(instance_->Slot(0)->Root(1)->nodes);
        ASSERT_NE(n, nullptr);
        const SvVector at{0.0f, mode == 1 ? 20.0f : 0.0f, 0.0f, 1.0f};
        SvVector want;
        SvProjectToScreen(screen, &want, camera->GetViewMatrix(), &at);
        float ax = 1, ay = 1;
        SvScreen2D::GetAspect(&screen->screen2D, &ax, &ay);
        // The stored vertex is divided by the aspect, so it is multiplied back before it is
        // compared with the projected point.
        EXPECT_NEAR(n->vertices[0].x * ax, want.x, 1e-3f) << int(mode);
        EXPECT_NEAR(n->vertices[0].y * ay, want.y, 1e-3f) << int(mode);
    }
    // The effect is stopped first, while the camera and screen it ran with are still there.
    stop();
    camera->Release();
    screen->Release();
}

}  // namespace

namespace {

// The callback is a plain function, so its count has to be global; a test sets it to 0 before use.
int g_sequenceEvents = 0;
void countSequenceEvent(int32_t kind, int32_t a, int32_t b, float, float) {
    if (kind == 3 && a == 7 && b == 8)
        ++g_sequenceEvents;
}

// A motion entry of type 500: the element's motion 0 from `start` to `end`.
std::vector<uint32_t> motionEntry(float start, float end, int32_t repeats, float speed = 1.0f) {
    // What cell 5 means depends on the element: for a model it is the entry kind, for a sprite the
    // scene, for a light the slot. Cell 6 is the sprite's motion, and cell 0 indexes the element's
    // own list.
    return {0,
            cellFloat(speed),
            cellFloat(start),
            cellFloat(end),
            uint32_t(repeats),
            0,
            0,
            0,
            0,
            cellFloat(0),
            cellFloat(0),
            0,
            0};
}

TEST_F(FrModelNodesTest, MotionSequencesRepeatAdvanceAndEnd) {
    FrElement* e = element(0);
    FrModelHolder* h = e->ModelHolder();
    context_.callback = &countSequenceEvent;
    g_sequenceEvents = 0;
    // Sequential, no loops, events on: entry 0 over frames 0-4 once more, then 10-12.
    auto* n = node<FrMotionSequenceNode>(
        e, {0, 0, 0, 0, cellFloat(0), keys({motionEntry(0, 4, 1), motionEntry(10, 12, 0)}), 0, 1, 7,
            8});
    ASSERT_FALSE(n->flags & kFrBroken);
    SvMatrix m;
    SvMtxIdentity(&m);
    // The frame is shown first and advanced after. Entry 0 shows 0 to 3, since reaching 4 starts
    // the repeat, and does so twice. Entry 1 shows 10 and 11; advancing to 12 ends it, so the node
    // finishes in the update that shows 11.
    const float want[] = {0, 1, 2, 3, 0, 1, 2, 3, 10, 11};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) {
        step(n, &m, 1.0f);
        EXPECT_FLOAT_EQ(h->GetFrame(), want[i]) << i;
        EXPECT_EQ(static_cast<SvObject*>(h->GetMotion()), library_->GetResource(2));
        EXPECT_EQ((n->flags & kFrFinished) != 0, i == 9) << i;
    }
    // Reaching 4 fires once for the repeat and once for the end of entry 0, and reaching 12 once
    // for the end of entry 1.
    EXPECT_EQ(g_sequenceEvents, 3);  // the repeat and both ends
    // Commands select an entry, set the frame and the speed.
    EXPECT_EQ(n->Command(0, 1), 1);
    // Selecting an entry revives a finished node and puts it at that entry's start frame.
    EXPECT_FALSE(n->flags & kFrFinished);
    EXPECT_FLOAT_EQ(n->frame, 10.0f);
    n->Command(1, 11);
    // A negative speed is kept as a direction flag; the frame of 11 does not change until the next
    // update.
    n->Command(2, -1);
    EXPECT_FLOAT_EQ(n->frame, 11.0f);
    EXPECT_TRUE(n->flags & FrSequenceNode::kBackwards);
    // There are only entries 0 and 1, so selecting entry 2 is refused with 0.
    EXPECT_EQ(n->Command(0, 2), 0);
    // An empty list or an entry past the motion list breaks the node.
    EXPECT_TRUE(node<FrMotionSequenceNode>(e, {0, 0, 0, 0, 0, keys({})})->flags & kFrBroken);
    // The element lists a single motion, so index 1 is one past it. The flag is read after a step
    // here, while an empty list already shows it after construction.
    std::vector<uint32_t> past = motionEntry(0, 4, 0);
    past[0] = 1;
    auto* bad = node<FrMotionSequenceNode>(e, {0, 0, 0, 0, 0, keys({past})});
    step(bad, &m, 1.0f);
    EXPECT_TRUE(bad->flags & kFrBroken);
}

TEST_F(FrModelNodesTest, SecondMotionsLayOverThePoseAtTheirFrame) {
    FrElement* e = element(0);
    FrModelHolder* h = e->ModelHolder();
    std::vector<uint32_t> second = motionEntry(2, 6, 0);
    // Kind 2 sends the motion to the holder's second slot instead of the first.
    second[5] = 2;
    auto* n = node<FrMotionSequenceNode>(e, {0, 0, 0, 0, cellFloat(0), keys({second})});
    SvMatrix m;
    SvMtxIdentity(&m);
    // Starting at 2, three updates show frames 2, 3 and 4, so the overlay is at 4 after the last.
    for (int i = 0; i < 3; ++i)
        step(n, &m, 1.0f);
    ASSERT_FALSE(n->flags & kFrBroken);
    EXPECT_EQ(static_cast<SvObject*>(h->GetSecondMotion()), library_->GetResource(2));
    EXPECT_EQ(h->GetMotion(), nullptr);  // the first motion is left alone
    EXPECT_FLOAT_EQ(h->GetInstance()->overlayFrame, 4.0f);
    EXPECT_FLOAT_EQ(h->GetInstance()->overlayWeight, 1.0f);
    EXPECT_EQ(h->GetInstance()->overlayNode, 0);
    // An entry kind the model has not (3) breaks the node.
    second[5] = 3;
    auto* bad = node<FrMotionSequenceNode>(e, {0, 0, 0, 0, cellFloat(0), keys({second})});
    step(bad, &m, 1.0f);
    EXPECT_TRUE(bad->flags & kFrBroken);
}

TEST_F(FrModelNodesTest, ModelSequencesAddUpTheirRootMotion) {
    FrElement* e = element(0);
    // Entry: motion 0 up to frame 4, endlessly; root motion of node 0, which stands 1 up.
    auto* n = node<FrModelMotionSequenceNode>(
        e, {0, 0, 0, 0, 0, keys({{0, cellFloat(4), uint32_t(-1), 0, cellFloat(0), cellFloat(0)}}),
            0, 0, 0, 1, 0});
    // The speed starts from this input, so without it the sequence would not advance at the
    // expected rate.
    n->AddParameter(1, 1.0f);  // the speed
    n->AddParameter(5, 9.0f);  // ignored
    // Each pass takes four updates and adds the node's height of 1 when it completes, so the sum
    // goes to 1 on the fourth update and to 2 on the eighth.
    const float want[] = {0, 0, 0, 1, 1, 1, 1, 2};
    for (size_t i = 0; i < sizeof want / sizeof want[0]; ++i) {
        SvMatrix m;
        // The matrix is reset every time, so the height read is the node's own running sum and not
        // one piled up in `m`.
        SvMtxIdentity(&m);
        step(n, &m, 1.0f);
        EXPECT_FLOAT_EQ(m.m[3][1], want[i]) << i;
    }
    n->ClearParameters();
    EXPECT_FLOAT_EQ(n->inputs[1], 0.0f);
}

}  // namespace

namespace {

TEST_F(FrModelNodesTest, SpriteSequencesSwitchDataSceneAndMotion) {
    // Sprite A: one scene, one motion (0-9); sprite B: scene 0 (0-9) and scene 1 with motions
    // 0-9 and 5-8. The element plays sprite A until the node switches it.
    auto motions = [](std::vector<std::pair<float, float>> spans) {
        // A scene gets one motion for each span, in order, so the number of spans decides which
        // motion indices exist.
        SpriteSceneDesc scene;
        scene.nodes.resize(1);
        scene.nodes[0].id = 1;
        for (auto [start, end] : spans)
            scene.motions.push_back({start, end, {}});
        return scene;
    };
    SpriteDesc a, b;
    a.scenes = {motions({{0, 9}})};
    b.scenes = {motions({{0, 9}}), motions({{0, 9}, {5, 8}})};
    FxElement el;
    el.kind = 4;
    el.lists = {{0, 1}};
    FxEntity en;
    en.elements = {el};
    FxEffect fx;
    fx.entities = {en};
    GuestBuffer native(buildNativeData({fx}));
    GuestBuffer res(buildResourceData({{0, build(sprite(a))}, {1, build(sprite(b))}}));
    // The objects here depend on those declared before them: buffers, library, context, element,
    // node. Leaving the scope destroys them in reverse, so keep the declarations in this order.
    FrLibrary lib(native.data(), uint32_t(native.size()));
    ASSERT_NE(lib.Load(res.data(), uint32_t(res.size()), 0), 0);
    // The context is copied so that the local library never gets into the fixture's own context.
    FrEffectContext context = context_;
    context.library = &lib;
    const auto* entity =
        FrPtrAt<const FrEntityDef>(FrGetEffectDef(lib.GetNative(), 0)->entities, 0);
    FrElement e(&context, &entity_, FrPtrAt<const FrElementDef>(entity->elements, 0),
                FrSpawnInfo{1, 0, 0, 0, 0, nullptr});
    auto* player = static_cast<FrSpritePlayer*>(e.block.spritePlayer);
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(static_cast<SvObject*>(player->instance->sprite), lib.GetResource(0));
    auto sequence = [&](int32_t scene, int32_t motion) {
        // With -1 for start and end the range comes from the sprite's motion itself: the player
        // ends up with 5 and 8.
        std::vector<uint32_t> entry = motionEntry(-1, -1, 0);
        // Cell 0 picks sprite B, while the element begins with sprite A, so the node has to
        // exchange the data too.
        entry[0] = 1;
        entry[5] = uint32_t(scene);
        entry[6] = uint32_t(motion);
        const uint32_t def = cells_->Definition(FrNode::kVisible, 0.0f, -1.0f,
                                                cells_->Cells({0, 0, 0, 0, 0, keys({entry})}));
        return std::make_unique<FrMotionSequenceNode>(&context, &entity_, &e.block,
                                                      FrPtr<const FrNodeDef>(def));
    };
    // Scene 1, motion 1: four frames from 5, held at the last.
    auto n = sequence(1, 1);
    SvMatrix m;
    SvMtxIdentity(&m);
    // The player counts from the start of the range: 0 to 3 stand for frames 5 to 8. Without
    // repeats the fifth update stays at 3.
    const float want[] = {0, 1, 2, 3, 3};
    for (float w : want) {
        step(n.get(), &m, 1.0f);
        EXPECT_FLOAT_EQ(player->current, w);
    }
    ASSERT_FALSE(n->flags & kFrBroken);
    EXPECT_EQ(static_cast<SvObject*>(player->instance->sprite), lib.GetResource(1));
    EXPECT_EQ(player->instance->scene, 1);
    EXPECT_EQ(player->instance->motion, 1);
    EXPECT_FLOAT_EQ(player->start, 5.0f);
    EXPECT_FLOAT_EQ(player->end, 8.0f);
    // A scene or motion the sprite data lacks breaks the node.
    for (auto [scene, motion] : {std::pair{2, 0}, std::pair{1, 2}, std::pair{-1, 0}}) {
        // Sprite B has two scenes, and scene 1 has two motions, so scene 2 and motion 2 are each
        // one past the end; -1 tests the lower bound.
        auto bad = sequence(scene, motion);
        step(bad.get(), &m, 1.0f);
        EXPECT_TRUE(bad->flags & kFrBroken) << scene << " " << motion;
    }
}

TEST_F(FrModelNodesTest, LightSequencesInstallTheirLightAndTakeItBack) {
    // An element of visual kind 7 whose list holds a light motion moving x from 0 to 20 over
    // frames 0-10.
    ChannelSpec moveX;
    moveX.mask = 1ull << 59;
    moveX.bases = {0.0f};
    // The curve goes from 0 at frame 0 to 20 at frame 10, thus 2 per frame.
    moveX.curves = {{{{0, 0}, {10, 20}}}};
    FxElement el;
    el.kind = 7;
    el.lists = {{0}};
    FxEntity en;
    en.elements = {el};
    FxEffect fx;
    fx.entities = {en};
    GuestBuffer native(buildNativeData({fx}));
    GuestBuffer res(buildResourceData({{0, build(hlmt(moveX, 30.0f))}}));
    FrLibrary lib(native.data(), uint32_t(native.size()));
    ASSERT_NE(lib.Load(res.data(), uint32_t(res.size()), 0), 0);
    FrEffectContext context = context_;
    context.library = &lib;
    // The node installs its light through the context's environment, so the copy must name the one
    // the test reads.
    context.env = env_;
    const auto* entity =
        FrPtrAt<const FrEntityDef>(FrGetEffectDef(lib.GetNative(), 0)->entities, 0);
    FrElement e(&context, &entity_, FrPtrAt<const FrElementDef>(entity->elements, 0),
                FrSpawnInfo{1, 0, 0, 0, 0, nullptr});
    // Entry: light motion 0 in slot 2, frames 0-10.
    std::vector<uint32_t> entry = motionEntry(0, 10, 0);
    entry[5] = 2;
    const uint32_t def = cells_->Definition(FrNode::kVisible, 0.0f, -1.0f,
                                            cells_->Cells({0, 0, 0, 0, 0, keys({entry})}));
    // The node is made with new and not handed to the fixture, because deleting it is part of the
    // test and must happen while `e` is alive.
    auto* n = new FrMotionSequenceNode(&context, &entity_, &e.block, FrPtr<const FrNodeDef>(def));
    SvMatrix m;
    SvMtxIdentity(&m);
    // The first update shows frame 0, so six are needed to show frame 5, where x is 5 * 2 = 10.
    for (int i = 0; i < 6; ++i)
        step(n, &m, 1.0f);
    SvLightSet* set = SvEnv::GetWritableLightSet(env_);
    ASSERT_NE(set->lights[2], nullptr);
    // The installed light is the object the node itself created, which is why the node can take it
    // out again.
    EXPECT_EQ(static_cast<SvObject*>(set->lights[2]), n->created);
    EXPECT_FLOAT_EQ(set->lights[2]->data.vector.x, 10.0f);  // frame 5
    // The destructor must clear the slot, or the set would keep a pointer to a light whose owner
    // is gone.
    delete n;
    EXPECT_EQ(set->lights[2], nullptr);
}

}  // namespace
