/*
 * Loads hand-built data records into the game info and checks what a battle then reads from them:
 * the detailed set-up, missions, battle-only units, areas and phases. The usual path is to set the
 * mission id or place units, load records, and read the bound state back through the global
 * getters. That order matters, because a record is matched against the current mission and units
 * at the moment it is loaded. Setting mission id -1 drops the bound set-up and influences again.
 */
#include "tarn/gameinfo/BmBattleInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"

namespace {

class BmBattleInfoTest : public GameInfoTestBase {
  protected:
    // A detailed-info record: heading 90, package "maps\\sub/mission_003.qze" at the data root,
    // slot ids 11..15 with characters 21..25, victory kinds and values, flag mask 0x04, and
    // the map number with its variants (the second while script flag `flag` is set).
    static tarnfix::QzeRecord detailed(int8_t map = 0, int32_t variant = 0, int32_t flag = -1,
                                       int32_t second = 0) {
        R r("BmQzMissionDetailedInfo", 448);
        r.i32(16, variant).i32(20, flag).i32(24, second);
        r.f32(44, 90.0f).i32(228, 0).text(232, "maps\\sub/mission_003.qze").i32(248, 2);
        r.i32(220, 4).i32(224, 9);
        // Index i gets slot id 11 + i and character 21 + i, so slot id 13 and character 23 both
        // belong to index 2. The words at 252 hold the victory kinds, here equal to their index.
        for (int i = 0; i < 5; ++i)
            r.i32(180 + 4 * i, 11 + i).i32(200 + 4 * i, 21 + i).i32(252 + 4 * i, i);
        // The value tables are rows of five words, 20 bytes a row. Row 1, column 2 of the victory
        // table lies at 272 + 20 + 8 = 300; row 2, column 4 of the defeat table lies at 372 + 40 +
        // 16 = 428.
        r.i32(272 + 20 * 1 + 4 * 2, 777)
            .i32(372 + 20 * 2 + 4 * 4, -9)
            .i8(444, 4)
            .i8(447, 3)
            .i8(445, map);
        return r;
    }
};

TEST_F(BmBattleInfoTest, BattleSliceAcrossGameStartBattleStartAndEnd) {
    EXPECT_EQ(BmGetMissionId(), -1);
    EXPECT_EQ(BmGetActiveBattlePhase(), -1);
    EXPECT_EQ(BmGetPlayerInfluence(), -1);
    // The battle slice starts 296 bytes into the save area, and this pointer reads and writes the
    // live data.
    uint8_t* s = gi_->GetSaveArea() + 296;
    EXPECT_EQ(BmRd32(s, 4), 0);
    EXPECT_FLOAT_EQ(BmRdF(s, 64), 1.0f);
    gi_->slg.SetMissionId(12);
    // Two marks tell the two treatments apart: bytes 36 to 39 have to survive StartBattle, while
    // the word at 4 has to return to 0.
    std::memset(s + 36, 0x5A, 4);
    std::memset(s + 4, 0x11, 4);
    gi_->slg.StartBattle();
    EXPECT_EQ(BmGetMissionId(), 12);
    EXPECT_EQ(BmRd32(s, 4), 0);   // rewritten
    EXPECT_EQ(s[36], 0x5A);       // kept
    EXPECT_EQ(BmRd32(s, 8), -1);  // kept
    gi_->slg.EndBattle();
    // The new mission id must not disturb the 16-bit word at 34, which EndBattle filled with 12.
    gi_->slg.SetMissionId(13);
    gi_->slg.StartBattle();
    EXPECT_EQ(BmRd16(s, 34), 12);  // the last ended mission
}

TEST_F(BmBattleInfoTest, DetailedInfoSetsUpTheBattle) {
    gi_->slg.SetMissionId(3);
    // The record of mission 4 comes first, so taking a record by position instead of by its
    // mission word would leave 9 in testInfo[2].
    load({detailed(), R("BmQzMissionTestInfo", 64).i16(0, 4).i8(2, 9),
          R("BmQzMissionTestInfo", 64).i16(0, 3).i8(2, 7)});
    BmBattleInfo* b = BmGetBattleInfo();
    ASSERT_NE(b->detailedInfo, nullptr);
    // Angles are stored with 65536 units to a full turn: 90 / 360 * 65536 = 16384.
    EXPECT_EQ(b->defaultHeading, 16384);
    EXPECT_EQ(b->sideRelation, 2);
    EXPECT_NE(b->missionPackage, 0u);
    EXPECT_EQ(gi_->slg.detailedInfoByte, 3);
    EXPECT_EQ(b->testInfo[2], 7);     // only mission 3's test record is taken
    // Mask 0x04 at byte 444 has bit 2 set, which is why flag 2 reads as 0.
    EXPECT_EQ(gi_->IsFlagSet(2), 0);  // suppressed for this battle
    // The condition comes first and the row second. (2, 3) is a cell nobody wrote, and condition 5
    // lies past the five columns; both answer 0.
    EXPECT_EQ(b->GetVictoryConditionValue(2, 1), 777);
    EXPECT_EQ(b->GetDefeatConditionValue(4, 2), -9);
    EXPECT_EQ(b->GetVictoryConditionValue(2, 3), 0);
    EXPECT_EQ(b->GetVictoryConditionValue(5, 0), 0);
    EXPECT_EQ(b->GetVictoryCondition(4), 4);
    // ChangeCharId searches by slot id, not by index: 99 matches no slot and changes nothing,
    // while 13 is found at index 2.
    EXPECT_EQ(b->ChangeCharId(99, 5), 0);
    EXPECT_EQ(b->characterSlots[2], 23);
    EXPECT_EQ(b->ChangeCharId(13, 5), 1);
    EXPECT_EQ(b->characterSlots[2], 5);
    EXPECT_EQ(b->fixedVehicleSlot, 4);
    EXPECT_EQ(b->fixedVehicleId, 9);
    // Both kinds of slash separate directories, a name without one comes back whole, and null
    // passes through.
    EXPECT_STREQ(BmGetFileName("a\\b/c.qze"), "c.qze");
    EXPECT_STREQ(BmGetFileName("plain"), "plain");
    EXPECT_EQ(BmGetFileName(nullptr), nullptr);

    gi_->slg.SetMissionId(-1);
    EXPECT_EQ(b->detailedInfo, nullptr);
    EXPECT_EQ(b->missionPackage, 0u);
    EXPECT_EQ(b->fixedVehicleSlot, -1);
    EXPECT_EQ(b->fixedVehicleId, -1);
}

TEST_F(BmBattleInfoTest, MissionRecordsBindByTheirId) {
    const std::string out = capture([&] {
        load({R("BmQzMissionInfo", 72).i16(64, 17), R("BmQzMissionInfo", 72).i16(64, 289)});
    });
    EXPECT_NE(gi_->missions[17].record, nullptr);
    EXPECT_NE(out.find("[ERROR][GameInfo] MissionInfo: Invalid mission_id."), std::string::npos);
    // A second record for a bound mission reports 10021 but still takes over the entry. Unloading
    // it leaves the entry null; the first record does not come back.
    KdScene* again = load({R("BmQzMissionInfo", 72).i16(64, 17).i32(0, 4)});
    EXPECT_EQ(ErrorDialogLastCode(), 10021);
    EXPECT_EQ(BmRd32(gi_->missions[17].record, 0), 4);
    unload(again);
    EXPECT_EQ(gi_->missions[17].record, nullptr);
}

TEST_F(BmBattleInfoTest, BattleOnlyRecordsBindOnlyForTheBattlesUnits) {
    load({detailed()});
    // Characters: only participants (the character slots); vehicles: only placed units.
    placeUnit(40);
    // One record of each pair qualifies: character 22 is among the slots' 21 to 25 and vehicle 40
    // was placed before the load, whereas 30 and 41 belong to nobody in the battle.
    load({R("SlgQzBattleOnlyFixedCharInfo", 160).i32(0, 22),
          R("SlgQzBattleOnlyFixedCharInfo", 160).i32(0, 30),
          R("SlgQzBattleOnlyFixedVehicleInfo", 112).i32(0, 40),
          R("SlgQzBattleOnlyFixedVehicleInfo", 112).i32(0, 41)});
    BmFixedCharEntry* c = gi_->FindFixedChar(22);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->custom, c->fixed);
    EXPECT_EQ(gi_->FindFixedChar(30), nullptr);
    BmFixedVehicleEntry* v = gi_->FindFixedVehicle(40);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->custom, v->fixed);
    EXPECT_EQ(gi_->FindFixedVehicle(41), nullptr);

    // A ninth battle-only vehicle has no copy to come from: it is ignored.
    gi_->customVehicleCount = 8;
    // Vehicle 42 is placed, so the count of 8 is the only thing left that can keep its record from
    // binding.
    placeUnit(42);
    load({R("SlgQzBattleOnlyFixedVehicleInfo", 112).i32(0, 42)});
    EXPECT_EQ(gi_->FindFixedVehicle(42), nullptr);
}

