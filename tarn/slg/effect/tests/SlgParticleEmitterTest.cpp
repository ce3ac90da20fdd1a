/*
 * Checks a particle emitter from its settings to the sprites it draws. A test fills in the fields,
 * calls Setup, which works out the frame order and decides whether the emitter is ready, and then
 * alternates Update and Draw. Update emits particles, steps their frames and frees dead ones,
 * while Draw moves and ages them, at most once per update. Many expected numbers depend on that
 * split, so the order of the two calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/slg/effect/SlgParticleEmitter.h"
#include "tarn/slg/effect/tests/SlgEffectTestSupport.h"

using namespace efftest;

namespace {

class SlgParticleEmitterTest : public EffectTest {
  protected:
    void SetUp() override {
        EffectTest::SetUp();
        // Fixed seeds make the random picks, such as particle widths, the same in each run.
        SvSetRandSeedA(7);
        SvSetRandSeedB(11);
    }
    // A plain emitter: one white colour key, no size curve, particles of life `life`.
    static void plain(SlgParticleEmitter* e, int capacity, float interval, int per, float life) {
        // Setup is left to the caller, so a test can still change fields after this.
        e->capacity = capacity;
        e->sizeCurveOn = 0;
        e->emissionInterval = interval;
        e->perEmission = per;
        e->life = life;
        e->widthMin = e->widthMax = e->heightMin = e->heightMax = 1.0f;
        const SlgColourKey white = {0, 1, 1, 1, 1};
        e->SetColourKeys(&white, 1);
    }
    const RecordingBatch::Call& lastSprites() const {
        for (auto it = batch_.calls.rbegin(); it != batch_.calls.rend(); ++it)
            if (it->what == RecordingBatch::Call::kSprites)
                return *it;
        // With no sprite call recorded, the caller gets an empty call to read instead of a
        // reference to nothing.
        static const RecordingBatch::Call none{};
        return none;
    }
    RecordingBatch batch_;
};

}  // namespace

TEST_F(SlgParticleEmitterTest, EmissionByIntervalAndTheFirstUpdateAlwaysEmits) {
    const struct {
        float interval;
        int counts[4];  // live particles after each of four updates of one tick
    } cases[] = {{0.0f, {1, 2, 3, 4}}, {3.0f, {1, 1, 1, 2}}, {1.0f, {1, 2, 3, 4}}};
    // With interval 3 the first update emits at once, the next two add nothing and the fourth
    // emits again: 1, 1, 1, 2. A life of 100 and room for 8 keep deaths and a full pool out of the
    // counts.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        SlgParticleEmitter e;
        plain(&e, 8, c.interval, 1, 100.0f);
        e.Setup();
        ASSERT_EQ(e.ready, 1);
        for (int i = 0; i < 4; ++i) {
            e.Update(nullptr, 1.0f);
            EXPECT_EQ(e.LiveCount(), c.counts[i]) << i;
        }
    }
}

TEST_F(SlgParticleEmitterTest, ANumberLimitStopsForGoodEvenWithAFreePool) {
    SlgParticleEmitter e;
    plain(&e, 4, 0.0f, 2, 1.0f);
    e.limitMode = 1;
    e.limit = 2.0f;
    e.Setup();
    for (int i = 0; i < 6; ++i) {
        e.Update(nullptr, 1.0f);
        // Particles age in the draw. Without it the two would stay alive, and the test could not
        // show that a free pool still gets no third particle.
        e.Draw();
    }
    EXPECT_EQ(e.emitted, 2);
    EXPECT_EQ(e.LiveCount(), 0);
    // A time limit stops once the emitting time reaches it.
    SlgParticleEmitter t;
    plain(&t, 8, 0.0f, 1, 100.0f);
    t.limitMode = 2;
    t.limit = 3.0f;
    t.Setup();
    // The emitting time is 1 and then 2 in the updates that emit; in the third it reaches the
    // limit of 3, so the total stays at 2.
    for (int i = 0; i < 6; ++i)
        t.Update(nullptr, 1.0f);
    EXPECT_EQ(t.emitted, 2);
}

TEST_F(SlgParticleEmitterTest,
       AParticleDyingInADrawIsDrawnOnceMoreBlackAndFreedAfterTheNextEmission) {
    SlgParticleEmitter e;
    plain(&e, 1, 0.0f, 1, 1.0f);
    e.Setup();
    e.Update(nullptr, 1.0f);
    e.Draw();  // its life runs out in this draw
    ASSERT_EQ(lastSprites().count, 1);
    EXPECT_EQ(lastSprites().sprites[0].colour, 0u);
    EXPECT_EQ(e.LiveCount(), 1);
    // The next update finds no free record for its emission, then frees the dead one.
    e.Update(nullptr, 1.0f);
    EXPECT_EQ(e.LiveCount(), 0);
    EXPECT_EQ(e.emitted, 1);
    // The record is free now, so this update emits. The new particle also has a life of 1 and runs
    // out in its first draw, which is why its colour is 0 again.
    e.Update(nullptr, 1.0f);
    EXPECT_EQ(e.emitted, 2);
    batch_.clear();
    e.Draw();
    EXPECT_EQ(lastSprites().sprites[0].colour, 0u);
}

TEST_F(SlgParticleEmitterTest, ASecondDrawInAFrameNeitherMovesNorAges) {
    SlgParticleEmitter e;
    plain(&e, 2, 10.0f, 1, 3.0f);
    e.velocityMin = e.velocityMax = {2.0f, 0.0f, 0.0f, 1.0f};
    e.shape = 2;  // a box of no size at the centre
    e.textureEntry = 5;
    e.blendMode = 4;
    e.Setup();
    e.Update(nullptr, 1.0f);
    e.Draw();
    const auto first = lastSprites();
    ASSERT_EQ(first.count, 1);
    EXPECT_FLOAT_EQ(first.sprites[0].x, 2.0f);
    EXPECT_EQ(first.kind, 23);
    EXPECT_EQ(first.entry, 5);
    EXPECT_EQ(first.blend, 4);
    EXPECT_EQ(first.rotated, 0);
    // The first draw moved x from 0 to 2 and took the life from 3 to 2; this one must leave both
    // as they are.
    e.Draw();
    EXPECT_FLOAT_EQ(lastSprites().sprites[0].x, 2.0f);
    EXPECT_FLOAT_EQ(e.GetLive()->life, 2.0f);
    EXPECT_EQ(lastSprites().sprites[0].colour, 0xFFFFFFFFu);
}

TEST_F(SlgParticleEmitterTest, AFirstFrameAtOrAfterTheLastRunsThroughTheSheetsEnd) {
    SlgParticleEmitter e;
    plain(&e, 1, 100.0f, 1, 100.0f);
    e.frameAnimation = 1;
    e.columns = 4;
    e.rows = 2;
    e.firstFrame = 6;
    e.lastFrame = 2;
    e.frameLoop = 1;
    e.Setup();
    EXPECT_EQ(e.frameOrder, 1);
    EXPECT_EQ(e.frameCount, 8);
    // This update only emits the particle at frame 6; the stepping starts with the next one, so
    // the first frame checked is 7.
    e.Update(nullptr, 1.0f);
    // 6 -> 7 -> wraps to 0 -> 1 -> 2 -> back to the first frame.
    const int frames[] = {7, 0, 1, 2, 6, 7};
    for (int f : frames) {
        SCOPED_TRACE(f);
        e.Update(nullptr, 1.0f);
        e.Draw();
        const SvBillboard& s = lastSprites().sprites[0];
        // Frame 6 in a sheet of 4 by 2 is column 2 of row 1: u runs from 0.5 to 0.75 and v starts
        // at 0.5.
        EXPECT_FLOAT_EQ(s.u0, float(f % 4) * 0.25f);
        EXPECT_FLOAT_EQ(s.v0, float(f / 4) * 0.5f);
        EXPECT_FLOAT_EQ(s.u1, s.u0 + 0.25f);
    }
    SlgParticleEmitter forward;
    forward.frameAnimation = 1;
    forward.firstFrame = 0;
    forward.lastFrame = 7;
    plain(&forward, 1, 1.0f, 1, 1.0f);
    forward.Setup();
    EXPECT_EQ(forward.frameOrder, 0);
}

TEST_F(SlgParticleEmitterTest, KeepAspectFollowsTheMinimumsAndAZeroMinimumWidthIsSafe) {
    const struct {
        float widthMin, widthMax, heightMin;
    } cases[] = {{2.0f, 4.0f, 1.0f}, {0.0f, 2.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthMin);
        SlgParticleEmitter e;
        plain(&e, 4, 0.0f, 4, 10.0f);
        e.widthMin = c.widthMin;
        e.widthMax = c.widthMax;
        e.heightMin = c.heightMin;
        e.heightMax = 50.0f;
        e.Setup();
        e.Update(nullptr, 1.0f);
        e.Draw();
        ASSERT_EQ(lastSprites().count, 4);
        for (const SvBillboard& s : lastSprites().sprites) {
            EXPECT_TRUE(std::isfinite(s.height));
            EXPECT_GE(s.width, c.widthMin);
            EXPECT_LE(s.width, c.widthMax);
            // The height is the width scaled by the ratio of the minimums: a width of 3 with
            // minimums 2 and 1 gives 1.5, and heightMax plays no part. A minimum width of 0 would
            // mean dividing by zero, so there the height is simply heightMin.
            const float want = c.widthMin > 0.0f ? s.width * c.heightMin / c.widthMin : c.heightMin;
            EXPECT_NEAR(s.height, want, 1e-5f);
        }
    }
}

TEST_F(SlgParticleEmitterTest, SetupFailuresLeaveItNotReady) {
    SlgParticleEmitter noKeys;
    plain(&noKeys, 2, 0.0f, 1, 1.0f);
    noKeys.sizeCurveOn = 1;  // but no size keys
    noKeys.Setup();
    EXPECT_EQ(noKeys.ready, 0);
    noKeys.Update(nullptr, 1.0f);
    EXPECT_EQ(noKeys.LiveCount(), 0);
    SlgParticleEmitter negative;
    plain(&negative, 2, 0.0f, 1, 1.0f);
    const SlgColourKey keys[2] = {{0, 1, 1, 1, 1}, {-1, 0, 0, 0, 0}};
    negative.SetColourKeys(keys, 2);
    negative.Setup();
    EXPECT_EQ(negative.ready, 0);
    // Two size keys: linear, held at the curve's end.
    SlgParticleEmitter grow;
    plain(&grow, 1, 100.0f, 1, 100.0f);
    grow.sizeCurveOn = 1;
    const SlgSizeKey size[2] = {{0, 1, 1}, {4, 3, 5}};
    grow.SetSizeKeys(size, 2);
    grow.Setup();
    ASSERT_EQ(grow.ready, 1);
    grow.Update(nullptr, 1.0f);
    // The width grows from 1 to 3 over 4 ticks, or 0.5 a tick. The first draw already ages the
    // particle to 1, giving 1.5; the fourth reaches 3, and the fifth holds it.
    const float widths[] = {1.5f, 2.0f, 2.5f, 3.0f, 3.0f};
    for (float w : widths) {
        grow.Draw();
        EXPECT_FLOAT_EQ(lastSprites().sprites[0].width, w);
        // Needed between draws, as a second draw without an update would not age the particle.
        grow.Update(nullptr, 1.0f);
    }
}
