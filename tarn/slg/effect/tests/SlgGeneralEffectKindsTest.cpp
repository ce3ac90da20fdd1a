/*
 * Checks the built-in general effect kinds by creating them through the effect manager, stepping
 * frames and reading back their ages, elements, particles and recorded draws. Owners come from a
 * map behind the unit hooks, so a test makes a unit leave by erasing its id. Each test loads the
 * sample soft effect file first, then registers owners where it needs them, then creates effects.
 * An effect may be destroyed during a frame, so its pointer is good only while its handle is still
 * contained.
 */
#include <gtest/gtest.h>

#include <map>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/slg/effect/SlgGeneralEffectKinds.h"
#include "tarn/slg/effect/SlgParticleDesigns.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"
#include "tarn/sv/object/SvCamera.h"

using namespace efftest;

namespace {

std::map<int32_t, KdEntity*>& owners() {
    static std::map<int32_t, KdEntity*> u;
    return u;
}
// Null stands for a unit that has left. The entity itself may still exist, since erasing the id
// does not delete it.
KdEntity* findOwner(int32_t id) {
    auto it = owners().find(id);
    return it == owners().end() ? nullptr : it->second;
}
// Filled by position: only the lookup by id, the second hook, is given.
const SlgEffectUnitHooks kOwners = {nullptr, &findOwner, nullptr, nullptr, nullptr,
                                    nullptr, nullptr,    nullptr, nullptr};

class SlgGeneralEffectKindsTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The built-in kinds, not the tests' own.
        SlgGeneralEffectList::SetMaker(nullptr);
        owners().clear();
        SlgSetEffectUnitHooks(&kOwners);
        // Fixed seeds give the same random sequence whichever tests ran before.
        SvSetRandSeedA(3);
        SvSetRandSeedB(5);
    }
    void TearDown() override {
        // Cleared before the base TearDown deletes the task system, so nothing looks up owners
        // while it is being destroyed.
        SlgSetEffectUnitHooks(nullptr);
        owners().clear();
        EffectTest::TearDown();
    }
    SlgGeneralEffectList& general() { return soft()->GetGeneralList(); }
    // An owner of -1 means none.
    int32_t create(int32_t kind, int32_t owner = -1) {
        return manager_->CreateGeneralEffect(kind, 1, 1, 0, owner);
    }
    // Registers a new entity on its own task; the map does not own it.
    KdEntity* owner(int32_t id) {
        auto* u = new KdEntity(new Task(system_));
        owners()[id] = u;
        return u;
    }
    // Built before SetUp and destroyed after TearDown, so it records from the first frame of
    // loading. Calls pile up until clear.
    RecordingBatch batch_;
};

}  // namespace

