#include <gtest/gtest.h>

#include <cstring>

#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/core/SlgStates.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/slg/unit/SlgAreaPartEffects.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

class SlgUnitPhaseTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        SlgUnitPhaseLink();
    }
    void TearDown() override {
        SlgSetPhaseUnitHooks(nullptr);
        SlgSetPhaseMapHooks(nullptr);
        SlgSetLocalPlayer(nullptr, nullptr);
        UnitTestBase::TearDown();
    }
};

TEST_F(SlgUnitPhaseTest, AnInfluenceCountsTheLeadersStillInTheBattle) {
    Soldier* leader = unit(0);
    leader->member->SetLeaderMark(true);
    unit(0);
    Soldier* fallen = unit(0);
    fallen->member->SetLeaderMark(true);
    setStatus(fallen, 0x2);
    Soldier* enemy = unit(1);
    enemy->member->SetLeaderMark(true);
    const SlgPhaseUnitHooks& hooks = SlgGetPhaseUnitHooks();
    ASSERT_NE(hooks.commandPointSum, nullptr);
    EXPECT_EQ(hooks.commandPointSum(0), 1);
    EXPECT_EQ(hooks.commandPointSum(1), 1);
}

TEST_F(SlgUnitPhaseTest, EveryUnitStartsThePhaseWithTheMoveItsActionsLeave) {
    // A move base of 100 and three actions a phase; after the last one the fixed move 2.
    const struct {
        int32_t actions;
        float move;
    } cases[] = {{0, 100.0f}, {1, 100.0f * (1.0f - 1.0f / 3.0f)}, {3, 2.0f}};
    for (const auto& c : cases) {
        Vehicle* ours = unit<Vehicle>(0);
        Vehicle* theirs = unit<Vehicle>(1);
        for (Vehicle* v : {ours, theirs}) {
            v->member->SetMoveCount(c.actions);
            v->member->SetRemainingMove(0.5f);
        }
        SlgGetPhaseUnitHooks().startOfPhase(0);
        EXPECT_FLOAT_EQ(ours->member->GetRemainingMove(), c.move) << c.actions;
        EXPECT_FLOAT_EQ(theirs->member->GetRemainingMove(), c.move) << c.actions;
    }
}

TEST_F(SlgUnitPhaseTest, TimedEffectsOfTheMembersInPlayRunOnePhaseDown) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[1].bound = 1;
    slg->players[1].Setup(1, 1);
    slg->SetPlayer(1, &slg->players[1]);
    BmMember* m = slg->players[1].GetMemberList().AddVehicle(3);
    ASSERT_NE(m, nullptr);
    m->SetEffectDuration(3, 2);
    m->SetEffectDuration(5, 1);
    m->SetEffectDuration(23, 0);
    SlgGetPhaseUnitHooks().startOfPhase(0);
    EXPECT_EQ(m->GetEffectDuration(3), 1);
    EXPECT_EQ(m->GetEffectDuration(5), 0);
    EXPECT_EQ(m->GetEffectDuration(23), 0);
    SlgGetPhaseUnitHooks().startOfPhase(1);
    EXPECT_EQ(m->GetEffectDuration(3), 0);
    EXPECT_EQ(m->GetEffectDuration(5), 0);
}

TEST_F(SlgUnitPhaseTest, AnEffectThatRunsOutRecomputesTheMember) {
    // A custom vehicle (fixed vehicle 9) of player 1 whose build has no turret: its values
    // computed again leave it without weapons.
    load({R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0),
          R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 3).i32(8, 1).i32(12, 1).i8(26, 1)});
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[1].bound = 1;
    slg->players[1].Setup(1, 1);
    slg->SetPlayer(1, &slg->players[1]);
    BmMember* m =
        slg->players[1].GetMemberList().AddFixedVehicle(BmGetGameInfo()->FindFixedVehicle(9));
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->Vehicle().GetCustom(), nullptr);
    m->PutWeapon(0, 44);
    ASSERT_EQ(m->GetWeaponId(0), 44);
    m->SetEffectDuration(4, 2);
    SlgGetPhaseUnitHooks().startOfPhase(0);
    EXPECT_EQ(m->GetEffectDuration(4), 1);
    EXPECT_EQ(m->GetWeaponId(0), 44);  // still running
    SlgGetPhaseUnitHooks().startOfPhase(0);
    EXPECT_EQ(m->GetEffectDuration(4), 0);
    EXPECT_NE(m->GetWeaponId(0), 44);
}

