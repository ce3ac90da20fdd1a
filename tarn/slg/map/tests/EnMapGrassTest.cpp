// Grass over a package block: its model, texture and morph motion load while the area requests
// them and release when it stops, missing or mistyped ids are reported, and the morph time runs
// at the motion's rate while the grass's area is shown, wrapping at the motion's length.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/slg/map/EnMapGrass.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvMorph.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

using gimmicktest::textureFile;
using gimmicktest::withId;

// A sway of one target over `length` frames, its time running at `rate` over `base`.
tarnfix::Bytes sway(float length, float base, float rate) {
    const tarnfix::Id16 a = tarnfix::id16(0, 0x51);
    return tarnfix::build(tarnfix::hmrp({tarnfix::hshp(0x81000100, &a)}, {a}, length,
                                        {{{0, 2}, {0.0f, 1.0f}}}, base, rate));
}

}  // namespace

class EnMapGrassTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        model_ = resource(kRcsvTypeModel, "grass.mdl",
                          tarnfix::build(tarnfix::hmdl({tarnfix::twoBoneBox()})));
        texture_ = resource(kRcsvTypeTexture, "grass.htx", textureFile());
        // Time step 2 a frame: 4.0 frames long at rate 1 over base 1 wraps on the second frame.
        motion_ = resource(kRcsvTypeMorphMotion, "grass.hmr", sway(4.0f, 1.0f, 1.0f));
        entities_->SetFlags(SlgMapEntityServer::kCloseUp);
        entities_->SetArea(0);
    }
    EnMapGrass* build(uint32_t entityId, uint64_t model, uint64_t texture, uint64_t motion,
                      int32_t kind = 0) {
        block_ = withId(withId(std::vector<uint32_t>(30, 0), 64, model), 72, texture);
        block_ = withId(block_, 96, motion);
        base_ = {uint32_t(kind), 0, 1};
        ErrorDialogClear();
        return Fixture::build<EnMapGrass>(entityId, "EnMapGrass",
                                          {{"SlgMapEntityBase", &base_}, {"EnMapGrass", &block_}});
    }
    void settle(EnMapGrass* e) {
        for (int i = 0; i < 10 && e->GetStep() != 10; ++i)
            step();
    }

    uint64_t model_ = 0;
    uint64_t texture_ = 0;
    uint64_t motion_ = 0;
    std::vector<uint32_t> base_;
    std::vector<uint32_t> block_;
};

TEST_F(EnMapGrassTest, TheMorphMotionIsAResourceOfType15) {
    ResourceServer* rs = ResourceServer::GetInstance();
    rs->EnableResource(motion_);
    for (int i = 0; i < 10 && rs->GetResourceStatus(motion_) != kRcsvStatusLoaded; ++i)
        frame();
    ASSERT_EQ(rs->GetResourceStatus(motion_), kRcsvStatusLoaded);
    EXPECT_EQ(rs->GetResourceType(motion_), 15);
    auto* m = dynamic_cast<SvMorphMotion*>(rs->GetResource(motion_));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->valid);
    EXPECT_FLOAT_EQ(m->data.info->length, 4.0f);
    rs->DisableResource(motion_);
}

TEST_F(EnMapGrassTest, GrassLoadsItsMorphAndReleasesWhenTheAreaStops) {
    EnMapGrass* g = build(0x6101, model_, texture_, motion_);
    ASSERT_NE(g, nullptr);
    settle(g);
    ASSERT_EQ(g->GetStep(), 10);
    EXPECT_FALSE(g->GetObjectFlags() & EnMapGrass::kError);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    ASSERT_NE(g->GetModel(), nullptr);
    EXPECT_NE(g->GetMorphMotion(), nullptr);
    ASSERT_NE(g->GetMorph(), nullptr);
    EXPECT_EQ(g->KdEntity::GetModelObject()->block.morph, g->GetMorph());
    // The motion's shape is the player's first target.
    ASSERT_NE(g->GetMorphMotion()->data.slots, nullptr);
    EXPECT_NE(g->GetMorph()->GetTarget(0), nullptr);
    EXPECT_EQ(g->GetMorph()->GetTarget(0), g->GetMorphMotion()->data.slots[0]);
    g->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
    step();
    EXPECT_EQ(g->GetStep(), 0);
    EXPECT_EQ(g->GetMorph(), nullptr);
    EXPECT_EQ(g->GetMorphMotion(), nullptr);
    EXPECT_EQ(g->GetModel(), nullptr);
    EXPECT_EQ(ResourceServer::GetInstance()->GetResourceStatus(motion_), kRcsvStatusDisabling);
}