TEST_F(SlgGeneralEffectKindsTest, Kind30IsOnePerOwnerStopsEmittingAndEndsWithItsLastParticle) {
    loadWithFile();
    owner(4);
    const int32_t h = create(30, 4);
    ASSERT_NE(h, -1);
    // A second request for the same owner returns the running effect's handle.
    EXPECT_EQ(create(30, 4), h);
    auto* e = static_cast<SlgKind30Effect*>(general().Find(h));
    ASSERT_NE(e, nullptr);
    frame(10);
    EXPECT_GT(e->emitter.LiveCount(), 0);
    EXPECT_EQ(e->GetValue(), 1);
    EXPECT_EQ(manager_->StopEffect(h, 0, 0, 0.0f), 1);
    EXPECT_EQ(e->emitter.emitting, 0);
    // Read now, because the effect is destroyed inside the loop below and e must not be used after
    // it.
    const int32_t emitted = e->emitter.emitted;
    int frames = 0;
    while (soft()->Contains(h) && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(soft()->Contains(h), 0);
    // Particles live 50 ticks: the last one emitted before the stop ends it.
    EXPECT_GT(frames, 40);
    // A particle emitted on the tick of the stop needs about 50 frames, and 52 leaves room for the
    // removal. One emitted nine ticks earlier would still take about 41, above the lower bound.
    EXPECT_LE(frames, 52);
    EXPECT_EQ(emitted > 0, true);
}

TEST_F(SlgGeneralEffectKindsTest, AFollowOwnerKindEndsWhenItsOwnerLeaves) {
    loadWithFile();
    owner(7);
    for (int32_t kind : {4, 30, 32, 58, 49}) {
        SCOPED_TRACE(kind);
        const int32_t h = create(kind, 7);
        frame(3);
        EXPECT_EQ(soft()->Contains(h), 1);
    }
    // The entity stays alive and only the lookup fails, so this shows that the kinds check their
    // owner by id. One frame must end all five.
    owners().erase(7);
    frame();
    EXPECT_EQ(general().Count(), 0);
}

TEST_F(SlgGeneralEffectKindsTest, TheRingWidensToSixAndEnds) {
    loadWithFile();
    const int32_t h = create(9);
    auto* ring = static_cast<SlgRingEffect*>(general().Find(h));
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->object, nullptr);
    // The scale at ages 0 to 5, taken before the frame adds its tick. It grows by 1.5 a tick up to
    // age 2 and by 0.75 after that: age 5 gives 3 + 3 * 0.75 = 5.25.
    const float widths[] = {0.0f, 1.5f, 3.0f, 3.75f, 4.5f, 5.25f};
    for (float w : widths) {
        frame();
        EXPECT_FLOAT_EQ(ring->scale, w);
    }
    // Drawn additive with its fading alpha.
    ASSERT_FALSE(batch_.models.empty());
    EXPECT_EQ(batch_.models.back().blend, 4);
    EXPECT_NEAR(batch_.models.back().colour[3], 0.5019608f - 0.5f * 0.5019608f, 1e-5f);
    // Called directly with no time step, the update shows its last scale while the ring can still
    // be read; the next frame then removes it.
    EXPECT_EQ(ring->Update(0.0f), 0);  // age 6: s = 6, and it is removed
    EXPECT_FLOAT_EQ(ring->scale, 6.0f);
    frame();
    EXPECT_EQ(soft()->Contains(h), 0);
}

