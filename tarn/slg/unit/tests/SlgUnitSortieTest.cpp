// Units from the sortie records: the map's user placement points become the battle's sortie
// records as the mission's rows allow, and the sortie pass gives each record its member and a
// unit where the record stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

using namespace unittest;

namespace {

template <typename T>
T at(const void* record, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
    return v;
}

class SlgUnitSortieTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        // Placement rows: point 1 value 7, point 2 value 8 (ten-row list), point 3 a negative
        // value, point 2 again in the two-row list with value 9; no fixed points.
        R mission("BmQzMissionDetailedInfo", 456);
        for (uint32_t i = 0; i < 10; ++i)
            mission.i32(124 + 4 * i, -1).i32(84 + 4 * i, 0);
        for (uint32_t i = 0; i < 5; ++i)
            mission.i32(180 + 4 * i, -1);
        mission.i32(124, 1).i32(84, 7).i32(128, 2).i32(88, 8).i32(132, 3).i32(92, -1);
        mission.i32(172, 2).i32(164, 9).i32(176, -1).i32(220, -1).i32(224, -1).i32(432, -1);
        load({mission});
        load({R("BmQzMapObjectInfo", 16).i32(0, 40), R("BmQzMapObjectInfo", 16).i32(0, 41)});
        slg_ = BmGetSlgGameInfo();
        slg_->StartBattle();
        for (int8_t i = 0; i < 2; ++i) {
            slg_->battleInfo.influences[i].number = i;
            slg_->battleInfo.influences[i].side = i;
            slg_->battleInfo.influences[i].bound = 1;
        }
        // Influence 0 takes its units from the sortie records.
        slg_->battleInfo.influences[0].phase[34] = 1;
        SlgUnitSystem::Destroy();
        network_ = new NetworkProcess(root_);
        SlgUnitLink();
        ErrorDialogClear();
    }
    void TearDown() override {
        delete network_;
        SlgSetBootUnitHooks(nullptr);
        SlgSetBootMapHooks(nullptr);
        SlgSetMemberTableHandler(nullptr);
        UnitTestBase::TearDown();
    }
    tarnfix::MapDbRecord userPoint(int32_t instance, int32_t placementId, int32_t charId,
                                   int32_t vehicleId, int8_t influence = 0) {
        tarnfix::MapDbRecord r;
        r.instanceId = instance;
        r.area = 1;
        r.mapObjectId = 40;
        r.position[0] = float(10 * instance);
        r.position[2] = -5.0f;
        r.rotation[1] = 8192 * instance;
        r.payload = tarnfix::userPointRecord(placementId, 3, charId, 0, vehicleId, influence);
        return r;
    }
    void read(const tarnfix::MapDb& db) {
        const tarnfix::Bytes image = tarnfix::mapDatabase(db);
        SlgMapDataServer* maps = SlgMapDataServer::Create();
        ASSERT_TRUE(maps->LoadDatabase(image.data(), uint32_t(image.size())));
        SlgRegisterPlacementPoints(*maps);
    }
    BmSlgGameInfo* slg_ = nullptr;
    NetworkProcess* network_ = nullptr;
};

TEST_F(SlgUnitSortieTest, UserPointsBecomeSortieRecordsByTheMissionsRows) {
    tarnfix::MapDb db;
    db.records = {userPoint(1, 1, 5, -1), userPoint(2, 2, -1, 3), userPoint(3, 3, 5, -1),
                  userPoint(4, 4, 5, -1)};
    // An NPC point without requirements (influence 1 at 125) becomes a placed unit.
    tarnfix::MapDbRecord npc;
    npc.instanceId = 9;
    npc.mapObjectId = 41;
    npc.payload.assign(144, 0);
    for (size_t o = 0; o < 20; o += 4)
        std::memset(npc.payload.data() + o, 0xFF, 4);
    npc.payload[125] = 1;
    db.records.push_back(npc);
    read(db);
    // Point 3's row has a negative value (row 2 reported); point 4 has no row.
    EXPECT_EQ(ErrorDialogLastCode(), 10524);
    EXPECT_STREQ(ErrorDialogLastText(), "2");
    ASSERT_EQ(slg_->sortieCount, 2);
    EXPECT_EQ(slg_->placedUnitCount, 1);
    EXPECT_EQ(slg_->placedUnits[0].data[125], 1);
    // The record as the sortie pass reads it, by its offsets.
    const void* r = &slg_->sortieRecords[0];
    EXPECT_EQ(at<int32_t>(r, 0), 1);
    EXPECT_EQ(at<int32_t>(r, 4), 3);
    EXPECT_EQ(at<int32_t>(r, 8), 5);
    EXPECT_EQ(at<int32_t>(r, 16), -1);
    EXPECT_EQ(at<int8_t>(r, 20), 0);
    EXPECT_EQ(at<float>(r, 32), 10.0f);
    EXPECT_EQ(at<float>(r, 40), -5.0f);
    EXPECT_EQ(at<int32_t>(r, 52), 8192);
    EXPECT_EQ(at<int32_t>(r, 64), -1);
    EXPECT_EQ(at<uint8_t>(r, 68), 255);
    EXPECT_EQ(at<int32_t>(r, 72), 7);
    EXPECT_EQ(at<int32_t>(r, 76), -1);
    EXPECT_EQ(at<uint8_t>(r, 80), 1);
    EXPECT_EQ(at<int8_t>(r, 81), 1);
    // Point 2 takes its value from the two-row list, which is searched last.
    EXPECT_EQ(slg_->sortieRecords[1].placementValue, 9);
    EXPECT_EQ(slg_->sortieRecords[1].vehicleId, 3);
}

