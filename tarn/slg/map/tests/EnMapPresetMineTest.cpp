// The preset mine over a package block: the payload it writes, and the mine it has the
// manager lay once the map's selection has run (not when disabled or placed).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/slg/map/EnMapPresetMine.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

constexpr uint32_t kEntityId = 0x5101;

}  // namespace

class EnMapPresetMineTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        mines_ = new SlgMapMineManager(root);
        mines_->CreateMineObjects();
        block_.assign(28, 0);
        block_[4] = gimmicktest::floatWord(5.0f);
        block_[5] = gimmicktest::floatWord(1.5f);
        block_[6] = gimmicktest::floatWord(-7.0f);
        block_[9] = gimmicktest::floatWord(90.0f);
        block_[26] = 4;  // kind
        block_[27] = 1;  // owner side
    }
    EnMapPresetMine* build() {
        return Fixture::build<EnMapPresetMine>(
            kEntityId, "EnMapPresetMine",
            {{"SlgMapEntityBase", &base_}, {"EnMapPresetMine", &block_}});
    }
    static int32_t payloadInt(const SlgMapDataObject* o, uint32_t offset) {
        int32_t v;
        std::memcpy(&v, o->GetPayload() + offset, 4);
        return v;
    }

    SlgMapMineManager* mines_ = nullptr;
    std::vector<uint32_t> block_;
    std::vector<uint32_t> base_ = {52, 0, 1};  // map object, flags, parameter byte
};

TEST_F(EnMapPresetMineTest, BeforeTheSelectionItKeepsItsPayloadAndLaysNothing) {
    EnMapPresetMine* preset = build();
    ASSERT_NE(preset, nullptr);
    preset->Update(false);
    const SlgMapDataObject* o = preset->GetDataObject();
    ASSERT_NE(o, nullptr);
    ASSERT_GE(o->GetPayloadSize(), 48u);
    EXPECT_EQ(payloadInt(o, 0), 0);
    EXPECT_EQ(payloadInt(o, 32), 4);
    EXPECT_EQ(o->GetPayload()[44], 1);
    EXPECT_TRUE(preset->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    EXPECT_EQ(mines_->CountLaid(0) + mines_->CountLaid(1), 0);
}

TEST_F(EnMapPresetMineTest, AfterTheSelectionTheLeaderLaysTheMineOnce) {
    struct Case {
        bool exists;
        bool disabled;
        bool placed;
        int32_t laid;
    };
    const Case cases[] = {
        {true, false, false, 1},   // kept by the selection
        {true, true, false, 0},    // dropped by the selection
        {true, false, true, 0},    // laid before an area reload
        {false, false, false, 0},  // no data object in the area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.exists << c.disabled << c.placed);
        SlgMapDataObject* before = nullptr;
        if (c.exists) {
            before = data_->CreateObject(-1, -1, kEntityId, 0, 0, 48);
            ASSERT_NE(before, nullptr);
            before->SetDisabled(c.disabled);
            before->SetStateWordBits(0x1, c.placed);
        }
        EnMapPresetMine* preset = build();
        ASSERT_NE(preset, nullptr);
        preset->Update(true);
        EXPECT_TRUE(preset->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
        EXPECT_EQ(mines_->CountLaid(1), c.laid);
        EXPECT_EQ(mines_->CountLaid(0), 0);
        if (c.laid) {
            // Side 1, area 0, type 4: the upper half of the area's group comes first.
            const SlgMapDataObject* mine = mines_->GetRecord(1, 8);
            ASSERT_NE(mine, nullptr);
            float at[3];
            int32_t angles[3];
            mine->GetPosition(at);
            mine->GetRotation(angles);
            EXPECT_FLOAT_EQ(at[0], 5.0f);
            EXPECT_FLOAT_EQ(at[1], 1.5f);
            EXPECT_FLOAT_EQ(at[2], -7.0f);
            EXPECT_EQ(angles[1], 16384);
            EXPECT_TRUE(preset->GetDataObject()->GetStateWord() & 0x1);
            mines_->RequestRemoveMine(mine->instanceId, true);
        }
        kill(preset);
        if (before)
            data_->DestroyObject(before->instanceId);
    }
}
