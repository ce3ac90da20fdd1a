/*
 * Tests the battle effect manager together with its two sides: the soft effects, which are kept in
 * lists, and the designed effects, which are instances made from a loaded resource. Most tests
 * load the resource, create effects through the manager, run frames and then ask both sides what
 * became of the handle. Both sides draw their handles from one counter, so a handle names at most
 * one live effect. The last part builds the effect server and the manager without the shared
 * effect fixture, to check the node classes they register.
 */
#include <gtest/gtest.h>

#include "tarn/framework/EffectServer.h"
#include "tarn/slg/effect/SlgWeaponEffect.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"

using namespace efftest;

namespace {

class SlgEffectManagerTest : public EffectTest {};

}  // namespace

TEST_F(SlgEffectManagerTest, NothingIsMadeBeforeTheResourceIsEnabled) {
    EXPECT_EQ(SlgEffectManager::GetInstance(), manager_);
    // Creating too early must fail with a log line and not just return -1.
    const std::string log =
        capture([&] { EXPECT_EQ(manager_->CreateGeneralEffect(40, 1, 1, 0, -1), -1); });
    EXPECT_NE(log.find("[SlgEffectManager]::CreateGeneralEffect() not enable res"),
              std::string::npos);
    SlgWeaponEffectInfo gun{100, 0, 0};
    EXPECT_EQ(manager_->CreateShotEffect(&gun), -1);
    // Only slot 0 exists.
    EXPECT_EQ(manager_->LoadResource(1), 0);
    EXPECT_EQ(bm_->GetResourceCount(), 0);
    load();
    EXPECT_EQ(bm_->GetResourceCount(), 1);
    // Slot 1 is refused after loading too, and the count of 1 shows that the attempt left no
    // second resource behind.
    EXPECT_EQ(manager_->LoadResource(1), 0);
    EXPECT_EQ(bm_->GetResourceCount(), 1);
    EXPECT_EQ(manager_->IsResourceEnabled(0), 1);
    EXPECT_EQ(manager_->IsResourceEnabled(1), 0);
    EXPECT_EQ(soft()->GetBattleResource(), manager_->GetNativeId());
    // The battle's node class is registered while the manager lives.
    EXPECT_NE(FrFindNodeClass(registry_, 10021), nullptr);
    // The checks come before the next frame, so Kill itself has to clear the instance and take the
    // node class out of the registry.
    manager_->Kill();
    EXPECT_EQ(SlgEffectManager::GetInstance(), nullptr);
    EXPECT_EQ(FrFindNodeClass(registry_, 10021), nullptr);
    frame();
}

TEST_F(SlgEffectManagerTest, KindSixExistsOnceWhileItPlays) {
    load();
    const int32_t first = manager_->CreateGeneralEffect(6, 1, 1, 0, -1);
    ASSERT_NE(first, -1);
    // A second request while the effect plays returns the same handle, and the instance count of 1
    // shows that nothing new was made.
    EXPECT_EQ(manager_->CreateGeneralEffect(6, 1, 1, 0, -1), first);
    EXPECT_EQ(bm_->GetInstanceCount(), 1);
    // Waits at most 10 frames, so an effect that never ends fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !manager_->IsEffectEnd(first); ++i)
        frame();
    ASSERT_EQ(manager_->IsEffectEnd(first), 1);
    const int32_t next = manager_->CreateGeneralEffect(6, 1, 1, 0, -1);
    EXPECT_NE(next, -1);
    EXPECT_NE(next, first);
}

