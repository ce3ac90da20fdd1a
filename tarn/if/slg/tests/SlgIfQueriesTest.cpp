/*
 * Checks the interface's questions to the battle state (whose unit this is, whether it can be
 * selected or ordered, which area comes next) and the unit state commands it sends. The fixture
 * ties player 0 to influence 0 and player 1 to influence 1, makes player 0 the local one and
 * collects sent commands in a list. Tests then change the phase, the acting unit, a unit's owner
 * or the network member and ask again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tarn/if/slg/tests/SlgIfTestSupport.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/tests/NetworkTestSupport.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"

using namespace slgiftest;

namespace {

class SlgIfQueriesTest : public SlgIfTest {
  protected:
    void SetUp() override {
        SlgIfTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the battle data is used.
        if (HasFatalFailure())
            return;
        slg_ = BmGetSlgGameInfo();
        slg_->GetSlice()->missionId = 1;
        ASSERT_NE(BmGetMissionEntry(-1), nullptr);
        // The entry points into the fixture's own buffer, so TearDown sets it back to null before
        // the fixture goes.
        BmGetMissionEntry(-1)->record = mission_;
        // Player 0 (the local one) plays influence 0, player 1 influence 1.
        for (int8_t i = 0; i < 2; ++i) {
            slg_->battleInfo.influences[i].bound = 1;
            slg_->players[i].Setup(i, i);
            slg_->SetPlayer(i, &slg_->players[i]);
            slg_->players[i].memberId = i;
        }
        slg_->GetSlice()->activePhase = 0;
        SlgSetLocalPlayer(&slg_->players[0], &slg_->battleInfo.influences[0].group);
        SentUnitStates().clear();
        NetworkSetSendHooks(RecordUnitStates, RecordUnitStates, nullptr);
    }
    void TearDown() override {
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgSetLocalPlayer(nullptr, nullptr);
        BmGetMissionEntry(-1)->record = nullptr;
        delete network_;
        network_ = nullptr;
        SlgIfTest::TearDown();
    }
    // The mission kind is the first four bytes of the record; kind 4 makes a network battle.
    void setMissionKind(int32_t kind) { std::memcpy(mission_, &kind, 4); }
    void online(int32_t own) { network_ = joinMatch(network_, root_, own); }
    template <class T = unittest::Soldier>
    T* ownedUnit(int8_t influence) {
        T* u = unit<T>(influence);
        // listData is the owning player and can differ from the influence; tests point it at
        // player 1 to get a foreign unit on influence 0.
        u->listData = &slg_->players[influence];
        return u;
    }
    BmSlgGameInfo* slg_ = nullptr;
    NetworkProcess* network_ = nullptr;
    uint8_t mission_[256] = {};
};

TEST_F(SlgIfQueriesTest, EnemyUnitsTurnOverOnMembersOtherThanZeroInANetworkBattle) {
    SlgUnit* own = ownedUnit(0);
    SlgUnit* other = ownedUnit(1);
    // Offline: the groups of the player's influences are not enemies.
    slg_->battleInfo.influences[0].phase[34] = 1;
    EXPECT_EQ(SlgIfIsEnemyUnit(own), 0);
    EXPECT_EQ(SlgIfIsEnemyUnit(other), 1);
    setMissionKind(4);
    ASSERT_EQ(SlgIfIsNetworkBattle(), 1);
    online(0);
    EXPECT_EQ(SlgIfIsEnemyUnit(own), 0);
    EXPECT_EQ(SlgIfIsEnemyUnit(other), 1);
    // As member 1 the answers swap: the influence 0 unit becomes the enemy and the influence 1
    // unit does not.
    online(1);
    EXPECT_EQ(SlgIfIsEnemyUnit(own), 1);
    EXPECT_EQ(SlgIfIsEnemyUnit(other), 0);
}

TEST_F(SlgIfQueriesTest, OnlyTheOwnUnitsCanBeSelectedUnlessTheAiIsOffOffline) {
    slg_->players[0].commandPoints = 10;
    SlgUnit* own = ownedUnit(0);
    SlgUnit* other = ownedUnit(0);
    other->listData = &slg_->players[1];
    EXPECT_EQ(SlgIfCanSelectUnit(own), 1);
    EXPECT_EQ(SlgIfCanSelectUnit(other), 0);
    unittest::switchesOn().push_back("Disable AI");
    EXPECT_EQ(SlgIfCanSelectUnit(other), 1);
    // A connected match keeps the ownership check whatever the debug item says.
    online(0);
    EXPECT_EQ(SlgIfCanSelectUnit(other), 0);
    EXPECT_EQ(SlgIfCanSelectUnit(own), 1);
    EXPECT_EQ(SlgIfCanSelectUnit(nullptr), 0);
}

TEST_F(SlgIfQueriesTest, UnitStateCommandsCarryTheUnitTheValueAndThePlayer) {
    SlgUnit* up = ownedUnit(0);
    SlgUnit* down = ownedUnit(0);
    down->SetHp(0);
    EXPECT_EQ(SlgIfSendUnitDownCommand(0x7777777), 1);  // no such unit: nothing sent
    EXPECT_TRUE(SentUnitStates().empty());
    SlgIfSendUnitStateCommand3(up->GetUnitId());
    SlgIfSendUnitStateCommand5(up->GetUnitId());
    EXPECT_EQ(SlgIfSendUnitDownCommand(up->GetUnitId()), 1);
    EXPECT_EQ(SlgIfSendUnitDownCommand(down->GetUnitId()), 1);
    ASSERT_EQ(SentUnitStates().size(), 4u);
    // In call order: commands 3 and 5, then the down command twice, which sends 6 for a unit with
    // hit points and 7 for the one at 0. The call for the unknown id left no entry.
    const int32_t values[4] = {3, 5, 6, 7};
    const int32_t units[4] = {up->GetUnitId(), up->GetUnitId(), up->GetUnitId(), down->GetUnitId()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SentUnitStates()[i].header.size, 32u);
        EXPECT_EQ(SentUnitStates()[i].unitId, units[i]);
        EXPECT_EQ(SentUnitStates()[i].reason, values[i]);
        EXPECT_EQ(SentUnitStates()[i].player, 0);
    }
}

TEST_F(SlgIfQueriesTest, AreasPhasesAndCounts) {
    uint8_t area1[64] = {};
    uint8_t area3[64] = {};
    area3[40] = 4;
    // Byte 40 is read for side 0 and byte 41 for side 1, as a signed value: 0xFE is 254 - 256 =
    // -2.
    area3[41] = 0xFE;
    slg_->battleInfo.areas[1].record = area1;
    slg_->battleInfo.areas[3].record = area3;
    // With records in areas 1 and 3, the step skips 2 and wraps from 3 back to 1. Once 3 has no
    // record, area 1 gets itself back.
    EXPECT_EQ(SlgIfGetNextArea(1, 1), 3);
    EXPECT_EQ(SlgIfGetNextArea(3, 1), 1);
    EXPECT_EQ(SlgIfGetNextArea(1, 0), 3);
    slg_->battleInfo.areas[3].record = nullptr;
    EXPECT_EQ(SlgIfGetNextArea(1, 1), 1);
    slg_->battleInfo.areas[3].record = area3;
    EXPECT_EQ(SlgIfAreaExists(3), 1);
    EXPECT_EQ(SlgIfAreaExists(2), 0);
    EXPECT_EQ(SlgIfGetAreaSideValue(3), 4);
    slg_->battleInfo.influences[0].side = 1;
    EXPECT_EQ(SlgIfGetAreaSideValue(3), -2);
    slg_->battleInfo.influences[0].side = 0;
    EXPECT_EQ(SlgIfIsMyPhase(), 1);
    slg_->GetSlice()->activePhase = 1;
    EXPECT_EQ(SlgIfIsMyPhase(), 0);
    EXPECT_EQ(SlgIfGetActivePhaseSide(), 1);
    SlgUnit* a = ownedUnit(0);
    SlgUnit* b = ownedUnit(1);
    EXPECT_EQ(SlgIfIsActivePhaseUnit(a), 0);
    EXPECT_EQ(SlgIfIsActivePhaseUnit(b), 1);
    EXPECT_EQ(SlgIfCountOwnUnitsInArea(0), 1);
    // The records are locals of this test, so the pointers are cleared before they go out of
    // scope.
    slg_->battleInfo.areas[1].record = nullptr;
    slg_->battleInfo.areas[3].record = nullptr;
}

TEST_F(SlgIfQueriesTest, UnitsOfThePhaseOrOfTheOwnPlayerTakeOrders) {
    SlgUnit* own = ownedUnit(0);
    SlgUnit* foreign = ownedUnit(0);
    foreign->listData = &slg_->players[1];
    SlgUnit* later = ownedUnit(1);
    EXPECT_EQ(SlgIfCanOrderUnit(own), 1);      // the active phase's
    EXPECT_EQ(SlgIfCanOrderUnit(foreign), 0);  // another player's
    slg_->GetSlice()->activePhase = 1;
    EXPECT_EQ(SlgIfCanOrderUnit(own), 0);
    // The phase is now influence 1's, but this unit belongs to player 1 and not to the local
    // player, so it is refused until it becomes the acting unit.
    EXPECT_EQ(SlgIfCanOrderUnit(later), 0);
    // The acting unit without an operator takes its orders.
    slg_->GetSlice()->actingUnitId = later->GetUnitId();
    EXPECT_EQ(SlgIfIsCurrentUnit(later), 1);
    EXPECT_EQ(SlgIfCanOrderUnit(later), 1);
    EXPECT_EQ(SlgIfCanOrderUnit(nullptr), 0);
}

}  // namespace
