// The battle set-up beyond the detailed info: the battle slice across a battle, unit groups,
// players, AI scripts, areas, spawn sources, placements, map scene resources, battle
// parameters and the result's rewards.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/script/vm/ScriptParamManager.h"

namespace {

class BmBattleSetupTest : public GameInfoTestBase {
  protected:
    // Points at the 68 live bytes of the slice, so a test that writes through it changes the
    // game's own save data.
    uint8_t* slice() { return gi_->GetSaveArea() + 296; }
    BmSlgGameInfo& slg() { return gi_->slg; }
    // The two phase records of mission 7: influence 0 on side 0 (human), 1 on side 1.
    void bindInfluences() {
        // The id has to be set before the load, because phase records of other missions are passed
        // over. Byte 22 picks the influence, byte 34 makes it human, byte 35 is its side and the
        // word at 4 its country.
        slg().SetMissionId(7);
        load({R("BmQzBattlePhaseInfo", 48).i16(20, 7).i8(22, 0).i8(34, 1).i8(35, 0),
              R("BmQzBattlePhaseInfo", 48).i32(4, 1).i16(20, 7).i8(22, 1).i8(35, 1)});
    }
};

TEST_F(BmBattleSetupTest, BattleStartKeepsTheMissionWordsAndRewritesTheRest) {
    uint8_t* s = slice();
    // The pattern runs from 0x40 to 0x83, so each byte is unique and none equals 0x00 or 0xFF. A
    // byte reset to 0 or -1, or moved to another place, therefore shows.
    for (uint32_t i = 0; i < 68; ++i)
        s[i] = static_cast<uint8_t>(0x40 + i);
    const std::vector<uint8_t> before(s, s + 68);
    slg().StartBattle();
    // Kept: 8..11, 13..15, 20..23, 33..63.
    for (uint32_t i :
         {8u, 11u, 13u, 15u, 20u, 21u, 22u, 23u, 33u, 34u, 35u, 36u, 48u, 59u, 60u, 63u})
        EXPECT_EQ(s[i], before[i]) << i;
    struct Word {
        uint32_t at;
        int32_t value;
    };
    // With bytes 12 and 32 and the float at 64, these words are the rewritten part; together with
    // the kept ranges they cover all 68 bytes.
    for (const Word& w : {Word{0, -1}, Word{4, 0}, Word{16, -1}, Word{24, 0}, Word{28, -1}})
        EXPECT_EQ(BmRd32(s, w.at), w.value) << w.at;
    EXPECT_EQ(BmRd8(s, 12), -1);
    EXPECT_EQ(BmRd8(s, 32), -1);
    EXPECT_FLOAT_EQ(BmRdF(s, 64), 1.0f);

    // Save and load keep the slice byte for byte.
    for (uint32_t i = 0; i < 68; ++i)
        s[i] = static_cast<uint8_t>(0xA0 ^ i);
    const std::vector<uint8_t> saved(s, s + 68);
    // Save writes the whole game info and not just the slice, so the buffer has to be far larger
    // than 68 bytes.
    std::vector<uint8_t> buffer(70000, 0);
    BmSaveStream out;
    BmSaveStreamInit(&out, buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_EQ(gi_->Save(&out), 1);
    // The slice is wiped between saving and loading, so the final comparison can succeed only if
    // Load put the bytes back.
    std::memset(s, 0, 68);
    BmSaveStream in;
    BmSaveStreamInit(&in, buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_EQ(gi_->Load(&in), 1);
    EXPECT_EQ(std::vector<uint8_t>(s, s + 68), saved);
}

TEST_F(BmBattleSetupTest, MissionMinusOneUnbindsTheSetUpAndTheInfluences) {
    slg().SetMissionId(7);
    load({R("BmQzMissionDetailedInfo", 448).i32(20, -1)});
    // This sets mission 7 a second time. Setting the id that is already current leaves the
    // detailed info bound, as the next check shows.
    bindInfluences();
    BmBattleInfo* b = BmGetBattleInfo();
    ASSERT_NE(b->detailedInfo, nullptr);
    ASSERT_EQ(b->CountBoundInfluences(), 2);
    EXPECT_EQ(BmGetMissionId(), 7);
    slg().SetMissionId(-1);
    EXPECT_EQ(BmGetMissionId(), -1);
    EXPECT_EQ(b->detailedInfo, nullptr);
    EXPECT_EQ(b->CountBoundInfluences(), 0);
    EXPECT_EQ(BmGetMapNumber(), -1);
    EXPECT_EQ(BmGetMapObjectInfo(-1), nullptr);
    // Map objects are looked up by index alone and stay reachable without a mission; only the
    // negative index answers null.
    EXPECT_EQ(BmGetMapObjectInfo(3), &gi_->mapObjects[3]);
    EXPECT_EQ(BmGetMapObjectCommonInfo(), &gi_->mapObjectCommon);
}

TEST_F(BmBattleSetupTest, UnitGroupsHashTheirMembersById) {
    bindInfluences();
    BmSlgArmyPlayer& player = slg().players[0];
    // Setup takes the player number and then the influence. It needs the influence's record to be
    // bound, so bindInfluences has to run first.
    player.Setup(0, 0);
    ASSERT_TRUE(player.IsInUse());
    // Members 1 and 33 share bucket 1; 2 lies in bucket 2.
    BmMember* members[3];
    const int16_t ids[3] = {1, 33, 2};
    BmUnitGroup* group = BmGetInfluenceGroup(0);
    ASSERT_NE(group, nullptr);
    for (int i = 0; i < 3; ++i) {
        members[i] = player.GetMemberList().GetMember(i);
        // The id must be in place before Add, since it decides the bucket. A member whose id
        // changed afterwards would sit in the wrong chain.
        members[i]->GetSave()->memberId = ids[i];
        ASSERT_EQ(group->Add(members[i]), 1);
    }
    EXPECT_EQ(group->Find(33), members[1]);
    EXPECT_EQ(group->Find(1), members[0]);
    // Add puts a new member at the head of its bucket, so the later 33 links to the earlier 1.
    EXPECT_EQ(members[1]->GetGroupLink(), members[0]);  // 33 chains to 1 in bucket 1
    // 65 lies another 32 above 33 and falls into the same occupied bucket, so this search walks a
    // real chain to its end before it answers null. A negative id is simply not found.
    EXPECT_EQ(group->Find(65), nullptr);
    EXPECT_EQ(group->Find(-5), nullptr);
    EXPECT_EQ(BmFindGroupMember(0, 2), members[2]);
    EXPECT_EQ(BmFindGroupMember(2, 2), nullptr);
    // Members in use with status flag 17 count for their player's side.
    for (int i = 0; i < 2; ++i)
        members[i]->GetSave()->inUse = 1;
    // Each condition fails once: member 0 is in use and flagged, member 1 is in use without the
    // flag, and member 2 has the flag but is not in use. That leaves a count of 1.
    members[0]->GetSave()->status |= 1u << 17;
    members[2]->GetSave()->status |= 1u << 17;  // not in use
    EXPECT_EQ(slg().CountFlaggedMembers(0), 1);
    EXPECT_EQ(slg().CountFlaggedMembers(1), 0);
    EXPECT_EQ(group->GetSide(), 0);
    EXPECT_EQ(group->IsHumanOperated(), 1);
    EXPECT_EQ(BmGetInfluenceGroup(1)->IsHumanOperated(), 0);
    EXPECT_EQ(BmGetInfluenceGroup(1)->GetCountryId(), 1);
    // A class bonus needs its parameter id, whatever the class key.
    player.groupRecord.classKey = 4;
    player.groupRecord.bonusValue = 6;
    // Class key 4 matches and the value 6 is set, yet a query with parameter -1 earns nothing.
    // Once the record holds parameter 2, the same key with 2 gives the full 6.
    EXPECT_FLOAT_EQ(player.group.GetClassBonus(4, -1), 0.0f);
    player.groupRecord.bonusParameter = 2;
    EXPECT_FLOAT_EQ(player.group.GetClassBonus(4, 2), 6.0f);
    slg().SetMissionId(-1);
    // The group belongs to its influence, so unbinding the influences empties it, and the pointer
    // taken earlier now shows an empty group.
    EXPECT_EQ(group->GetCount(), 0);
    EXPECT_EQ(group->Find(33), nullptr);
}

TEST_F(BmBattleSetupTest, PlayersByInfluenceSlotAndMember) {
    bindInfluences();
    // Army players 0 and 1 on influence 1, player 2 on influence 0, the large one unused.
    const int8_t influences[3] = {1, 0, 1};
    // The table puts players 0 and 2 on influence 1 and player 1 on influence 0. Setup fills an
    // entry, and SetPlayer then makes it the active player of that slot.
    for (int8_t i = 0; i < 3; ++i) {
        BmSlgPlayer* p = slg().GetPlayerEntry(i);
        p->Setup(i, influences[i]);
        p->memberId = 10 + i;
        slg().SetPlayer(i, p);
    }
    // The second argument counts matches in player order: on influence 1, match 0 is player 0 and
    // match 1 is player 2. A count past the last match, or a negative one, answers null.
    EXPECT_EQ(slg().FindPlayerByInfluence(1, 0), slg().GetPlayerEntry(0));
    EXPECT_EQ(slg().FindPlayerByInfluence(1, 1), slg().GetPlayerEntry(2));
    EXPECT_EQ(slg().FindPlayerByInfluence(1, 2), nullptr);
    EXPECT_EQ(slg().FindPlayerByInfluence(1, 5), nullptr);
    EXPECT_EQ(slg().FindPlayerByInfluence(0, -1), nullptr);
    EXPECT_EQ(slg().FindPlayerByMemberId(11), slg().GetPlayerEntry(1));
    EXPECT_EQ(slg().CountPlayers(), 3);
    EXPECT_EQ(slg().GetNthPlayer(2), slg().GetPlayerEntry(2));
    EXPECT_EQ(BmGetSlgPlayer(5), nullptr);
    // Number 4 is the one the large player is set up with below, so it is no index for the
    // ordinary entries. The large player is single, and index 1 finds none.
    EXPECT_EQ(slg().GetPlayerEntry(4), nullptr);
    EXPECT_EQ(slg().GetLargePlayerEntry(1), nullptr);
    EXPECT_EQ(slg().GetPlayerEntry(2)->GetSide(), 1);
    EXPECT_EQ(slg().largePlayer.GetSide(), -1);       // commands nothing
    EXPECT_EQ(slg().largePlayer.GetInfluence(), -1);  // (no influence entry)
    // An influence without a bound record takes no player.
    slg().SetMissionId(-1);
    // Setup gives no error here and leaves the player unused, so a caller has to look at IsInUse
    // to learn whether it worked.
    slg().largePlayer.Setup(4, 0);
    EXPECT_FALSE(slg().largePlayer.IsInUse());
    // A battle start releases the active players.
    slg().StartBattle();
    // Both halves are undone: the active slot is empty again and the entry behind it is free for
    // another Setup.
    EXPECT_EQ(slg().GetPlayer(0), nullptr);
    EXPECT_FALSE(slg().GetPlayerEntry(0)->IsInUse());

    struct Gauge {
        int32_t influence, gauge, level;
    };
    // Level 3 starts at exactly 60, with 59 still in level 2. Influences 2 and -1 have no level
    // and answer -1 whatever gauge the case carries.
    for (const Gauge& g : {Gauge{0, 59, 2}, Gauge{1, 60, 3}, Gauge{2, 60, -1}, Gauge{-1, 0, -1}}) {
        // Only influences 0 and 1 are written; for the other two cases just the query runs, so
        // nothing is stored outside those two gauges.
        if (g.influence >= 0 && g.influence < 2)
            slg().influenceGauges[g.influence] = g.gauge;
        EXPECT_EQ(slg().GetInfluenceGaugeLevel(g.influence), g.level) << g.influence;
    }
    EXPECT_EQ(slg().GetLevelValueA(0), 0);
    EXPECT_EQ(slg().GetLevelValueA(5), 0);
}

TEST_F(BmBattleSetupTest, PhaseRecordsOfNoInfluenceAreRefused) {
    slg().SetMissionId(7);
    // The two values sit just outside the valid influences 0 and 1. The mission word matches the
    // current mission, so only the influence byte can cause the refusal.
    for (int8_t influence : {2, -1}) {
        const std::string out =
            capture([&] { load({R("BmQzBattlePhaseInfo", 48).i16(20, 7).i8(22, influence)}); });
        EXPECT_NE(out.find("[ERROR][GameInfo] BattlePhaseInfo: Invalid battle phase."),
                  std::string::npos);
        EXPECT_EQ(BmGetBattleInfo()->CountBoundInfluences(), 0);
    }
}

TEST_F(BmBattleSetupTest, AIScriptsComeFromTheRecordOrItsType) {
    char name[256];
    BmBuildAIScriptName(12034, name, sizeof(name));
    // The number splits at the thousands: 12034 / 1000 = 12 gives the first part and the remainder
    // 34, padded to three digits, the second.
    EXPECT_STREQ(name, "ai_unit_12_034.nad");
    load(
        {R("BmQzUnitAITypeInfo", 12).i32(0, 3).i16(4, 1001).i16(6, 1002).i16(8, 1003).i16(10, 1004),
         R("BmQzUnitAITypeInfo", 12)
             .i32(0, 3)
             .i16(4, 2001)
             .i16(6, 2002)
             .i16(8, 2003)
             .i16(10, 2004)});
    ASSERT_NE(BmGetAIInfo()->FindUnitAIType(3), nullptr);
    EXPECT_EQ(BmRd16(BmGetAIInfo()->FindUnitAIType(3), 4), 2001);  // the later record hides
    EXPECT_EQ(BmGetAIInfo()->FindUnitAIType(4), nullptr);
    // Type 3 with slot 1 of its own (12034); an unknown type 9 everywhere from number 0.
    const int32_t blocks[2][4] = {{3, 77, 12034 << 16, 0}, {9, 0, 0, 0}};
    // In a block the type is at byte 0, the value at 4 and four 16-bit script numbers at 8 to 14.
    // Shifting 12034 by 16 puts it at byte 10, which is slot 1. The slots left at 0 take the
    // type's number, for example 2001 for slot 0; an unknown type leaves them at 0.
    const char* expected[2][4] = {
        {"AI_UNIT_02_001.NAD", "AI_UNIT_12_034.NAD", "AI_UNIT_02_003.NAD", "AI_UNIT_02_004.NAD"},
        {"AI_UNIT_00_000.NAD", "AI_UNIT_00_000.NAD", "AI_UNIT_00_000.NAD", "AI_UNIT_00_000.NAD"}};
    ResourceServer* rs = ResourceServer::GetInstance();
    for (int b = 0; b < 2; ++b) {
        BmAIUnitParam param;
        const std::string out =
            capture([&] { param.Create(reinterpret_cast<const uint8_t*>(blocks[b])); });
        // The message is expected for block 1 alone: type 9 has no record, but Create still goes
        // on and fills all four slots.
        EXPECT_EQ(out.find("Illegal AI Type Id") != std::string::npos, b == 1);
        for (int slot = 0; slot < 4; ++slot) {
            const RcsvUnit* u = rs->FindResource(param.GetScript(slot));
            ASSERT_NE(u, nullptr) << b << slot;
            EXPECT_STREQ(u->fileName, expected[b][slot]);
        }
        EXPECT_EQ(param.GetValue(), b == 0 ? 77 : 0);
        // A second creation keeps the four resources and warns for each.
        const uint64_t first = param.GetScript(0);
        const std::string again =
            capture([&] { param.Create(reinterpret_cast<const uint8_t*>(blocks[b])); });
        size_t warnings = 0;
        // Each search starts one character past the previous hit, so every warning is counted
        // once.
        for (size_t at = again.find("Already create AI Script"); at != std::string::npos;
             at = again.find("Already create AI Script", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 4u);
        EXPECT_EQ(param.GetScript(0), first);
        // After Release the handles are 0 and the server no longer knows the first one, even for
        // block 1, whose four slots all name the same file.
        param.Release();
        EXPECT_EQ(param.GetScript(0), 0u);
        EXPECT_EQ(rs->FindResource(first), nullptr);
    }
}

TEST_F(BmBattleSetupTest, AreasVariantsAndTheNextBoundArea) {
    slg().SetMissionId(7);
    // Variant index 7 lies past "abcdefg": its areas name nothing.
    KdScene* bad = load({R("BmQzMissionDetailedInfo", 448).i32(16, 7).i32(20, -1)});
    const std::string out = capture([&] { load({R("BmQzBattleAreaInfo", 20).i8(8, 1)}); });
    EXPECT_NE(out.find("Invalid map variant"), std::string::npos);
    EXPECT_EQ(BmGetBattleArea(0)->record, nullptr);
    // The set-up with the bad variant is unloaded first, so the next record binds to an empty
    // place.
    unload(bad);
    load({R("BmQzMissionDetailedInfo", 448).i32(16, 2).i32(20, -1).i32(24, 5).i8(445, 4)});
    BmBattleInfo* b = BmGetBattleInfo();
    EXPECT_EQ(b->GetMapVariant(), 2);  // flag -1: the first variant
    EXPECT_EQ(BmGetMapNumber(), 4);
    // With no area bound the search comes back to where it started and answers the start index, so
    // a caller cannot take the result as proof of a bound area.
    EXPECT_EQ(b->FindNextArea(4, 1), 4);  // nothing bound
    load({R("BmQzBattleAreaInfo", 20).i8(8, 2), R("BmQzBattleAreaInfo", 20).i8(8, 4)});
    struct Case {
        int32_t from;
        int upward;
        int32_t next;
    };
    // Areas 2 and 4 occupy entries 1 and 3, and the search wraps at both ends. Upward from 4 it
    // passes 0 and stops at 1; downward from 1 it passes 0 and 4 and stops at 3.
    for (const Case& c :
         {Case{4, 1, 1}, Case{4, 0, 3}, Case{1, 1, 3}, Case{3, 0, 1}, Case{1, 0, 3}})
        EXPECT_EQ(b->FindNextArea(c.from, c.upward), c.next) << c.from << c.upward;
    // Map 4 with variant index 2, the letter c, and area number 2 make up "04C_02".
    EXPECT_STREQ(ResourceServer::GetInstance()->FindResource(b->areas[1].groundPackage)->fileName,
                 "TMAP_GROUND_04C_02.QZE");
    // Area connections: 16 at most; an unbound one leaves the count.
    std::vector<tarnfix::QzeRecord> connections;
    for (int i = 0; i < 17; ++i)
        connections.push_back(R("BmQzBattleAreaConnectionInfo", 8).i32(0, i));
    KdScene* c = load(connections);
    EXPECT_EQ(b->areaConnectionCount, 16);
    unload(c);
    // Unloading nulls the pointers but leaves the count at 16, so a loop over the connections has
    // to test each entry for null.
    EXPECT_EQ(b->areaConnectionCount, 16);
    EXPECT_EQ(b->areaConnections[0], nullptr);
}

TEST_F(BmBattleSetupTest, TheVariantFlagChoosesTheSecondVariant) {
    TaskSystem tasks;
    Task* root = new Task(&tasks);
    auto* flags = new ScriptParamManager(root);
    flags->InitFlags(16, 16, 4, 4, 4, 4);
    // The record is loaded once, before any flag is set. GetMapVariant reads the flag on each
    // call, which is how one record can answer 1 and 4 in turn.
    KdScene* withFlag = load({R("BmQzMissionDetailedInfo", 448).i32(16, 1).i32(20, 3).i32(24, 4)});
    BmBattleInfo* b = BmGetBattleInfo();
    struct Case {
        ScriptValue value;
        int32_t variant;
    };
    // The flag counts as an integer, and any value other than 0 selects the second variant. So 0.5
    // becomes 0 and keeps variant 1, -1.5 becomes -1 and selects 4, and a string counts as unset.
    const Case cases[] = {
        {ScriptValue::Int(0), 1},       {ScriptValue::Int(2), 4},
        {ScriptValue::Float(0.5f), 1},  // truncates to 0
        {ScriptValue::Float(-1.5f), 4}, {ScriptValue::String("x"), 1},
    };
    for (const Case& c : cases) {
        SetScriptFlag(ScriptParamManager::kGame, 3, c.value);
        EXPECT_EQ(b->GetMapVariant(), c.variant) << c.value.Format().Text();
    }
    // Flag id -1: the first variant whatever the flags hold.
    unload(withFlag);
    // Flag 3 is set to a value that chose the second variant before, so the answer 1 can come only
    // from the record's flag id -1.
    SetScriptFlag(ScriptParamManager::kGame, 3, ScriptValue::Int(1));
    load({R("BmQzMissionDetailedInfo", 448).i32(16, 1).i32(20, -1).i32(24, 4)});
    EXPECT_EQ(b->GetMapVariant(), 1);
    // The manager is deleted before the root task it was created under, and both go before the
    // task system, which lives until the end of the scope.
    delete flags;
    delete root;
}

TEST_F(BmBattleSetupTest, SpawnSourcesDrawKindsOrFixedUnitsInTurn) {
    auto source = [](std::vector<int32_t> kinds, std::vector<std::pair<int32_t, int32_t>> fixed,
                     int32_t id) {
        R r("BmQzStrategicReinforceInfo", 116);
        // Three lists of eight words follow one another: kinds at 16, fixed characters at 48 and
        // fixed vehicles at 80. They start at -1 because that marks an unused place, while 0 could
        // pass for an id.
        for (int i = 0; i < 8; ++i)
            r.i32(16 + 4 * i, -1).i32(48 + 4 * i, -1).i32(80 + 4 * i, -1);
        for (size_t i = 0; i < kinds.size(); ++i)
            r.i32(16 + 4 * uint32_t(i), kinds[i]);
        for (size_t i = 0; i < fixed.size(); ++i)
            r.i32(48 + 4 * uint32_t(i), fixed[i].first).i32(80 + 4 * uint32_t(i), fixed[i].second);
        return r.i32(112, id).i16(8, 5).i16(10, 5).i16(12, 5).i16(14, 5);
    };
    // Kinds 3 and 5 (each one vehicle slot of the NPC table), fixed units, and nothing.
    R table("BmQzPlacementArmsKindTable", 96);
    // The table is four columns of six words. Vehicles stand at 24 and their kinds at 48, so the
    // writes below give vehicle 30 kind 3 in row 0 and vehicle 50 kind 5 in row 1.
    for (int s = 0; s < 6; ++s)
        table.i32(4 * s, -1).i32(24 + 4 * s, -1).i32(48 + 4 * s, -1).i32(72 + 4 * s, 0);
    table.i32(24, 30).i32(48, 3).i32(28, 50).i32(52, 5);
    load({R("BmQzPlacementUnitTypeInfo", 8).i32(0, 3).i32(4, 1),
          R("BmQzPlacementUnitTypeInfo", 8).i32(0, 5).i32(4, 1)});
    load({table, source({3, 5}, {}, 1), source({}, {{12, -1}, {-1, 4}}, 2), source({}, {}, 3)});
    EXPECT_EQ(ErrorDialogLastCode(), 10528);  // the third has neither
    BmBattleInfo* b = BmGetBattleInfo();
    // The source that raised the error is still counted and keeps its entry; it just has nothing
    // to draw.
    ASSERT_EQ(b->reinforcementCount, 3);
    // Not findable until the map sets their map objects.
    EXPECT_EQ(BmFindReinforcement(1), nullptr);
    // The position sits at floats 6 to 8. The entries store only a pointer to this array, so it
    // has to outlive their use.
    const float object[12] = {0, 0, 0, 0, 0, 0, 1.5f, 2.5f, 3.5f, 4, 5, 6};
    for (BmReinforceEntry& e : b->reinforcements)
        e.mapObject = reinterpret_cast<const uint8_t*>(object);
    BmReinforceEntry* kinds = BmFindReinforcement(1);
    ASSERT_NE(kinds, nullptr);
    int32_t ch = 0, veh = 0;
    // The kinds take turns and start over after the last: kind 3 gives vehicle 30, kind 5 gives
    // 50, then kind 3 again gives 30.
    for (int32_t expected : {30, 50, 30}) {
        EXPECT_EQ(kinds->DrawUnit(&ch, &veh), 1);
        EXPECT_EQ(veh, expected);
    }
    EXPECT_EQ(kinds->produced, 3);
    struct Draw {
        int32_t answer, ch, veh;
    };
    BmReinforceEntry* fixed = BmFindReinforcement(2);
    // The answer tells which output counts: 0 for a character, 1 for a vehicle, with the other
    // output set to -1. The two pairs alternate like the kinds do.
    for (const Draw& d : {Draw{0, 12, -1}, Draw{1, -1, 4}, Draw{0, 12, -1}}) {
        EXPECT_EQ(fixed->DrawUnit(&ch, &veh), d.answer);
        EXPECT_EQ(ch, d.ch);
        EXPECT_EQ(veh, d.veh);
    }
    EXPECT_EQ(BmFindReinforcement(3)->DrawUnit(&ch, &veh), -1);
    EXPECT_EQ(BmFindReinforcement(3)->GetMapObjectByte(), 0);
    // A draw that answers -1 does not raise the produced count.
    EXPECT_EQ(BmFindReinforcement(3)->produced, 0);
    float at[4];
    fixed->GetPosition(at);
    EXPECT_FLOAT_EQ(at[0], 1.5f);
    // The fourth component is set to 0 and not copied; the array holds 4 at that place.
    EXPECT_FLOAT_EQ(at[3], 0.0f);
    EXPECT_EQ(fixed->ai.GetScript(0) != 0, true);
    slg().SetMissionId(-1);
    EXPECT_EQ(b->reinforcementCount, 0);
    // The entry itself lives inside the battle info, so the pointer can still be read after the
    // count went to 0, and it shows that the scripts were released as well.
    EXPECT_EQ(fixed->ai.GetScript(0), 0u);

    // A package unloaded before the map placed its reinforcement releases it all the same.
    KdScene* early = load({source({}, {{12, -1}}, 4)});
    ASSERT_EQ(b->reinforcementCount, 1);
    EXPECT_NE(b->reinforcements[0].ai.GetScript(0), 0u);
    unload(early);
    EXPECT_EQ(b->reinforcements[0].record, nullptr);
    EXPECT_EQ(b->reinforcements[0].ai.GetScript(0), 0u);
}

TEST_F(BmBattleSetupTest, PlacementsHoldTwelveGimmicksAndOneHundredFiftyUnits) {
    EXPECT_EQ(slg().AddPlacedUnit(), nullptr);  // no battle yet
    slg().StartBattle();
    // The first refusal comes at the thirteenth gimmick, and the 151st unit is refused likewise.
    // Both limits answer null, so callers must test the pointer.
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(slg().AddPlacedGimmick(), nullptr) << i;
    EXPECT_EQ(slg().AddPlacedGimmick(), nullptr);
    for (int i = 0; i < 150; ++i)
        ASSERT_NE(slg().AddPlacedUnit(), nullptr) << i;
    EXPECT_EQ(slg().AddPlacedUnit(), nullptr);
    // A placement record: used, kind 2, position, placement id 44, influence 1, value 9 and
    // heading 2 of 90, 45 and 180 degrees; its AI block names scripts of its own.
    std::vector<uint8_t> r(208, 0);
    // Copies the bytes of v to any offset, aligned or not. The width written is that of v's type,
    // which is why the calls below cast their integers.
    auto put = [&](uint32_t at, auto v) { std::memcpy(r.data() + at, &v, sizeof(v)); };
    put(4, int32_t(1));
    r[17] = 2;
    put(24, 10.0f);
    put(64 + 12, int32_t(44));
    put(64 + 20, int32_t(9));
    // The second part of the record starts at 64. Its three heading tables hold eight floats each,
    // 32 bytes apart at 28, 60 and 92, so heading 2 lies 8 bytes into each table.
    put(64 + 28 + 8, 90.0f);
    put(64 + 60 + 8, 45.0f);
    put(64 + 92 + 8, 180.0f);
    r[64 + 125] = 1;
    for (uint32_t s = 0; s < 4; ++s)
        put(192 + 8 + 2 * s, int16_t(1000 + s));
    BmPlacedUnit& u = slg().placedUnits[3];
    // The index passed in ties the unit to the AI parameters of the same index, so it has to be
    // the unit's own place in the array.
    u.Set(r.data(), 3);
    EXPECT_EQ(u.flags, 1);
    EXPECT_EQ(u.kind, 2);
    EXPECT_FLOAT_EQ(u.position[0], 10.0f);
    EXPECT_EQ(u.ai, &slg().aiUnitParams[3]);
    EXPECT_NE(u.ai->GetScript(0), 0u);
    // The search takes a placement id and answers an array index, or -1 when no unit carries the
    // id.
    EXPECT_EQ(slg().FindPlacedUnit(44), 3);
    EXPECT_EQ(slg().FindPlacedUnit(45), -1);
    EXPECT_EQ(u.GetValue(), 9);
    // Bit 8 hides the value: the record still holds 9, but GetValue answers 0.
    u.flags |= 8;
    EXPECT_EQ(u.GetValue(), 0);
    int32_t heading[3];
    ASSERT_EQ(u.GetHeading(2, heading), 1);
    EXPECT_EQ(heading[0], 16384);
    EXPECT_EQ(heading[1], 8192);
    // 180 degrees is 32768, one more than a signed 16-bit number can hold, so headings need the
    // wider type.
    EXPECT_EQ(heading[2], 32768);
    EXPECT_EQ(u.GetHeading(8, heading), 0);
    EXPECT_EQ(u.GetSide(), -1);  // influence 1 has no bound record: its side is -1
    // EndBattle takes the placed units away, so u must not be used from here on. The AI parameters
    // stay in the game info, with their scripts released.
    slg().EndBattle();
    EXPECT_EQ(slg().placedUnits, nullptr);
    EXPECT_EQ(slg().aiUnitParams[3].GetScript(0), 0u);
}

TEST_F(BmBattleSetupTest, TheCommonResourcesHoldOneHundredTwentyEight) {
    ResourceServer* rs = ResourceServer::GetInstance();
    BmMapSceneInfo scene;
    EXPECT_EQ(BmMapSceneInfo::GetInstance(), &scene);
    scene.areaIndex = [] { return 2; };
    const int32_t param[6] = {1, 2, 3, 4, 0, 0};
    // Area -1 stands for the current one, which the callback above reports as 2, so the words land
    // in area 2 while area 0 keeps its default of 30000.
    scene.SetAreaParam(reinterpret_cast<const uint8_t*>(param), -1);
    EXPECT_EQ(scene.GetAreaParam(2).words[3], 4);
    EXPECT_FLOAT_EQ(scene.GetAreaParam(0).floats[1], 30000.0f);
    // Packages of one name in two locations are two resources; only the common one matches.
    const uint64_t a = RcsvCreateResource(12, "./data/qz", "shared.qze", 1);
    const uint64_t elsewhere = RcsvCreateResource(12, "./test/mission/qz", "shared.qze", 1);
    const uint64_t other = RcsvCreateResource(12, "./data/qz", "other.qze", 1);
    ASSERT_NE(a, elsewhere);
    scene.AddResource(a);
    EXPECT_EQ(scene.FindResourceId(a), a);
    EXPECT_EQ(scene.FindResourceId(elsewhere), 0u);
    EXPECT_EQ(scene.FindResourceId(other), 0u);
    EXPECT_EQ(scene.FindResourceId(0), 0u);
    // Adding the same handle again is not filtered out. Each call takes a place, so 127 more calls
    // after the first fill all 128.
    for (int i = 1; i < 128; ++i)
        scene.AddResource(a);
    EXPECT_EQ(scene.GetResourceCount(), 128);
    // The last code is cleared so that 6010 can come only from the 129th call, which is refused
    // and leaves the count alone.
    ErrorDialogClear();
    scene.AddResource(a);
    EXPECT_EQ(ErrorDialogLastCode(), 6010);
    EXPECT_EQ(scene.GetResourceCount(), 128);
    (void)rs;
}

TEST_F(BmBattleSetupTest, CameraDefaultsAnglesAndRuleBytes) {
    const BmSlgCameraInfo* cam = BmGetSlgCameraInfo();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(cam->offsets[i][1], 200.0f);
        EXPECT_FLOAT_EQ(cam->offsets[i][2], 200.0f);
        EXPECT_FLOAT_EQ(cam->offsets[i][3], 1.0f);
    }
    // In units of 65536 to a turn these are 50, 50, 30 and 100 degrees, with the fraction dropped:
    // 50 * 65536 / 360 = 9102.2.
    const int32_t defaults[4] = {9102, 9102, 5461, 18204};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cam->angles[i], defaults[i]) << i;
    KdScene* s = load({R("BmQzSlgCameraInfo", 92).f32(8, 45.0f).f32(32, 7.0f).f32(88, 90.0f)});
    EXPECT_EQ(cam->angles[0], 8192);
    EXPECT_EQ(cam->angles[3], 16384);
    EXPECT_FLOAT_EQ(cam->offsets[1][1], 7.0f);
    EXPECT_FLOAT_EQ(cam->offsets[0][1], 200.0f);
    // Unloading clears the record pointer only; the angles already converted from it stay in use.
    unload(s);
    EXPECT_EQ(cam->record, nullptr);
    EXPECT_EQ(cam->angles[0], 8192);  // kept

    // Rule byte 2: byte 64 in other missions, 78 in missions of kind 4.
    slg().SetMissionId(5);
    EXPECT_EQ(slg().GetRuleByte(2), 0);  // no records yet
    // The two sets of rule bytes lie 14 bytes apart, so rule 2 is at 64 or at 78. Rules run from 0
    // to 13, and 14 and -1 answer 0.
    load({R("BmQzSlgInfo", 90).i8(64, 11).i8(78, 22), R("BmQzMissionInfo", 72).i16(64, 5)});
    EXPECT_EQ(slg().GetRuleByte(2), 11);
    // The entry is emptied by hand so that the next record of mission 5 meets a free place and is
    // not treated as a duplicate.
    gi_->missions[5].record = nullptr;
    load({R("BmQzMissionInfo", 72).i32(0, 4).i16(64, 5)});
    EXPECT_EQ(slg().GetRuleByte(2), 22);
    EXPECT_EQ(slg().GetRuleByte(14), 0);
    EXPECT_EQ(slg().GetRuleByte(-1), 0);

    // Landforms, gaze points and buddy pairs by their indexes.
    const std::string out = capture([&] {
        load({R("BmQzSlgLandformInfo", 8).i32(0, -1), R("BmQzSlgLandformInfo", 8).i32(0, 10),
              R("BmQzSlgLandformInfo", 8).i32(0, 11),
              R("BmQzTargetModeGazeFixedInfo", 52).i32(0, 28).f32(4, 3.0f),
              R("BmQzTargetModeGazeFixedInfo", 52).i32(0, 29).f32(4, 9.0f),
              R("BmQzSlgBuddyEffectParam", 12).i32(0, 10).f32(4, 0.5f).f32(8, 0.75f)});
    });
    EXPECT_NE(out.find("[ERROR][GameInfo] SlgLandformInfo: Invalid landform type."),
              std::string::npos);
    EXPECT_NE(slg().landforms[10], nullptr);
    // The record supplies the first component, while the fourth is 1 both here and in row 0, which
    // no record touched.
    EXPECT_FLOAT_EQ(slg().gaze[28][0][0], 3.0f);
    EXPECT_FLOAT_EQ(slg().gaze[28][0][3], 1.0f);
    EXPECT_FLOAT_EQ(slg().gaze[0][0][3], 1.0f);
    EXPECT_FLOAT_EQ(slg().buddyPairs[10][1], 0.75f);
}

TEST_F(BmBattleSetupTest, RewardsOrderTheRecordsAndCapTheBattleItems) {
    BmBattleResult* result = BmGetBattleResult();
    EXPECT_EQ(BmBattleResult::DrawKind(), 1);  // no common record
    slg().SetMissionId(7);
    // Rank limits (5, 8, 12, 20), money base 100; five to five battle items from pool index 0;
    // the first pool entry is common (two of it at rank 0); rank factor 0.5 for rank 0; item
    // kinds weigh (0, 0, 0).
    R common("BmQzResultCommonInfo", 89);
    common.f32(0, 0.5f).i8(62, 5).i8(63, 5).i8(64, 1).i8(65, 0).i8(66, 0).i8(73, 2).i8(77, 2);
    load({common,
          R("BmQzResultInfo", 80)
              .i16(4, 7)
              .i32(12, 100)
              .i32(16, 5)
              .i32(20, 8)
              .i32(24, 12)
              .i32(28, 20),
          R("BmQzResultItemTable", 64).i16(4, 7).i16(6, -1).i16(8, -1).i16(12, 33)});
    ASSERT_TRUE(result->IsItemTableValidated());
    // Without a common record, and likewise with a record whose kind weights are all 0, the draw
    // settles on kind 1.
    EXPECT_EQ(BmBattleResult::DrawKind(), 1);
    EXPECT_EQ(BmGetResultCommonKindWeight(0), 0);
    // Counters stop at 99999. The counter then goes back to 0, so the large figure is not left
    // standing when the reward is computed.
    result->SetCounter(1, 150000);
    EXPECT_EQ(result->GetCounter(1), 99999);
    result->SetCounter(1, 0);

    // Equal counts: the later stamp comes first.
    result->AddRecord(21);
    result->AddRecord(22);
    result->AddCount(21, 5);
    result->AddCount(22, 5);
    result->FinishRecords();  // neither is in the army: the best one is kept
    ASSERT_EQ(result->GetRecordCount(), 1);
    EXPECT_EQ(result->GetRecord(0)->charId, 22);
    // Every pool weighs 0: the best record draws nothing.
    EXPECT_EQ(BmBattleResult::CountRewards(*result->GetRecord(0)), 0);
    EXPECT_EQ(result->GetPoolItem(1, 2), -1);
    EXPECT_EQ(result->GetPoolWeight(0, 5), 0);

    result->ComputeReward();
    const BmBattleReward& w = result->GetReward();
    EXPECT_EQ(w.computed, 1);
    EXPECT_EQ(w.rank, 0);
    // The rank factor turns the money base into a bonus of 100 * 0.5 = 50, and the last word of
    // the group holds the total of 150.
    EXPECT_EQ(w.groups[1][1], 50);
    EXPECT_EQ(w.groups[1][7], 150);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.battleItems[i], 33) << i;
        EXPECT_EQ(w.battleItemCounts[i], 2) << i;
    }
    // Five items are due but only four places exist; the surplus one is dropped and must not run
    // over into the counter items.
    EXPECT_EQ(w.counterItems[0], -1);  // the fifth item has no place
    // The money is read just before Apply, so the check covers only the 150 added and not the
    // starting amount.
    const int32_t money = gi_->army.GetMoney();
    result->Apply();
    EXPECT_EQ(gi_->army.GetMoney(), money + 150);
    EXPECT_EQ(BmGetDevMaterial(33)->GetCount(), 8);  // four battle items of two
}