TEST_F(SlgGeneralEffectKindsTest, GlowsSitNearerTheCamera) {
    loadWithFile();
    auto* env = new EnvServer(new Task(system_));
    auto* camera = new SvCamera();
    camera->SetPosition(0.0f, 0.0f, 100.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    env->cameraB = camera;
    const struct {
        // pull is the distance moved towards the eye, side the width of the particle.
        int32_t kind;
        float pull, side;
    } cases[] = {{83, 4, 23}, {99, 4, 15}, {100, 4, 50}, {101, 8, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const SvMatrix m = [] {
            SvMatrix out;
            SvMtxIdentity(&out);
            // Row 3 holds the translation, so the effect stands at (10, 0, 0).
            out.m[3][0] = 10.0f;
            return out;
        }();
        const int32_t h = manager_->CreateEffectAt(c.kind, &m, 1, 1, 0);
        batch_.clear();
        frame();
        auto* glow = static_cast<SlgEmitterEffect*>(general().Find(h));
        ASSERT_NE(glow, nullptr);
        ASSERT_EQ(glow->emitter.LiveCount(), 1);
        // On the line from the effect to the eye, `pull` from the effect.
        const SvVector& p = glow->emitter.GetLive()->position;
        const SvVector eye = {0.0f, 0.0f, 100.0f, 1.0f}, from = {10.0f, 0.0f, 0.0f, 1.0f};
        SvVector moved, left, whole;
        SvVec3Diff(&moved, &p, &from);
        SvVec3Diff(&left, &eye, &p);
        SvVec3Diff(&whole, &eye, &from);
        // The two distances add up to the whole only if the particle lies on the segment between
        // effect and eye. For kind 83 the whole is sqrt(10 * 10 + 100 * 100), about 100.5, so 4 is
        // behind the particle and about 96.5 ahead.
        EXPECT_NEAR(SvVec3GetLength(&moved), c.pull, 1e-3f);
        EXPECT_NEAR(SvVec3GetLength(&left), SvVec3GetLength(&whole) - c.pull, 1e-3f);
        const SlgParticle* particle = glow->emitter.GetLive();
        EXPECT_FLOAT_EQ(particle->width, c.side);
        manager_->StopEffect(h, 0, 0, 0.0f);
    }
    // Detached before the release, so the server does not keep a pointer to a camera that is gone.
    env->cameraB = nullptr;
    camera->Release();
}

TEST_F(SlgGeneralEffectKindsTest, Kind87WakesOneElementPerSpawnerAndTheEndlessOnes) {
    loadWithFile();
    // No entity is registered under 12, yet the design runs: unlike the kinds that follow an
    // owner, it does not end when the lookup gives null.
    const int32_t h = create(87, 12);
    auto* e = static_cast<SlgSoftEffect*>(general().Find(h));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->elementCount, 41);
    EXPECT_EQ(e->spawnerCount, 6);
    for (int32_t i = 0; i < 41; ++i)
        EXPECT_EQ(e->elements[i].state.active, i >= 33 && i != 38 && i != 39 ? 1 : 0) << i;
    frame();
    // The first six are what the six spawners wake on the first frame; the other six are the
    // endless elements.
    const int awake[] = {0, 3, 6, 18, 30, 38, 33, 34, 35, 36, 37, 40};
    for (int32_t i = 0; i < 41; ++i) {
        bool want = false;
        for (int a : awake)
            want = want || a == i;
        EXPECT_EQ(e->elements[i].state.active != 0, want) << i;
    }
    // Element 1 wakes 23 ticks later, element 7 two ticks later.
    frame(2);
    EXPECT_EQ(e->elements[7].state.active, 1);
    // That makes 22 frames since the first one, a tick short of element 1's turn; the next frame
    // wakes it.
    frame(20);
    EXPECT_EQ(e->elements[1].state.active, 0);
    frame();
    EXPECT_EQ(e->elements[1].state.active, 1);
    // Drawn from the effect's own quads: one per awake element.
    int quads = 0;
    for (const auto& c : batch_.calls)
        quads += c.what == RecordingBatch::Call::kVertices && c.count == 4 ? 1 : 0;
    // Twelve elements are awake after the first frame. The calls of all frames are counted here,
    // so the total must be higher.
    EXPECT_GT(quads, 12);
}

// A design on a unit that hides its effects stands still and is not drawn until the unit
// shows them again.
TEST_F(SlgGeneralEffectKindsTest, ADesignWaitsWhileItsOwnerHidesItsEffects) {
    // Static because a lambda that becomes a plain function pointer cannot capture a local.
    static int hiding = 1;
    SlgEffectUnitHooks hooks = kOwners;
    hooks.hidesEffects = [](KdEntity*) { return hiding; };
    SlgSetEffectUnitHooks(&hooks);
    loadWithFile();
    owner(5);
    const int32_t h = create(87, 5);
    auto* e = static_cast<SlgSoftEffect*>(general().Find(h));
    ASSERT_NE(e, nullptr);
    auto quads = [&] {
        int n = 0;
        for (const auto& c : batch_.calls)
            n += c.what == RecordingBatch::Call::kVertices ? 1 : 0;
        return n;
    };
    frame(5);
    EXPECT_EQ(e->age, 0.0f);
    EXPECT_EQ(e->elements[0].state.active, 0);
    // The record was never cleared, so zero covers the five hidden frames and not just the last.
    EXPECT_EQ(quads(), 0);
    hiding = 0;
    frame();
    EXPECT_GT(e->age, 0.0f);
    EXPECT_EQ(e->elements[0].state.active, 1);
    EXPECT_GT(quads(), 0);
    // The static keeps its value between runs in one process, so it is put back for a repeated
    // run.
    hiding = 1;
}

TEST_F(SlgGeneralEffectKindsTest, TheDesignsNeverEndByThemselves) {
    loadWithFile();
    const struct {
        int32_t kind;
        int32_t elements, spawners;
        // Kind 88 has a life of 4 and still has to be there after 200 frames, as its loop flag is
        // set.
        float life;
    } cases[] = {{87, 41, 6, 0}, {88, 36, 5, 4}, {89, 19, 6, 0}, {91, 19, 6, 0}, {95, 2, 0, 0}};
    std::vector<int32_t> handles;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        handles.push_back(create(c.kind, 3));
        auto* e = general().Find(handles.back());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->elementCount, c.elements);
        EXPECT_EQ(e->spawnerCount, c.spawners);
        EXPECT_EQ(e->life, c.life);
        EXPECT_EQ(e->loop, 1);
    }
    frame(200);
    for (int32_t h : handles)
        EXPECT_EQ(soft()->Contains(h), 1) << h;
    for (int32_t h : handles)
        EXPECT_EQ(manager_->StopEffect(h, 0, 0, 0.0f), 1);
    // No frame runs after the stops: the designs leave at once, where kind 30 waits for its
    // particles.
    EXPECT_EQ(general().Count(), 0);
}

