// The battle side of the members: the mission's level, the computer side's equipment, the
// battle result's counters, the area flags' shot rate and the potentials of a vehicle.
#include <gtest/gtest.h>

#include <vector>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"

namespace {

constexpr int16_t kMission = 17;

// Country 0 with job 0 (clothes type 0, clothes 3) and arms kind 0 (character 5, weapon 40),
// weapon 40 of type 0, vehicle 4 with initial weapon 40, a unit common record whose leader
// bonus is 2, and mission 17 with levels 5 / 9 / none.
std::vector<tarnfix::QzeRecord> world() {
    std::vector<tarnfix::QzeRecord> records = soldierRecords(3);
    const std::vector<tarnfix::QzeRecord> more = {
        vehicleRecord(4, 40),
        R("BmQzUnitCommonInfo", 12).i8(10, 2),
        R("BmQzMissionInfo", 72).i16(64, kMission).i8(68, 5).i8(69, 9).i8(70, -1),
    };
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

class BmBattleSideTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        gi_->slg.SetMissionId(kMission);
        load(world());
        roster_ = &BmGetArmyInfo()->GetMemberList();
    }
    void setProgress(int32_t clear, int32_t month) {
        gi_->SetWord(kBmSaveClear, clear);
        gi_->SetWord(kBmSaveMonth, month);
    }

    BmArmyMemberList* roster_ = nullptr;
};

TEST_F(BmBattleSideTest, TheMissionLevelFollowsTheCampaignsProgress) {
    struct Case {
        int8_t late;
        int32_t clear, month, level;
    };
    const Case cases[] = {
        {-1, 0, 3, 5},   // byte 68
        {-1, 0, 8, 9},   // past month 7: byte 69
        {-1, 1, 0, 9},   // cleared, byte 70 negative: byte 69
        {12, 1, 0, 12},  // cleared: byte 70
        {12, 0, 8, 9},   // byte 70 only after a clear
    };
    for (const Case& c : cases) {
        gi_->missions[kMission].record = nullptr;
        load({R("BmQzMissionInfo", 72).i16(64, kMission).i8(68, 5).i8(69, 9).i8(70, c.late)});
        setProgress(c.clear, c.month);
        EXPECT_EQ(BmGetMissionValue(BmGetMissionEntry(-1)), c.level) << int(c.late) << c.clear;
        BmMember* m = roster_->AddCharacter(0);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetLevel(), c.level);
    }
    // A leader adds the unit common bonus; without a mission record the level is 0.
    BmMember* m = roster_->AddCharacter(0);
    m->SetLeaderMark(true);
    m->ApplyMissionLevel();
    EXPECT_EQ(m->GetLevel(), 9 + 2);
    gi_->slg.SetMissionId(3);
    EXPECT_EQ(roster_->AddCharacter(0)->GetLevel(), 0);
}

class BmNpcEquipmentTest : public BmBattleSideTest {
  protected:
    void SetUp() override {
        BmBattleSideTest::SetUp();
        // Influence 1 is the computer's (flag bit 0 clear), country 0; types 2 and 3 are a
        // character and a vehicle kind.
        load({R("BmQzBattlePhaseInfo", 48).i32(4, 0).i16(20, kMission).i8(22, 1).i8(35, 1),
              R("BmQzPlacementUnitTypeInfo", 8).i32(0, 2).i32(4, 0),
              R("BmQzPlacementUnitTypeInfo", 8).i32(0, 3).i32(4, 1)});
    }
    // Slot 0: arms kind 0, kind 2, weapon table 1; slot 1: vehicle 4, kind 3, table 0.
    static tarnfix::QzeRecord armsKindTable(int32_t slot0Char = 0) {
        R r("BmQzPlacementArmsKindTable", 96);
        for (int s = 0; s < 6; ++s)
            r.i32(4 * s, -1).i32(24 + 4 * s, -1).i32(48 + 4 * s, -1).i32(72 + 4 * s, 0);
        r.i32(0, slot0Char).i32(48, 2).i32(72, 1);
        r.i32(28, 4).i32(52, 3).i32(76, 0);
        return r;
    }
    // Country `country`, weapon type 0: table 0 gives weapon 40 at levels 1 (5) and 3 (7);
    // table 1 gives 40 at level 2 for level 5 and none for level 7.
    static tarnfix::QzeRecord weaponTable(int32_t country) {
        R r("BmQzNpcWeaponTable", 908);
        r.i32(0, country).i32(4, 0);
        for (int l = 0; l < 100; ++l)
            r.i16(8 + 2 * l, -1).i16(208 + 2 * l, -1).i16(408 + 2 * l, -1);
        r.i16(8 + 2 * 5, 40).i16(8 + 2 * 7, 40).i8(608 + 5, 1).i8(608 + 7, 3);
        r.i16(208 + 2 * 5, 40).i8(708 + 5, 2);
        return r;
    }
};