TEST_F(EnMapGrassTest, MissingOrMistypedResourcesAreReported) {
    struct Case {
        uint64_t model, texture, motion;
        int32_t code;
    };
    const Case cases[] = {
        {model_, texture_, 0, 5011},
        {model_, 0, motion_, 5011},
        {model_, texture_, texture_, 6042},
    };
    uint32_t entityId = 0x6201;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EnMapGrass* g = build(entityId++, c.model, c.texture, c.motion);
        ASSERT_NE(g, nullptr);
        settle(g);
        EXPECT_TRUE(g->GetObjectFlags() & EnMapGrass::kError);
        EXPECT_EQ(ErrorDialogLastCode(), c.code);
        kill(g);
    }
    // A base record of another kind is refused.
    EnMapGrass* other = build(entityId++, model_, texture_, motion_, 3);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetObjectFlags() & EnMapGrass::kError);
    EXPECT_TRUE(other->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
}

TEST_F(EnMapGrassTest, TheMorphTimeWrapsAtTheLengthOnlyWhileTheAreaIsShown) {
    EnMapGrass* g = build(0x6301, model_, texture_, motion_);
    ASSERT_NE(g, nullptr);
    settle(g);
    ASSERT_EQ(g->GetStep(), 10);
    const float start = g->GetMorphTime();
    step();
    EXPECT_FLOAT_EQ(g->GetMorphTime(), start + 2.0f);
    // Settled at 0 or 2: the frame that reaches the length gives 0, not 4.
    for (int i = 0; i < 4 && g->GetMorphTime() != 2.0f; ++i)
        step();
    ASSERT_EQ(g->GetMorphTime(), 2.0f);
    // The draw poses the morph at the time: the sway's key at frame 2 is 1.
    ASSERT_NE(g->GetMorph(), nullptr);
    g->Draw();
    EXPECT_EQ(SvMorphGetWeight(&g->GetMorph()->state, 0), 1.0f);
    step();
    EXPECT_EQ(g->GetMorphTime(), 0.0f);
    g->Draw();
    EXPECT_EQ(SvMorphGetWeight(&g->GetMorph()->state, 0), 0.0f);
    // Another area shown: the time stands.
    entities_->SetArea(1);
    step();
    EXPECT_EQ(g->GetMorphTime(), 0.0f);
}

TEST_F(EnMapGrassTest, MorphTimeSteps) {
    struct Case {
        float length, base, rate, time, step, expected;
    };
    const Case cases[] = {
        {4.0f, 1.0f, 1.0f, 2.0f, 2.0f, 0.0f},    // exactly the length
        {4.0f, 2.0f, 1.0f, 3.0f, 2.0f, 0.0f},    // half speed
        {4.0f, 1.0f, 3.0f, 1.0f, 2.0f, 3.0f},    // past two lengths
        {4.0f, 0.0f, 1.0f, 1.5f, 2.0f, 1.5f},    // no base: the time stands
        {0.0f, 1.0f, 1.0f, 1.5f, 2.0f, 0.0f},    // no length
        {4.0f, 1.0f, -1.0f, 1.0f, 2.0f, -1.0f},  // backward: nothing taken off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.base << " " << c.rate);
        const tarnfix::Bytes bytes = sway(c.length, c.base, c.rate);
        tarnfix::GuestBuffer image(bytes);
        SvMorphMotion m(reinterpret_cast<SvChunkHeader*>(image.data()));
        ASSERT_NE(m.data.info, nullptr);
        EXPECT_FLOAT_EQ(EnMapGrass::AdvanceMorphTime(c.time, &m, c.step), c.expected);
    }
}
