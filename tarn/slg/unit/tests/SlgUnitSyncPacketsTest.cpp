// The other members' copies of a unit's moves and potentials.
#include <gtest/gtest.h>

#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

// Feeds hand-built battle commands into the transport's receive entry as if a member had sent
// them, then checks what they did to local units, mines and potentials. Each test calls Init on a
// packet, fills in its target and payload, and passes it to arrive with a sender number. The
// results are read straight after arrive, with no frame run in between. The packet tables are
// registered once the network process exists and unregistered after every test.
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
        // The hooks are set through a free function and not held by the fixture, so they are
        // cleared after every test, including those that never link potentials.
        SlgPotentialSetHooks(nullptr);
        UnitTestBase::TearDown();
    }
    template <class T>
    static void arrive(const T& packet, int8_t sender) {
        // The receiver takes a writable pointer, so it gets a copy and the caller's packet can be
        // changed and sent again. Words of 64 bits keep the buffer aligned, and the extra one
        // covers a size that is no multiple of 8: 20 bytes give 20 / 8 + 1 = 3 words, or 24 bytes.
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
    // Init returns the packet, so the first field can be set in the same statement. It must come
    // before the other fields because it puts back the defaults, among them a unit id of -1.
    moved.Init()->transform.unitId = u->unitId;
    moved.transform.position[0] = 12.0f;
    moved.transform.position[2] = -4.0f;
    // A full turn is 0x10000, so 0x4000 is a quarter turn.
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

TEST_F(SlgUnitSyncPacketsTest, AClimbAndAWarpPlaceTheUnit) {
    Soldier* u = unit();
    SlgNetCmdUnitClimb climb;
    climb.Init()->transform.unitId = u->unitId;
    climb.transform.position[1] = 6.0f;
    climb.transform.rotation[1] = 0x2000;
    arrive(climb, 1);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->y, 6.0f);
    EXPECT_EQ(u->GetRotationRef()->y, 0x2000);
    SlgNetCmdUnitWarp warp;
    warp.Init()->transform.unitId = u->unitId;
    warp.transform.position[0] = -30.0f;
    arrive(warp, 1);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->x, -30.0f);
    // The warp replaces the whole position: its untouched y of 0 overwrites the height of 6 left
    // by the climb.
    EXPECT_FLOAT_EQ(u->GetPositionRef()->y, 0.0f);
    // No unit (-1) is refused.
    warp.Init()->transform.position[0] = 5.0f;
    arrive(warp, 1);
    EXPECT_FLOAT_EQ(u->GetPositionRef()->x, -30.0f);
}

TEST_F(SlgUnitSyncPacketsTest, AMineActionClearsTheMineOnTheLeader) {
    SlgMapDataServer::Create();
    auto* entities = new SlgMapEntityServer();
    auto* mines = new SlgMapMineManager(root_);
    mines->CreateMineObjects();
    const float at[3] = {1.0f, 2.0f, 3.0f};
    ASSERT_EQ(mines->RequestPlaceMine(0, 1, 0, at, 0), 1);
    ASSERT_EQ(mines->CountLaid(0), 1);
    SlgNetCmdMineAction clear;
    clear.Init()->instanceId = 999;  // no mine
    arrive(clear, 1);
    EXPECT_EQ(mines->CountLaid(0), 1);
    // The same packet goes out again, now with the id read from the laid mine's record, so only
    // the id decides between no effect and removal.
    clear.instanceId = mines->GetRecord(0, 0)->instanceId;
    arrive(clear, 1);
    EXPECT_EQ(mines->CountLaid(0), 0);
    mines->Kill();
    delete entities;
    SlgMapDataServer::Destroy();
}

TEST_F(SlgUnitSyncPacketsTest, TheActingMembersBuddyBonusArrivesWithItsMoveAndHitPoints) {
    SlgUnitBuddyLink();
    // Kind 0 brings move, kind 6 hit points; a soldier of neither job takes the first values.
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->buddyPairs[0][0] = 5.0f;
    slg->buddyPairs[0][1] = 9.0f;
    slg->buddyPairs[6][0] = 7.0f;
    slg->buddyPairs[6][1] = 11.0f;
    Soldier* u = unit(0, 50);
    ASSERT_EQ(u->member->GetJobKind(), 1);
    const int32_t maxHp = u->member->GetMaxHp();
    // The second case adds 7 to 50 hit points, so the maximum must leave room for 57.
    ASSERT_GT(maxHp, 60);
    struct Case {
        int32_t bits, reset;
        float move;
        int32_t hp;
        uint32_t bitsAfter;
        float moveAfter;
        int32_t hpAfter;
    };
    // The cases depend on their order: move and hit points are set anew for each, but the buddy
    // bits carry over on the one unit. Bit n stands for kind n, so 0x40 is kind 6. In the second
    // case 0x40 joins the held 0x1 to make 0x41, yet only the arriving bit pays: hit points rise
    // to 57 and move stays 10. The third case's reset replaces 0x41 with 0x4.
    const Case cases[] = {
        {0x1, 0, 10.0f, 50, 0x1, 15.0f, 50},
        {0x40, 0, 10.0f, 50, 0x41, 10.0f, 57},
        {0x4, 1, 10.0f, 50, 0x4, 10.0f, 50},
        // Held within the move base (100) and the maximum hit points.
        {0x41, 0, 95.0f, maxHp - 2, 0x45, 100.0f, maxHp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        u->member->SetRemainingMove(c.move);
        u->member->SetHp(c.hp);
        SlgNetCmdMemberBonus bonus;
        bonus.Init()->unitId = u->unitId;
        bonus.bonusBits = c.bits;
        bonus.reset = c.reset;
        arrive(bonus, 1);
        EXPECT_EQ(u->member->GetBuddyBits(), c.bitsAfter);
        EXPECT_FLOAT_EQ(u->member->GetRemainingMove(), c.moveAfter);
        EXPECT_EQ(u->member->GetHp(), c.hpAfter);
    }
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
    // Slot 0 shows up in the potential mask as 0x10 and slot 1 as 0x20.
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
    // Both potentials are running by now, so ending 12 must take away 0x10 alone and leave 0x20
    // for 13.
    end.Init()->potential = 12;
    end.unitId = u->unitId;
    end.senderMember = 2;
    arrive(end, 2);
    EXPECT_EQ(u->member->GetPotentialMask(), 0x20);
    SlgNetCmdPotentialClear clear;
    // This command names no potential: it drops whatever the unit still has running, here 13.
    clear.Init()->unitId = u->unitId;
    clear.senderMember = 2;
    arrive(clear, 2);
    EXPECT_EQ(u->member->GetPotentialMask(), 0);
}

}  // namespace
