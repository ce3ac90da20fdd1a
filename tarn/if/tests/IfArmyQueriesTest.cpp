/*
 * Checks the IfUtility queries that read the army roster: a member's icon, whether the first
 * member of a sort is deployed, and how often a weapon is carried. The fixture loads character and
 * vehicle records, and its helpers add members to the roster and then write their save data and
 * flags directly. Members stay in the roster for the rest of a test and the queries depend on
 * their order, so the order of the helper calls matters.
 */
#include <gtest/gtest.h>

#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/if/IfUtility.h"

namespace {

// The same bits as the -1 that vehicle() writes as a 16-bit value into a record's weapon slots.
constexpr uint16_t kEmpty = 0xFFFF;

// A vehicle record without weapons, with the flag word at 96.
tarnfix::QzeRecord vehicle(int32_t id, int16_t flags) {
    R r("BmQzVehicleInfo", 124);
    r.i32(0, id).f32(44, 1.0f).i16(104, 500).i16(96, flags);
    for (uint32_t slot = 0; slot < 5; ++slot)
        r.i16(84 + 2 * slot, -1);
    return r;
}

// Characters from arms kind 0 (character 5; character 6 carries the record flag) and vehicles
// 3 (flag 0x40), 4 (record flag) and 5 (no flags).
class IfArmyQueriesTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        // The 1 at offset 12 is the record flag of a character. A vehicle has it as bit 0 of its
        // flag word, so 0x41 below is the flag 0x40 and the record flag together.
        records.push_back(R("BmQzCharacterInfo", 64).i32(0, 6).i32(12, 1).i32(40, 0));
        // The leading :: is needed because the fixture's own vehicle(), which adds a member, hides
        // the function that builds a record.
        records.push_back(::vehicle(3, 0x40));
        records.push_back(::vehicle(4, 0x41));
        records.push_back(::vehicle(5, 0));
        load(records);
    }
    BmArmyMemberList& roster() { return BmGetArmyInfo()->GetMemberList(); }
    // A character of character 5 (6 with `recordFlag`) with class `classId`.
    BmMember* character(int32_t classId = 0, bool recordFlag = false) {
        BmMember* m = roster().AddCharacter(0);
        EXPECT_TRUE(m && m->IsCharacter());
        if (m) {
            m->GetSave()->id = recordFlag ? 6 : 5;
            m->GetSave()->armsKind = uint8_t(classId);
        }
        return m;
    }
    BmMember* vehicle(int32_t id) {
        BmMember* m = roster().AddVehicle(id);
        EXPECT_TRUE(m && m->IsVehicle());
        return m;
    }
    // Bit 4 of the member's flags marks it as deployed; the other bits are kept.
    static void deploy(BmMember* m, bool on = true) {
        m->SetFlags(uint8_t(on ? m->GetFlags() | 4 : m->GetFlags() & ~4));
    }
    // Takes at most five codes, as the first loop has no bound. The slots left over are emptied,
    // so nothing from the member's record is counted by chance.
    static void weapons(BmMember* m, std::initializer_list<uint16_t> codes) {
        int s = 0;
        for (uint16_t c : codes)
            m->GetSave()->weapons[s++] = c;
        for (; s < 5; ++s)
            m->GetSave()->weapons[s] = kEmpty;
    }
};

// The cases fix an order of precedence: the state flag wins over the record flag, and that over
// the class or the vehicle's flag 0x40. The state bit differs by kind, 0x1 for characters and 0x2
// for vehicles, and the "only" cases show that the other kind's bit changes nothing. Class 35
// falls back to icon 4, which a null or free member also gets.
TEST_F(IfArmyQueriesTest, MemberIconByKindStateFlagRecordFlagAndClass) {
    struct Case {
        const char* what;
        int32_t vehicleId;  // 0: a character
        bool recordFlag;
        int32_t classId;
        uint32_t status;
        int32_t icon;
    } const cases[] = {
        {"character, class 0", 0, false, 0, 0, 4},
        {"character, class 14", 0, false, 14, 0, 8},
        {"character, class 34", 0, false, 34, 0, 13},
        {"character, class 35", 0, false, 35, 0, 4},
        {"character, record flag", 0, true, 14, 0, 3},
        {"character, state flag 0x1", 0, true, 14, 0x1, 0},
        {"character, only 0x2", 0, false, 14, 0x2, 8},
        {"vehicle, flag 0x40", 3, false, 0, 0, 2},
        {"vehicle, no flags", 5, false, 0, 0, 1},
        {"vehicle, record flag", 4, false, 0, 0, 3},
        {"vehicle, state flag 0x2", 4, false, 0, 0x2, 0},
        {"vehicle, only 0x1", 3, false, 0, 0x1, 2},
    };
    for (const Case& c : cases) {
        BmMember* m = c.vehicleId ? vehicle(c.vehicleId) : character(c.classId, c.recordFlag);
        ASSERT_NE(m, nullptr) << c.what;
        m->GetSave()->status = c.status;
        EXPECT_EQ(IfUtility::GetMemberIcon(m), c.icon) << c.what;
    }
    EXPECT_EQ(IfUtility::GetMemberIcon(nullptr), 4);
    BmMember* free = roster().FindFreeMember();
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(IfUtility::GetMemberIcon(free), 4);  // kind none
}