TEST_F(SlgEffectManagerTest, SoftKindsStaySoftAndOthersAreDesigned) {
    load();
    const struct {
        int32_t kind;
        int soft;
        int designed;
    } cases[] = {{90, 1, 0}, {30, 1, 0}, {40, 0, 1}, {9, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Effects of the earlier cases are still alive, so the case is judged by the change in the
        // instance count: 0 for a soft kind, 1 for a designed one.
        const int32_t before = bm_->GetInstanceCount();
        const int32_t h = manager_->CreateGeneralEffect(c.kind, 1, 1, 0, -1);
        ASSERT_NE(h, -1);
        EXPECT_EQ(soft()->Contains(h), c.soft);
        EXPECT_EQ(bm_->GetInstanceCount() - before, c.designed);
        EXPECT_EQ(bm_->Find(h) != nullptr, c.designed == 1);
    }
    // Known to neither side.
    const std::string log =
        capture([&] { EXPECT_EQ(manager_->CreateGeneralEffect(555, 1, 1, 0, -1), -1); });
    EXPECT_NE(log.find("[ param = 555 ]"), std::string::npos);
}

TEST_F(SlgEffectManagerTest, EndOfASoftHandleComesFromTheDesignedSideOnceItFinished) {
    load();
    // Must be set before the effect is created. Each frame adds 1 to the age, so the effect is
    // alive after two frames and gone after the third.
    TestEffect::defaultLife = 3.0f;
    const int32_t h = manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    ASSERT_NE(h, -1);
    EXPECT_EQ(manager_->IsEffectEnd(h), 0);
    frame(2);
    EXPECT_EQ(manager_->IsEffectEnd(h), 0);
    frame();  // age 3: finished and removed
    EXPECT_EQ(soft()->Contains(h), 0);
    // Neither side holds the handle any more, and such a handle counts as ended.
    EXPECT_EQ(manager_->IsEffectEnd(h), 1);
    // Unknown handles: stops and moves do nothing.
    EXPECT_EQ(manager_->StopEffect(h, 0, 0, 0.0f), 0);
    const SvVector at = {1.0f, 2.0f, 3.0f, 1.0f};
    EXPECT_EQ(manager_->SetEffectPosition(h, &at), 0);
    EXPECT_EQ(manager_->SetEffectPosition(h, nullptr), 0);
}

TEST_F(SlgEffectManagerTest, StopRemovesADesignedEffectAtOnceOrAfterItsFade) {
    load();
    const int32_t now = manager_->CreateGeneralEffect(9, 1, 1, 0, -1);
    ASSERT_NE(bm_->Find(now), nullptr);
    // With a fade argument of 0 the time of 40 is ignored and the effect goes at once, without a
    // frame in between.
    EXPECT_EQ(manager_->StopEffect(now, 0, 0, 40.0f), 1);
    EXPECT_EQ(bm_->Find(now), nullptr);
    // Fade 1 over 40 ticks: two ticks a frame at 30 frames a second.
    const int32_t faded = manager_->CreateGeneralEffect(11, 1, 1, 0, -1);
    ASSERT_NE(faded, -1);
    EXPECT_EQ(manager_->StopEffect(faded, 1, 1, 40.0f), 1);
    // 19 frames make 38 of the 40 ticks, so the effect must still be there; the 20th frame
    // completes the fade and removes it.
    frame(19);
    EXPECT_NE(bm_->Find(faded), nullptr);
    frame();
    EXPECT_EQ(bm_->Find(faded), nullptr);
}

TEST_F(SlgEffectManagerTest, EffectDisableRefusesFreezesAndHidesUntilTurnedOff) {
    load();
    const int32_t softHandle = manager_->CreateGeneralEffect(90, 1, 1, 0, -1);
    const int32_t designed = manager_->CreateGeneralEffect(9, 1, 1, 0, -1);
    ASSERT_NE(softHandle, -1);
    ASSERT_NE(designed, -1);
    // Both sides draw once first, so that the unchanged counters later on prove that drawing
    // stopped and not that it never began.
    frame();
    const int softDraws = TestEffect::draws;
    const int probeDraws = ProbeNode::draws;
    EXPECT_GT(softDraws, 0);
    EXPECT_GT(probeDraws, 0);
    switches()["Effect Disable"] = 1;
    frame();  // the draw hook reads the menu item
    // The values are taken after the frame that read the switch, because that frame may still have
    // moved or drawn something.
    const float softAge = soft()->GetGeneralList().Find(softHandle)->age;
    const float designedTime = bm_->GetTime(designed);
    const int softDrawsOff = TestEffect::draws;
    const int probeDrawsOff = ProbeNode::draws;
    EXPECT_EQ(manager_->CreateGeneralEffect(90, 1, 1, 0, -1), -1);
    EXPECT_EQ(manager_->CreateGeneralEffect(40, 1, 1, 0, -1), -1);
    EXPECT_EQ(manager_->CreateEffectAt(40, nullptr, 1, 1, 0), -1);
    frame(3);
    // Exact comparison is right here: a frozen effect is not stepped at all, so its age keeps the
    // same bits.
    EXPECT_EQ(soft()->GetGeneralList().Find(softHandle)->age, softAge);
    EXPECT_EQ(bm_->GetTime(designed), designedTime);
    EXPECT_EQ(TestEffect::draws, softDrawsOff);
    EXPECT_EQ(ProbeNode::draws, probeDrawsOff);
    switches()["Effect Disable"] = 0;
    // The first frame lets the draw hook read the switch again, so the second one is sure to run
    // with effects on.
    frame(2);
    EXPECT_GT(soft()->GetGeneralList().Find(softHandle)->age, softAge);
    EXPECT_GT(bm_->GetTime(designed), designedTime);
    EXPECT_GT(TestEffect::draws, softDrawsOff);
    EXPECT_GT(ProbeNode::draws, probeDrawsOff);
    EXPECT_NE(manager_->CreateGeneralEffect(40, 1, 1, 0, -1), -1);
}

TEST_F(SlgEffectManagerTest, HitRequestsWithoutAWeaponAreNoEffect) {
    load();
    EXPECT_EQ(manager_->CreateHitEffect(nullptr), -1);
    HitEffectRequest r{};
    r.hitKind = 1;
    EXPECT_EQ(manager_->CreateHitEffect(&r), -1);
    // A class-5 weapon's hit value is a designed parameter; class 4 makes nothing.
    SlgWeaponEffectInfo cannon{2403, 0, 0};
    const SvVector at = {5.0f, 0.0f, 7.0f, 1.0f};
    r.weapon = &cannon;
    r.position = &at;
    EXPECT_EQ(manager_->CreateHitEffect(&r), -1);  // 10 is not in the data
    // Type 2405 does have a hit value in its row, 79, but its class 4 is enough to make no effect.
    SlgWeaponEffectInfo launcher{2405, 0, 0};
    r.weapon = &launcher;
    EXPECT_EQ(manager_->CreateHitEffect(&r), -1);
}

TEST_F(SlgEffectManagerTest, EffectsAtAMatrixTakeItsTranslation) {
    load();
    SvMatrix m;
    SvMtxIdentity(&m);
    // Row 3 of the matrix is the translation. The soft effect keeps it as a position, the designed
    // one in row 3 of its own matrix.
    m.m[3][0] = 4.0f;
    m.m[3][1] = 5.0f;
    m.m[3][2] = 6.0f;
    const int32_t s = manager_->CreateEffectAt(90, &m, 1, 1, 0);
    ASSERT_NE(s, -1);
    const SvVector& p = soft()->GetGeneralList().Find(s)->position;
    EXPECT_EQ(p.x, 4.0f);
    EXPECT_EQ(p.z, 6.0f);
    const int32_t d = manager_->CreateEffectAt(40, &m, 1, 1, 0);
    ASSERT_NE(bm_->Find(d), nullptr);
    EXPECT_EQ(bm_->Find(d)->matrix.m[3][1], 5.0f);
    const SvVector to = {1.0f, 2.0f, 3.0f, 1.0f};
    // Moving a designed effect rewrites that row, so z changes from 6 to 3.
    EXPECT_EQ(manager_->SetEffectPosition(d, &to), 1);
    EXPECT_EQ(bm_->Find(d)->matrix.m[3][2], 3.0f);
}

TEST_F(SlgEffectManagerTest, MissingBattleDataSettlesTheBootWithoutDesignedEffects) {
    // The file has to be gone before loading is requested.
    std::filesystem::remove(root_ / "data/resource/effect/slg_battle.frd");
    manager_->LoadResources(0);
    EXPECT_EQ(manager_->IsResourceSettled(), 0);  // still loading
    std::string log;
    // Loading goes on over several frames. The state is asked for inside the capture, so messages
    // from the frame and from the query both land in the log, where the failure may appear only
    // once.
    for (int i = 0; i < 10; ++i)
        log += capture([&] {
            frame();
            manager_->IsResourceSettled();
        });
    // Settled means that loading is over, whether it worked or not; only the enabled flag tells
    // whether designed effects can be made. Code that waits for the boot must therefore wait for
    // settled.
    EXPECT_EQ(manager_->IsResourceSettled(), 1);
    EXPECT_EQ(manager_->IsResourceEnabled(0), 0);
    EXPECT_EQ(count(log, "[SlgEffectManager]::LoadResource() battle resource load failed."), 1);
    EXPECT_EQ(manager_->CreateGeneralEffect(40, 1, 1, 0, -1), -1);
}

TEST_F(SlgEffectManagerTest, HandlesWrapToZeroSkippingLiveOnesAndNeverGiveMinusOne) {
    load();
    // A soft effect and a designed one hold the first handles of the shared counter.
    const int32_t soft0 = manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    const int32_t designed1 = manager_->CreateGeneralEffect(11, 0, 0, 0, -1);
    ASSERT_EQ(soft0, 0);
    ASSERT_EQ(designed1, 1);
    // Once round the counter: 2 .. 0xFFFFFFFE, none of them -1.
    uint32_t minusOne = 0;
    int32_t last = -1;
    // Starts at 2 because 0 and 1 are taken, and runs through about 4.29 billion handles. No frame
    // runs meanwhile, so the two effects stay alive.
    for (uint32_t n = 2; n != 0xFFFFFFFFu; ++n) {
        last = bm_->NewHandle();
        // Counted and checked once after the loop, since a test macro on each pass would be far
        // too slow.
        minusOne += last == -1;
    }
    EXPECT_EQ(minusOne, 0u);
    EXPECT_EQ(uint32_t(last), 0xFFFFFFFEu);
    // Wrapped: the freed 0 is given again and the live 1 is skipped.
    EXPECT_EQ(manager_->StopEffect(soft0, 0, 0, 0.0f), 1);
    EXPECT_EQ(soft()->Contains(soft0), 0);
    // The counter stands just before 0xFFFFFFFF, which is -1 as a signed number. It passes over
    // that value and gives 0, which was freed above.
    EXPECT_EQ(manager_->CreateGeneralEffect(30, 0, 0, 0, -1), 0);
    // Handle 1 still belongs to the designed effect, so the next one given is 2.
    EXPECT_EQ(manager_->CreateGeneralEffect(40, 0, 0, 0, -1), 2);
    EXPECT_NE(bm_->Find(designed1), nullptr);
}

namespace {

// Walks the chain of each bucket, so classes that share a bucket are counted too.
int32_t countClasses(const FrNodeRegistry* r) {
    int32_t n = 0;
    for (const FrNodeClass* b : r->buckets)
        for (const FrNodeClass* c = b; c; c = c->next)
            ++n;
    return n;
}

// The game's registry: the effect server's classes, then the battle manager's.
class SlgEffectNodeClassTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        // The resource server is made before the effect server and destroyed only after the task
        // system that holds both parent tasks.
        RcsvProcessCreate(new Task(system_), "ResourceServer", 0, 0);
        server_ = new EffectServer(new Task(system_));
    }
    void TearDown() override {
        delete system_;
        ResourceServer::Destroy();
        CollisionTest::TearDown();
    }
    TaskSystem* system_ = nullptr;
    EffectServer* server_ = nullptr;
};

}  // namespace

