// The start placement: the leader's member table (2/7) loops back offline, marks the placed
// records within their area, side and type limits, and the creation pass makes their units.
#include <gtest/gtest.h>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/SvMath.h"
#include "tarn/yq/YqTag.h"

using namespace unittest;

namespace {

constexpr int32_t kNpcSoldier = 0;  // character value (arms kind) of NPC slot 0, type 0
constexpr int32_t kNpcVehicle = 3;  // vehicle id of NPC slot 1 (unit type 1)

class SlgUnitStartPlacementTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        SvSetRandSeedB(12345);
        // NPC slot 0: character value 10 of type 0; slot 1: vehicle 3 of type 1. Types 0 and 1
        // are filled by characters and vehicles. The mission asks no stance-1 or stance-2 draws.
        R npc("BmQzPlacementArmsKindTable", 96);
        for (uint32_t s = 0; s < 6; ++s)
            npc.i32(4 * s, -1).i32(24 + 4 * s, -1).i32(48 + 4 * s, -1).i32(72 + 4 * s, -1);
        npc.i32(0, kNpcSoldier).i32(48, 0).i32(28, kNpcVehicle).i32(52, 1);
        // The detailed info resets the battle set-up when it binds: it comes first.
        load({R("BmQzMissionDetailedInfo", 456).i32(432, -1)});
        load({R("BmQzPlacementUnitTypeInfo", 8),
              R("BmQzPlacementUnitTypeInfo", 8).i32(0, 1).i32(4, 1)});
        load({npc});
        slg_ = BmGetSlgGameInfo();
        slg_->StartBattle();  // the placement records' storage
        ASSERT_NE(slg_->battleInfo.detailedInfo, nullptr);
        ASSERT_TRUE(slg_->battleInfo.npcTable.IsBound());
        for (int8_t i = 0; i < 2; ++i) {
            slg_->battleInfo.influences[i].number = i;
            slg_->battleInfo.influences[i].side = i;
            slg_->battleInfo.influences[i].bound = 1;
        }
        // The battle start makes the unit system, with the lists of the bound influences.
        SlgUnitSystem::Destroy();
        network_ = new NetworkProcess(root_);
        RegisterBattlePacketTables();
        SlgUnitLink();
    }
    void TearDown() override {
        for (auto& a : slg_->battleInfo.areas)
            a.record = nullptr;
        UnregisterBattlePacketTables();
        delete network_;
        SlgSetBootUnitHooks(nullptr);
        SlgSetMemberTableHandler(nullptr);
        UnitTestBase::TearDown();
    }
    // Area `a` with per-side totals and per-type limits (-1: the side's total) and wants.
    void area(int32_t a, int8_t total0, int8_t total1, std::vector<int8_t> limits,
              std::vector<int8_t> wanted = {}) {
        uint8_t* r = areas_[a];
        std::memset(r, 0, 64);
        for (size_t t = 0; t < 10; ++t) {
            r[30 + t] = static_cast<uint8_t>(t < limits.size() ? limits[t] : 0);
            r[20 + t] = static_cast<uint8_t>(t < wanted.size() ? wanted[t] : 0);
        }
        r[40] = static_cast<uint8_t>(total0);
        r[41] = static_cast<uint8_t>(total1);
        slg_->battleInfo.areas[a].record = r;
    }
    // A record of unit type `type`, stance `stance`, influence (= side) and area.
    BmPlacedUnit* record(int32_t type, int32_t stance, int8_t influence, int8_t areaNo,
                         int32_t memberId = -1) {
        BmPlacedUnit* r = slg_->AddPlacedUnit();
        EXPECT_NE(r, nullptr);
        r->Reset();
        std::memcpy(r->data + 0, &memberId, 4);
        const int32_t none = -1;
        std::memcpy(r->data + 4, &none, 4);
        std::memcpy(r->data + 8, &none, 4);
        std::memcpy(r->data + 16, &type, 4);
        std::memcpy(r->data + 20, &stance, 4);
        r->data[125] = static_cast<uint8_t>(influence);
        r->kind = areaNo;
        r->flags = 1;
        return r;
    }
    int32_t placed(int8_t influence, int8_t areaNo, int32_t type = -1) {
        int32_t n = 0;
        for (int32_t i = 0; i < slg_->placedUnitCount; ++i) {
            const BmPlacedUnit& r = slg_->placedUnits[i];
            int32_t t;
            std::memcpy(&t, r.data + 16, 4);
            n += (r.flags & 2) && r.data[125] == influence && r.kind == areaNo &&
                 (type == -1 || t == type);
        }
        return n;
    }
    BmSlgGameInfo* slg_ = nullptr;
    NetworkProcess* network_ = nullptr;
    uint8_t areas_[5][64] = {};
};