TEST_F(BmNpcEquipmentTest, TablesGiveTheCodesOfBothLevelSets) {
    EXPECT_EQ(BmGetNpcCountry(), 0);
    EXPECT_EQ(BmGetMissionNpcLevel(), 5);
    load({armsKindTable(),
          weaponTable(1),  // another country: ignored
          weaponTable(0),
          R("BmQzNpcClothesTable", 108).i32(0, 0).i32(4, 0).i8(8 + 5, 2).i8(8 + 7, 4)});
    const BmNpcTable* t = BmGetNpcEquipTable();
    ASSERT_TRUE(t->IsBound());
    EXPECT_EQ(t->GetCharValue(0), 0);
    EXPECT_EQ(t->GetVehicleId(1), 4);
    EXPECT_EQ(t->GetKind(1), 3);
    struct Case {
        int32_t set, slot, weapon, code;
    };
    const Case cases[] = {
        {0, 0, 0, (2 << 11) | 40},  // table 1 at level 5
        {1, 0, 0, (3 << 11) | 40},  // table 1 has none at level 7: table 0
        {0, 1, 0, (1 << 11) | 40},  // the vehicle's table 0
        {1, 1, 0, (3 << 11) | 40},
        {0, 0, 1, -1},  // no candidate weapon
        {0, 6, 0, -1},
        {0, 0, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t->GetWeaponCode(c.set, c.slot, c.weapon), c.code) << c.set << c.slot << c.weapon;
    EXPECT_EQ(t->GetClothesCode(0, 0), (2 << 11) | 3);
    EXPECT_EQ(t->GetClothesCode(1, 0), (4 << 11) | 3);
    EXPECT_EQ(t->GetClothesCode(0, 1), -1);  // a vehicle slot

    int32_t ch = 0, veh = 0;
    EXPECT_EQ(t->DrawByKind(3, &ch, &veh), 1);
    EXPECT_EQ(veh, 4);
    EXPECT_EQ(ch, -1);
    EXPECT_EQ(t->DrawByKind(9, &ch, &veh), -1);
    EXPECT_EQ(ErrorDialogLastCode(), 1505);
}

TEST_F(BmNpcEquipmentTest, ASlotThatContradictsItsUnitKindBindsNothing) {
    load({armsKindTable(-1)});  // kind 2 is a character kind, but slot 0 has no arms kind
    EXPECT_EQ(ErrorDialogLastCode(), 10530);
    EXPECT_FALSE(BmGetNpcEquipTable()->IsBound());
    EXPECT_EQ(BmGetNpcEquipTable()->GetKind(0), -1);
}

TEST_F(BmNpcEquipmentTest, ALevelSetPastTheTablesIsSkipped) {
    // Level 5 plus a common bonus of 95 reaches entry 100 of tables of 100: set 1 stays empty.
    load({R("BmQzUnitCommonInfo", 16).i8(10, 95)});
    load({armsKindTable(), weaponTable(0)});
    const BmNpcTable* t = BmGetNpcEquipTable();
    EXPECT_EQ(t->GetWeaponCode(0, 0, 0), (2 << 11) | 40);
    EXPECT_EQ(t->GetWeaponCode(1, 0, 0), -1);
    EXPECT_EQ(t->GetWeaponCode(1, 1, 0), -1);
}

TEST_F(BmNpcEquipmentTest, MembersTakeTheirLevelSetsEquipment) {
    load({armsKindTable(), weaponTable(0),
          R("BmQzNpcClothesTable", 108).i32(0, 0).i32(4, 0).i8(8 + 5, 2).i8(8 + 7, 4)});
    BmMember* soldier = roster_->AddCharacter(0);
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->GetSave()->weapons[0], (2 << 11) | 40);
    EXPECT_EQ(soldier->GetSave()->word4, (2 << 11) | 3);
    soldier->SetLeaderMark(true);
    soldier->ApplyMissionLevel();
    EXPECT_EQ(soldier->GetLevel(), 7);
    EXPECT_EQ(soldier->GetSave()->weapons[0], (3 << 11) | 40);
    EXPECT_EQ(soldier->GetSave()->word4, (4 << 11) | 3);

    BmMember* vehicle = roster_->AddVehicle(4);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->GetSave()->weapons[0], (1 << 11) | 40);
    EXPECT_EQ(vehicle->GetSave()->weapons[1], 0xFFFF);

    // Without a table row the weapons stay as they are.
    BmGetBattleInfo()->Clear();
    BmMember* plain = roster_->AddVehicle(4);
    EXPECT_EQ(plain->GetSave()->weapons[0], 40);
}