TEST_F(SlgEffectNodeClassTest, TheBattlesClassJoinsTheServersAndEveryClassMakesItsNodes) {
    FrNodeRegistry* r = server_->GetRegistry();
    ASSERT_NE(r, nullptr);
    // The server's registry is also the global one, which is how the manager's class comes to join
    // the server's 124.
    ASSERT_EQ(FrGetRegistry(), r);
    EXPECT_EQ(countClasses(r), 124);
    auto* manager = new SlgEffectManager(new Task(system_));
    EXPECT_EQ(countClasses(r), 125);
    ASSERT_NE(FrFindNodeClass(r, 10021), nullptr);
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    FrNodeDef def{0, 0, 0, 0.0f, -1.0f, 0, 0};
    int made = 0;
    for (const FrNodeClass* b : r->buckets)
        for (const FrNodeClass* c = b; c; c = c->next) {
            def.type = c->typeNumber;
            // The caller supplies the memory: create builds the node in place and must return the
            // same address, and destroy ends the node without freeing the block, which is why
            // FrFree follows.
            void* storage = FrAlloc(c->size);
            ASSERT_NE(storage, nullptr) << c->typeNumber;
            FrNode* n = c->create(storage, &context, &entity, &element, &def);
            ASSERT_EQ(static_cast<void*>(n), storage) << c->typeNumber;
            // One live node after create and none after destroy shows that each class pairs the
            // two correctly. The count starts from 0 for each class, so a leak is reported with
            // the type number that caused it.
            EXPECT_EQ(FrGetLiveCount(FrLive::Node), 1) << c->typeNumber;
            c->destroy(n);
            EXPECT_EQ(FrGetLiveCount(FrLive::Node), 0) << c->typeNumber;
            FrFree(storage);
            ++made;
        }
    EXPECT_EQ(made, 125);
    // Removed with the manager; the server's stay.
    manager->Kill();
    // No frame has run since Kill, so the class must be gone as soon as it returns.
    EXPECT_EQ(FrFindNodeClass(r, 10021), nullptr);
    EXPECT_EQ(countClasses(r), 124);
}
