/*
 * Checks the game-information singleton against its flat save area: where each slice lies, how
 * Save and Load move the 56184-byte block through a stream, and what lookups, counters, mission
 * end and termination do. The base fixture initialises the singleton before each test and
 * terminates it afterwards, and the tests reach it through gi_. A test that calls Term itself
 * therefore runs Init again on the same area before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/BmSaveStream.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/vok/BmParamEditor.h"
#include "tarn/vok/DebugSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

class BmGameInfoTest : public GameInfoTestBase {
  protected:
    int32_t word(uint32_t at) const {
        int32_t v;
        std::memcpy(&v, gi_->GetSaveArea() + at, 4);
        return v;
    }
};

TEST_F(BmGameInfoTest, InitLaysOutTheSaveArea) {
    const uint8_t* s = gi_->GetSaveArea();
    ASSERT_EQ(s, BmGameInfoSaveArea());
    EXPECT_EQ(word(184), -1);  // gameRule
    // A 3 by 3 table of 32-bit words, 12 bytes a row, holds 2 on the diagonal and 1 elsewhere: row
    // 1, column 2 is at 55692 + 12 + 8 = 55712 and holds 1.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(word(55692 + 12 * i + 4 * j), i == j ? 2 : 1) << i << "," << j;
    for (int id = 0; id < 248; ++id)
        EXPECT_EQ(s[26508 + 32 * id + 28], 255) << id;
    // Weapon-type slices hold the current weapon code -1.
    EXPECT_EQ(s[54324], 0xFF);
    EXPECT_EQ(s[54325], 0xFF);
    // Offsets are a table's start plus index times record size. characters[247] lies at 26508 + 32
    // * 247 = 34412, and its 32 bytes end at 34444, where the clothes begin. Weapons change size
    // at 195, from 20 bytes to 2. weaponDevs[7] shares the slice of weapons[7], at 50060 + 20 * 7.
    struct Slice {
        const void* at;
        uint32_t offset;
    } slices[] = {
        {gi_->army.GetSave(), 656},
        {gi_->slg.GetSave(), 296},
        {gi_->eventCounters.Get(0), 8528},
        {gi_->eventCounters.Get(20), 8528 + 20 * 624},
        {gi_->aces[234].save, 21632 + 234},
        {gi_->missions[288].save, 21868 + 16 * 288},
        {gi_->characters[247].save, 26508 + 32 * 247},
        {gi_->clothes[11].save, 34444 + 220},
        {gi_->vehicleParts[390].save, 46144 + 3900},
        {gi_->weapons[194].save, 50060 + 20 * 194},
        {gi_->weapons[195].save, 53960},
        {gi_->weapons[376].save, 53960 + 2 * 181},
        {gi_->weaponTypes[50].save, 54324 + 800},
        {gi_->blueprints[109].save, 55144 + 109},
        {gi_->devMaterials[179].save, 55254 + 179},
        {gi_->weaponDevParts[159].save, 55434 + 159},
        {gi_->devTickets[2].save, 55594 + 2},
        {gi_->consumeItems.values, 55598},
        {gi_->osmera.save, 56048},
        {gi_->countries[2].jobs[5].save, 364 + 192 + 80},
        {gi_->orders[39].learned, 26496},
        {gi_->weaponDevs[7].save, 50060 + 140},
    };
    for (const Slice& c : slices)
        EXPECT_EQ(static_cast<const uint8_t*>(c.at) - s, c.offset);
    EXPECT_EQ(g_pBmPlayRecords, &gi_->eventCounters);
}

TEST_F(BmGameInfoTest, SaveWritesTheBlockAndLoadRestoresEverySlice) {
    std::vector<uint8_t> buffer(70000, 0xEE);
    BmSaveStream out;
    BmSaveStreamInit(&out, buffer.data(), static_cast<uint32_t>(buffer.size()));
    uint8_t* s = gi_->GetSaveArea();
    // Neighbouring bytes differ by 13 modulo 256, so a slice copied back a few bytes off shows up:
    // bytes 0, 1 and 20 hold 7, 20 and 11.
    for (uint32_t i = 0; i < 56184; ++i)
        s[i] = static_cast<uint8_t>(i * 13 + 7);
    for (uint32_t m = 0; m < 111; ++m)
        s[656 + 52 * m + 39] = 0;  // every army member slot free
    const std::vector<uint8_t> saved(s, s + 56184);
    ASSERT_EQ(gi_->Save(&out), 1);
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, buffer.data() + at, 4);
        return v;
    };
    EXPECT_EQ(u32(4), 0xA5A5A5A5u);
    EXPECT_EQ(u32(8), 0x44494742u);  // "DIGB"
    EXPECT_EQ(u32(12), 56184u);
    EXPECT_EQ(std::memcmp(buffer.data() + 16, saved.data(), 56184), 0);
    EXPECT_EQ(u32(16 + 56184), 0u);
    EXPECT_EQ(u32(56204), 0x96969696u);

    // Cleared so that matching bytes below can come only from Load.
    std::memset(s, 0, 56184);
    BmSaveStream in;
    BmSaveStreamInit(&in, buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_EQ(gi_->Load(&in), 1);
    // Every byte is back, except that the 32 bytes at +8 also start play record 0, that free
    // member slots are bound again (status 0, no weapons, no id, no kind) and that the squads'
    // names are terminated.
    std::vector<uint8_t> expected = saved;
    std::memcpy(expected.data() + 8528, saved.data() + 8, 32);
    for (uint32_t m = 0; m < 111; ++m) {
        // Of a free slot's 52 bytes, Load rewrites 16 to 39; the first 16 and the last 12 keep
        // their saved values.
        uint8_t* slot = expected.data() + 656 + 52 * m;
        std::memset(slot + 16, 0, 4);
        std::memset(slot + 20, 0xFF, 12);
        std::memset(slot + 32, 0, 4);
        slot[36] = 0xFF;
        std::memset(slot + 37, 0, 3);
    }
    // Squad build names and squad names end inside their fields.
    for (uint32_t n = 0; n < 16; ++n) {
        expected[656 + 5792 + 128 * n + 45] = 0;
        expected[656 + 5792 + 128 * n + 127] = 0;
    }
    EXPECT_EQ(std::vector<uint8_t>(s, s + 56184), expected);
    EXPECT_EQ(std::memcmp(gi_->eventCounters.Get(0), saved.data() + 8, 32), 0);

    // A stream without the block loads nothing.
    std::vector<uint8_t> empty(64, 0);
    BmSaveStream none;
    BmSaveStreamInit(&none, empty.data(), 64);
    EXPECT_EQ(gi_->Load(&none), 0);
    EXPECT_EQ(gi_->Save(&none), 0);
}

TEST_F(BmGameInfoTest, BondsStayOutOfThePlayRecords) {
    const uint8_t* s = gi_->GetSaveArea();
    const std::vector<uint8_t> before(s + 8528, s + 8528 + 13104);
    gi_->SetCharacterBond(104, 244, 1);
    gi_->SetCharacterBond(244, 244, 1);
    EXPECT_EQ(gi_->GetCharacterBond(104, 244), 1);
    EXPECT_EQ(gi_->GetCharacterBond(244, 104), 1);
    EXPECT_EQ(std::vector<uint8_t>(s + 8528, s + 8528 + 13104), before);
    // Ids without a bond slot.
    for (int id : {0, 105, 241, 245})
        EXPECT_EQ(gi_->GetCharacterBond(id, 1), 0) << id;
}

TEST_F(BmGameInfoTest, CharacterLookupsReportUnboundEntries) {
    TaskSystem sys;
    Task root(&sys);
    std::string out = capture([&] {
        EXPECT_EQ(gi_->GetCharacter(0), nullptr);
        EXPECT_EQ(gi_->GetCharacter(248), nullptr);
    });
    EXPECT_EQ(out.find("ErrorDialog"), std::string::npos);
    DebugSystem debug(&root);
    // An entry in range but without a record is reported and still returned, so a caller must not
    // take a non-null answer as proof of a record.
    out = capture([&] { EXPECT_EQ(gi_->GetCharacter(5), &gi_->characters[5]); });
    EXPECT_NE(out.find("**** ErrorDialog: ID=0, CODE=650, PC="), std::string::npos) << out;
    EXPECT_NE(out.find(", 5 ****"), std::string::npos) << out;
    out = capture([&] { gi_->GetCharacter(6); });
    EXPECT_NE(out.find("ID=1, CODE=650"), std::string::npos) << out;
}

TEST_F(BmGameInfoTest, StringPoolAndCustomCharacters) {
    const std::string first(200, 'a');
    ASSERT_STREQ(gi_->AddPoolString(first.c_str()), first.c_str());
    EXPECT_EQ(gi_->stringPool.used, 201);
    // 55 bytes are left: 54 characters and the terminator fit, one more does not.
    const std::string tooLong(55, 'c');
    // A refused string answers an empty string, not null, and leaves the pool's count alone, so a
    // shorter one can still be added.
    EXPECT_STREQ(gi_->AddPoolString(tooLong.c_str()), "");
    EXPECT_EQ(gi_->stringPool.used, 201);
    const std::string exact(54, 'b');
    EXPECT_STREQ(gi_->AddPoolString(exact.c_str()), exact.c_str());
    EXPECT_EQ(gi_->stringPool.used, 256);
    EXPECT_EQ(gi_->AddPoolString(nullptr), nullptr);

    gi_->stringPool.used = 0;
    uint8_t record[160] = {};
    // There are eight custom characters; a ninth request answers null until EndMission makes all
    // eight available again.
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(gi_->AllocCustomChar(record), nullptr) << i;
    EXPECT_EQ(gi_->AllocCustomChar(record), nullptr);
    gi_->EndMission();
    for (int i = 0; i < 8; ++i)
        EXPECT_NE(gi_->AllocCustomChar(record), nullptr) << i;
}

TEST_F(BmGameInfoTest, RulesCountersAndSharedLevels) {
    EXPECT_EQ(gi_->IsFlagSet(4), 1);
    // Bit n of the mask switches off flag n: 0x10 is 1 << 4, so flag 4 reads 0 and flag 3 is
    // untouched.
    gi_->slg.battleInfo.suppressMask = 0x10;
    EXPECT_EQ(gi_->IsFlagSet(4), 0);
    EXPECT_EQ(gi_->IsFlagSet(3), 1);
    EXPECT_EQ(gi_->IsCounterSeen(20), 0);
    gi_->SetCounterSeen(20, 1);
    EXPECT_EQ(word(46136), 0);
    EXPECT_EQ(BmGameInfo::GetGroupArmsKind(5, 0), 35);
    EXPECT_EQ(BmGameInfo::GetGroupArmsKind(2, 7), -1);
    EXPECT_EQ(BmGameInfo::GetGroupArmsKind(2, -1), -1);
    // Shared levels need country 0's arms-kind record.
    gi_->SetSharedArmsLevel(16, 200);
    EXPECT_EQ(gi_->GetSharedArmsLevel(16), 0);
    load({R("BmQzArmsKindInfo", 144).i32(0, 16).i32(12, 0).i32(16, 2)});
    gi_->SetSharedArmsLevel(16, 200);
    // The level is capped at 25. Levels are bytes in rows of seven, so arms kind 16 = 7 * 2 + 2 is
    // stored at 55732 + 16 = 55748.
    EXPECT_EQ(gi_->GetSharedArmsLevel(16), 25);
    EXPECT_EQ(gi_->GetSaveArea()[55732 + 7 * 2 + 2], 25);
}

TEST_F(BmGameInfoTest, EndMissionKeepsLearnedOrdersAndResetsRecordsForKindFour) {
    BmUnitGroup& group = gi_->army.GetUnitGroup();
    group.LearnOrder(7);
    group.GetSave()->classKey = 3;
    group.GetSave()->bonusParameter = 2;
    uint8_t kind2[16] = {2}, kind4[16] = {4};
    gi_->slg.SetMissionId(12);
    gi_->missions[12].record = kind2;
    gi_->EndMission();
    EXPECT_EQ(group.IsOrderLearned(7), 1);
    EXPECT_EQ(group.HasClassBonus(), 0);
    EXPECT_EQ(group.GetSave()->bonusParameter, -1);

    // The name goes to +8 of the save area, not into record 0. After the reset record 0 carries
    // it, taken from there, while record 3's counter is 0.
    std::memcpy(gi_->GetSaveArea() + 8, "Captain", 8);
    gi_->eventCounters.Get(3)->counter = 9;
    gi_->missions[12].record = kind4;
    gi_->EndMission();
    EXPECT_EQ(gi_->eventCounters.Get(3)->counter, 0);
    EXPECT_STREQ(gi_->eventCounters.Get(0)->name, "Captain");
    // The record is a local array, so the pointer is cleared before the array goes out of scope
    // and the base's tear-down runs.
    gi_->missions[12].record = nullptr;
}

// Fixed vehicles by kind (the record's second word) and by index, where an unbound entry is
// reported and still returned.
TEST_F(BmGameInfoTest, FixedVehiclesByKindAndByIndex) {
    struct Bound {
        int slot, id, kind;
    };
    // Slots 0 and 5 share kind 3, so n counts matches in slot order: n = 0 finds slot 0, n = 1
    // passes slot 2 and finds slot 5, n = 2 finds nothing.
    const Bound bound[] = {{0, 9, 3}, {2, 10, 5}, {5, 11, 3}};
    uint8_t records[3][112] = {};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(records[i], &bound[i].id, 4);
        std::memcpy(records[i] + 4, &bound[i].kind, 4);
        gi_->fixedVehicles[bound[i].slot].fixed = records[i];
    }
    struct ByKind {
        int kind, n, slot;  // slot -1: none
    };
    for (const ByKind& c : {ByKind{3, 0, 0}, ByKind{3, 1, 5}, ByKind{3, 2, -1}, ByKind{5, 0, 2},
                            ByKind{5, 1, -1}, ByKind{7, 0, -1}}) {
        BmFixedVehicleEntry* e = gi_->FindFixedVehicleByKind(c.kind, c.n);
        EXPECT_EQ(e, c.slot < 0 ? nullptr : &gi_->fixedVehicles[c.slot]) << c.kind << "/" << c.n;
    }
    struct ByIndex {
        int index, slot, code;  // code 0: no report
    };
    // Index 2 is bound and gives no report; 1 and 7 are unbound. Index 8 is past the last entry
    // and gives null with a report, while -1 gives null silently.
    for (const ByIndex& c : {ByIndex{2, 2, 0}, ByIndex{1, 1, 653}, ByIndex{7, 7, 653},
                             ByIndex{8, -1, 653}, ByIndex{-1, -1, 0}}) {
        ErrorDialogClear();
        BmFixedVehicleEntry* e = gi_->GetFixedVehicleByIndex(c.index);
        EXPECT_EQ(e, c.slot < 0 ? nullptr : &gi_->fixedVehicles[c.slot]) << c.index;
        EXPECT_EQ(ErrorDialogLastCode(), c.code) << c.index;
    }
    gi_->Term();
    EXPECT_EQ(gi_->FindFixedVehicle(9), nullptr);  // termination unbinds the entries
    gi_->Init(BmGameInfoSaveArea());
}

// Termination closes the parameter editor's open page before the tables go.
TEST_F(BmGameInfoTest, TermClosesTheParameterEditorsPage) {
    TaskSystem sys;
    Task root(&sys);
    auto* editor = new BmParamEditor(&root);
    editor->Open();
    ASSERT_NE(editor->GetRoot(), nullptr);
    gi_->Term();
    EXPECT_EQ(editor->GetRoot(), nullptr);
    gi_->Init(BmGameInfoSaveArea());
}

// The collision server's debug drawing shows the group the battle settings name (none, -1, by
// default).
TEST_F(BmGameInfoTest, CollisionDebugGroupComesFromTheBattleSettings) {
    BmGameHeapsCreate();
    {
        // This block ends the task tree while the heaps still exist.
        TaskSystem sys;
        Task root(&sys);
        auto* server = new KdCollisionServer(&root, 4);
        server->DebugDraw();
        // The top byte of the draw word carries the group, so the default -1 shows as 0xFF and
        // group 2 as 2.
        EXPECT_EQ(server->GetDrawWord() >> 24, 0xFFu);
        gi_->slg.collisionDebugGroup = 2;
        server->DebugDraw();
        EXPECT_EQ(server->GetDrawWord() >> 24, 2u);
    }
    BmGameHeapsDestroy();
}

TEST_F(BmGameInfoTest, MasksAndIndexesOutsideTheirRanges) {
    EXPECT_EQ(BmOrderBit(39), uint64_t(1) << 39);
    // Orders run from 0 to 39. Out-of-range indexes must be caught before the shift, since
    // shifting a 64-bit value by 64 or by a negative count is undefined in C++.
    EXPECT_EQ(BmOrderBit(40), 0u);
    EXPECT_EQ(BmOrderBit(-1), 0u);
    EXPECT_EQ(BmOrderBit(64), 0u);
    EXPECT_EQ(BmStatusBit(20), 0x100000u);
    EXPECT_EQ(BmStatusBit(21), 0u);
    EXPECT_EQ(BmStatusBit(-1), 0u);
    EXPECT_EQ(BmStatusBit(40), 0u);
    EXPECT_EQ(BmGetPotential(-1), nullptr);
    EXPECT_EQ(BmGetPotential(334), nullptr);
    EXPECT_EQ(BmGetPotential(366), nullptr);
    EXPECT_EQ(BmGetAceEntry(235), nullptr);
    EXPECT_EQ(BmGetOrder(-1), nullptr);
    EXPECT_EQ(gi_->GetFixedCharByIndex(96), nullptr);
    // 652 comes from the lookup just above, so no call that may report can go between the two.
    EXPECT_EQ(ErrorDialogLastCode(), 652);
}

}  // namespace
