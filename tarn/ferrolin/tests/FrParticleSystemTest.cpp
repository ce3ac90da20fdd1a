#include <cmath>
#include <cstring>

#include "tarn/ferrolin/tests/FrRig.h"

namespace {

class FrParticleSystemTest : public FrRig {
  protected:
    // One slot, no spread, no delay, a point at rest: every value comes from the setup.
    static FrParticleSetup still(int32_t slots = 1) {
        FrParticleSetup s;
        std::memset(&s, 0, sizeof s);
        s.slotCount = slots;
        s.lifeMean = 2.0f;
        s.shape = 2;
        s.sizeMean = 1.0f;
        for (int i = 0; i < 4; ++i)
            s.colour0[i] = s.colour1[i] = s.colour3[i] = 1.0f;
        return s;
    }
    FrParticleSystem* make(const FrParticleSetup& s, int even = 0) {
        const uint32_t bytes = FrParticleSystemSize(&s);
        void* block = FrAlloc(bytes);
        EXPECT_NE(block, nullptr);
        blocks_.push_back(block);
        auto* sys = static_cast<FrParticleSystem*>(block);
        FrParticleSystemInit(sys, &s, even);
        return sys;
    }
    void TearDown() override {
        for (void* b : blocks_)
            FrFree(b);
        FrRig::TearDown();
    }
    std::vector<void*> blocks_;
};

uint8_t channel(const FrParticleVertex& v, int ch) {
    return uint8_t(v.colour >> (8 * ch));
}

TEST_F(FrParticleSystemTest, BlockSizeAndAnEmptyPool) {
    FrParticleSetup s = still(0);
    EXPECT_EQ(FrParticleSystemSize(&s), 320u);
    s.slotCount = 3;
    EXPECT_EQ(FrParticleSystemSize(&s), 3u * 144u + 320u);
    EXPECT_EQ(FrParticleSystemSize(nullptr), 0u);
    FrParticleSystem* sys = make(still(0));
    FrParticleSystemUpdateStill(sys, nullptr, 1.0f);
    EXPECT_EQ(sys->liveCount, 0);
    // Null arguments do nothing.
    FrParticleSystemInit(nullptr, &s, 0);
    FrParticleSystemUpdate(sys, nullptr, nullptr, 1.0f);
    FrParticleSystemDraw(nullptr);
}

TEST_F(FrParticleSystemTest, GenerationsEndWithTheEmission) {
    FrParticleSetup s = still();
    s.duration = 5.0f;
    FrParticleSystem* sys = make(s);
    struct Case {
        float t;
        int live;
        uint32_t generation;
    };
    // Generations start at 0, 2 and 4; the one of 4 lives on past 5; one of 6 never starts.
    for (const Case& c : {Case{0.5f, 1, 0}, Case{2.5f, 1, 1}, Case{4.5f, 1, 2}, Case{5.5f, 1, 2},
                          Case{6.0f, 0, 2}, Case{7.0f, 0, 2}}) {
        SCOPED_TRACE(c.t);
        FrParticleSystemUpdateStill(sys, nullptr, c.t);
        EXPECT_EQ(sys->liveCount, c.live);
        EXPECT_EQ(sys->slots[0].generation, 0x80000000u | c.generation);
    }
    // Before a slot's delay nothing shows; a life of 0 never shows.
    FrParticleSetup late = still();
    late.spawnWindow = 1.0f;
    FrParticleSystem* delayed = make(late, 1);
    FrParticleSystemUpdateStill(delayed, nullptr, -0.1f);
    EXPECT_EQ(delayed->liveCount, 0);
    late.lifeMean = 0.0f;
    FrParticleSystem* dead = make(late);
    FrParticleSystemUpdateStill(dead, nullptr, 1.0f);
    EXPECT_EQ(dead->liveCount, 0);
}

TEST_F(FrParticleSystemTest, FramesClampAndSpreadOverTheLife) {
    FrParticleSetup s = still();
    s.frameLayout = 1;
    s.frameCount = 40;
    EXPECT_EQ(make(s)->frameCount, 16u);
    s.frameLayout = 2;
    EXPECT_EQ(make(s)->frameCount, 32u);
    s.frameLayout = 1;
    s.frameCount = 8;
    s.frameDuration = -1.0f;
    FrParticleSystem* sys = make(s);
    EXPECT_FLOAT_EQ(sys->frameRate, -1.0f);
    FrParticleSystemUpdateStill(sys, nullptr, 1.0f);
    ASSERT_EQ(sys->liveCount, 1);
    // Frame 4 of the 4 x 4 grid: column 0, row 1.
    const FrParticleVertex& v = sys->vertices[0];
    EXPECT_FLOAT_EQ(v.u0, 0.0f);
    EXPECT_FLOAT_EQ(v.v0, 0.25f);
    EXPECT_FLOAT_EQ(v.u1, 0.25f);
    EXPECT_FLOAT_EQ(v.v1, 0.5f);
    // A frame duration of 0.5 counts frames at 2 a time unit: age 1.5 is frame 3.
    s.frameDuration = 0.5f;
    FrParticleSystem* timed = make(s);
    FrParticleSystemUpdateStill(timed, nullptr, 1.5f);
    EXPECT_FLOAT_EQ(timed->vertices[0].u0, 0.75f);
    EXPECT_FLOAT_EQ(timed->vertices[0].v0, 0.0f);
    // Layout 5 is the right half of the 4 x 4 grid.
    s.frameLayout = 5;
    s.frameDuration = 1.0f;
    FrParticleSystem* right = make(s);
    FrParticleSystemUpdateStill(right, nullptr, 1.0f);
    EXPECT_FLOAT_EQ(right->vertices[0].u0, 0.75f);
    EXPECT_FLOAT_EQ(right->vertices[0].v0, 0.0f);
}

TEST_F(FrParticleSystemTest, FadesInHoldsAndFadesOut) {
    FrParticleSetup s = still();
    const float c0[4] = {0, 0, 0, 0}, c1[4] = {1, 0.5f, 0, 1}, c3[4] = {0, 0, 1, 0};
    std::memcpy(s.colour0, c0, sizeof c0);
    std::memcpy(s.colour1, c1, sizeof c1);
    std::memcpy(s.colour3, c3, sizeof c3);
    struct Case {
        float fadeIn, fadeOut, age;
        uint8_t want[4];
    };
    const Case cases[] = {
        {0.5f, 0.5f, 0.25f, {127, 63, 0, 127}},    // half way from colour 0 to colour 1
        {0.5f, 0.5f, 1.0f, {255, 127, 0, 255}},    // held
        {0.5f, 0.5f, 1.75f, {127, 63, 127, 127}},  // half way from the hold colour to colour 3
        {0.0f, 0.5f, 0.0f, {255, 127, 0, 255}},    // no fade-in: colour 1 at once
        {0.5f, 0.0f, 1.99f, {255, 127, 0, 255}},   // no fade-out: held to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        s.fadeIn = c.fadeIn;
        s.fadeOut = c.fadeOut;
        FrParticleSystem* sys = make(s);
        FrParticleSystemUpdateStill(sys, nullptr, c.age);
        ASSERT_EQ(sys->liveCount, 1);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(channel(sys->vertices[0], ch), c.want[ch]) << ch;
    }
    // A hold colour and a colour scale.
    s.fadeIn = s.fadeOut = 0.5f;
    FrParticleSystem* sys = make(s);
    const float hold[4] = {0, 1, 0, 1}, scale[4] = {1, 1, 1, 0.5f};
    FrParticleSystemSetHoldColour(sys, hold);
    FrParticleSystemSetColourScale(sys, scale);
    FrParticleSystemUpdateStill(sys, nullptr, 1.0f);  // half way through the hold
    EXPECT_EQ(channel(sys->vertices[0], 0), 127);
    EXPECT_EQ(channel(sys->vertices[0], 1), 191);
    EXPECT_EQ(channel(sys->vertices[0], 3), 127);
}

TEST_F(FrParticleSystemTest, DelaysSizesAndRotation) {
    FrParticleSetup s = still(4);
    s.spawnWindow = 1.0f;
    FrParticleSystem* even = make(s, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(even->slots[i].startDelay, 0.25f * float(i));
    FrParticleSetup g = still();
    g.lifeMean = 4.0f;
    g.sizeGrowth = -1.0f;
    g.rotationSpeed = 90.0f;
    FrParticleSystem* sys = make(g);
    FrParticleSystemSetAspect(sys, 2.0f);
    FrParticleSystemSetRotationStep(sys, 2, 0.5f);
    FrParticleSystemUpdateStill(sys, nullptr, 0.5f);
    EXPECT_FLOAT_EQ(sys->vertices[0].width, 0.5f);
    EXPECT_FLOAT_EQ(sys->vertices[0].height, 1.0f);
    // One step of 0x4000 and 45 degrees of turning (0.5 x 90 x 182.04445 as floats: 8192).
    EXPECT_EQ(sys->vertices[0].angle, 0x4000 + 8192);
    FrParticleSystemUpdateStill(sys, nullptr, 3.0f);
    EXPECT_EQ(sys->vertices[0].width, 0.0f);
    EXPECT_EQ(sys->vertices[0].height, 0.0f);
}

TEST_F(FrParticleSystemTest, MotionShiftAndLateGenerations) {
    FrParticleSetup s = still();
    s.velocityBase[0] = 2.0f;
    s.acceleration[1] = -2.0f;
    FrParticleSystem* sys = make(s);
    SvMatrix m;
    SvMtxIdentity(&m);
    m.m[3][0] = 10.0f;
    FrParticleSystemUpdateStill(sys, &m, 1.0f);
    EXPECT_FLOAT_EQ(sys->vertices[0].x, 12.0f);  // origin 10 + 2 x 1
    EXPECT_FLOAT_EQ(sys->vertices[0].y, -1.0f);  // -2 x 1 / 2
    // The same generation moves by the shift; the matrix counts only at a spawn.
    const SvVector shift{0, 0, 3, 1};
    FrParticleSystemUpdate(sys, &shift, nullptr, 1.5f);
    EXPECT_FLOAT_EQ(sys->vertices[0].x, 13.0f);
    EXPECT_FLOAT_EQ(sys->vertices[0].z, 3.0f);
    // Drag: p = c a / k + (k v - c)(1 - e) / k^2 with e from the series.
    s.drag = 1.0f;
    s.acceleration[1] = 0.0f;
    FrParticleSystem* dragged = make(s);
    FrParticleSystemUpdateStill(dragged, nullptr, 1.0f);
    const float e = 1.0f / (1.0f + 1.0f + 0.5f + 1.0f / 6 + 1.0f / 24 + 1.0f / 120);
    EXPECT_NEAR(dragged->vertices[0].x, 2.0f * (1.0f - e), 1e-5f);
    // A ring slot far into its generations: the azimuth's product wraps in 32 bits.
    FrParticleSetup ring = still();
    ring.shape = 0;
    ring.ringRadius = 4.0f;
    ring.lifeMean = 1.0f;
    FrParticleSystem* far = make(ring);
    FrParticleSystemUpdateStill(far, nullptr, 100000.5f);
    ASSERT_EQ(far->liveCount, 1);
    const FrParticleSlot& slot = far->slots[0];
    const uint32_t units = uint32_t(slot.phase) * 100001u;
    const float azimuth = float(int32_t(units)) * 9.58738e-5f;
    EXPECT_FLOAT_EQ(far->vertices[0].x, slot.radius * std::cos(azimuth));
    EXPECT_FLOAT_EQ(far->vertices[0].z, slot.radius * std::sin(azimuth));
}

}  // namespace
