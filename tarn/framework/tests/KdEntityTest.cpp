/*
 * Builds small models and motions in memory, binds them to entities and checks the node matrices,
 * frames, links and attach points that come out. Chunk bytes live in buffers_, models and motions
 * are built over those bytes, and entities hang under system_ and point at the models, so TearDown
 * takes them apart in the opposite order. The refresh rate is 1 unless a test changes it, so an
 * update of 20 plays 20 frames. Many expected values come from two shapes: a chain of nodes one
 * unit apart and a root that moves evenly along x.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tarn/framework/BmAttachPoint.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdMotionPlayer.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/QzeBuilder.h"
#include "tools/tarnfixtures/TestPackage.h"

namespace {

using tarnfix::MotionSpec;

// Root translation x from 0 at frame 0 to `x` at the length.
MotionSpec rootMove(float x, float length = 30.0f) {
    // The two keys are blended linearly, so rootMove(10) stands at x = 5 at frame 15. The root's y
    // is keyed at 0, which replaces the model's own root height of 1 while the motion is bound.
    MotionSpec m;
    m.length = length;
    m.channels = {tarnfix::poseChannel(
        {{0.0f, {0, 0, 0, 0, 0, 0, 1}}, {length, {x, 0, 0, 0, 0, 0, 1}}}, 0xE000)};
    return m;
}

// Each node is the child of the one before it and sits 1 above it, so node i stands at y = i + 1
// and the first has parent -1. Nodes beyond the end of `ids` get id 0.
tarnfix::LodSpec chain(int n, const std::vector<uint32_t>& ids = {}) {
    tarnfix::LodSpec l;
    for (int i = 0; i < n; ++i) {
        tarnfix::NodeSpec s;
        s.parent = i - 1;
        s.t[1] = 1.0f;
        s.id = size_t(i) < ids.size() ? ids[size_t(i)] : 0;
        l.nodes.push_back(s);
    }
    return l;
}

// The fixture, not the entities, owns the models and motions. The helpers hand out plain pointers
// that stay valid until TearDown.
class KdEntityTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        SvScratchInit(scratch_.data(), uint32_t(scratch_.size()));
        // The refresh rate outlives a single test, so the old value is kept here and restored in
        // TearDown.
        rate_ = SvGetRefreshRate();
        SvSetRefreshRate(1.0f);  // time in frames
        system_ = new TaskSystem(0);
    }
    void TearDown() override {
        // The task tree goes first because its entities still point at models and motions. The
        // buffers go after both, since models and motions were built over the chunks in them.
        delete system_;
        models_.clear();
        motions_.clear();
        SvObjectManager::Update();
        SvObjectManager::Destroy();
        SvScratchReset();
        SvSetRefreshRate(rate_);
        buffers_.clear();
        KdTestBase::TearDown();
    }
    // Each buffer sits behind its own pointer, so growing buffers_ does not move the bytes and
    // earlier chunk pointers stay good.
    SvChunkHeader* chunk(const tarnfix::Chunk& c) {
        buffers_.push_back(std::make_unique<tarnfix::GuestBuffer>(tarnfix::build(c, false)));
        return buffers_.back()->as<SvChunkHeader>();
    }
    SvModel* model(const tarnfix::LodSpec& l) {
        models_.push_back(std::make_unique<SvModel>(chunk(tarnfix::hmdl({l})), 0));
        return models_.back().get();
    }
    SvMotion* motion(const MotionSpec& m) {
        motions_.push_back(std::make_unique<SvMotion>(chunk(tarnfix::hmot(m))));
        return motions_.back().get();
    }
    // The entity gets a fresh parent task under system_, so it belongs to the tree that TearDown
    // deletes before anything the entity uses.
    KdEntity* entity() { return new KdEntity(new Task(system_)); }

    std::vector<uint8_t> scratch_ = std::vector<uint8_t>(64 * 1024);
    float rate_ = 0.0f;
    TaskSystem* system_ = nullptr;
    std::vector<std::unique_ptr<tarnfix::GuestBuffer>> buffers_;
    std::vector<std::unique_ptr<SvMotion>> motions_;
    std::vector<std::unique_ptr<SvModel>> models_;
};

TEST_F(KdEntityTest, ModelBindingAndNodeQueries) {
    KdEntity* e = entity();
    EXPECT_EQ(e->GetNodeMatrix(0), nullptr);
    SvMatrix m;
    SvMtxIdentity(&m);
    EXPECT_EQ(e->SetNodeMatrix(0, &m), 1);  // changes nothing
    ASSERT_EQ(e->SetModel(model(chain(3))), 1);
    EXPECT_EQ(e->GetNodeCount(), 3);
    EXPECT_EQ(e->PoseDirty(), 1);
    ASSERT_NE(e->GetNodeMatrix(2), nullptr);
    EXPECT_EQ(e->GetNodeMatrix(2)->m[3][1], 3.0f);
    EXPECT_EQ(e->GetNodeMatrix(3), nullptr);  // at the node count
    EXPECT_EQ(e->GetNodeMatrix(-1), nullptr);
    // A motion moves the root; node translations set from outside take part.
    e->SetMotion(motion(rootMove(10.0f)));
    // Halfway through the 30 frames the root is at x = 5, and node 2 inherits that through its
    // parents.
    e->SetFrame(15.0f);
    EXPECT_FLOAT_EQ(e->GetNodeMatrix(2)->m[3][0], 5.0f);
    const SvVector up{0, 4, 0, 1};
    // The motion holds the root at y = 0, node 1 now adds 4 and node 2 its own 1, which gives the
    // 5 expected below. The change only marks the nodes dirty; the following GetNodeMatrix call
    // brings the matrices up to date.
    e->SetNodeTranslation(1, &up);
    EXPECT_EQ(e->NodesDirty(), 1);
    EXPECT_FLOAT_EQ(e->GetNodeMatrix(2)->m[3][1], 5.0f);
    EXPECT_EQ(e->GetPose()->flags[1] & 0x8000, 0x8000);
    // Unbinding frees both buffers.
    ASSERT_EQ(e->SetModel(nullptr), 1);
    EXPECT_EQ(e->GetPose(), nullptr);
    EXPECT_EQ(e->GetNodeMatrices(), nullptr);
    EXPECT_EQ(e->GetNodeMatrix(0), nullptr);
    EXPECT_EQ(e->GetModelObject()->block.model, nullptr);
}

TEST_F(KdEntityTest, FailedBindLeavesNoHalfBind) {
    KdEntity* e = entity();
    SvModel* big = model(chain(64));
    // A small default heap holds the pose but not the node matrices.
    tarnfix::GuestBuffer area(SvPoseBuffer::GetSize(&big->data) + 1024);
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    auto* small = new (storage) YqHeap(area.data(), uint32_t(area.size()), 16);
    YqHeapStats before, after;
    YqHeapGetStats(small, &before);
    YqHeap* previous = YqGetDefaultHeap();
    YqSetDefaultHeap(small);
    // The small heap is the default for this call alone. The previous one returns before the
    // counts are compared and before `small` is destroyed, so no later allocation reaches it.
    const std::string out = capture([&] { EXPECT_EQ(e->SetModel(big), 0); });
    YqSetDefaultHeap(previous);
    YqHeapGetStats(small, &after);
    EXPECT_EQ(after.usedCount, before.usedCount);  // the pose buffer went back
    EXPECT_NE(out.find("KdEntity: memory alloc failed."), std::string::npos);
    EXPECT_TRUE(e->GetStatus() & Task::kStatusError);
    EXPECT_EQ(e->GetModel(), nullptr);
    EXPECT_EQ(e->GetPose(), nullptr);
    EXPECT_EQ(e->GetNodeCount(), 0);
    // The heap was built with placement new in a local array, so its destructor is called by hand
    // and nothing is deleted.
    small->~YqHeap();
}

TEST_F(KdEntityTest, ModelSwapIsNoticedAtTheNextDraw) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(2))), 1);
    auto* env = new SvEnv(8);
    SvSetCurrentEnv(env);
    // The first draw brings pose and matrices up to date and clears both dirty flags, so what the
    // second draw rebuilds can come only from the model swap.
    e->Draw();
    EXPECT_EQ(e->PoseDirty(), 0);
    EXPECT_EQ(e->NodesDirty(), 0);
    // The instance gets another model behind the entity's back.
    SvModel* three = model(chain(3));
    e->GetModelObject()->SetModel(three);
    // Draw compares the instance's model with the one the entity was bound to. On a difference it
    // binds again, so pose and matrices grow from 2 nodes to 3 and all 3 are valid afterwards.
    e->Draw();
    EXPECT_EQ(e->GetModel(), three);
    ASSERT_NE(e->GetPose(), nullptr);
    EXPECT_EQ(e->GetPose()->count, 3);
    EXPECT_EQ(e->GetPose()->valid, 3);
    EXPECT_EQ(e->GetNodeMatrices()->valid, 3);
    EXPECT_EQ(e->GetNodeMatrix(2)->m[3][1], 3.0f);
    SvSetCurrentEnv(nullptr);
    env->Release();
}

// A creator that is found but makes nothing, for the case where lookup succeeds and creation does
// not.
KdEntity* makeA(Task*) {
    return nullptr;
}
// Keeps the entity made last, so the test can tell that the pointer returned by name is the one
// makeB built.
KdEntity* g_made = nullptr;
KdEntity* makeB(Task* parent) {
    return g_made = new KdEntity(parent);
}

TEST_F(KdEntityTest, CreatorsByName) {
    // The hash adds up the characters: 97 + 98 = 195. They are added as signed values, so the byte
    // 0xE6 counts as -26 and wraps to a large unsigned number.
    EXPECT_EQ(KdEntityNameHash("ab"), 195u);
    EXPECT_EQ(KdEntityNameHash("\xE6"), uint32_t(-26));
    // "ab" and "ba" share a hash and a bucket; the names tell them apart.
    static KdEntityCreator a{nullptr, nullptr, "ab", makeA, 1, 0};
    static KdEntityCreator b{nullptr, nullptr, "ba", makeB, 4, 0};
    {
        // Creators are registered for as long as their holders live. The second one joins the
        // shared bucket behind the first, hence a.next is &b.
        KdEntityCreatorHolder ha(&a), hb(&b);
        EXPECT_EQ(a.next, &b);
        Task* parent = new Task(system_);
        // The mask 4 shares a bit with the creator's own 4, so makeB runs. EXPECT_EQ takes g_made
        // by reference and so reads it after the call has set it.
        EXPECT_EQ(KdEntityCreateByName(parent, "ba", 4), g_made);
        EXPECT_NE(g_made, nullptr);
        std::string out =
            capture([&] { EXPECT_EQ(KdEntityCreateByName(parent, "ba", 1), nullptr); });
        EXPECT_EQ(out.find("未登録"), std::string::npos);  // outside the mask: silent
        out =
            capture([&] { EXPECT_EQ(KdEntityCreateByName(parent, "EnMapNothing", ~0u), nullptr); });
        EXPECT_NE(out.find("未登録のEntityがある: EnMapNothing"), std::string::npos);
        out = capture([&] { EXPECT_EQ(KdEntityCreateByName(parent, "ab", 1), nullptr); });
        EXPECT_NE(out.find("未登録のEntityがある: ab"), std::string::npos);  // made nothing
    }
    const std::string out =
        capture([&] { EXPECT_EQ(KdEntityCreateByName(new Task(system_), "ba", 4), nullptr); });
    EXPECT_NE(out.find("未登録"), std::string::npos);  // unregistered with its holder
}

TEST_F(KdEntityTest, EntityRegistersInTheCurrentScene) {
    tarnfix::QzeScene desc;
    desc.entities = {{42, {{"EnMapStatic", {}}}}};
    KdEntity* e = nullptr;
    // The package calls this function for its record during Begin. The entity's constructor joins
    // the current scene, so the package is made current just around the construction.
    tarnfix::TestPackage package(tarnfix::buildQze({}, desc),
                                 [&](tarnfix::TestPackage* p, QzLink*) {
                                     KdScene::SetCurrent(p);
                                     e = entity();
                                     KdScene::SetCurrent(nullptr);
                                     return e;
                                 });
    ASSERT_TRUE(package.Begin());
    EXPECT_EQ(package.FindLink(42), static_cast<QzLink*>(e));
    EXPECT_EQ(e->GetPackage(), &package);
    EXPECT_STREQ(e->GetTypeName(), "EnMapStatic");
    // Deleting the entity takes its link out of the package, so the package keeps no pointer to
    // it.
    delete e;
    EXPECT_EQ(package.GetLinkCount(), 0);
    // Outside a package's link creation an entity joins the current scene without a record.
    KdEntity* plain = entity();
    EXPECT_EQ(plain->GetPackage(), nullptr);
    EXPECT_EQ(plain->GetTypeName(), nullptr);
    delete plain;
}

// Counts the two callbacks, because Update's return value alone does not show how often they ran.
class Player : public KdMotionPlayer {
  public:
    using KdMotionPlayer::KdMotionPlayer;
    void OnMotionFinished() override { ++finished; }
    void OnMotionLooped() override { ++looped; }
    int finished = 0, looped = 0;
};

TEST_F(KdEntityTest, PlayerEndsAndWraps) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(2))), 1);
    SvMotion* m = motion(rootMove(10.0f));
    Player p(e);
    p.Play(m, 1, 0, 0.0f);
    EXPECT_EQ(e->GetMotion(), m);
    EXPECT_EQ(p.Update(20.0f), 0);
    EXPECT_EQ(p.Main().frame, 20.0f);
    // 20 + 20 = 40 passes the length of 30, so the motion ends. The step is not taken and the
    // frame stays at 20.
    EXPECT_EQ(p.Update(20.0f), 1);
    EXPECT_EQ(p.Main().frame, 20.0f);  // the last frame reached, not the length
    EXPECT_EQ(p.finished, 1);
    // A further update past the end calls the callback again but returns 0; the 1 came with the
    // update that first reached the end.
    EXPECT_EQ(p.Update(20.0f), 0);
    EXPECT_EQ(p.finished, 2);
    EXPECT_EQ(e->GetFrame(), 20.0f);
    p.Play(m, 1, 0, 5.0f);  // the same motion without force: only the pose again
    EXPECT_EQ(p.Main().frame, 20.0f);

    // Type 2 keeps the remainder, 100 - 3 x 30 = 10, and type 4 lands as far from the other end,
    // 30 - 10 = 20. A step of exactly 30 gives 0, so a wrapped frame stays at or above 0 and below
    // the length.
    const struct {
        int type;
        float dt, frame;
    } loops[] = {{2, 100.0f, 10.0f}, {4, 100.0f, 20.0f}, {2, 29.0f, 29.0f}, {2, 30.0f, 0.0f}};
    for (const auto& c : loops) {
        p.Play(m, c.type, 1, 0.0f);
        p.Update(c.dt);
        EXPECT_FLOAT_EQ(p.Main().frame, c.frame) << c.type << " " << c.dt;
        EXPECT_GE(p.Main().frame, 0.0f);
        EXPECT_LT(p.Main().frame, 30.0f);
    }
    p.looped = 0;
    // With a length of 0 there is nothing to take a remainder of. Each update counts as one loop,
    // returns 1 and leaves the frame at 0.
    p.Play(motion(rootMove(1.0f, 0.0f)), 2, 1, 0.0f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p.Update(1.0f), 1);
        EXPECT_EQ(p.Main().frame, 0.0f);
    }
    EXPECT_EQ(p.looped, 3);
}

// Under the display's 59.94 ticks a second, a motion authored at A / B frames a second moves
// dt x A / B / 59.94 frames per update of dt ticks, and a looping walk's root carries the owner
// its stride once a cycle.
TEST_F(KdEntityTest, PlayerPlaysEachMotionAtItsAuthoredRate) {
    SvSetRefreshRate(59.94f);
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(2))), 1);
    // First row: 2 x 60 / 1 / 59.94 = 2.002 frames an update, 20.02 after ten. The fourth row
    // reaches the same sum through 120 / 2.
    const struct {
        float rateA, rateB, dt, scale;
        int updates;
        float frames;
    } cases[] = {
        {60.0f, 1.0f, 2.0f, 1.0f, 10, 20.02f},  // 30 frames a second: two motion frames each
        {60.0f, 1.0f, 1.0f, 1.0f, 10, 10.01f},  // 60 frames a second
        {30.0f, 1.0f, 2.0f, 1.0f, 10, 10.01f},
        {120.0f, 2.0f, 2.0f, 1.0f, 10, 20.02f},  // the quotient of the two rate values
        {15.0f, 1.0f, 2.0f, 1.0f, 20, 10.01f},
        {60.0f, 1.0f, 2.0f, 0.5f, 10, 10.01f},  // the speed scale
    };
    for (const auto& c : cases) {
        // A length of 64 keeps even the longest case, 20.02 frames, short of a wrap, so the final
        // frame equals the distance played.
        MotionSpec m = rootMove(10.0f, 64.0f);
        m.rateA = c.rateA;
        m.rateB = c.rateB;
        Player p(e);
        p.SetSpeedScale(c.scale);
        p.Play(motion(m), 2, 1, 0.0f);
        for (int i = 0; i < c.updates; ++i)
            p.Update(c.dt);
        EXPECT_NEAR(p.Main().frame, c.frames, 0.005f) << c.rateA << " " << c.dt;
    }
    // A 32-frame walk at 60 a second whose root moves 8 a cycle: 160 updates at 30 frames a
    // second are 320.32 frames, 10.01 cycles.
    MotionSpec walk = rootMove(8.0f, 32.0f);
    walk.rateA = 60.0f;
    Player p(e);
    p.EnableRootMotion(1);
    p.Play(motion(walk), 2, 1, 0.0f);
    float x = 0.0f;
    for (int i = 0; i < 160; ++i) {
        p.Update(2.0f);
        // RootTranslation holds the step of the last update alone, so it is added up after each
        // one. The root moves 8 / 32 = 0.25 a frame, and 320.32 frames give 80.08; a step lost at
        // any of the ten wraps would show in the sum.
        x += p.RootTranslation().x;
    }
    EXPECT_NEAR(x, 80.08f, 0.01f);
}

TEST_F(KdEntityTest, PlayerLayersAndIds) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(2))), 1);
    SvMotion* m = motion(rootMove(10.0f));
    Player p(e);
    p.Play(m, 2, 0, 0.0f);
    // A missing motion answers 0 and uses up neither an id nor a track: the main motion has id 1,
    // and the four layers below still get ids 2 to 5.
    EXPECT_EQ(p.PlayLayer(nullptr, 2, 1, 0, 0), 0u);
    uint64_t ids[4];
    for (int i = 0; i < 4; ++i)
        ids[i] = p.PlayLayer(m, 2, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(ids[0], 2u);
    EXPECT_EQ(ids[3], 5u);
    EXPECT_EQ(p.PlayLayer(m, 2, 0.5f, 0.0f, 0.0f), 0u);  // four busy tracks
    // Slots count from 1, so ids 2 to 5 are in slots 1 to 4, and 0 means that no such layer is
    // playing.
    EXPECT_EQ(p.GetLayerSlot(4), 3);
    EXPECT_EQ(p.StopLayer(3), 1);
    EXPECT_EQ(p.StopLayer(3), 0);
    // The slot is a place among the layers still playing. Once id 3 is gone, id 4 moves from 3 to
    // 2, so callers should hold on to ids and not to slots.
    EXPECT_EQ(p.GetLayerSlot(4), 2);
    EXPECT_EQ(p.GetLayerSlot(3), 0);
    EXPECT_EQ(p.GetLayerSlot(0xFFFFFFFFull), -1);
    // A fading layer ends once its weight drops below 0.
    EXPECT_EQ(p.SetLayerWeight(4, 0.25f), 1);
    p.StopLayer(2);
    p.StopLayer(5);
    // The weight starts at 0.25 and loses 0.2 a frame: 0.05 after the first update, still playing,
    // and -0.15 after the second, which ends the layer.
    const uint64_t fading = p.PlayLayer(m, 2, 0.25f, 0.2f, 0.0f);
    p.Update(1.0f);
    EXPECT_EQ(p.GetLayerSlot(fading), 1);  // the first free track, before the one of id 4
    p.Update(1.0f);
    EXPECT_EQ(p.GetLayerSlot(fading), 0);
    // Promotion moves the layer to the main track together with its id, so id 4 no longer has a
    // layer slot.
    EXPECT_EQ(p.PromoteLayer(4), 1);
    EXPECT_EQ(p.Main().id, 4u);
    EXPECT_EQ(p.GetLayerSlot(4), 0);
}

TEST_F(KdEntityTest, RootMotionOfAWrappingLayer) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(2))), 1);
    Player p(e);
    p.EnableRootMotion(1);
    // Starting at 25, ten frames run 5 to the end and 5 from the start. Taking the pose at 5 minus
    // the pose at 25 would give the main track -6.67 instead of 3.33, so the step has to be joined
    // across the wrap.
    p.Play(motion(rootMove(10.0f)), 2, 1, 25.0f);
    p.PlayLayer(motion(rootMove(20.0f)), 2, 0.5f, 0.0f, 25.0f);
    // Both wrap from 25 to 5: the main track moves 10 / 3, the layer 20 / 3, half each.
    p.Update(10.0f);
    EXPECT_NEAR(p.RootTranslation().x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.RootRotation().w, 1.0f, 1e-6f);
    EXPECT_EQ(e->GetNodeTranslation(0)->x, 0.0f);  // taken out of the pose
    // Without a wrap: 0.5 x 10 / 3 + 0.5 x 20 / 3 per 10 frames.
    p.Update(10.0f);
    EXPECT_NEAR(p.RootTranslation().x, 5.0f, 1e-4f);
    p.EnableRootMotion(0);
    // With root motion switched off, the next update clears the last step, so an owner that keeps
    // reading it does not drift.
    p.Update(1.0f);
    EXPECT_EQ(p.RootTranslation().x, 0.0f);
}

}  // namespace

TEST_F(KdEntityTest, CollisionNodesResolveThroughTheModelsNodeIds) {
    BmGameHeapsCreate();
    ErrorDialogClear();
    // Source nodes 0-2 carry ids 100, 200, 300; the entity's model has 300 and 100.
    SvModel* source = model(chain(3, {100, 200, 300}));
    SvModel* own = model(chain(2, {300, 100}));
    auto* e = new KdCollisionEntity(new Task(system_));
    e->CreateActor();
    KdCollisionActor* a = e->GetActor();
    tarnfix::Bytes bytes = tarnfix::build(tarnfix::mclChunk(
        {tarnfix::mclSphere("MPMR", 0, 0, 0, 0, 1), tarnfix::mclSphere("MPMR", 1, 0, 0, 0, 1),
         tarnfix::mclSphere("MPMR", 2, 0, 0, 0, 1), tarnfix::mclSphere("MPMR", 5, 0, 0, 0, 1)}));
    // The container is built over these bytes, so the buffer has to outlive it; the container is
    // released further down, before the buffer leaves scope.
    tarnfix::GuestBuffer data(bytes);
    auto* container = new KdContainerCollision(data.as<SvChunkHeader>());
    ASSERT_TRUE(container->IsReady());
    a->AllocateNodes(1);
    // Without the entity's model nothing is resolved.
    const SvVector centre{0, 0, 0, 1};
    // Node index 2 has id 300 in the source, which the entity's model also has. The zeros below
    // therefore come from the missing model or source, not from an id that cannot be found.
    KdCollisionSphere probe(nullptr, 2, &centre, 0, nullptr, 1.0f);
    EXPECT_EQ(a->ResolveNodeIndex(source, &probe), 0);
    ASSERT_EQ(e->SetModel(own), 1);
    EXPECT_EQ(a->ResolveNodeIndex(nullptr, &probe), 0);
    // Each shape's node index is turned into an id by the source model, and that id is looked up
    // in the entity's own model. Source node 2 has id 300, which is node 0 of the entity's model.
    a->AddFromContainer(container, source);
    std::vector<int32_t> ids;
    for (KdCollisionShape* s = a->GetNode(0)->first; s; s = s->GetNext())
        ids.push_back(s->GetNodeId());
    // 100 -> node 1, 300 -> node 0; id 200 and node number 5 are not found and stay.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 1, 0, 5}));
    // One report for each shape that found no node. The count of 2 in the text is that of the
    // entity's model, not of the source's 3 nodes.
    EXPECT_EQ(ErrorDialogReportCount(), 2);
    EXPECT_EQ(ErrorDialogLastCode(), 7100);
    EXPECT_STREQ(ErrorDialogLastText(),
                 "[KdCollisionActor] MCL Bud Node Index. [-1] / NodeCount = [2]");
    e->SetModel(nullptr);
    // The entity is taken down before the container is released, and the game heaps are destroyed
    // after both.
    e->Kill();
    system_->Cleanup();
    container->Release();
    BmGameHeapsDestroy();
}

TEST_F(KdEntityTest, AttachPointsAnswerTheirKindAndPoint) {
    const SvVector at{1, 2, 3, 1};
    BmAttachPoint* points[] = {new BmAttachPoint(), new BmNodeAttachPoint(2, at, 0),
                               new BmFixedAttachPoint(at)};
    // Node and fixed points share kind 3, so the kind alone does not tell them apart.
    const int32_t kinds[] = {0, 3, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        BmAttachPoint* p = points[i];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        EXPECT_EQ(p->GetKind(), kinds[i]);
        for (int32_t q : {p->GetQuery2(), p->GetQuery4(), p->GetQuery5(), p->GetQuery6()})
            EXPECT_EQ(q, 0);
        const auto* point = reinterpret_cast<const uint8_t*>(p->GetPoint());
        if (i == 0) {
            EXPECT_EQ(point, nullptr);
            continue;
        }
        // Four floats inside the point object.
        const auto* self = reinterpret_cast<const uint8_t*>(p);
        // The point is stored inside the object, not allocated apart, so a pointer from GetPoint
        // is good only as long as the attach point lives.
        EXPECT_GE(point, self);
        EXPECT_LE(point + 16,
                  self + (i == 1 ? sizeof(BmNodeAttachPoint) : sizeof(BmFixedAttachPoint)));
    }
    EXPECT_EQ(points[2]->GetPoint()->y, 2.0f);
    // Updates leave the fixed point alone.
    points[2]->Update(1, entity(), 0, nullptr);
    EXPECT_EQ(points[2]->GetPoint()->z, 3.0f);
    for (BmAttachPoint* p : points)
        delete p;
}

TEST_F(KdEntityTest, NodeAttachPointsFollowTheNodeOrTheMotion) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(3))), 1);  // node i at y = i + 1
    *e->GetPositionRef() = {10, 0, 0, 1};
    // The position was written through a reference, which leaves the entity no chance to notice,
    // so its matrix is marked dirty by hand.
    e->MarkMatrixDirty();
    e->SetFrame(15.0f);
    // This read makes the rebuild caused by SetFrame happen now. Left pending, it would overwrite
    // the matrix set for node 1 below.
    ASSERT_NE(e->GetNodeMatrix(0), nullptr);
    // Node 1 scaled by 2 until the next rebuild.
    const SvMatrix scaled{{{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 2, 0, 1}}};
    ASSERT_EQ(e->SetNodeMatrix(1, &scaled), 1);
    // Every node keeps its place but the root, which moves along x: at x = 5 at frame 15.
    MotionSpec walk;
    walk.length = 30.0f;
    walk.channels = {tarnfix::poseChannel(
        {{0.0f, {0, 1, 0, 0, 0, 0, 1}}, {30.0f, {10, 1, 0, 0, 0, 0, 1}}}, 0xE000)};
    // A single key holds the node at y = 1 above its parent for the whole motion, so all three
    // nodes keep the model's heights.
    for (int i = 0; i < 2; ++i)
        walk.channels.push_back(tarnfix::poseChannel({{0.0f, {0, 1, 0, 0, 0, 0, 1}}}, 0xE000));
    SvMotion* move = motion(walk);
    struct Case {
        int32_t node;
        int translateOnly;
        int world;
        int useMotion;
        SvMotion* motion;
        float x, y;
    };
    // Fifth and sixth rows: the motion puts node 2 at (5, 3) at frame 15, the offset makes it x =
    // 6, and world space adds the entity's 10 to give 16. Through node 1's scale the offset of 1
    // becomes 2, but with the position alone it stays 1. Node 2 does not show the scale, because
    // its matrix was built before node 1's was replaced.
    const Case cases[] = {
        {2, 0, 0, 0, nullptr, 1, 3},                                // offset (1, 0, 0) on node 2
        {2, 0, 1, 0, nullptr, 11, 3}, {1, 0, 0, 0, nullptr, 2, 2},  // through the scale
        {1, 1, 0, 0, nullptr, 1, 2},                                // its position alone
        {2, 0, 0, 1, move, 6, 3},                                // the motion at the entity's frame
        {2, 0, 1, 1, move, 16, 3},    {2, 0, 0, 0, move, 1, 3},  // the motion unused
        {2, 0, 0, 1, nullptr, 1, 3},                             // no motion: the entity's own
        {5, 0, 0, 0, nullptr, 1, 0},                             // no such node: the entity's space
        {5, 0, 1, 1, move, 11, 0},
    };
    for (const Case& k : cases) {
        // The digits spell the case: node 2 in world space with the motion reads 2011. The motion
        // pointer is not part of it, so two rows share 2001.
        SCOPED_TRACE(k.node * 1000 + k.translateOnly * 100 + k.world * 10 + k.useMotion);
        BmNodeAttachPoint p(k.node, SvVector{1, 0, 0, 1}, k.translateOnly);
        p.Update(k.world, e, k.useMotion, k.motion);
        EXPECT_FLOAT_EQ(p.GetPoint()->x, k.x);
        EXPECT_FLOAT_EQ(p.GetPoint()->y, k.y);
        EXPECT_FLOAT_EQ(p.GetPoint()->z, 0.0f);
    }
    // Without an entity the point stays.
    BmNodeAttachPoint p(2, SvVector{1, 0, 0, 1}, 0);
    // The offset (1, 0, 0) is kept apart from the computed point, which starts at x = 0 and is
    // left there when there is no entity to follow.
    p.Update(1, nullptr, 0, nullptr);
    EXPECT_EQ(p.GetPoint()->x, 0.0f);
}

TEST_F(KdEntityTest, AnAttachPointListUpdatesItsPointsFromItsEntityAndFreesThem) {
    KdEntity* e = entity();
    ASSERT_EQ(e->SetModel(model(chain(3))), 1);
    YqHeapStats before, after;
    // Entity and model exist before the first count, so the difference measured is that of the
    // list and its points.
    YqHeapGetStats(YqGetDefaultHeap(), &before);
    {
        BmAttachPointList list(e);
        auto* a = new BmNodeAttachPoint(0, SvVector{0, 0, 0, 1}, 0);
        auto* b = new BmNodeAttachPoint(2, SvVector{0, 0, 0, 1}, 0);
        list.Add(a);
        // The null is dropped, not stored: Get(1) below still answers `a`, and the list ends after
        // two points.
        list.Add(nullptr);
        list.Add(b);
        EXPECT_EQ(list.Get(0), b);  // newest first
        EXPECT_EQ(list.Get(1), a);
        EXPECT_EQ(list.Get(2), nullptr);
        EXPECT_EQ(list.Get(-1), nullptr);
        // The list passes its own entity to each point, so the caller gives only the space and the
        // motion. Nodes 0 and 2 of the chain are at y = 1 and y = 3.
        list.Update(0, 0, nullptr);
        EXPECT_FLOAT_EQ(a->GetPoint()->y, 1.0f);
        EXPECT_FLOAT_EQ(b->GetPoint()->y, 3.0f);
    }
    YqHeapGetStats(YqGetDefaultHeap(), &after);
    // The list owns what was added and deletes it when it goes out of scope, so `a` and `b` must
    // come from new and must not be deleted elsewhere.
    EXPECT_EQ(after.usedCount, before.usedCount);
}
