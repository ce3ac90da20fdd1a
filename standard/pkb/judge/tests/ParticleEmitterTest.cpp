/*
 * Runs the particle emitter and single particles through launches, updates and deaths, and reads
 * back slot states and positions. A particle goes from idle to live at launch, to dead when its
 * age or the ground ends it, and back to idle one update later. Update collects the idle slots
 * before it clears dead ones, and a new particle takes its first step in the update that spawns
 * it, so the checks depend on which update they follow. The fixture seeds the random streams again
 * for each test.
 */
#include "standard/pkb/judge/PkbParticleEmitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "standard/core/RandomStreams.h"

namespace {

WqVector V(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

class Emitter : public ::testing::Test {
  protected:
    void SetUp() override {
        RandomStreams::Reset();
        RandomStreams::SeedAll();
    }
    void TearDown() override { RandomStreams::Reset(); }
    static int32_t CountLive(PkbParticleEmitter& e) {
        int32_t n = 0;
        int32_t age = 0;
        const WqVector* p = nullptr;
        // NextLiveParticle passes over idle and dead slots and returns false at the end, so a
        // particle that has hit the ground is already left out.
        e.BeginIteration();
        while (e.NextLiveParticle(&age, &p))
            ++n;
        e.EndIteration();
        return n;
    }
    // A launch high above the ground with no speed, so only age or ground end it.
    static void LaunchHigh(PkbParticle& p, float life) {
        const WqVector at = V(0, 1000, 0);
        const WqVector dir = V(0, 0, 0);
        p.Launch(&at, &dir, 0.0f, life);
    }
};

TEST_F(Emitter, PresentationStartPointsDown) {
    PkbParticleEmitter e;
    e.Configure(&PkbParticleEmitter::kPresentationConfig);
    const WqVector origin = V(0, 0, 0);
    e.StartScattered(&origin, 0.0f, 270.0f);
    EXPECT_TRUE(e.IsActive());
    EXPECT_NEAR(e.GetDirection().x, 0.0f, 1e-3f);
    EXPECT_NEAR(e.GetDirection().y, -1.0f, 1e-3f);
    EXPECT_NEAR(e.GetDirection().z, 0.0f, 1e-3f);
    // A second start changes nothing.
    const WqVector other = V(5, 5, 5);
    e.Start(&other, 90.0f, 0.0f);
    EXPECT_EQ(e.GetOrigin().x, 0.0f);
    EXPECT_NEAR(e.GetDirection().y, -1.0f, 1e-3f);
}

TEST_F(Emitter, BurstsNeverExceedIdleParticles) {
    // The first value is the number of updates between bursts and the next two bound the burst
    // size: here 48 to 64 particles at each update.
    const PkbEmitterConfig config = {1, 48, 64, 24, 32, 0.0f, 3.0f, 0.5f, 0.4f, 3.0f, 0.2f};
    const WqVector high = V(0, 500, 0);
    PkbParticleEmitter e;
    e.Configure(&config);
    e.Start(&high, 90.0f, 0.0f);  // far above the ground
    // Leave 100 particles live so that fewer idle ones are left than a burst asks for.
    for (int32_t i = 0; i < 100; ++i)
        LaunchHigh(e.GetParticle(i), 1000.0f);
    // 28 of the 128 slots are idle and the burst asks for at least 48, so it is cut to 28 and the
    // pool ends exactly full.
    e.Update(&high);
    EXPECT_EQ(CountLive(e), 128);
    for (int32_t i = 100; i < 128; ++i) {
        EXPECT_EQ(e.GetParticle(i).state, PkbParticle::kLive) << i;
    }
    // All 128 live: nothing spawns, nothing breaks.
    e.Update(&high);
    EXPECT_EQ(CountLive(e), 128);

    PkbParticleEmitter fresh;
    fresh.Configure(&config);
    fresh.Start(&high, 90.0f, 0.0f);
    fresh.Update(&high);
    const int32_t spawned = CountLive(fresh);
    EXPECT_GE(spawned, 48);
    EXPECT_LE(spawned, 64);
    // Spawns take the lowest idle slots first.
    for (int32_t i = 0; i < spawned; ++i)
        EXPECT_EQ(fresh.GetParticle(i).state, 1) << i;
}

TEST_F(Emitter, LifeBoundsTheSteps) {
    PkbParticle p;
    LaunchHigh(p, 24.0f);
    const WqVector still = V(0, 0, 0);
    int32_t steps = 0;
    // Life 24 allows 25 live steps, because a particle ends once its age exceeds its life: at age
    // 24 it still steps to 25, and the 26th call ends it and leaves the age at 25. The limit of
    // 100 stops the loop should the particle not die.
    while (p.state == PkbParticle::kLive && steps < 100) {
        p.Step(&still);
        if (p.state == PkbParticle::kLive)
            ++steps;
    }
    EXPECT_EQ(steps, 25);
    EXPECT_EQ(p.age, 25);
    EXPECT_EQ(p.state, PkbParticle::kDead);
}

TEST_F(Emitter, GroundEndsAParticleAndFreesItAUpdateLater) {
    PkbParticleEmitter e;
    e.Configure(&PkbParticleEmitter::kPresentationConfig);  // idle: spawns nothing
    const WqVector at = V(0, 0.1f, 0);
    const WqVector dir = V(0, 0, 0);
    e.GetParticle(0).Launch(&at, &dir, 0.0f, 100.0f);
    const WqVector anchor = V(0, 0, 0);
    e.Update(&anchor);  // falls 0.2: below the ground
    // 0.1 - 0.2 is below the ground, so the particle dies in this update and is idle after the
    // next. As the emitter was not started, no burst can take the slot in between.
    EXPECT_EQ(CountLive(e), 0);
    EXPECT_EQ(e.GetParticle(0).state, PkbParticle::kDead);
    e.Update(&anchor);
    EXPECT_EQ(e.GetParticle(0).state, PkbParticle::kIdle);
}

TEST_F(Emitter, DeadSlotIsNotReusedInTheSameUpdate) {
    // A burst of 127 exactly fits the slots beside particle 0, and a life of 50 keeps them taken,
    // so from the second update on slot 0 is the one place where a particle can spawn.
    const PkbEmitterConfig config = {1, 127, 127, 50, 50, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    PkbParticleEmitter e;
    e.Configure(&config);
    const WqVector high = V(0, 500, 0);
    e.Start(&high, 90.0f, 0.0f);
    const WqVector at = V(0, 0.1f, 0);
    const WqVector dir = V(0, 0, 0);
    e.GetParticle(0).Launch(&at, &dir, 0.0f, 100.0f);
    e.Update(&high);  // particle 0 drops below the ground; the burst fills 1..127
    EXPECT_EQ(e.GetParticle(0).state, PkbParticle::kDead);
    e.Update(&high);  // cleared now, but the free list was already built
    EXPECT_EQ(e.GetParticle(0).state, PkbParticle::kIdle);
    e.Update(&high);
    EXPECT_EQ(e.GetParticle(0).state, PkbParticle::kLive);
}

TEST_F(Emitter, AnchorMovementCarriesParticles) {
    // One burst, then none for a long while.
    const PkbEmitterConfig config = {1000, 48, 64, 24, 32, 0.0f, 3.0f, 0.5f, 0.4f, 3.0f, 0.2f};
    PkbParticleEmitter e;
    e.Configure(&config);
    const WqVector high = V(0, 500, 0);
    e.Start(&high, 90.0f, 0.0f);
    e.Update(&high);
    // The copies are taken before the anchor moves and stepped without movement, as the expected
    // result: each real particle must then be 1 further on x and equal on y and z.
    std::vector<PkbParticle> copies(128);
    for (int32_t i = 0; i < 128; ++i) {
        copies[i].state = e.GetParticle(i).state;
        copies[i].position = e.GetParticle(i).position;
        copies[i].life = e.GetParticle(i).life;
        copies[i].fall = e.GetParticle(i).fall;
        copies[i].velocity = e.GetParticle(i).velocity;
        copies[i].age = e.GetParticle(i).age;
    }
    const WqVector moved = V(1, 500, 0);
    e.Update(&moved);
    const WqVector still = V(0, 0, 0);
    int32_t checked = 0;
    for (int32_t i = 0; i < 128; ++i) {
        if (copies[i].state != PkbParticle::kLive)
            continue;
        copies[i].Step(&still);
        EXPECT_FLOAT_EQ(e.GetParticle(i).position.x, copies[i].position.x + 1.0f) << i;
        EXPECT_FLOAT_EQ(e.GetParticle(i).position.y, copies[i].position.y) << i;
        EXPECT_FLOAT_EQ(e.GetParticle(i).position.z, copies[i].position.z) << i;
        ++checked;
    }
    // Without a live particle the loop would check nothing and still pass.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(e.GetOrigin().x, 1.0f);
}

TEST_F(Emitter, ScatterStaysWithinTheRadius) {
    // No speed and no spread: every particle sits at its burst point after the first step,
    // moved only by the fall on y.
    const PkbEmitterConfig config = {1, 1, 1, 50, 50, 0.0f, 0.0f, 0.0f, 1.0f, 3.0f, 0.2f};
    // Shows that the scatter does something: offsets of zero would satisfy both bounds in all 200
    // runs.
    bool moved = false;
    for (int32_t run = 0; run < 200; ++run) {
        PkbParticleEmitter e;
        e.Configure(&config);
        const WqVector origin = V(10, 100, -4);
        e.StartScattered(&origin, 0.0f, 270.0f);
        e.Update(&origin);
        int32_t age = 0;
        const WqVector* p = nullptr;
        e.BeginIteration();
        ASSERT_TRUE(e.NextLiveParticle(&age, &p));
        const float dx = p->x - 10.0f;
        const float dz = p->z + 4.0f;
        // The radius limits x and z each on their own; 1e-5 allows for rounding.
        EXPECT_LE(std::fabs(dx), 3.0f + 1e-5f);
        EXPECT_LE(std::fabs(dz), 3.0f + 1e-5f);
        EXPECT_FLOAT_EQ(p->y, 100.0f - 0.2f);
        moved |= dx != 0.0f || dz != 0.0f;
    }
    EXPECT_TRUE(moved);
}

}  // namespace