TEST_F(BmBattleInfoTest, BattleAreasNameTheirPackagesAndKeepTheirFlags) {
    gi_->slg.SetMissionId(7);
    load({detailed(3, 1)});
    BmBattleInfo* b = BmGetBattleInfo();
    const std::string out = capture([&] {
        // Record areas count from 1 and entries from 0, so area 2 fills entry 1. Areas 0 and 6
        // fall outside.
        load({R("BmQzBattleAreaInfo", 20).i16(0, 0x20).i8(8, 2).i8(9, 4),
              R("BmQzBattleAreaInfo", 20).i8(8, 1).i32(12, 1), R("BmQzBattleAreaInfo", 20).i8(8, 0),
              R("BmQzBattleAreaInfo", 20).i8(8, 6)});
    });
    EXPECT_NE(out.find("[ERROR][GameInfo] BattleAreaInfo: Invalid area no."), std::string::npos);
    ResourceServer* rs = ResourceServer::GetInstance();
    ASSERT_NE(rs, nullptr);
    struct Case {
        int8_t area;
        uint64_t BmBattleArea::*package;
        const char* location;
        const char* name;
    };
    // Map 3 and variant 1 give "03B", followed by the area number and, for a set package, byte 9.
    // A non-zero word at 12 moves the ground package to the test directory, named by mission and
    // area: 007_01.
    const Case cases[] = {
        {1, &BmBattleArea::groundPackage, "root+/././DATA/QZ", "TMAP_GROUND_03B_02.QZE"},
        {1, &BmBattleArea::setPackage, "root+/././DATA/QZ", "TMAP_SET_03B_02_04.QZE"},
        {0, &BmBattleArea::groundPackage, "root+/././TEST/MISSION/QZ", "TEST_GROUND_007_01.QZE"},
        {0, &BmBattleArea::setPackage, "root+/././DATA/QZ", "TMAP_SET_03B_01_00.QZE"},
    };
    for (const Case& c : cases) {
        const RcsvUnit* r = rs->FindResource(BmGetBattleArea(c.area)->*c.package);
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_STREQ(r->fileName, c.name);
        EXPECT_STREQ(r->directory, c.location);
    }
    EXPECT_EQ(b->HasArea(2), 0);
    EXPECT_EQ(BmGetBattleArea(5), nullptr);

    // A second record of area 2 reports 10024 and replaces the first with its packages.
    const uint64_t oldGround = BmGetBattleArea(1)->groundPackage;
    // The ground package's name stays the same, yet the old handle finds nothing afterwards, so
    // handles must be fetched again after an area is replaced.
    load({R("BmQzBattleAreaInfo", 20).i16(0, 0x20).i8(8, 2).i8(9, 5)});
    EXPECT_EQ(ErrorDialogLastCode(), 10024);
    EXPECT_EQ(rs->FindResource(oldGround), nullptr);
    EXPECT_STREQ(rs->FindResource(BmGetBattleArea(1)->setPackage)->fileName,
                 "TMAP_SET_03B_02_05.QZE");

    // Flag 5 holds on odd turns only, for both influences.
    BmBattleArea* a = BmGetBattleArea(1);
    // Word 0x20 has bit 5 set, hence flag 5. IsFlagSet answers from the last UpdateFlags call, so
    // the turn has to be passed in first.
    a->UpdateFlags(2);
    EXPECT_EQ(a->IsFlagSet(5, 0), 0);
    a->UpdateFlags(3);
    EXPECT_EQ(a->IsFlagSet(5, 0), 1);
    EXPECT_EQ(a->IsFlagSet(5, 1), 1);
    EXPECT_EQ(a->IsFlagSet(1, 1), 0);
}

