// The ground entity over a package block: its model and texture with their checks, the
// height-field ids it hands its collision, and the kind its base record must have.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

using gimmicktest::withId;

}  // namespace

// Builds a ground entity from two records held in memory, a base record and a type block, and
// steps it by frames until it has loaded or failed. SetUp makes the model and texture resources
// first, because the tests pass their ids to build(), which writes them into the block. The
// records are members, so they outlive build(), which hands their addresses to the entity. The
// tests then read the entity's step, flags and model together with the last error code, and one of
// them toggles the area's request to follow a release and a second load.
class EnMapGroundHightfieldTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        model_ = resource(kRcsvTypeModel, "ground.mdl", gimmicktest::model(0x11));
        texture_ = resource(kRcsvTypeTexture, "ground.tex", tarnfix::Bytes(64, 0));
    }
    EnMapGroundHightfield* build(uint32_t entityId, uint64_t model, uint64_t texture,
                                 int32_t kind = 0) {
        // Offsets are in bytes. The 28 words make 112 bytes, so the last id, eight bytes at 104,
        // ends exactly at the block's end.
        block_ = withId(withId(std::vector<uint32_t>(28, 0), 64, model), 72, texture);
        block_ = withId(withId(block_, 96, 0x1200000001ull), 104, 0x1200000002ull);
        base_ = {uint32_t(kind), 0, 1};
        return Fixture::build<EnMapGroundHightfield>(
            entityId, "EnMapGroundHightfield",
            {{"SlgMapEntityBase", &base_}, {"EnMapGroundHightfield", &block_}});
    }

    uint64_t model_ = 0;
    uint64_t texture_ = 0;
    std::vector<uint32_t> block_;
    std::vector<uint32_t> base_;
};

TEST_F(EnMapGroundHightfieldTest, TheModelAndTextureMustLoadWithTheirTypes) {
    struct Case {
        bool textureIsModel;
        bool noTexture;
        int32_t report;  // 0: loads
    };
    // A model id in the texture's place gives 6042 for the wrong type, and a zero id gives 5011.
    const Case cases[] = {{false, false, 0}, {true, false, 6042}, {false, true, 5011}};
    uint32_t entityId = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.report);
        const uint64_t texture = c.noTexture ? 0 : c.textureIsModel ? model_ : texture_;
        EnMapGroundHightfield* g = build(entityId++, model_, texture);
        ASSERT_NE(g, nullptr);
        // Placing and the collision's ids are checked before the first step, so they do not depend
        // on the resources.
        EXPECT_TRUE(g->GetObjectFlags() & EnMapGroundHightfield::kPlaced);
        // Its collision keeps the two height-field ids of the block.
        auto* c2 = dynamic_cast<EnMapGroundHightfieldCollision*>(
            collisions_->FindCollision(g->GetInstanceId()));
        ASSERT_NE(c2, nullptr);
        EXPECT_EQ(c2->GetFieldId(0), 0x1200000001ull);
        EXPECT_EQ(c2->GetFieldId(1), 0x1200000002ull);
        for (int i = 0; i < 10 && g->GetStep() < 2; ++i)
            step();
        // Loaded either way, so that the area's load does not wait for a failed ground.
        EXPECT_EQ(g->GetStep(), 2);
        EXPECT_TRUE(g->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
        if (c.report == 0) {
            EXPECT_NE(g->GetModelObject(), nullptr);
        } else {
            EXPECT_TRUE(g->GetObjectFlags() & EnMapGroundHightfield::kFailed);
            EXPECT_EQ(ErrorDialogLastCode(), c.report);
            // The model id is good in every case, so a failed texture alone must leave the ground
            // without a model.
            EXPECT_EQ(g->GetModel(), nullptr);
        }
    }
}

TEST_F(EnMapGroundHightfieldTest, ABaseRecordOfAnotherKindIsRefused) {
    EnMapGroundHightfield* g = build(50, model_, texture_, 7);
    // A refused entity is still returned; it carries the failed flag and waits for its removal.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 5010);
    EXPECT_TRUE(g->GetObjectFlags() & EnMapGroundHightfield::kFailed);
    EXPECT_TRUE(g->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
}

TEST_F(EnMapGroundHightfieldTest, AnAreaThatStopsReleasesTheGroundAndItLoadsAgain) {
    EnMapGroundHightfield* g = build(60, model_, texture_);
    ASSERT_NE(g, nullptr);
    // Ready once placed: the scene's start does not wait for the area's request.
    EXPECT_TRUE(g->GetStatus() & Task::kStatusReady);
    // The second round loads the same entity after its release, so anything left over from the
    // first would show here.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 10 && g->GetStep() < 2; ++i)
            step();
        ASSERT_EQ(g->GetStep(), 2);
        ASSERT_NE(g->GetModelObject(), nullptr);
        EXPECT_EQ(g->GetModelObject()->block.cullRadius, 0.0f);
        g->SlgMapEntity::ClearFlags(SlgMapEntity::kRequested);
        // One step is enough to go from step 2 back to 0 and drop the model.
        step();
        EXPECT_EQ(g->GetStep(), 0);
        EXPECT_FALSE(g->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
        EXPECT_EQ(g->GetModel(), nullptr);
        // Requested again so that the next round's steps can load it.
        g->SlgMapEntity::SetFlags(SlgMapEntity::kRequested);
    }
}
