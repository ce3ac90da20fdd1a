/*
 * Checks the army roster, its members, squads and vehicle builds against a small hand-made set of
 * game records. The fixture binds those records before each test, and tests load further packages
 * on top to add or replace entries. Members are then created by arms kind, by vehicle id or from
 * fixed records, changed through their methods, and compared with both the returned values and the
 * raw save bytes. Much of the state lives in the save area while pointers to records are derived
 * from it, so several tests write the save directly and then call the load that links it again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/BmSaveStream.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"

namespace {

// A small world: country 0 with job 0 (Scout) and arms kind 0, characters 5 (plain) and 6
// (shared), weapons 40 (type 0), 41 (type 18) and 42 (type 19), and vehicle 3.
std::vector<tarnfix::QzeRecord> world() {
    std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
    const std::vector<tarnfix::QzeRecord> more = {
        R("BmQzCharacterInfo", 64).i32(0, 6).i32(12, 0x20).i32(40, 0),
        R("BmQzWeaponTypeInfo", 24).i32(0, 18),
        R("BmQzWeaponTypeInfo", 24).i32(0, 19),
        R("BmQzWeaponInfo", 128).i32(16, 18).i16(82, 41).i8(121, 3).i8(122, 0x7F),
        R("BmQzWeaponInfo", 128).i32(16, 19).i16(82, 42).i8(121, 9).i8(122, 0x7F),
        vehicleRecord(3, 377),
    };
    records.insert(records.end(), more.begin(), more.end());
    return records;
}

// A fixed character record: member `id` of character `charId` in `category`, state 1, no arms
// kind.
tarnfix::QzeRecordBuilder fixedChar(int32_t id, int32_t charId, int32_t category) {
    // The builder is returned rather than a finished record, so a caller can chain more fields, as
    // in fixedChar(100, 5, 0).i16(28, 40).
    tarnfix::QzeRecordBuilder r = R("BmQzFixedCharInfo", 160);
    r.i32(0, id).i32(4, charId).i32(8, category).i32(12, 1).i32(16, -1);
    return r;
}

class BmArmyTest : public GameInfoTestBase {
  protected:
    // The base class sets up first because load needs its game information. The army and roster
    // pointers refer into that game information and are taken anew for each test.
    void SetUp() override {
        GameInfoTestBase::SetUp();
        load(world());
        army_ = BmGetArmyInfo();
        ASSERT_NE(army_, nullptr);
        roster_ = &army_->GetMemberList();
    }
    // Creates a member of arms kind 0 in a free slot, which gives character 5 in this world. The
    // result is null if the creation fails.
    BmMember* soldier() { return roster_->AddCharacter(0); }

    BmArmyInfo* army_ = nullptr;
    BmArmyMemberList* roster_ = nullptr;
};

TEST_F(BmArmyTest, MembersGetIdsAndAreFoundByKind) {
    BmMember* a = soldier();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetMemberId(), 28672);
    EXPECT_EQ(a->GetCharId(), 5);
    EXPECT_EQ(a->GetState(), 2);  // created active, then reset for the battle
    // Ids in use are skipped.
    roster_->GetMember(5)->GetSave()->inUse = 1;
    // Slot 5 is filled by hand with the id that would come next, so the second soldier must pass
    // over 28673 and take 28674.
    roster_->GetMember(5)->GetSave()->memberId = 28673;
    BmMember* b = soldier();
    EXPECT_EQ(b->GetMemberId(), 28674);
    BmMember* v = roster_->AddVehicle(3);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetSave()->weapons[0], 0xFFFF);  // initial weapon 377 is none
    // A vehicle has no character id and a soldier no vehicle id, so searching for -1 finds the
    // first member of the other kind.
    EXPECT_EQ(roster_->FindMemberByCharId(-1), v);
    EXPECT_EQ(roster_->FindMemberByVehicleId(-1), a);
    EXPECT_EQ(roster_->FindMemberById(28674), b);

    // A creation that fails leaves the slot free and gives no member.
    BmMember* free = roster_->FindFreeMember();
    // The failed creation must undo its claim on the slot: the same slot is offered again and its
    // inUse byte is 0.
    EXPECT_EQ(roster_->AddCharacter(20), nullptr);  // no such arms kind
    EXPECT_EQ(roster_->FindFreeMember(), free);
    EXPECT_EQ(free->GetSave()->inUse, 0);
    EXPECT_EQ(roster_->AddVehicle(9), nullptr);

    a->Retire(false);
    EXPECT_EQ(a->GetSave()->status & 0x2, 0x2u);
    a->GetSave()->status |= 0x8;
    a->Retire(false);  // already retired: nothing changes
    EXPECT_EQ(a->GetSave()->status & 0x8, 0x8u);
}

// A list large enough to hold every generated id.
class WideList : public BmMemberList {
  public:
    // 4095 slots for ids 28672 to 32766, one for id 0 and one for the member that looks for an id.
    static constexpr int32_t kCount = 4097;
    // Each member has 52 bytes of save. The saves and members are declared in the order they are
    // initialised, and both exist before Bind links them in the constructor body.
    WideList() : saves(52 * kCount, 0), members(new BmMember[kCount]) {
        Bind(members.get(), saves.data(), kCount, nullptr);
    }
    int32_t GetCapacity() const override { return kCount; }
    std::vector<uint8_t> saves;
    std::unique_ptr<BmMember[]> members;
};

TEST_F(BmArmyTest, GeneratedIdsWrapToZeroAndSkipIdsInUse) {
    auto* list = new WideList();
    // Ids 28672..32766 and 0 are in use: the next is 1.
    for (int32_t i = 0; i < 4095; ++i) {
        // The last pass has i = 4094 and gives 32766. Id 32767 stays free, yet the expected answer
        // is 1, so the search wraps to 0 after 32766 and never hands out 32767.
        BmMemberSave* s = list->GetMember(i)->GetSave();
        s->inUse = 1;
        s->memberId = static_cast<int16_t>(28672 + i);
    }
    list->GetMember(4095)->GetSave()->inUse = 1;
    list->GetMember(4095)->GetSave()->memberId = 0;
    BmMember* last = list->GetMember(4096);
    last->AssignMemberId();
    EXPECT_EQ(last->GetMemberId(), 1);
    delete list;
}

TEST_F(BmArmyTest, ActiveCountsAndEndOfMissionStates) {
    BmMember* a = soldier();  // state 2 (standby)
    BmMember* b = soldier();
    BmMember* v = roster_->AddVehicle(3);
    ASSERT_TRUE(a && b && v);
    // State 1 is active, while a and the vehicle stay on standby in state 2. Without standby only
    // b counts as a character, with standby a joins it, and the vehicle appears only in the member
    // count, giving 1, 2 and 3.
    b->SetCharacterFlag(1);
    EXPECT_EQ(roster_->CountActiveCharacters(false), 1);
    EXPECT_EQ(roster_->CountActiveCharacters(true), 2);
    EXPECT_EQ(roster_->CountActiveMembers(true), 3);
    // With b down, the count without standby is 0, since the other two are in state 2. Once a has
    // retired as well, the vehicle is the only one left in the count with standby.
    b->SetHp(0);  // down
    EXPECT_EQ(roster_->CountActiveMembers(false), 0);
    a->Retire(false);
    EXPECT_EQ(roster_->CountActiveMembers(true), 1);
    // The end of a mission turns states 2, 6 and 8 back into 1.
    v->SetCharacterFlag(8);
    a->SetCharacterFlag(6);
    // State 5 is not among the states that return to 1, so b shows that EndMission leaves other
    // states alone.
    b->SetCharacterFlag(5);
    army_->EndMission();
    EXPECT_EQ(v->GetState(), 1);
    EXPECT_EQ(a->GetState(), 1);
    EXPECT_EQ(b->GetState(), 5);
}

TEST_F(BmArmyTest, FixedRecordsMakeMembersWithTheirIds) {
    load({fixedChar(100, 5, 0).i16(28, 40), fixedChar(101, 5, 1)});
    BmMember* m = roster_->FindMemberById(100);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetState(), 1);
    EXPECT_EQ(m->GetMaxHp(), 80);  // level 0: base 40 x body factor 2
    EXPECT_EQ(m->GetHp(), 80);
    // An available member (category 0, state 1) joins every squad.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(BmGetSquad(n)->GetMemberId(0), 100) << n;

    // A negative first value makes the member generate its id.
    gi_->fixedChars[5].fixed = nullptr;
    std::vector<uint8_t> rec(160, 0);
    // Same layout as fixedChar: id at byte 0, character at 4, arms kind at 16. The bytes between
    // stay 0, so the category and the state are 0 here.
    const int32_t negId = -7, charId = 5, armsKind = -1;
    std::memcpy(rec.data(), &negId, 4);
    std::memcpy(rec.data() + 4, &charId, 4);
    std::memcpy(rec.data() + 16, &armsKind, 4);
    tarnfix::GuestBuffer buffer(rec);
    BmFixedCharEntry entry;
    entry.fixed = buffer.data();
    gi_->fixedChars[5] = entry;
    BmMember* g = roster_->AddFixedChar(&gi_->fixedChars[5]);
    ASSERT_NE(g, nullptr);
    // Members 100 and 101 lie outside the generated range, so the first generated id is still
    // 28672.
    EXPECT_EQ(g->GetMemberId(), 28672);
    // The entry points into the local buffer and is emptied before that buffer goes out of scope.
    gi_->fixedChars[5] = BmFixedCharEntry{};
}

TEST_F(BmArmyTest, BattleOutcomes) {
    load({fixedChar(100, 5, 0).i16(28, 40), fixedChar(101, 5, 1)});
    BmMember* cat0 = roster_->FindMemberById(100);
    BmMember* cat1 = roster_->FindMemberById(101);
    ASSERT_TRUE(cat0 && cat1);
    // Low hit points and a running effect are set first, so that the restored 80 and the cleared
    // duration can be told from values that were never touched.
    cat0->SetHp(1);
    cat0->SetEffectDuration(3, 2);
    EXPECT_EQ(cat0->ApplyBattleOutcome(0, false), 2);
    EXPECT_EQ(cat0->GetState(), 6);
    EXPECT_EQ(cat0->GetHp(), 80);  // body restored
    EXPECT_EQ(cat0->GetEffectDuration(3), 0);
    // The same outcome 0 ends differently by category: category 0 returns 2 and goes to state 6,
    // category 1 returns 4 and goes to state 3.
    EXPECT_EQ(cat1->ApplyBattleOutcome(0, false), 4);
    EXPECT_EQ(cat1->GetState(), 3);

    BmMember* s = soldier();
    s->GetSave()->status = 0x3;
    s->SetEffectDuration(4, 5);
    const int32_t state = s->GetState();
    // Outcome 5 replaces the whole status word: the bits 0x3 are gone and only 0x20000 is left.
    // Unlike outcome 0 it leaves the state and the effect durations as they were.
    EXPECT_EQ(s->ApplyBattleOutcome(5, false), 5);
    EXPECT_EQ(s->GetSave()->status, 0x20000u);
    EXPECT_EQ(s->GetState(), state);
    EXPECT_EQ(s->GetEffectDuration(4), 5);
}

TEST_F(BmArmyTest, ArmyMoneyExperienceAndSquads) {
    army_->SetMoney(300);
    // Money may go below zero, 300 - 500 = -200, but it has an upper limit: 99999000 + 5000 would
    // be 100004000 and is held at 99999999.
    army_->AddMoney(-500);
    EXPECT_EQ(army_->GetMoney(), -200);
    army_->SetMoney(99999000);
    army_->AddMoney(5000);
    EXPECT_EQ(army_->GetMoney(), 99999999);
    army_->AddUnusedExp(10);
    EXPECT_EQ(army_->GetUnusedExp(), 10u);
    army_->AddUnusedExp(-1);
    EXPECT_EQ(army_->GetUnusedExp(), 99999999u);

    BmSquad* sq = BmGetSquad(0);
    EXPECT_STREQ(sq->save->name, "Group 0");
    EXPECT_STREQ(BmGetSquad(15)->save->name, "Group 15");
    EXPECT_EQ(BmGetSquad(16), nullptr);
    EXPECT_EQ(army_->GetSave()[7849], 1);

    // Equal keys: the new member goes after the one already there.
    BmMember* a = soldier();
    BmMember* b = soldier();
    // The order check below only means something when the sort keys are equal. Member b is added
    // first and must stay first, although a has the earlier roster slot.
    ASSERT_EQ(a->GetSortKey(), b->GetSortKey());
    ASSERT_EQ(sq->AddMember(b->GetMemberId()), 1);
    ASSERT_EQ(sq->AddMember(a->GetMemberId()), 1);
    EXPECT_EQ(sq->GetMemberId(0), b->GetMemberId());
    EXPECT_EQ(sq->GetMemberId(1), a->GetMemberId());
    EXPECT_EQ(sq->AddMember(a->GetMemberId()), 0);  // already there
    EXPECT_EQ(sq->AddMember(12345), 0);             // no such member

    // Selecting marks exactly the squad's leaders; 16 and -1 change nothing.
    BmSquad* three = BmGetSquad(3);
    // Leaders are kept apart from the member list: b leads squad 3 without being listed in it.
    three->AddLeader(b->GetMemberId());
    army_->SelectSquad(3);
    EXPECT_EQ(army_->GetArmySave()->currentSquad, 3);
    EXPECT_TRUE(b->IsLeader());
    EXPECT_FALSE(a->IsLeader());
    for (int32_t n : {16, -1}) {
        army_->SelectSquad(n);
        EXPECT_EQ(army_->GetArmySave()->currentSquad, 3) << n;
        EXPECT_TRUE(b->IsLeader());
    }
    // The return value 0 says that no listed member was removed, but the leader mark is dropped
    // all the same.
    EXPECT_EQ(three->RemoveMember(b->GetMemberId()), 0);  // a leader that is not listed
    EXPECT_EQ(three->IsLeader(b->GetMemberId()), 0);
}

TEST_F(BmArmyTest, SharedCharactersLeadEverySquadAndShareUsedArmsKinds) {
    load({fixedChar(200, 6, 3)});
    BmMember* shared = roster_->FindMemberById(200);
    ASSERT_NE(shared, nullptr);
    // No leader was added to squad 2; the shared character leads it merely by being shared.
    army_->SelectSquad(2);
    EXPECT_TRUE(shared->IsLeader());
    shared->Char().MarkArmsKindUsed(0);
    // For a shared character the used arms kinds are kept in the game information, so the member's
    // own save field stays 0. A plain member sets the bit in its own save: kind 0 is bit 0, value
    // 1.
    EXPECT_EQ(gi_->GetSharedUsedBits(0), 1);
    EXPECT_EQ(shared->GetSave()->usedArmsKinds, 0);
    BmMember* plain = soldier();
    plain->Char().MarkArmsKindUsed(0);
    EXPECT_EQ(plain->GetSave()->usedArmsKinds, 1);
}

TEST_F(BmArmyTest, CharacterLinkArmsKindAndParameters) {
    BmMember* m = soldier();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetSave()->weapons[0], 40);  // the arms kind's default weapon
    // A default weapon the arms kind may not carry is reported and worn all the same.
    load({R("BmQzWeaponInfo", 128).i32(16, 0).i16(82, 40).i8(121, 6).i8(122, 0)});
    // The package just loaded gives weapon 40 a record with 0 at byte 122 where the first one had
    // 0x7F, so this soldier meets the refused case while the first did not.
    BmMember* other = soldier();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(ErrorDialogLastCode(), 10527);
    EXPECT_EQ(other->GetSave()->weapons[0], 40);
    EXPECT_EQ(m->GetMaxHp(), 100);  // job base 50 x body factor 2
    // Weapon 41 differs from the default 40, so a reset by SetArmsKind would show in the slot.
    m->SetWeapon(0, 41);
    m->Char().SetArmsKind(0);  // the current kind: nothing is reset
    EXPECT_EQ(m->GetSave()->weapons[0], 41);
    EXPECT_EQ(m->Char().SetPotentialSlot(3, 77), 1);
    // A potential sits in one slot at a time. Setting 77 again in slot 1 returns 0 instead of 1,
    // empties slot 3 to -1, and leaves the saved potential3 at 77.
    EXPECT_EQ(m->Char().SetPotentialSlot(1, 77), 0);  // moves from slot 3
    EXPECT_EQ(m->Char().GetPotentialSlot(1), 77);
    EXPECT_EQ(m->Char().GetPotentialSlot(3), -1);
    EXPECT_EQ(m->GetSave()->potential3, 77);  // only index 3 writes the save

    // The mission test record: level at byte 2, weapon levels at 3 + weapon type.
    gi_->slg.battleInfo.testInfo[2] = 30;
    gi_->slg.battleInfo.testInfo[3 + 18] = 2;
    m->ApplyBattleLevels();
    EXPECT_EQ(m->GetLevel(), 30);
    // A saved weapon code holds the id in the low 11 bits and the level above them: 2 x 2048 + 41
    // = 4137. The level came from the entry for type 18, the type of the weapon in slot 0.
    EXPECT_EQ(m->GetSave()->weapons[0], (2 << 11) | 41);
}

TEST_F(BmArmyTest, WeaponSlotsCountsAndEffects) {
    BmMember* m = soldier();
    m->SetWeapon(1, 41);
    m->SetWeapon(2, 42);
    // Slot -1 gives the same weapon as slot 0 here. Slot 5 is past the five weapon slots and gives
    // null, or -1 as an id.
    EXPECT_EQ(m->GetWeapon(-1), m->GetWeapon(0));
    EXPECT_EQ(m->GetWeapon(5), nullptr);
    EXPECT_EQ(m->GetWeaponId(5), -1);
    EXPECT_EQ(m->GetCountSlot(2), 1);  // type 19 shares the first type-18 count
    // The maximum is also that of the shared slot: 3 from weapon 41, not the 9 in weapon 42's own
    // record.
    EXPECT_EQ(m->GetWeaponCountMax(2), 3);
    EXPECT_EQ(m->GetWeaponCount(0), 6);
    // Consuming through slot 2 takes from slot 1, which falls from 3 to 2. GetWeaponCount does not
    // follow the sharing, so slot 2 itself reads 0.
    EXPECT_EQ(m->ConsumeWeaponCount(2, -1), 3);
    EXPECT_EQ(m->GetWeaponCount(1), 2);
    EXPECT_EQ(m->GetWeaponCount(2), 0);

    m->SetStatus(3, true);
    EXPECT_EQ(m->ConsumeWeaponCount(0, -1), 1);  // status 3: nothing consumed
    EXPECT_EQ(m->GetWeaponCount(0), 6);
    m->SetStatus(3, false);
    // An unlimited (negative) count never changes: built through the record's maximum.
    m->ConsumeWeaponCount(0, -10);
    EXPECT_EQ(m->GetWeaponCount(0), -4);
    m->ConsumeWeaponCount(0, -1);
    EXPECT_EQ(m->GetWeaponCount(0), -4);

    // Effect 15 raises counters 9 and 10, and effect 14 raises counter 9 as well. Only a change
    // between off and on counts: setting 15 twice adds one, and ending it twice takes one away, so
    // counter 9 runs 1, 2, 1, 1.
    m->SetEffectDuration(15, 3);
    m->SetEffectDuration(15, 3);
    EXPECT_EQ(m->GetFlagCounter(9), 1);
    EXPECT_EQ(m->GetFlagCounter(10), 1);
    m->SetEffectDuration(14, 2);
    EXPECT_EQ(m->GetFlagCounter(9), 2);
    m->SetEffectDuration(15, 0);
    EXPECT_EQ(m->GetFlagCounter(9), 1);
    EXPECT_EQ(m->GetFlagCounter(10), 0);
    m->SetEffectDuration(15, 0);
    EXPECT_EQ(m->GetFlagCounter(9), 1);
    m->SetEffectDuration(25, 1);
    EXPECT_EQ(m->GetEffectDuration(25), 1);
    m->SetEffectDuration(2, 1);
    m->ClearEffects(true);
    EXPECT_EQ(m->GetEffectDuration(14), 2);  // raises kept
    EXPECT_EQ(m->GetEffectDuration(2), 0);
    EXPECT_EQ(m->GetEffectDuration(25), 0);
    EXPECT_EQ(m->GetFlagCounter(0), 0);

    // Status 19 fixes the total mobility: the bonus makes up whatever the base lacks to 800.
    m->SetStatus(19, true);
    EXPECT_FLOAT_EQ(m->GetBaseMobility() + m->GetMobilityBonus(), 800.0f);
    m->SetStatus(9, true);
    EXPECT_EQ(m->GetAbnormal(0), 100);  // 100 + 1, kept in 0..100
    EXPECT_EQ(m->GetAbnormal(1), 1);    // 0 + 1
    EXPECT_EQ(m->GetAbnormal(3), 0);    // no weapon
    EXPECT_FALSE(m->HasStatus(21));
}

TEST_F(BmArmyTest, VehiclesAndParts) {
    const std::vector<tarnfix::QzeRecord> parts = {
        R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0),
        R("BmQzVehiclePartsTypeInfo", 4).i32(0, 1),
        R("BmQzVehicleGrowthTypeInfo", 8).i16(0, 2).i8(2, 7),
        R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).f32(24, 1.5f).i16(56, 2).i16(58, 100),
        R("BmQzVehiclePartsTurretInfo", 140).i16(4, 6).i16(20, 40),
        R("BmQzVehicleInfo", 124).i32(0, 3).i16(104, 900),
    };
    load(parts);
    // The error is only a report; the later record still replaces the earlier one, as the 900 at
    // byte 104 shows.
    EXPECT_EQ(ErrorDialogLastCode(), 10017);  // vehicle 3 bound again
    EXPECT_EQ(BmRd16(BmGetVehicle(3)->record, 104), 900);
    BmVehicleParts* body = BmGetVehicleParts(5);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetBodyValue(5), 103);  // 7 x 5 / 10 + 100
    // A part number must come without level bits: 0x1005 is 4101, past the last number 390, and is
    // not reduced to part 5.
    EXPECT_EQ(BmGetVehicleParts(0x1005), nullptr);
    EXPECT_EQ(BmGetVehicleParts(6)->GetTurretWeapon(4, 0), -1);
    EXPECT_EQ(BmGetVehicleParts(6)->GetTurretWeapon(0, 0), 40);
    EXPECT_EQ(body->GetTurretWeapon(0, 0), -1);

    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_EQ(build, &BmGetSquad(0)->build);
    // An empty build adds 0 to sums and multiplies by 1.0, so a vehicle's own values pass through
    // it unchanged.
    EXPECT_EQ(build->GetBodyValue(), 0);
    EXPECT_FLOAT_EQ(build->GetBodyFactor(), 1.0f);
    // Part codes are packed like weapon codes: 0x1005 is level 2 x 2048 + part 5.
    const int16_t code = 0x1005;
    std::memcpy(build->save, &code, 2);
    // The code was written straight into the save, so the part pointers and levels are only right
    // after Load has derived them again.
    build->Load();
    EXPECT_EQ(build->parts[0], body);
    EXPECT_EQ(build->GetBodyValue(), 101);  // level 2: 7 x 2 / 10 + 100
    EXPECT_FLOAT_EQ(build->GetBodyFactor(), 1.5f);
    EXPECT_EQ(BmGetSquadBuild(16), nullptr);

    // A part with flag 4 goes into every squad's build at level 0, replacing that type's part.
    load({R("BmQzVehiclePartsBodyInfo", 72).i16(4, 8).i8(8, 4).i16(56, 2).i16(58, 40)});
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(BmGetSquadBuild(n)->GetCode(0), 8) << n;

    // A vehicle on the squad's custom build takes its body from the current squad's build.
    BmGetSquadBuild(1)->SetPart(0, 5);
    load({R("BmQzFixedVehicleInfo", 106).i32(0, 9).i32(4, 3).i32(8, 1).i32(12, 1).i8(26, 1)});
    BmMember* v = roster_->FindMemberById(9);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetMaxHp(), 900 + 40);
    // Nothing in the vehicle changes here. Its maximum goes from 940 to 1000 because the body is
    // looked up through the selected squad.
    army_->SelectSquad(1);
    EXPECT_EQ(v->GetMaxHp(), 900 + 100);
}

TEST_F(BmArmyTest, SquadsFromAnotherArmyAreCheckedBeforeCopying) {
    BmMember* a = soldier();
    BmMember* b = soldier();
    BmSquad* sq = BmGetSquad(1);
    sq->AddMember(a->GetMemberId());
    sq->AddMember(b->GetMemberId());
    sq->save->members[2] = 4321;  // a MemberId the roster lacks
    sq->save->count = 3;
    BmSlgArmyPlayer player;
    player.slot = 0;
    auto* list = new BmSlgPlayerMemberList();
    list->Bind(&player);
    ASSERT_EQ(list->LoadFromSquad(*roster_, *sq), 1);
    EXPECT_EQ(list->GetMember(0)->GetMemberId(), a->GetMemberId());
    EXPECT_EQ(list->GetMember(1)->GetMemberId(), b->GetMemberId());
    EXPECT_FALSE(list->GetMember(2)->IsInUse());  // skipped without a gap

    struct Case {
        const char* what;
        int16_t count, id;
        // An id of 0 means the listed member stays as it is. Level 0 is the value the soldier
        // already has, so only the third case spoils the level.
        uint8_t level;
    } cases[] = {{"21 ids", 21, 0, 0}, {"id out of range", 2, -5, 0}, {"level 99", 2, 0, 99}};
    for (const Case& c : cases) {
        auto* fresh = new BmSlgPlayerMemberList();
        fresh->Bind(&player);
        // The squad's save is copied before the damage and put back after the check, so that one
        // case does not carry over into the next.
        BmSquadSave saved;
        std::memcpy(&saved, sq->save, sizeof(saved));
        sq->save->count = c.count;
        if (c.id)
            sq->save->members[1] = c.id;
        a->GetSave()->level = c.level;
        EXPECT_EQ(fresh->LoadFromSquad(*roster_, *sq), 0) << c.what;
        // The whole squad is checked before the first copy. Even when only the second id is bad,
        // the sound first member must not have been copied.
        EXPECT_FALSE(fresh->GetMember(0)->IsInUse()) << c.what;
        std::memcpy(sq->save, &saved, sizeof(saved));
        a->GetSave()->level = 0;
        delete fresh;
    }
    delete list;
}

// A fixed character whose record marks a leader (byte 38 bit 1) keeps the mark, and its
// command point, when the battle copies and resets the squad; the reset still clears the
// battle's own flags (deployed) and a plain member holds no point.
TEST_F(BmArmyTest, ASquadsLeaderKeepsItsMarkAndCommandPointThroughTheBattleReset) {
    load({fixedChar(100, 5, 0).i8(38, 2), fixedChar(101, 5, 0)});
    BmSquad* sq = BmGetSquad(1);
    sq->AddMember(100);
    sq->AddMember(101);
    BmSlgArmyPlayer player;
    player.slot = 0;
    auto* list = new BmSlgPlayerMemberList();
    list->Bind(&player);
    ASSERT_EQ(list->LoadFromSquad(*roster_, *sq), 1);
    BmMember* leader = list->FindMemberById(100);
    BmMember* plain = list->FindMemberById(101);
    ASSERT_TRUE(leader && plain);
    // Bit 4 is the deployed flag. Setting it by hand gives the reset something to clear, next to
    // the leader mark it must keep.
    leader->SetFlags(static_cast<uint8_t>(leader->GetFlags() | 4));
    list->ResetAllForBattle();
    EXPECT_TRUE(leader->IsLeader());
    EXPECT_FALSE(leader->IsDeployed());
    EXPECT_EQ(leader->GetHavingCp(), 1);
    EXPECT_EQ(leader->GetLeaderKind(), 1);
    EXPECT_FALSE(plain->IsLeader());
    EXPECT_EQ(plain->GetHavingCp(), 0);
    delete list;
}

TEST_F(BmArmyTest, SaveThenLoadRestoresTheRosterByteForByte) {
    load({fixedChar(100, 5, 0).i16(28, 40),
          R("BmQzFixedVehicleInfo", 106).i32(0, 7).i32(4, 3).i32(8, 0).i32(12, 1)});
    BmMember* s = soldier();
    s->SetWeapon(1, 41);
    s->SetLevel(12);
    ASSERT_NE(roster_->FindMemberById(7), nullptr);
    // The snapshot is compared as raw bytes, so a field that Save or Load leaves out shows up even
    // if no method reads it.
    std::vector<uint8_t> before(army_->GetSave(), army_->GetSave() + 7872);
    const int32_t hp = roster_->FindMemberById(100)->GetHp();

    std::vector<uint8_t> buffer(200000);
    BmSaveStream out;
    BmSaveStreamInit(&out, buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_EQ(gi_->Save(&out), 1);
    // Zeroing the slice makes sure that equal bytes afterwards can only have come from the stream.
    std::memset(army_->GetSave(), 0, 7872);
    BmSaveStream in;
    BmSaveStreamInit(&in, buffer.data(), static_cast<uint32_t>(buffer.size()));
    ASSERT_EQ(gi_->Load(&in), 1);
    EXPECT_EQ(std::memcmp(before.data(), army_->GetSave(), 7872), 0);
    BmMember* back = roster_->FindMemberById(s->GetMemberId());
    ASSERT_NE(back, nullptr);
    // Equal bytes do not prove that the members are linked again. The weapon entry, level, hit
    // points and vehicle id are therefore read through the members as well.
    EXPECT_EQ(back->GetWeapon(1), BmGetWeaponEntry(41));
    EXPECT_EQ(back->GetLevel(), 12);
    EXPECT_EQ(roster_->FindMemberById(100)->GetHp(), hp);
    EXPECT_EQ(roster_->FindMemberById(7)->GetVehicleId(), 3);
}

}  // namespace
