/*
 * Checks lights, light sets, motions and shape morphing by reading back values and enabled slots,
 * without drawing a frame. Chunks built in memory become lights, motions or models; a light motion
 * is set to a frame and then applied, while a morph motion writes its weights in one call. Giving
 * a loader a chunk of another kind must leave a report, looked up by its number pair in reports_.
 * Objects are reused from step to step, so later expectations depend on earlier calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tarn/sv/object/SvLightSet.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tarn/sv/object/tests/ModelFixture.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

class SvLightTest : public svtest::ModelFixture {};

TEST_F(SvLightTest, DirectionAndRangeSetters) {
    SvLight light;
    ASSERT_TRUE(light.IsCreated());
    EXPECT_EQ(light.GetType(), 0);
    const SvVector d{0, 0, 1, 1};
    // The light stores the direction reversed: z 1 is kept as -1, which GetPosition returns as it
    // is and GetDirection flips back to 1.
    light.SetDirection(&d);
    SvVector p, back;
    light.GetPosition(&p);
    light.GetDirection(&back);
    EXPECT_EQ(p.z, -1.0f);
    EXPECT_EQ(p.w, 1.0f);
    EXPECT_EQ(back.z, 1.0f);
    // The negative near distance is clamped to 0 before squaring, so -1 and 5 give squares 0 and
    // 25.
    light.SetRange(-1.0f, 5.0f);
    EXPECT_EQ(light.data.nearRange, 0.0f);
    EXPECT_EQ(light.data.farRange, 5.0f);
    EXPECT_EQ(light.data.nearSq, 0.0f);
    EXPECT_EQ(light.data.farSq, 25.0f);
    const float white[4] = {1, 1, 1, 1};
    light.SetDirectional(&d, white);
    EXPECT_EQ(light.GetType(), 3);
    EXPECT_EQ(light.data.vector.z, -1.0f);
    EXPECT_EQ(light.data.colourA[0], 1.0f);
    light.SetAmbient(white);
    EXPECT_EQ(light.data.kind, 0u);
    EXPECT_EQ(light.data.vector.w, 1.0f);
}

TEST_F(SvLightTest, SlotsAndLoadByMask) {
    SvLight a, b, c, main;
    SvLightData::SetType(&a.data, 3);
    SvLightData::SetType(&b.data, 1);
    SvLightData::SetType(&c.data, 4);
    SvLightSet set;
    SvLightSet::Init(&set);
    SvLightSet::SetLight(&set, 0, &a);
    SvLightSet::SetLight(&set, 1, &b);
    SvLightSet::SetLight(&set, 2, &c);
    // A slot set beforehand survives AssignSlots; entries 0 and 2 get 3 and 4, with no gap left
    // for entry 1.
    set.slots[1] = 9;
    SvLightSet::AssignSlots(&set);
    EXPECT_EQ(set.slots[0], 3);
    EXPECT_EQ(set.slots[1], 9);
    EXPECT_EQ(set.slots[2], 4);
    SvLightSet::SetMainLight(&set, &main);
    EXPECT_EQ(main.GetType(), 1);
    // Every slot starts enabled, so the checks also prove that Load switches off what its mask
    // leaves out.
    for (int slot = 1; slot <= 10; ++slot)
        SvGeLightEnable(slot, 1);
    SvLightSet::Load(&set, 1, nullptr);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(SvGeLightIsEnabled(slot), slot == 1 ? 1 : 0) << slot;
    // Bits 2 and 4 pick entries 0 and 2, whose assigned slots are 3 and 4: the mask follows the
    // entry's index plus 2, not its slot number. Bit 0 above was the main light in slot 1.
    SvLightSet::Load(&set, 1u << 2 | 1u << 4, nullptr);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(SvGeLightIsEnabled(slot), slot == 3 || slot == 4 ? 1 : 0) << slot;
    SvLightSet::Load(&set, 0, nullptr);
    for (int slot = 1; slot <= 10; ++slot)
        EXPECT_EQ(SvGeLightIsEnabled(slot), 0) << slot;
}

TEST_F(SvLightTest, ChunkLightsAndMotions) {
    SvLight dir(chunk(tarnfix::hlit(1, {0, -1, 0, 0}, {}, {1, 1, 1, 1}, {})), 0);
    ASSERT_TRUE(dir.IsCreated());
    EXPECT_EQ(dir.GetType(), 3);
    EXPECT_EQ(dir.data.vector.y, 1.0f);
    SvLight spot(chunk(tarnfix::hlit(2, {0, 0, 0, 1}, {}, {1, 1, 1, 1}, {})), 5);
    EXPECT_EQ(spot.GetType(), 5);
    SvLight bad(chunk(tarnfix::hmdl({tarnfix::twoBoneBox()})), 0);
    EXPECT_TRUE(bad.IsFailed());
    EXPECT_TRUE(reports_.hasObject(3, 105));

    tarnfix::ChannelSpec moveX;
    moveX.mask = 1ull << 59;  // word 4: the vector's x
    moveX.bases = {0.0f};
    moveX.curves = {{{{0, 0}, {10, 20}}}};
    SvLightMotion motion(chunk(tarnfix::hlmt(moveX)));
    ASSERT_TRUE(motion.IsCreated());
    // Frame 5 lies halfway between the keys (0, 0) and (10, 20), so x becomes 10.
    motion.SetFrame(5.0f);
    ASSERT_EQ(SvLight::ApplyMotion(&spot, &motion), 1);
    EXPECT_EQ(spot.data.vector.x, 10.0f);
    EXPECT_EQ(spot.data.vector.w, 1.0f);
    // A directional light's animated vector is negated and normalised.
    ASSERT_EQ(SvLight::ApplyMotion(&dir, &motion), 1);
    // The new x goes into the vector as stored, already reversed: (0, 1, 0) becomes (10, 1, 0), of
    // length sqrt(101), and the negation flips the untouched y as well.
    EXPECT_NEAR(dir.data.vector.x, -10.0f / std::sqrt(101.0f), 1e-6f);
    EXPECT_NEAR(dir.data.vector.y, -1.0f / std::sqrt(101.0f), 1e-6f);
    SvLightMotion broken(chunk(tarnfix::hlit(1, {}, {}, {}, {})));
    EXPECT_TRUE(broken.IsFailed());
    EXPECT_TRUE(reports_.hasObject(3, 106));
    EXPECT_EQ(SvLight::ApplyMotion(&spot, &broken), 0);
    EXPECT_EQ(spot.data.vector.x, 10.0f);

    tarnfix::ChannelSpec red;
    red.mask = 1ull << 63;
    red.bases = {0.5f};
    SvMaterialMotion material(chunk(tarnfix::hmam(red, 3)));
    ASSERT_TRUE(material.IsCreated());
    EXPECT_EQ(material.GetDataKind(), 3);
    SvMaterialState state;
    // Red has a base and no curve, so it holds 0.5; the value without a channel reads 1.
    material.Evaluate(&state, 0.0f, 0);
    EXPECT_EQ(state.values[0], 0.5f);
    EXPECT_EQ(state.values[1], 1.0f);
    SvMaterialMotion notMaterial(chunk(tarnfix::hlmt(red)));
    EXPECT_TRUE(reports_.hasObject(3, 88));
}

TEST_F(SvLightTest, MorphNeedsAMorphableModel) {
    // Flags 2 keep no geometry source: the model cannot morph.
    SvModel plain(chunk(tarnfix::hmdl({tarnfix::twoBoneBox()})), 2);
    ASSERT_TRUE(plain.IsCreated());
    EXPECT_EQ(plain.data.flags & 0x4000u, 0u);
    YqHeapStats before, after;
    // Taken once the plain model exists, so the difference covers only what the refused morph
    // allocated.
    YqHeapGetStats(heap_, &before);
    SvMorph refused(&plain, 2);
    EXPECT_TRUE(refused.IsFailed());
    EXPECT_TRUE(reports_.hasObject(3, 101));
    EXPECT_EQ(refused.bufferA, nullptr);
    EXPECT_EQ(refused.bufferB, nullptr);
    YqHeapGetStats(heap_, &after);
    EXPECT_EQ(after.usedCount, before.usedCount);

    SvModel model(chunk(tarnfix::hmdl({tarnfix::twoBoneBox()})), 0);
    ASSERT_TRUE(model.data.flags & 0x4000u);
    SvMorph morph(&model, 2);
    ASSERT_TRUE(morph.IsCreated());
    SvShapeTarget same, other;
    ASSERT_EQ(SvShapeTarget::Load(&same, chunk(tarnfix::hshp(0x81000100))), 1);
    ASSERT_EQ(SvShapeTarget::Load(&other, chunk(tarnfix::hshp(0x81000200))), 1);
    EXPECT_EQ(morph.SetTarget(0, &same), 1);
    // An occupied index refuses another target and keeps the first; setting null empties it.
    EXPECT_EQ(morph.SetTarget(0, &other), 0);
    EXPECT_TRUE(reports_.hasObject(3, 100));
    EXPECT_EQ(morph.GetTarget(0), &same);
    EXPECT_EQ(morph.SetTarget(0, nullptr), 1);
    EXPECT_EQ(morph.GetTarget(0), nullptr);
    morph.SetWeight(1, 0.75f);
    EXPECT_EQ(SvMorphGetWeight(&morph.state, 1), 0.75f);

    const tarnfix::Id16 a = tarnfix::id16(0, 0x41);
    SvMorphMotion mm(chunk(
        tarnfix::hmrp({tarnfix::hshp(0x81000100, &a)}, {a}, 60.0f, {{{0, 10, 20}, {0, 0, 1}}})));
    ASSERT_TRUE(mm.IsCreated());
    // Frame 15.5 falls between key 10 (value 0) and key 20 (value 1): 5.5 / 10 = 0.55. Index 1 is
    // not driven by this motion, and its earlier 0.75 drops to 0.
    ASSERT_EQ(mm.Evaluate(&morph, 15.5f), 1);
    EXPECT_NEAR(SvMorphGetWeight(&morph.state, 0), 0.55f, 1e-6f);
    EXPECT_EQ(SvMorphGetWeight(&morph.state, 1), 0.0f);
    SvMorphMotion badMotion(chunk(tarnfix::hshp(1)));
    EXPECT_TRUE(reports_.hasObject(3, 95));
}

}  // namespace