TEST_F(SlgUnitSortieTest, NpcPointsSkipTheirMaskedAreaAndUnnamedStrongholds) {
    // Area 1's variant byte 33 selects mask bit 1; stronghold record names points 7 and 12.
    uint8_t area[16] = {};
    area[10] = 33;
    slg_->battleInfo.areas[1].record = area;
    uint8_t stronghold[132] = {};
    const int32_t names[2] = {12, 7};
    std::memcpy(stronghold + 124, names, sizeof names);
    slg_->battleInfo.strongholds[0].stronghold = stronghold;
    slg_->battleInfo.strongholdCount = 1;
    struct Case {
        uint8_t mask, flags, influence;
        int32_t strongholdId;
        bool placed;
    };
    const Case cases[] = {
        {0x02, 0, 1, -1, false},   // the area's bit is set
        {0xFD, 0, 1, -1, true},    // every other bit
        {0x00, 0x2, 1, 7, true},   // named by the stronghold (second id)
        {0x00, 0x2, 1, 8, false},  // not named
        {0x00, 0, 255, -1, false},
    };
    tarnfix::MapDb db;
    for (uint8_t i = 0; i < 5; ++i) {
        tarnfix::MapDbRecord npc;
        npc.instanceId = 20 + i;
        npc.area = 1;
        npc.mapObjectId = 41;
        npc.payload.assign(144, 0);
        for (size_t o = 0; o < 20; o += 4)
            std::memset(npc.payload.data() + o, 0xFF, 4);
        std::memcpy(npc.payload.data() + 12, &cases[i].strongholdId, 4);
        npc.payload[20] = i;
        npc.payload[124] = cases[i].flags;
        npc.payload[125] = cases[i].influence;
        npc.payload[126] = cases[i].mask;
        db.records.push_back(npc);
    }
    read(db);
    std::vector<int> placed;
    for (int32_t e = 0; e < slg_->placedUnitCount; ++e)
        placed.push_back(slg_->placedUnits[e].data[20]);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i)
        if (cases[i].placed)
            expected.push_back(i);
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(ErrorDialogLastCode(), 1511);
    slg_->battleInfo.areas[1].record = nullptr;
    slg_->battleInfo.strongholds[0].stronghold = nullptr;
    slg_->battleInfo.strongholdCount = 0;
}

TEST_F(SlgUnitSortieTest, ATestMissionTakesEveryPointUpToTwelve) {
    slg_->SetTestMission(1);
    tarnfix::MapDb db;
    for (int32_t i = 1; i <= 14; ++i)
        db.records.push_back(userPoint(i, 100 + i, 5, -1));
    db.records.push_back(userPoint(15, 1, 5, -1, -1));  // no influence
    read(db);
    EXPECT_EQ(slg_->sortieCount, 12);
    EXPECT_EQ(slg_->sortieRecords[11].placementId, 112);
    EXPECT_EQ(slg_->sortieRecords[0].placementValue, -1);
    EXPECT_EQ(ErrorDialogLastCode(), 1510);
}