TEST_F(SlgUnitPhaseTest, ACustomVehicleOnTheFieldCancelsTheAreaFlagItsPartsName) {
    // The squad's custom vehicle (fixed vehicle 9) with body part 5, whose custom value the
    // cases set; area 0's record raises flags 1, 4, 5 and 7 (flag 5 on odd turns only).
    load({R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0),
          R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 3).i32(8, 1).i32(12, 1).i8(26, 1)});
    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_NE(build, nullptr);
    build->SetPart(0, 5);
    BmMember* vm = BmGetArmyInfo()->GetMemberList().FindMemberById(9);
    ASSERT_NE(vm, nullptr);
    auto* vehicle = new Vehicle(root_, vm);
    vehicle->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    vehicle->unitId = SlgMakeUnitId(0, 0, ++serial_, vm->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(vehicle);
    BmBattleArea* area = BmGetBattleArea(0);
    ASSERT_NE(area, nullptr);
    static const uint8_t record[2] = {0xb2, 0x00};
    area->record = record;
    struct Case {
        int32_t turn;
        int8_t custom;
        int32_t hp;
        uint32_t status;
        int8_t area;
        // Flags 1, 4, 5, 7 of influence 0 and 1 after the refresh.
        int32_t flags[4][2];
    };
    const Case cases[] = {
        // No special part (custom value 0 names flag 0, which the record leaves off).
        {3, 0, 100, 1, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {2, 0, 100, 1, 0, {{1, 1}, {1, 1}, {0, 0}, {1, 1}}},
        // Flag 1 of the own influence, 4 of the other, 7 of both.
        {3, 1, 100, 1, 0, {{0, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {3, 4, 100, 1, 0, {{1, 1}, {1, 0}, {1, 1}, {1, 1}}},
        {3, 7, 100, 1, 0, {{1, 1}, {1, 1}, {1, 1}, {0, 0}}},
        // Not off the field, without hit points, in another area, or a value past the flags.
        {3, 7, 100, 0, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {3, 7, 0, 1, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {3, 7, 100, 1, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {3, 9, 100, 1, 0, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    const int32_t flagOf[4] = {1, 4, 5, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "turn " << c.turn << ", custom " << int{c.custom} << ", hp " << c.hp
                     << ", status " << c.status << ", area " << int{c.area});
        KdScene* parts = load({R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).i8(70, c.custom)});
        ASSERT_EQ(vm->Vehicle().GetCustomValue(), c.custom);
        BmGetSlgGameInfo()->GetSlice()->turnNumber = c.turn;
        vm->SetHp(c.hp);
        vm->GetSave()->status = c.status;
        vm->SetBattleAreaIndex(c.area);
        SlgRefreshAreaPartEffects();
        for (int f = 0; f < 4; ++f)
            for (int i = 0; i < 2; ++i)
                EXPECT_EQ(area->flags[flagOf[f]][i], c.flags[f][i])
                    << "flag " << flagOf[f] << " of influence " << i;
        EXPECT_EQ(area->flags[0][0] | area->flags[0][1], 0);
        unload(parts);
    }
    // Deployed, a vehicle whose parts name flag 7 cancels it at once; lost, it no longer does.
    KdScene* parts = load({R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).i8(70, 7)});
    BmGetSlgGameInfo()->GetSlice()->turnNumber = 3;
    vm->SetHp(100);
    vm->GetSave()->status = 0;
    vm->SetBattleAreaIndex(0);
    SlgRefreshAreaPartEffects();
    EXPECT_EQ(area->flags[7][0] + area->flags[7][1], 2);
    vehicle->EnterBattle();
    EXPECT_EQ(area->flags[7][0] + area->flags[7][1], 0);
    vehicle->OnLost(2);
    EXPECT_EQ(area->flags[7][0] + area->flags[7][1], 2);
    unload(parts);
    area->record = nullptr;
}

TEST_F(SlgUnitPhaseTest, APhaseStartResetsTheOrdersUsedAndTheSelection) {
    const SlgPhaseMapHooks& hooks = SlgGetPhaseMapHooks();
    ASSERT_NE(hooks.resetOrders, nullptr);
    hooks.resetOrders();  // no order manager: nothing to reset
    auto* orders = new SlgOrderManager(root_);
    orders->usedOrders = 0x5;
    orders->orderNo = 3;
    hooks.resetOrders();
    EXPECT_EQ(orders->usedOrders, 0u);
    EXPECT_EQ(orders->orderNo, -1);
    // Without a map scene the map is never busy.
    ASSERT_NE(hooks.busy, nullptr);
    EXPECT_EQ(hooks.busy(), 0);
    orders->Kill();
}

TEST_F(SlgUnitPhaseTest, TheOpeningCameraFocusesTheInfluencesLeadingUnitOfTheArea) {
    const auto place = [](SlgUnit* u, int8_t area, float x) {
        u->member->SetBattleAreaIndex(area);
        u->member->GetSave()->id = 7;
        *u->GetPositionRef() = {x, 0.0f, 0.0f, 1.0f};
    };
    // Two soldiers of area 0 with one character id (the later one leads), a vehicle after
    // them (a soldier leads it), a fallen soldier, a soldier of area 1 and one of the other
    // influence.
    place(unit(0), 0, 1.0f);
    place(unit(0), 0, 2.0f);
    place(unit<Vehicle>(0), 0, 3.0f);
    place(unit(0, 0), 0, 4.0f);
    place(unit(0), 1, 5.0f);
    place(unit(1), 0, 6.0f);
    // In area 3 a vehicle of category 0 (its fixed record's word at 8) leads a soldier of no
    // leading job (1000 + 78 - 3 against 248 - 7), placed before and after it.
    place(unit(0), 3, 7.0f);
    uint8_t fixed[112] = {};
    const int32_t vehicleId = 3;
    std::memcpy(fixed + 4, &vehicleId, 4);
    BmGameInfo* gi = BmGetGameInfo();
    ASSERT_NE(gi, nullptr);
    gi->fixedVehicles[0].fixed = fixed;
    Vehicle* leading = unit<Vehicle>(0);
    place(leading, 3, 8.0f);
    ASSERT_TRUE(leading->member->Vehicle().CreateFromFixed(&gi->fixedVehicles[0]));
    ASSERT_EQ(leading->member->GetCategory(), 0);
    place(unit(0), 3, 9.0f);
    const SlgPhaseUnitHooks& hooks = SlgGetPhaseUnitHooks();
    ASSERT_NE(hooks.openingFocus, nullptr);
    const struct {
        int32_t influence, area, found;
        float x;
    } cases[] = {
        {0, 0, 1, 2.0f}, {0, 1, 1, 5.0f}, {1, 0, 1, 6.0f}, {0, 3, 1, 8.0f}, {0, 2, 0, -1.0f}};
    for (const auto& c : cases) {
        float x = -1.0f, y = -1.0f, z = -1.0f;
        EXPECT_EQ(hooks.openingFocus(c.influence, c.area, &x, &y, &z), c.found) << c.area;
        EXPECT_FLOAT_EQ(x, c.x) << c.influence << " " << c.area;
    }
    gi->fixedVehicles[0].fixed = nullptr;
}

TEST_F(SlgUnitPhaseTest, APhaseChangeShowsTheLocalSideOnlyWhatItHasDiscovered) {
    SlgUnitLink();  // the scouting server's unit hooks
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[0].bound = 1;
    slg->battleInfo.influences[1].bound = 1;
    auto* battle = new SlgSystem(root_, 0);
    SlgSetLocalPlayer(&slg->players[0], &slg->battleInfo.influences[0].group);
    ASSERT_EQ(SlgGetMyInfluence(), 0);
    SlgUnit* own = unit(0);
    SlgUnit* seen = unit(1);
    SlgUnit* unseen = unit(1);
    SlgScoutServer* scout = SlgScoutServer::Create();
    scout->SetDiscovered(seen->GetUnitId(), 0, 1);
    const auto hidden = [](SlgUnit* u) {
        return (u->GetHiddenFlags() & SlgCollisionObject::kHidden4) != 0;
    };
    // The computer's phase, the pause between phases (255) and the player's phase all show
    // the player the same units; an influence nobody plays is refused and changes nothing.
    const struct {
        int32_t influence;
        int accepted;
    } cases[] = {{1, 1}, {255, 1}, {0, 1}};
    for (const auto& c : cases) {
        for (SlgUnit* u : {own, seen, unseen})
            u->Hide();
        own->operatorPlayer = &slg->players[0];
        EXPECT_EQ(battle->BeginPhase(c.influence), c.accepted) << c.influence;
        EXPECT_FALSE(hidden(own)) << c.influence;
        EXPECT_FALSE(hidden(seen)) << c.influence;
        EXPECT_TRUE(hidden(unseen)) << c.influence;
        EXPECT_EQ(own->operatorPlayer, nullptr) << "the operation ends, " << c.influence;
    }
    // A unit the fog hides shows as soon as the local side discovers it; one hidden otherwise
    // (as INIT hides another side's units) waits for the next phase change.
    SlgUnit* late = unit(1);
    late->Hide();
    for (SlgUnit* u : {unseen, late}) {
        scout->SetDiscovered(u->GetUnitId(), 0, 1);
    }
    EXPECT_FALSE(hidden(unseen));
    EXPECT_TRUE(hidden(late));
    EXPECT_EQ(battle->BeginPhase(0), 1);
    EXPECT_FALSE(hidden(late));
    slg->battleInfo.influences[1].bound = 0;
    own->Hide();
    own->operatorPlayer = &slg->players[0];
    EXPECT_EQ(battle->BeginPhase(1), 0);
    EXPECT_TRUE(hidden(own));
    EXPECT_NE(own->operatorPlayer, nullptr);
    own->operatorPlayer = nullptr;
}

}  // namespace