TEST_F(SlgGeneralEffectKindsTest, EmitterKindsAtTheirPositionEndByLife) {
    loadWithFile();
    const struct {
        int32_t kind;
        // The last frame after which the effect is still there; kind 3 is present after 10 frames
        // and gone after 11.
        int ticks;
    } cases[] = {{3, 10}, {44, 10}, {93, 22}, {94, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const int32_t h = create(c.kind);
        ASSERT_NE(h, -1);
        frame(c.ticks);
        EXPECT_EQ(soft()->Contains(h), 1);
        frame();
        EXPECT_EQ(soft()->Contains(h), 0);
    }
    // Kind 93's jet emits beside it; endless smoke and flames stay.
    const int32_t smoke = create(104);
    const int32_t flame = create(105);
    frame(150);
    EXPECT_EQ(soft()->Contains(smoke), 1);
    EXPECT_EQ(soft()->Contains(flame), 1);
    auto* s = static_cast<SlgEmitterEffect*>(general().Find(smoke));
    EXPECT_GT(s->emitter.LiveCount(), 10);
    // Kinds the soft side does not build go to the designed effects.
    EXPECT_EQ(SlgMakeGeneralEffect(50, -1), nullptr);
}

TEST_F(SlgGeneralEffectKindsTest, TheUnitsFlamesAlternateInPairs) {
    loadWithFile();
    KdEntity* unit = owner(9);
    *unit->GetPositionRef() = {5.0f, 0.0f, 0.0f, 1.0f};
    const int32_t h = create(2, 9);
    EXPECT_EQ(create(2, 9), h);  // one per owner
    auto* e = static_cast<SlgUnitFlameEffect*>(general().Find(h));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->elementCount, 4);
    frame();
    // Pair 0 (elements 0 and 2) is one tick old, pair 1 (1 and 3) half the life of 28 on.
    EXPECT_FLOAT_EQ(e->elements[0].halfWidth, 0.75f / 18.0f);
    EXPECT_FLOAT_EQ(e->elements[2].halfHeight, 2.25f / 18.0f);
    // Half of 28 is 14, so after one frame this pair is at tick 15. The half width grows evenly to
    // 0.75 over 18 ticks: 0.75 * 15 / 18 = 0.625.
    EXPECT_FLOAT_EQ(e->elements[1].halfWidth, 0.75f * 15.0f / 18.0f);
    EXPECT_EQ(e->elements[0].list, 0);
    EXPECT_EQ(e->elements[3].list, 1);
    // Both pairs burn around the unit: x within the offsets' reach of 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(e->elements[i].position.x, 5.0f, 2.0f) << i;
    // Two flames on each list, four vertices to a flame.
    EXPECT_EQ(general().GetQuadList(0).count, 8);
    EXPECT_EQ(general().GetQuadList(1).count, 8);
    owners().erase(9);
    frame();
    EXPECT_EQ(soft()->Contains(h), 0);
}