TEST_F(BmBattleSetupTest, TheBestRecordDrawsItsPoolItemAndExtraItems) {
    slg().SetMissionId(7);
    // Pool 1 (7, none) weighs (50, 0); pool 0 holds item 3 of weight 100 and unused entries.
    // The best character draws one extra item; kinds weigh (0, 0, 100).
    R info("BmQzResultInfo", 80);
    // Nine item words at 32 run parallel to nine weight bytes at 68. Entry 5 thus has its item at
    // 32 + 20 = 52 and its weight at 68 + 5 = 73. Unused items are -1, since 0 could be a real
    // item.
    info.i16(4, 7);
    for (uint32_t k = 0; k < 9; ++k)
        info.i32(32 + 4 * k, -1);
    info.i32(32, 3).i8(68, 100).i32(52, 7).i8(73, 50);
    // Each draw is left with a single non-zero weight, so the result is the same on every run.
    // Bytes 56 to 58 are filled to catch a read past the kind weights.
    load({R("BmQzResultCommonInfo", 89).i8(51, 1).i8(55, 100).i8(56, 5).i8(57, 9).i8(58, 9), info});
    BmBattleResult* result = BmGetBattleResult();
    result->AddRecord(30);
    result->AddCount(30, 4);
    result->FinishRecords();
    ASSERT_EQ(result->GetRecordCount(), 1);
    // The common weights by index: extra items of the others at 49-50, of the best at 51-52,
    // kinds 1..3 at 53-55; an index outside answers 0.
    const struct {
        int32_t (*get)(int32_t);
        int32_t index;
        int32_t weight;
    } weights[] = {
        {BmGetResultCommonExtraWeight, 0, 0},     {BmGetResultCommonBestExtraWeight, 0, 1},
        {BmGetResultCommonBestExtraWeight, 1, 0}, {BmGetResultCommonExtraWeight, 2, 0},
        {BmGetResultCommonKindWeight, 2, 100},    {BmGetResultCommonKindWeight, 3, 0},
        {BmGetResultCommonKindWeight, -1, 0},
    };
    // An index past its group would hit a neighbour: extra weight 2 would read byte 51, which
    // holds 1, and kind weight 3 would read byte 56, which holds 5. Both have to answer 0.
    for (const auto& w : weights)
        EXPECT_EQ(w.get(w.index), w.weight) << w.index;
    const BmResultRecord* r = result->GetRecord(0);
    // The pool item comes first and the extra one after it; the entry behind them keeps item -1.
    EXPECT_EQ(BmBattleResult::CountRewards(*r), 2);
    EXPECT_EQ(r->rewards[0].item, 7);
    EXPECT_EQ(r->rewards[0].kind, 3);
    EXPECT_EQ(r->rewards[1].item, 3);
    EXPECT_EQ(r->rewards[2].item, -1);
}

TEST_F(BmBattleSetupTest, RewardsFromAnotherHandheldAreCheckedBeforeTheyApply) {
    BmBattleReward& w = BmGetBattleResult()->GetReward();
    // The reward is written directly and not computed. Reset comes first, so the fields not set
    // below hold their empty values.
    w.Reset();
    w.battleItems[0] = 180;  // past the materials
    w.battleItemCounts[0] = 5;
    w.aceBlueprint = 300;
    w.aceWeapon = 0x7FFF;
    w.vehicleParts = 0x7FFF;
    w.ticketKind = 7;
    w.partnerCount = 3;
    // Apply has to compare each item, blueprint, weapon, part and ticket number with its table
    // before using it as an index, because nothing earlier in this path has done so.
    BmGetBattleResult()->Apply();
    EXPECT_EQ(gi_->army.GetArmySave()->word7852, 0u);  // an unknown ticket kind counts as 0
}

}  // namespace