TEST_F(BmBattleSideTest, RetirementsCountInTheBattleResult) {
    load({R("BmQzResultCommonInfo", 89).i32(44, 3)});
    BmBattleResult* result = BmGetBattleResult();
    ASSERT_NE(result, nullptr);
    BmMember* leader = roster_->AddCharacter(0);
    leader->SetLeaderMark(true);
    leader->SetBattleState(2);
    leader->Retire(false);
    BmMember* vehicle = roster_->AddVehicle(4);
    vehicle->Retire(false);
    vehicle->Retire(false);  // already retired
    EXPECT_EQ(result->GetCounter(1), 1);
    EXPECT_EQ(result->GetCounter(2), 0);
    EXPECT_EQ(result->GetCounter(3), 1);
    EXPECT_EQ(result->GetCounter(5), 1);

    // Quitting counts a loss only, capped by the common record.
    for (int i = 0; i < 5; ++i)
        roster_->AddCharacter(0)->Retire(true);
    EXPECT_EQ(result->GetLosses(), 3);
    EXPECT_EQ(result->GetCounter(1), 1);

    // A battle-only category-2 vehicle with the special flag hands its equipment over.
    placeUnit(12);
    load({R("SlgQzBattleOnlyFixedVehicleInfo", 112)
              .i32(0, 12)
              .i32(4, 4)
              .i32(8, 2)
              .i32(12, 1)
              .i8(26, 2)
              .i16(96, 0x1805)
              .i16(98, 33)
              .i16(100, 40)
              .i16(102, 500)
              .i8(104, 2)});
    BmMember* ace = roster_->AddFixedVehicle(gi_->FindFixedVehicle(12));
    ASSERT_NE(ace, nullptr);
    ace->Retire(false);
    EXPECT_EQ(result->GetCounter(2), 1);
    EXPECT_EQ(result->GetCounter(3), 2);
    EXPECT_EQ(result->GetCounter(4), 1);
    EXPECT_EQ(result->GetAceParts(), 5);
    EXPECT_EQ(result->GetAceItem(), 33);
    EXPECT_EQ(result->GetAceWeapon(0), (2 << 11) | 40);
    EXPECT_EQ(result->GetAceWeapon(1), -1);

    result->SetCounter(1, 150000);
    EXPECT_EQ(result->GetCounter(1), 99999);
}

TEST_F(BmBattleSideTest, ResultRecordsRanksAndOutcomes) {
    BmBattleResult* result = BmGetBattleResult();
    EXPECT_EQ(result->GetRankFor(5), 3);                 // no result info yet
    load({R("BmQzResultInfo", 80).i16(4, 3).i32(16, 1),  // another mission
          R("BmQzResultInfo", 80).i16(4, kMission).i32(16, 5).i32(20, 8).i32(24, 12).i32(28, 20)});
    ASSERT_TRUE(result->IsResultInfoValidated());
    struct Case {
        int32_t turns, rank;
    };
    for (const Case& c : {Case{5, 0}, Case{6, 1}, Case{12, 2}, Case{20, 3}, Case{21, 3}})
        EXPECT_EQ(result->GetRankFor(c.turns), c.rank) << c.turns;
    load({R("BmQzResultInfo", 80).i16(4, kMission)});
    EXPECT_EQ(ErrorDialogLastCode(), 10015);

    for (int i = 0; i < 20; ++i)
        ASSERT_NE(result->AddRecord(100 + i), nullptr);
    EXPECT_EQ(result->AddRecord(200), nullptr);
    result->AddRecord(5);
    EXPECT_EQ(result->FindRecord(5), nullptr);
    result->AddCount(100, 4000);
    result->AddCount(100, 500);
    EXPECT_EQ(result->FindRecord(100)->count, 4095);
    result->AddCount(100, -2147483647 - 1);
    EXPECT_EQ(result->FindRecord(100)->count, 0);

    // An own character's outcome clears its count.
    result->Reset();
    result->AddRecord(5);
    result->AddCount(5, 7);
    BmMember* m = roster_->AddCharacter(0);
    m->ApplyBattleOutcome(3, false);
    EXPECT_EQ(result->FindRecord(5)->count, 7);
    m->ApplyBattleOutcome(3, true);
    EXPECT_EQ(result->FindRecord(5)->count, 0);
}

