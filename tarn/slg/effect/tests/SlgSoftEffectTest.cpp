/*
 * Exercises soft effects at two levels. The fixture tests create effects through the manager,
 * advance them with frame(), and then look at the pool, the quad lists and the recorded draw
 * calls. The others drive an effect, a fade, a spawner or a billboard component directly with
 * hand-set values. The TestEffect switches are static, so a test sets them before it creates the
 * effects they are meant for.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/EnvServer.h"
#include "tarn/slg/effect/SlgEffectComponent.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"
#include "tarn/sv/SvSynchBuffer.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvImmediate.h"

using namespace efftest;

namespace {

class SlgSoftEffectTest : public EffectTest {
  protected:
    SlgGeneralEffectList& general() { return soft()->GetGeneralList(); }
};

}  // namespace

TEST_F(SlgSoftEffectTest, AReusableKindRestartsForItsOwnerAndIsNewForAnother) {
    load();
    // The last argument is the owner, and together with the kind it decides whether a running
    // effect is restarted.
    const int32_t first = manager_->CreateGeneralEffect(30, 0, 0, 0, 4);
    ASSERT_NE(first, -1);
    // Three frames give the effect an age above zero, so the age of 0 checked below can only come
    // from the restart.
    frame(3);
    auto* effect = static_cast<TestEffect*>(general().Find(first));
    // Hidden by hand to show that a restart also clears the state flags. The pointer stays usable
    // after the next create because the effect is restarted in place under the same handle.
    effect->stateFlags = SlgSoftEffect::kHidden;
    EXPECT_EQ(manager_->CreateGeneralEffect(30, 0, 0, 0, 4), first);
    EXPECT_EQ(effect->resumes, 1);
    EXPECT_EQ(effect->age, 0.0f);
    EXPECT_EQ(effect->stateFlags, 0);
    const int32_t other = manager_->CreateGeneralEffect(30, 0, 0, 0, 5);
    EXPECT_NE(other, first);
    // Kind 90 is not reusable: the same owner gets a second effect.
    const int32_t a = manager_->CreateGeneralEffect(90, 0, 0, 0, 4);
    EXPECT_NE(manager_->CreateGeneralEffect(90, 0, 0, 0, 4), a);
    // Kind 30 has one effect each for owners 4 and 5, and kind 90 has two for owner 4. The restart
    // added none.
    EXPECT_EQ(soft()->Count(), 4);
}

TEST_F(SlgSoftEffectTest, AnEffectThatEndsByItselfStaysUntilItsUpdateEndsIt) {
    load();
    TestEffect::endsByItself = 1;
    const int32_t h = manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    // The stop is accepted and returns 1, yet the effect stays in the pool. A caller can't take
    // that result to mean that the handle is gone.
    EXPECT_EQ(manager_->StopEffect(h, 0, 0, 0.0f), 1);
    EXPECT_EQ(soft()->Contains(h), 1);
    frame();  // one tick of the two it asked for
    EXPECT_EQ(soft()->Contains(h), 1);
    frame();
    EXPECT_EQ(soft()->Contains(h), 0);
    // The default removes at once.
    TestEffect::endsByItself = 0;
    // Created after the switch is back to 0, so the same kind and the same stop call now take the
    // immediate path.
    const int32_t now = manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    EXPECT_EQ(manager_->StopEffect(now, 0, 0, 0.0f), 1);
    EXPECT_EQ(soft()->Contains(now), 0);
}

TEST_F(SlgSoftEffectTest, CountIncludesFinishedEffectsNotYetRemoved) {
    load();
    const int32_t h = manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    manager_->CreateGeneralEffect(90, 0, 0, 0, -1);
    // Setting the flag alone removes nothing. The next frame sweeps the effect out, so the count
    // goes from 2 to 1 only after it.
    general().Find(h)->stateFlags |= SlgSoftEffect::kFinished;
    EXPECT_EQ(soft()->Count(), 2);
    frame();
    EXPECT_EQ(soft()->Count(), 1);
}

TEST_F(SlgSoftEffectTest, AFullQuadListDropsOnlyItsOwnQuads) {
    load();
    // 81 one-quad effects on list 0 (80 quads fit), one on list 2.
    for (int i = 0; i < 81; ++i)
        ASSERT_NE(manager_->CreateGeneralEffect(90, 0, 0, 0, -1), -1);
    // Changed between creations: the 81 effects before it still build into list 0, and only the
    // next one goes to list 2.
    TestEffect::quadList = 2;
    ASSERT_NE(manager_->CreateGeneralEffect(90, 0, 0, 0, -1), -1);
    frame();
    // Counts are in vertices, four to a quad: 80 * 4 = 320. The 81st quad is left out whole, and
    // list 2 still gets its 4 vertices although list 0 is full.
    EXPECT_EQ(general().GetQuadList(0).count, 320);
    EXPECT_EQ(general().GetQuadList(2).count, 4);
    EXPECT_EQ(general().GetQuadList(1).count, 0);
}

TEST_F(SlgSoftEffectTest, OneBatchDrawsTheListsWithQuadsFromTheirBuffersFacingTheCamera) {
    RecordingBatch batch;
    load();
    auto* env = new EnvServer(new Task(system_));
    auto* camera = new SvCamera();
    camera->SetPosition(10.0f, 0.0f, 0.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    const SvVector up = {0.0f, 3.0f, 0.0f, 0.0f};  // normalised before use
    camera->SetUp(&up);
    env->cameraB = camera;
    for (int32_t list : {5, 0, 3}) {
        TestEffect::quadList = list;
        ASSERT_NE(manager_->CreateGeneralEffect(90, 0, 0, 0, -1), -1);
    }
    // Drops whatever was recorded during setup, so the counts below belong to a single frame.
    batch.clear();
    frame();
    EXPECT_EQ(batch.begins, 1);
    EXPECT_EQ(batch.ends, batch.begins);
    // The effects were created for lists 5, 0 and 3, and each list comes out as its own call of
    // one quad with its own blend and entry.
    const struct { int32_t count, blend, entry; } want[] = {{4, 3, 11}, {4, 4, 9}, {4, 4, -1}};
    ASSERT_EQ(batch.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& c = batch.calls[i];
        EXPECT_EQ(c.count, want[i].count);
        EXPECT_EQ(c.blend, want[i].blend);
        EXPECT_EQ(c.entry, want[i].entry);
        EXPECT_EQ(c.kind, 1);
        ASSERT_EQ(c.vertices.size(), 4u);
        // The eye on +X: the first corner (-side, +up) is (0, 1, 1).
        EXPECT_NEAR(c.vertices[0].x, 0.0f, 1e-5f);
        // The up vector has length 3, so using it without normalising would give 3 here instead of
        // 1.
        EXPECT_NEAR(c.vertices[0].y, 1.0f, 1e-5f);
        EXPECT_NEAR(c.vertices[0].z, 1.0f, 1e-5f);
    }
    // Hidden effects and empty lists add nothing; the batch still opens once a frame.
    for (int32_t i = 0; i < 3; ++i)
        general().Find(i)->stateFlags = SlgSoftEffect::kHidden;
    // Clears only the calls and keeps the counters, which is why begins is expected to be 2 after
    // the second frame.
    batch.calls.clear();
    frame();
    EXPECT_EQ(batch.begins, 2);
    EXPECT_TRUE(batch.calls.empty());
    // Unhooked before the release, so the environment server is not left pointing at a camera that
    // may be gone.
    env->cameraB = nullptr;
    camera->Release();
}

TEST(SlgSoftEffectElementsTest, ActiveElementsWithComponentsStartFromTheirBaseEachStep) {
    SlgSoftEffect e;
    ASSERT_EQ(e.AllocElements(3), 1);
    for (int i = 0; i < 3; ++i)
        SlgTranslate(&e.elements[i].transform.base, 1.0f, 2.0f, 3.0f);
    // 0: active with an offset; 1: the same offset but asleep; 2: active without components.
    for (int i : {0, 1}) {
        e.elements[i].components = SlgComponentNode::Make();
        ASSERT_NE(e.elements[i].components, nullptr);
        ASSERT_EQ(SlgComponentNode::Append(e.elements[i].components,
                                           new SlgOffsetComponent(10.0f, 0.0f, 0.0f)),
                  1);
    }
    e.elements[0].state.active = 1;
    e.elements[2].state.active = 1;
    // One step could not tell a fresh start from an accumulated one, so the same update runs twice
    // with the same expected result.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        e.UpdateElements(1.0f);
        const SvMatrix& m = e.elements[0].transform.matrix;
        // 1 from the base plus 10 from the offset. If a step built on the previous matrix, the
        // second pass would give 21.
        EXPECT_FLOAT_EQ(m.m[3][0], 11.0f);
        EXPECT_FLOAT_EQ(m.m[3][1], 2.0f);
        EXPECT_FLOAT_EQ(m.m[3][2], 3.0f);
        EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
        // Not stepped: still the identity of their start.
        for (int i : {1, 2}) {
            EXPECT_EQ(e.elements[i].transform.matrix.m[3][0], 0.0f) << i;
            EXPECT_EQ(e.elements[i].transform.matrix.m[0][0], 1.0f) << i;
        }
    }
}

TEST_F(SlgSoftEffectTest, CameraFacingQuadsAndDepthOffsets) {
    SlgSoftEffect e;
    ASSERT_EQ(e.AllocElements(2), 1);
    e.elements[0] = {};
    e.elements[0].halfWidth = 2.0f;
    e.elements[0].halfHeight = 1.0f;
    e.elements[0].colour = 0x80FF0000u;
    // A copy of element 0, so both quads should land on the same corners and the loop below can
    // compare with k % 4.
    e.elements[1] = e.elements[0];
    // The tolerance of 1e-5 is finer than this offset, so the z check below would notice if the
    // quad moved by it.
    e.elements[1].depthOffset = 0.0005f;  // too small to move
    SlgQuadVertex v[8];
    SlgQuadList lists[SlgSoftEffect::kQuadLists];
    // Storage, used count and capacity, the last two in vertices: room for exactly two quads.
    lists[0] = {v, 0, 8};
    const SvVector eye = {0.0f, 0.0f, 10.0f, 1.0f};
    const SvVector up = {0.0f, 1.0f, 0.0f, 0.0f};
    e.BuildQuads(lists, &eye, &up);
    ASSERT_EQ(lists[0].count, 8);
    // (-side, +up) first, then (+side, +up), (-side, -up), (+side, -up).
    const float corners[4][4] = {{-2, 1, 0, 0}, {2, 1, 1, 0}, {-2, -1, 0, 1}, {2, -1, 1, 1}};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(v[k].x, corners[k % 4][0], 1e-5f);
        EXPECT_NEAR(v[k].y, corners[k % 4][1], 1e-5f);
        EXPECT_NEAR(v[k].z, 0.0f, 1e-5f);
        EXPECT_EQ(v[k].u, corners[k % 4][2]);
        EXPECT_EQ(v[k].v, corners[k % 4][3]);
        EXPECT_EQ(v[k].colour, 0x80FF0000u);
    }
    // A real offset moves the quad toward the eye; a full list takes nothing.
    e.elements[1].depthOffset = 3.0f;
    // Rewinds the list so the second build writes from v[0] again and the quad of element 1 starts
    // at v[4].
    lists[0].count = 0;
    e.BuildQuads(lists, &eye, &up);
    // The eye is on +Z and the element at the origin, so an offset of 3 shows up as z = 3.
    EXPECT_NEAR(v[4].z, 3.0f, 1e-5f);
    // Two of the eight vertices are left, which is less than a quad. Nothing is written and the
    // count stays 6.
    lists[0].count = 6;
    e.BuildQuads(lists, &eye, &up);
    EXPECT_EQ(lists[0].count, 6);
}

TEST(SlgColorFadeTest, ChannelsRampAndEqualBytesStay) {
    SlgColorFade f;
    EXPECT_EQ(f.duration, -1.0f);
    // With the initial duration of -1 the fade gives opaque white.
    EXPECT_EQ(f.Evaluate(1, 0.0f), 0xFFFFFFFFu);
    f.SetStart(0, 100, 200, 255);
    f.SetEnd(100, 100, 0, 255);
    f.duration = 10.0f;
    // Runs after both colours and the duration are set, because the rates depend on all three.
    // Over 10 units the first channel climbs by 10 per unit (0 to 100) and the third falls by 20
    // (200 to 0), while equal ends give a rate of 0.
    f.Prepare();
    EXPECT_EQ(f.rate[1], 0.0f);
    EXPECT_EQ(f.rate[3], 0.0f);
    // The first channel is the lowest byte. At time 5 it is 50 (0x32) and the third is 200 - 100 =
    // 100 (0x64), giving 0xFF646432. While running, times past the duration hold the end colour.
    // With running 0, time 12 follows the ramp beyond its end: 120 is 0x78, and 200 - 240 = -40
    // wraps to 0xD8.
    const struct {
        int running;
        float time;
        uint32_t colour;
    } cases[] = {
        {1, 0.0f, 0xFFC86400u},  {1, 5.0f, 0xFF646432u}, {1, 10.0f, 0xFF006464u},
        {1, 20.0f, 0xFF006464u}, {0, 5.0f, 0xFF006464u}, {0, 12.0f, 0xFFD86478u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.running << " " << c.time);
        EXPECT_EQ(f.Evaluate(c.running, c.time), c.colour);
    }
}

TEST(SlgEffectSpawnerTest, OneElementWakesPerInterval) {
    SlgElementActive e[3];
    SlgEffectSpawner s(3, 2.0f);
    for (int i = 0; i < 3; ++i)
        s.SetElement(i, &e[i]);
    s.Tick(0.5f);  // the timer starts at the interval
    EXPECT_EQ(e[0].active, 1);
    EXPECT_EQ(e[1].active, 0);
    // The interval is 2, so one tick of 1.0 after the first wake is too short. The second one is
    // enough, and it wakes element 1 alone.
    s.Tick(1.0f);
    EXPECT_EQ(e[1].active, 0);
    s.Tick(1.0f);
    EXPECT_EQ(e[1].active, 1);
    EXPECT_EQ(e[2].active, 0);
    // With no elements to wake, the spawner is not running from the start.
    SlgEffectSpawner none(0, 1.0f);
    EXPECT_EQ(none.IsRunning(), 0);
}

TEST_F(SlgSoftEffectTest, TheFileIsBoundOnlyWhileUpdatesRun) {
    tarnfix::Chunk plain;
    plain.tag = "ZZZZ";
    tarnfix::appendU32(plain.own, 1);
    write("data/resource/effect/soft_effect.mlx", tarnfix::build(tarnfix::mlxFile({plain})));
    EXPECT_EQ(soft()->GetResourceState(), 0);
    // Disabled before load() so that the request can finish while binding is held back. The state
    // goes from 0 to 1 when the file is asked for and to 2 when it is bound.
    manager_->SetUpdateDisabled(1);
    load();
    EXPECT_EQ(soft()->GetResourceState(), 1);
    ResourceServer* server = ResourceServer::GetInstance();
    // Bounded, so a file that never loads fails the assertion below instead of hanging the test.
    for (int i = 0; i < 10 && server->GetResourceStatus(soft()->GetResourceId()) != 3; ++i)
        frame();
    ASSERT_EQ(server->GetResourceStatus(soft()->GetResourceId()), 3);
    // One more frame with the file loaded but updates off: the state must stay at 1.
    frame();
    EXPECT_EQ(soft()->GetResourceState(), 1);
    manager_->SetUpdateDisabled(0);
    frame();
    EXPECT_EQ(soft()->GetResourceState(), 2);
    // The manager asks for it once.
    manager_->LoadResources(0);
    EXPECT_EQ(soft()->GetResourceState(), 2);
}

TEST_F(SlgSoftEffectTest, BillboardsFaceOrTurnTowardTheCamera) {
    // The first argument selects facing or turning, the second is the distance to move toward the
    // eye. The 2.0 comes back as z = 2 below.
    SlgBillboardComponent face(0, 2.0f);
    SlgBillboardComponent turn(1, 0.0f);
    SlgElementState s;
    s.Init();
    face.Apply(&s, 1.0f);  // no environment server: nothing
    EXPECT_EQ(s.matrix.m[3][2], 0.0f);
    auto* env = new EnvServer(new Task(system_));
    auto* camera = new SvCamera();
    camera->SetPosition(0.0f, 0.0f, 10.0f);
    camera->SetTarget(0.0f, 0.0f, 0.0f);
    env->cameraB = camera;
    face.Apply(&s, 1.0f);
    EXPECT_NEAR(s.matrix.m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(s.matrix.m[1][1], 1.0f, 1e-5f);
    EXPECT_NEAR(s.matrix.m[2][2], 1.0f, 1e-5f);
    EXPECT_NEAR(s.matrix.m[3][2], 2.0f, 1e-5f);  // moved toward the eye
    camera->SetPosition(10.0f, 0.0f, 0.0f);
    // Starts over from the identity, so nothing of the facing result is left in the matrix that
    // turn is checked on.
    s.Init();
    turn.Apply(&s, 1.0f);
    EXPECT_NEAR(s.matrix.m[2][0], 1.0f, 1e-5f);  // the Z axis points at the eye
    EXPECT_NEAR(s.matrix.m[2][2], 0.0f, 1e-5f);
    env->cameraB = nullptr;
    camera->Release();
}
