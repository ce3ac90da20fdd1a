// Placement point entities over package blocks: an NPC point fills its data object from its
// blocks, registers a placed unit and goes dormant; a point without an influence registers
// nothing; a point made again for an existing data object registers nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

using gimmicktest::floatWord;

// An NPC record: every requirement -1, member id -1, the influence byte at 125.
std::vector<uint32_t> npcRecord(uint8_t influence) {
    std::vector<uint32_t> w(32, 0);
    for (int i = 0; i < 5; ++i)
        w[size_t(i)] = 0xFFFFFFFFu;
    w[31] = uint32_t(influence) << 8;  // bytes 124..127: flags 0, influence, mask 0
    return w;
}

}  // namespace

class SlgUnitPlacementPointTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_EQ(BmGameInfoCreate(), 1);
        BmGetSlgGameInfo()->StartBattle();
        ErrorDialogClear();
    }
    void TearDown() override {
        Fixture::TearDown();
        BmGameInfoDestroy();
    }
    SlgEnNpcUnitPlacementPoint* npc(uint32_t entityId, uint8_t influence) {
        place_ = std::vector<uint32_t>(11, 0);
        place_[4] = floatWord(5.0f);
        place_[6] = floatWord(7.0f);
        place_[9] = floatWord(90.0f);
        record_ = npcRecord(influence);
        ai_ = {0xA1, 0xA2, 0xA3, 0xA4};
        return build<SlgEnNpcUnitPlacementPoint>(entityId, "SlgEnNpcUnitPlacementPoint",
                                                 {{"SlgMapEntityBase", &base_},
                                                  {"SlgEnNpcUnitPlacementPoint", &place_},
                                                  {"SlgEnNpcUnitPlacementPoint", &record_},
                                                  {"SlgEnNpcUnitPlacementPoint", &ai_}});
    }

    std::vector<uint32_t> base_ = {0, 0, 1};
    std::vector<uint32_t> place_, record_, ai_;
};

TEST_F(SlgUnitPlacementPointTest, AnNpcPointFillsItsObjectRegistersAndGoesDormant) {
    SlgEnNpcUnitPlacementPoint* p = npc(90, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetObjectFlags(), SlgUnitPlacementPoint::kRegistered);
    EXPECT_EQ(BmGetSlgGameInfo()->placedUnitCount, 1);
    const SlgMapDataObject* o = p->GetDataObject();
    ASSERT_NE(o, nullptr);
    ASSERT_GE(o->GetPayloadSize(), 144u);
    float at[3];
    int32_t angles[3];
    o->GetPosition(at);
    o->GetRotation(angles);
    EXPECT_FLOAT_EQ(at[0], 5.0f);
    EXPECT_FLOAT_EQ(at[2], 7.0f);
    EXPECT_EQ(angles[1], 16384);  // 90 degrees a quarter turn
    // The record, then the AI parameters at 128.
    EXPECT_EQ(o->GetPayload()[125], 1);
    uint32_t ai;
    std::memcpy(&ai, o->GetPayload() + 128, 4);
    EXPECT_EQ(ai, 0xA1u);
    // Dormant: no walks, no drawing, the link marked for removal.
    EXPECT_EQ(p->Task::GetFlags() & 0x1ff08000u, 0x1ff08000u);
    EXPECT_TRUE(p->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);

    // Made again for the same entity: its object exists, nothing more is registered.
    SlgEnNpcUnitPlacementPoint* again = npc(90, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetObjectFlags(), SlgUnitPlacementPoint::kError);
    EXPECT_EQ(BmGetSlgGameInfo()->placedUnitCount, 1);
}

TEST_F(SlgUnitPlacementPointTest, APointWithoutAnInfluenceIsReportedAndNotRegistered) {
    SlgEnNpcUnitPlacementPoint* p = npc(91, 255);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 1511);
    EXPECT_EQ(p->GetObjectFlags(), SlgUnitPlacementPoint::kError);
    EXPECT_EQ(BmGetSlgGameInfo()->placedUnitCount, 0);
}