TEST_F(SlgUnitStartPlacementTest, TheLeadersTableLoopsBackWithinTheLimits) {
    // Area 0: side 0 may have 3, at most 2 of type 0, one of type 0 wanted; side 1 has 0.
    area(0, 3, 0, {2, -1}, {1});
    // Area 1: side 1 may have 2 of any type.
    area(1, 0, 2, {-1, -1});
    for (int i = 0; i < 5; ++i)
        record(0, 0, 0, 0);
    record(1, 0, 0, 0);
    record(1, 0, 0, 0);
    record(0, 0, 1, 0);  // side 1 in area 0: no room
    for (int i = 0; i < 4; ++i)
        record(0, 0, 1, 1);
    record(0, 9, 0, 0);  // a stance that is never placed
    ASSERT_EQ(slg_->battleFlags & BmSlgGameInfo::kUnitsAssigned, 0u);
    SlgGetBootUnitHooks().placeUnits();
    EXPECT_NE(slg_->battleFlags & BmSlgGameInfo::kUnitsAssigned, 0u);
    EXPECT_EQ(placed(0, 0), 3);
    EXPECT_LE(placed(0, 0, 0), 2);
    EXPECT_GE(placed(0, 0, 0), 1);
    EXPECT_EQ(placed(1, 0), 0);
    EXPECT_EQ(placed(1, 1), 2);
    EXPECT_EQ(slg_->placedUnits[12].flags & 2, 0);
    // The NPC that fills each placed record: a soldier's character value or a vehicle id.
    for (int32_t i = 0; i < slg_->placedUnitCount; ++i) {
        const BmPlacedUnit& r = slg_->placedUnits[i];
        if (!(r.flags & 2))
            continue;
        int32_t t;
        std::memcpy(&t, r.data + 16, 4);
        EXPECT_EQ(r.assign[0], t == 0 ? kNpcSoldier : -1) << i;
        EXPECT_EQ(r.assign[1], t == 1 ? kNpcVehicle : -1) << i;
    }
}

TEST_F(SlgUnitStartPlacementTest, MembersApplySlotsBelowEighty) {
    area(0, 100, 100, {-1});
    for (int i = 0; i < 90; ++i)
        record(0, 0, 0, 0);
    SlgUnitInitialPlacement placement;
    EXPECT_EQ(placement.GetTag(), YqMakeTag("SUIP"));
    EXPECT_EQ(placement.GetCounter(0, 0).usedTotal, 90);
    EXPECT_EQ(placement.GetPacket().GetPresent(85), 1);
    placement.Send();
    EXPECT_EQ(placed(0, 0), 80);
    EXPECT_NE(slg_->placedUnits[79].flags & 2, 0);
    EXPECT_EQ(slg_->placedUnits[80].flags & 2, 0);
}

TEST_F(SlgUnitStartPlacementTest, FixedRecordsAndTheirReports) {
    area(0, 1, 1, {-1, -1});
    struct Case {
        int32_t stance, memberId, charValue, vehicleId;
        int32_t code;  // 0: no report
    };
    const Case cases[] = {
        {3, -1, -1, -1, 1500},        // a featured place without a member
        {0, -1, 77, -1, 1501},        // a character value no NPC slot has
        {0, -1, -1, 99, 1502},        // a vehicle no NPC slot has
        {0, -1, -1, -1, 1503},        // neither
        {0, -1, kNpcSoldier, -1, 0},  // placed: side 0 is then full
        {0, -1, kNpcSoldier, -1, 0},  // refused by the limit, silently
    };
    for (const Case& c : cases) {
        BmPlacedUnit* r = record(-1, c.stance, 0, 0, c.memberId);
        r->data[124] = 1;
        std::memcpy(r->data + 4, &c.charValue, 4);
        std::memcpy(r->data + 8, &c.vehicleId, 4);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Each case alone ahead of the others: the reports come in record order.
        ErrorDialogClear();
        for (size_t k = 0; k < std::size(cases); ++k)
            slg_->placedUnits[k].data[124] = k == i ? 1 : 0;
        SlgUnitInitialPlacement placement;
        EXPECT_EQ(ErrorDialogLastCode(), cases[i].code);
        EXPECT_EQ(placement.GetPacket().GetPresent(static_cast<int32_t>(i)),
                  cases[i].code == 0 ? 1 : 0);
    }
    // Both fixed soldiers together: the first fills side 0, the second stays unplaced.
    for (size_t k = 0; k < std::size(cases); ++k)
        slg_->placedUnits[k].data[124] = k >= 4 ? 1 : 0;
    ErrorDialogClear();
    SlgUnitInitialPlacement placement;
    EXPECT_EQ(placement.GetPacket().GetPresent(4), 1);
    EXPECT_EQ(placement.GetPacket().GetPresent(5), 0);
    EXPECT_EQ(placement.GetPacket().GetA(5), kNpcSoldier);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
}