TEST_F(SlgUnitSortieTest, TheSortiePassFindsEachRecordsMemberAndMakesItsUnit) {
    BmSlgArmyPlayer& p = slg_->players[0];
    p.Setup(0, 0);
    slg_->SetPlayer(0, &p);
    BmMember* soldier = p.GetMemberList().AddCharacter(0);
    BmMember* tank = p.GetMemberList().AddVehicle(3);
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(soldier->GetCharId(), 5);
    soldier->SetHp(100);
    tank->SetHp(100);
    tarnfix::MapDb db;
    db.records = {userPoint(1, 1, 5, -1), userPoint(2, 2, -1, 3)};
    read(db);
    // A third record of influence 1, which takes its units from the placement records, and a
    // fourth naming a character the list does not hold.
    BmSortieRecord* other = slg_->AddSortieRecord();
    other->influence = 1;
    other->characterId = 5;
    BmSortieRecord* nobody = slg_->AddSortieRecord();
    nobody->influence = 0;
    nobody->characterId = 200;
    ASSERT_EQ(slg_->sortieCount, 4);
    SlgGetBootUnitHooks().createUnits(root_);
    SlgGetBootUnitHooks().createSortieUnits(0);
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    ASSERT_NE(units, nullptr);
    EXPECT_NE(units->GetStatus() & SlgUnitSystem::kCreationPassDone, 0u);
    // Found by character id and by vehicle id: the member and the player are written back.
    for (int32_t i = 0; i < 2; ++i) {
        const BmSortieRecord& r = slg_->sortieRecords[i];
        EXPECT_EQ(r.memberId, (i == 0 ? soldier : tank)->GetMemberId()) << i;
        EXPECT_EQ(r.playerNo, 0) << i;
        EXPECT_EQ(r.flags, 0x3) << i;
    }
    EXPECT_EQ(slg_->sortieRecords[2].memberId, -1);
    EXPECT_EQ(slg_->sortieRecords[3].memberId, -1);
    int32_t pending = 0;
    for (SlgUnit* u = units->GetPendingHead(); u; u = u->hashNext) {
        ++pending;
        const bool isSoldier = u->member == soldier;
        EXPECT_EQ(*u->TagWord(), YqMakeTag(isSoldier ? "SECH" : "SEVE"));
        EXPECT_EQ(u->member->GetBattleAreaIndex(), 1);
        EXPECT_EQ(u->GetPositionRef()->x, isSoldier ? 10.0f : 20.0f);
        EXPECT_EQ(u->GetRotationRef()->y, isSoldier ? 8192 : 16384);
    }
    EXPECT_EQ(pending, 2);
    // The members are on the field now: a second pass makes no second unit.
    SlgGetBootUnitHooks().createSortieUnits(1);
    pending = 0;
    for (SlgUnit* u = units->GetPendingHead(); u; u = u->hashNext)
        ++pending;
    EXPECT_EQ(pending, 2);
    for (int i = 0; i < 200 && !SlgGetBootUnitHooks().unitsStarted(); ++i) {
        frame();
        SlgUnitSystemFrameStep();
    }
    EXPECT_EQ(SlgGetBootUnitHooks().unitsStarted(), 1);
    EXPECT_EQ(SlgGetInfluenceUnitCount(0), 2);
}

TEST_F(SlgUnitSortieTest, NetworkSortieTakesOnlyTheMembersTheRecordsName) {
    slg_->battleFlags |= 0x2;
    BmSlgArmyPlayer& p = slg_->players[0];
    p.Setup(0, 0);
    p.memberId = network_->GetLeaderId();
    slg_->SetPlayer(0, &p);
    BmMember* soldier = p.GetMemberList().AddCharacter(0);
    BmMember* tank = p.GetMemberList().AddVehicle(3);
    ASSERT_NE(tank, nullptr);
    soldier->SetHp(100);
    tank->SetHp(100);
    struct Case {
        int32_t memberId, leaderMemberId;
        int8_t playerNo;
        BmMember* made;
    };
    // No lookup by character id in network sortie; a record without ids takes the player of
    // its player number (none: -1).
    const Case cases[] = {
        {-1, -1, -1, nullptr},
        {-1, soldier->GetMemberId(), -1, soldier},
        {tank->GetMemberId(), -1, 0, tank},
    };
    for (const Case& c : cases) {
        BmSortieRecord* r = slg_->AddSortieRecord();
        r->influence = 0;
        r->characterId = 5;
        r->memberId = c.memberId;
        r->leaderMemberId = c.leaderMemberId;
        r->playerNo = c.playerNo;
    }
    SlgGetBootUnitHooks().createUnits(root_);
    SlgGetBootUnitHooks().createSortieUnits(0);
    std::vector<BmMember*> made;
    for (SlgUnit* u = SlgUnitSystem::GetInstance()->GetPendingHead(); u; u = u->hashNext)
        made.push_back(u->member);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(slg_->sortieRecords[0].memberId, -1);
    EXPECT_EQ(slg_->sortieRecords[0].flags, 0);
    EXPECT_NE(std::find(made.begin(), made.end(), soldier), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), tank), made.end());
}

TEST_F(SlgUnitSortieTest, FixedPointsNameTheArmyMemberThatTakesThem) {
    BmMember* soldier = member();
    BmMember* tank = vehicleMember();
    ASSERT_NE(tank, nullptr);
    // Point 1 is character slot 0's fixed point (character 5), point 2 the fixed vehicle 3's;
    // only fixed points are used, so point 3 (with its row) is not.
    auto* mission = const_cast<uint8_t*>(slg_->battleInfo.detailedInfo);
    const auto put = [&](uint32_t o, int32_t v) { std::memcpy(mission + o, &v, 4); };
    put(180, 1);
    put(220, 2);
    put(224, 3);
    put(92, 4);  // point 3's row value
    mission[452] = 1;
    slg_->battleInfo.characterSlots[0] = 5;
    tarnfix::MapDb db;
    db.records = {userPoint(1, 1, -1, -1), userPoint(2, 2, -1, -1), userPoint(3, 3, 5, -1)};
    read(db);
    ASSERT_EQ(slg_->sortieCount, 2);
    EXPECT_EQ(slg_->sortieRecords[0].leaderMemberId, soldier->GetMemberId());
    EXPECT_EQ(slg_->sortieRecords[1].leaderMemberId, tank->GetMemberId());
}

}  // namespace
