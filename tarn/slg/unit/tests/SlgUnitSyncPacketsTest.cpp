// The other members' copies of a unit's moves and potentials.
#include <gtest/gtest.h>

#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

class SlgUnitSyncPacketsTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        network_ = new NetworkProcess(root_);
        SlgUnitSyncLink();
        RegisterBattlePacketTables();
    }
    void TearDown() override {
        UnregisterBattlePacketTables();
        SlgPotentialSetHooks(nullptr);
        UnitTestBase::TearDown();
    }
    template <class T>
    static void arrive(const T& packet, int8_t sender) {
        std::vector<uint64_t> copy(T::kSize / 8 + 1);
        std::memcpy(copy.data(), &packet, T::kSize);
        NetworkTransportReceive(reinterpret_cast<uint8_t*>(copy.data()), T::kSize, sender);
    }
    NetworkProcess* network_ = nullptr;
};

TEST_F(SlgUnitSyncPacketsTest, AUnitTakesItsTransformAndPostureFromThePackets) {
    Soldier* u = unit();
    setStatus(u, 0x1);
    SlgNetCmdUnitTransform moved;
    moved.Init()->transform.unitId = u->unitId;
    moved.transform.position[0] = 12.0f;
    moved.transform.position[2] = -4.0f;
    moved.transform.rotation[1] = 0x4000;
    arrive(moved, 1);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->x, 12.0f);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->z, -4.0f);
    EXPECT_EQ(u->GetRotationRef()->y, 0x4000);
    SlgNetCmdUnitCrouch crouch;
    crouch.Init()->transform.unitId = u->unitId;
    arrive(crouch, 1);
    EXPECT_TRUE(u->IsCrouching());
    SlgNetCmdUnitStandUp stand;
    stand.Init()->transform.unitId = u->unitId;
    arrive(stand, 1);
    EXPECT_FALSE(u->IsCrouching());
}

TEST_F(SlgUnitSyncPacketsTest, AnotherMembersPotentialsStartAndEndHere) {
    auto record = [](int32_t id) {
        return tarnfix::QzeRecordBuilder("BmQzPotentialInfo", 44)
            .i32(0, id)
            .i32(12, 19)
            .i32(16, -1)
            .f32(24, 1.5f)
            .i32(40, 24);
    };
    load({record(12), record(13)});
    Soldier* u = unit();
    ASSERT_EQ(u->member->Char().SetPotentialSlot(0, 12), 1);
    ASSERT_EQ(u->member->Char().SetPotentialSlot(1, 13), 1);
    SlgUnitPotentialLink();
    new SlgPotentialManager(root_);
    SlgNetCmdPotentialUse use;
    use.Init()->potential = 12;
    use.unitId = u->unitId;
    // The own member's copy comes back without effect.
    use.senderMember = 0;
    arrive(use, 0);
    EXPECT_EQ(u->member->GetPotentialMask(), 0);
    use.senderMember = 2;
    arrive(use, 2);
    EXPECT_EQ(u->member->GetPotentialMask(), 0x10);
    use.potential = 13;
    arrive(use, 2);
    SlgNetCmdPotentialEnd end;
    end.Init()->potential = 12;
    end.unitId = u->unitId;
    end.senderMember = 2;
    arrive(end, 2);
    EXPECT_EQ(u->member->GetPotentialMask(), 0x20);
    SlgNetCmdPotentialClear clear;
    clear.Init()->unitId = u->unitId;
    clear.senderMember = 2;
    arrive(clear, 2);
    EXPECT_EQ(u->member->GetPotentialMask(), 0);
}

}  // namespace