TEST_F(SlgUnitStartPlacementTest, TheCreationPassMakesUnitsOfThePlacedRecords) {
    area(0, 2, 0, {-1});
    slg_->SetPlayer(0, nullptr);
    BmSlgArmyPlayer& p = slg_->players[0];
    p.Setup(0, 0);
    slg_->SetPlayer(0, &p);
    for (int i = 0; i < 3; ++i)
        record(0, 0, 0, 0);
    SlgGetBootUnitHooks().placeUnits();
    SlgGetBootUnitHooks().createUnits(root_);
    SlgUnitSystem* units = SlgUnitSystem::GetInstance();
    ASSERT_NE(units, nullptr);
    EXPECT_NE(units->GetStatus() & SlgUnitSystem::kCreationPassDone, 0u);
    int32_t pending = 0;
    for (SlgUnit* u = units->GetPendingHead(); u; u = u->hashNext)
        ++pending;
    EXPECT_EQ(pending, 2);
    EXPECT_EQ(SlgGetBootUnitHooks().unitsStarted(), 0);
    // The fixture's records give the new members no hit points, and a unit without them refuses
    // its set-up: they get some and set up again.
    for (SlgUnit* u = units->GetPendingHead(); u; u = u->hashNext) {
        EXPECT_EQ(*u->TagWord(), YqMakeTag("SECH"));
        EXPECT_EQ(u->member->GetBattleAreaIndex(), 0);
        u->member->SetHp(100);
        u->Reinitialise(0);
    }
    // The INIT states end once the units' files are loaded; the next unit step deploys them
    // all.
    for (int i = 0; i < 200 && !SlgGetBootUnitHooks().unitsStarted(); ++i) {
        frame();
        SlgUnitSystemFrameStep();
    }
    EXPECT_EQ(SlgGetBootUnitHooks().unitsStarted(), 1);
    EXPECT_EQ(units->GetCount(), 2);
    EXPECT_EQ(SlgGetInfluenceUnitCount(0), 2);
}

}  // namespace

namespace {

TEST_F(SlgUnitStartPlacementTest, DrawnStancesAndTheirBounds) {
    area(0, 100, 100, {-1});
    for (int i = 0; i < 10; ++i)
        record(0, 2, 0, 0);
    for (int i = 0; i < 6; ++i)
        record(0, 1, 0, 0);
    auto* mission = const_cast<uint8_t*>(slg_->battleInfo.detailedInfo);
    struct Case {
        int8_t lo, hi, areaTurns;
        int32_t drawn2;
    };
    // hi = lo + 1 draws lo + 1; hi <= lo draws lo.
    const Case cases[] = {{2, 3, 2, 3}, {3, 3, 0, 3}, {4, 2, 5, 4}, {0, 0, 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.lo) << ".." << int(c.hi));
        mission[448] = static_cast<uint8_t>(c.areaTurns);
        mission[449] = static_cast<uint8_t>(c.lo);
        mission[450] = static_cast<uint8_t>(c.hi);
        for (int32_t i = 0; i < slg_->placedUnitCount; ++i)
            slg_->placedUnits[i].flags &= ~8;
        SlgUnitInitialPlacement placement;
        int32_t drawn2 = 0, drawn1 = 0, later = 0;
        for (int32_t i = 0; i < slg_->placedUnitCount; ++i) {
            if (!placement.GetPacket().GetPresent(i))
                continue;
            const int32_t stance = placement.GetPacket().GetC(i);
            drawn2 += stance == 2;
            drawn1 += stance == 1;
            later += stance == 0;
        }
        EXPECT_EQ(drawn2, c.drawn2);
        // More area-turn draws than records: the cycles end once nothing is placed.
        EXPECT_EQ(drawn1, std::min<int32_t>(c.areaTurns, 6));
        // The undrawn records became stance-0 candidates of the fills.
        EXPECT_EQ(drawn1 + drawn2 + later, 16);
    }
}

}  // namespace