TEST_F(IfArmyQueriesTest, TheFirstCharacterAndTheFirstFreeMemberDecide) {
    EXPECT_EQ(IfUtility::IsFirstCharacterDeployed(), 0);  // no members
    EXPECT_EQ(IfUtility::IsFirstFreeMemberDeployed(), 0);
    BmMember* tank = vehicle(5);
    BmMember* named = character(0, true);
    BmMember* plain = character();
    deploy(tank);
    deploy(plain);
    // The first character is the named one (not deployed); the first without the record flag
    // is the vehicle (deployed); later members do not count.
    EXPECT_EQ(IfUtility::IsFirstCharacterDeployed(), 0);
    EXPECT_EQ(IfUtility::IsFirstFreeMemberDeployed(), 1);
    deploy(named);
    deploy(tank, false);
    EXPECT_EQ(IfUtility::IsFirstCharacterDeployed(), 1);
    EXPECT_EQ(IfUtility::IsFirstFreeMemberDeployed(), 0);
    // A member no longer in use is passed over.
    named->GetSave()->inUse = 0;
    tank->GetSave()->inUse = 0;
    EXPECT_EQ(IfUtility::IsFirstCharacterDeployed(), 1);
    EXPECT_EQ(IfUtility::IsFirstFreeMemberDeployed(), 1);
    deploy(plain, false);
    EXPECT_EQ(IfUtility::IsFirstCharacterDeployed(), 0);
}

TEST_F(IfArmyQueriesTest, WeaponCountsOverDeployedMembers) {
    EXPECT_EQ(IfUtility::MakeWeaponId(40, 0), 40);
    // The type sits above the 11 bits of the index: 1 << 11 is 0x800, and 40 is 0x28, which gives
    // 0x828.
    EXPECT_EQ(IfUtility::MakeWeaponId(40, 1), 0x828);
    EXPECT_EQ(IfUtility::MakeWeaponId(0x800 + 40, 0x11), 0x828);  // both parts masked
    EXPECT_EQ(IfUtility::CountWeaponUsers(40, 0), 0);             // no members

    BmMember* a = character();
    BmMember* b = character();
    BmMember* idle = character();
    BmMember* tank = vehicle(5);
    // The empty slots ahead of or between weapons check that counting goes on past a gap.
    weapons(a, {40, 40, 0x828});
    weapons(b, {kEmpty, 0x828});
    weapons(idle, {40, 40});
    weapons(tank, {40, kEmpty, 40});
    deploy(a);
    deploy(b);
    deploy(tank);
    // The users column counts slots and the characters column counts characters once each, without
    // vehicles. For {40, 0}, member a adds two to the first but one to the second, and the tank
    // adds two to the first only.
    struct Case {
        int32_t index, type, users, characters;
    } const cases[] = {
        {40, 0, 4, 1},  // a's two slots and the tank's two; the idle member not
        {40, 1, 2, 2},
        {41, 0, 0, 0},
        {40, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IfUtility::CountWeaponUsers(c.index, c.type), c.users)
            << c.index << "/" << c.type;
        EXPECT_EQ(IfUtility::CountCharacterWeapon(c.index, c.type), c.characters)
            << c.index << "/" << c.type;
    }
    // An empty slot is no weapon id of any type and index.
    EXPECT_EQ(IfUtility::CountWeaponUsers(0x7FF, 0xF), 0);
    // The deployed flag of a stays set, so it is the cleared inUse alone that takes its slots out
    // of both counts.
    a->GetSave()->inUse = 0;
    EXPECT_EQ(IfUtility::CountWeaponUsers(40, 0), 2);
    EXPECT_EQ(IfUtility::CountCharacterWeapon(40, 1), 1);
}

}  // namespace