TEST_F(BmBattleSideTest, FinishingTheRecordsStopsAtTheFirstArmyRecordBelowItsThreshold) {
    BmMember* m = roster_->AddCharacter(0);
    ASSERT_NE(m, nullptr);
    // The arms kind's threshold (its byte 50) becomes 4 in the loaded package.
    auto* arms = const_cast<uint8_t*>(m->Char().GetArmsKindRecord());
    ASSERT_NE(arms, nullptr);
    arms[50] = 4;
    BmBattleResult* result = BmGetBattleResult();
    struct Case {
        int32_t count;
        int32_t kept;
    };
    // Below its threshold the army's record ends the list, yet a best record above 0 stays.
    for (const Case& c : {Case{0, 0}, Case{3, 1}, Case{4, 1}}) {
        result->Reset();
        result->AddRecord(m->GetCharId());
        result->AddCount(m->GetCharId(), c.count);
        result->FinishRecords();
        EXPECT_EQ(result->GetRecordCount(), c.kept) << c.count;
    }
    // The army's record over its threshold and a stranger's: the stranger is not counted.
    result->Reset();
    result->AddRecord(m->GetCharId());
    result->AddRecord(900);
    result->AddCount(m->GetCharId(), 9);
    result->AddCount(900, 6);
    result->FinishRecords();
    EXPECT_EQ(result->GetRecordCount(), 1);
    EXPECT_EQ(result->GetRecord(0)->charId, m->GetCharId());
}

TEST_F(BmBattleSideTest, AreaFlagsRaiseTheShotRateOfTheirInfluence) {
    load({R("BmQzSlgInfo", 90).f32(44, 0.25f).f32(56, 0.5f),
          R("BmQzBattleAreaInfo", 20).i16(0, 0x22).i8(8, 2).i8(9, 4),
          R("BmQzBattleAreaInfo", 20).i16(0, 0x20).i8(8, 3)});
    BmSlgArmyPlayer player;
    player.influence = BmGetInfluenceInfo(1);
    BmSlgPlayerMemberList list;
    list.Bind(&player);
    BmMember* m = list.AddCharacter(0);
    ASSERT_NE(m, nullptr);
    const float base = m->GetBaseShooting();
    ASSERT_GT(base, 0.0f);
    EXPECT_FLOAT_EQ(m->GetShotBonus(), 0.0f);
    m->SetBattleAreaIndex(1);
    BmBattleArea* flag1 = BmGetBattleArea(1);
    BmBattleArea* flag5 = BmGetBattleArea(2);
    ASSERT_TRUE(flag1 && flag5);
    struct Case {
        int8_t area;
        int32_t turn;
        float rate;
    };
    const Case cases[] = {{1, 3, 0.25f}, {1, 2, 0.25f}, {2, 3, 0.5f}, {2, 2, 0.0f}, {-1, 3, 0.0f}};
    for (const Case& c : cases) {
        flag1->UpdateFlags(c.turn);
        flag5->UpdateFlags(c.turn);
        m->SetBattleAreaIndex(c.area);
        EXPECT_FLOAT_EQ(m->GetShotBonus(), base * c.rate) << int(c.area) << c.turn;
    }
    // The roster has no influence: no area rate.
    BmMember* own = roster_->AddCharacter(0);
    own->SetBattleAreaIndex(1);
    EXPECT_FLOAT_EQ(own->GetShotBonus(), 0.0f);
}

TEST_F(BmBattleSideTest, TheVehicleThePotentialDefinitionNamesGetsItsPotentials) {
    // Definition value 15 names equipment entry 7, value 16 vehicle 4.
    R define("BmQzPotentialDefineInfo", 68);
    for (int i = 0; i < 17; ++i)
        define.i32(4 * i, -1);
    define.i32(60, 7).i32(64, 4);
    R equip("BmQzFixedPotentialEquipInfo", 96);
    equip.i32(0, 7).i32(4, 117).i32(8, -1).i32(12, -1).i32(16, -1).i32(20, -1).i8(28, 2);
    for (int i = 0; i < 15; ++i)
        equip.i32(36 + 4 * i, -1);
    load({define, equip, R("BmQzVehicleInfo", 124).i32(0, 6).i16(84, -1).f32(44, 1.0f)});
    load({R("BmQzFixedVehicleInfo", 106).i32(0, 30).i32(4, 4).i32(8, 1).i32(12, 1),
          R("BmQzFixedVehicleInfo", 106).i32(0, 31).i32(4, 6).i32(8, 1).i32(12, 1)});
    BmMember* named = roster_->FindMemberById(30);
    BmMember* other = roster_->FindMemberById(31);
    ASSERT_TRUE(named && other);
    EXPECT_TRUE(named->HasPotentialSlot(0));
    EXPECT_EQ(named->GetPotentialLevel(0), 2);
    EXPECT_FALSE(named->HasPotentialSlot(1));
    EXPECT_FALSE(other->HasPotentialSlot(0));
    EXPECT_EQ(gi_->GetFixedPotentialEquipByDefinition(4), &gi_->fixedPotentialEquips[7]);
    EXPECT_EQ(gi_->GetFixedPotentialEquipByDefinition(6), nullptr);
}

}  // namespace