TEST_F(BmBattleInfoTest, BattlePhaseRecordsBindTheirInfluence) {
    gi_->slg.SetMissionId(7);
    const std::string out = capture([&] {
        load({R("BmQzBattlePhaseInfo", 48).i32(4, 2).i32(12, 40).i16(20, 7).i8(22, 0).i8(35, 1),
              R("BmQzBattlePhaseInfo", 48).i16(20, 8).i8(22, 1),            // another mission
              R("BmQzBattlePhaseInfo", 48).i32(0, 1).i16(20, 7).i8(22, 1),  // a test record
              R("BmQzBattlePhaseInfo", 48).i16(20, 7).i8(22, 2)});
    });
    EXPECT_NE(out.find("[ERROR][GameInfo] BattlePhaseInfo: Invalid battle phase."),
              std::string::npos);
    const BmInfluenceInfo* zero = BmGetInfluenceInfo(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->bound, 1);
    EXPECT_EQ(zero->side, 1);
    EXPECT_EQ(zero->phaseValue, 40);
    EXPECT_EQ(zero->GetCountryId(), 2);
    // Both records for influence 1 were passed over, one for its mission and one for the non-zero
    // word at 0 that marks it as a test record.
    EXPECT_EQ(BmGetInfluenceInfo(1)->bound, 0);
    EXPECT_EQ(BmGetInfluenceInfo(2), nullptr);
    load({R("BmQzBattlePhaseInfo", 48).i16(20, 7).i8(22, 0)});
    EXPECT_EQ(ErrorDialogLastCode(), 10023);
    EXPECT_EQ(BmGetNpcCountry(), 0);  // influence 0 now plays for the computer, country 0
    BmBattleInfo* b = BmGetBattleInfo();
    EXPECT_EQ(b->CountBoundInfluences(), 1);
    struct Case {
        int8_t a, b;
        int32_t relation;
    };
    // One side against itself gives 2, two different sides give 1, and a side outside 0 and 1
    // gives 0.
    for (const Case& c :
         {Case{1, 1, 2}, Case{0, 1, 1}, Case{1, 0, 1}, Case{0, -1, 0}, Case{2, 0, 0}})
        EXPECT_EQ(b->GetSideRelation(c.a, c.b), c.relation) << int(c.a) << int(c.b);
    gi_->slg.SetMissionId(-1);
    EXPECT_EQ(BmGetInfluenceInfo(0)->bound, 0);
    EXPECT_EQ(b->CountBoundInfluences(), 0);
    // The answer without influences is -1, since 0 is a real country, as seen above.
    EXPECT_EQ(BmGetNpcCountry(), -1);
}

}  // namespace
