/*
 * Drives units through defeat, loss, numbering and suicide, and judges them by their status words,
 * squad slots and what they send out. SetUp puts recording functions into the network and
 * interface hooks, so packets land in g_sent and interface events in g_events, and values() picks
 * the point packets out of the first. Both lists are globals that outlive a test, so SetUp empties
 * them, and the table of defeats empties them again before each row.
 */
#include <gtest/gtest.h>

#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"

using namespace unittest;

namespace {

std::vector<std::vector<uint8_t>> g_sent;
// Copies the bytes, so they stay readable whatever becomes of the sender's packet. The copy starts
// at the header, so size has to count the header too.
void captureToAll(SlgNetCmdHeader* packet) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(packet);
    g_sent.emplace_back(bytes, bytes + packet->size);
}
// Reads through memcpy because a packet offset need not be aligned for an int32_t. Nothing checks
// the range here: the caller must know that at + 4 bytes exist.
int32_t word(const std::vector<uint8_t>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

std::vector<std::pair<int32_t, int32_t>> g_events;
int interfaceExists() {
    return 1;
}
void recordEvent(int32_t kind, int32_t value, int32_t) {
    g_events.emplace_back(kind, value);
}
// Has static storage because SetUp hands over its address, which must stay valid after SetUp
// returns.
const SlgUnitInterfaceHooks kHooks = {&interfaceExists, nullptr, &recordEvent};

}  // namespace

class SlgUnitDefeatTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_sent.clear();
        g_events.clear();
        NetworkSetSendHooks(&captureToAll, nullptr, nullptr);
        SlgSetUnitInterfaceHooks(&kHooks);
        // Gauge points: 2 a character put down, 3 a vehicle, 4 more for a leader, 9 more for a
        // hit of kind 2, 10 and 12 the own loss of a character and a vehicle, 11 a carried
        // member.
        int16_t* v = BmGetGameInfo()->potentialDefine.values;
        // The values all differ, so a mix-up of two of these entries shows in the sums: a leader
        // hit with kind 2 gives 5 + 7 + 11 = 23.
        v[2] = 5;
        v[3] = 6;
        v[4] = 7;
        v[9] = 11;
        v[10] = 3;
        v[11] = 13;
        v[12] = 4;
    }
    void TearDown() override {
        // The recorder comes out before the base teardown, so packets sent from there no longer
        // reach g_sent.
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        UnitTestBase::TearDown();
    }
    // The value packets sent: (points, side).
    std::vector<std::pair<int32_t, int32_t>> values() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        // The size test comes first and keeps the fixed offsets in bounds. Points are the 32-bit
        // word at 8 and the side is the signed byte at 12. Sending order is kept, and the tests
        // compare it.
        for (const auto& p : g_sent)
            if (p.size() == 16 && p[4] == 2 && p[5] == 43)
                out.emplace_back(word(p, 8), static_cast<int8_t>(p[12]));
        return out;
    }
};

TEST_F(SlgUnitDefeatTest, DefeatMarksTheMemberAndSendsBothSidesPoints) {
    using Values = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        const char* what;
        int8_t hitSide;
        int32_t hitKind;
        bool leader;
        bool vehicle;
        Values sent;
    } cases[] = {
        // Opposing side first: 5 for a character, +7 for a leader, +11 for a hit of kind 2.
        {"enemy fire", 1, 0, false, false, {{5, 1}, {3, 0}}},
        {"enemy fire on a leader, kind 2", 1, 2, true, false, {{23, 1}, {3, 0}}},
        {"a vehicle", 1, 0, false, true, {{6, 1}, {4, 0}}},
        // Own fire gives the other side nothing; no known source sends no opposing points.
        {"own fire", 0, 2, true, false, {{3, 0}}},
        {"no source", -1, 0, false, false, {{3, 0}}},
    };
    for (const auto& c : cases) {
        g_sent.clear();
        g_events.clear();
        // The cast gives both branches a common type, since a conditional cannot pick between two
        // unrelated derived pointers.
        SlgUnit* u = c.vehicle ? static_cast<SlgUnit*>(unit<Vehicle>()) : unit();
        u->member->SetLeaderMark(c.leader);
        // These bits are set so that the exact comparison below proves defeat replaces the whole
        // status word instead of adding a bit to it.
        setStatus(u, kSlgStatusCrouch | kSlgStatusHidden | kSlgStatusNoEvade);
        u->lastHitSide = c.hitSide;
        u->lastHitKind = c.hitKind;
        u->OnDefeated();
        EXPECT_EQ(u->GetStatusWord(), kSlgStatusDefeated) << c.what;
        EXPECT_TRUE(u->IsOutOfBattle()) << c.what;
        EXPECT_EQ(values(), c.sent) << c.what;
        // The interface hears of the cleared counters last.
        ASSERT_FALSE(g_events.empty()) << c.what;
        EXPECT_EQ(g_events.back(), std::make_pair(74, 0)) << c.what;
    }
}

TEST_F(SlgUnitDefeatTest, TheSelectedUnitTakesItsCarriedMembersWithIt) {
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[0].bound = 1;
    BmSlgArmyPlayer& p = slg->players[0];
    p.Setup(0, 0);
    slg->SetPlayer(0, &p);
    BmMember* rider = p.List().AddCharacter(0);
    ASSERT_NE(rider, nullptr);
    // The carried bit is all that sets the rider apart from the walker; the test creates no unit
    // for either, only the members in the player's list.
    rider->GetSave()->status = kSlgStatusCarried | kSlgStatusActed;
    BmMember* walker = p.List().AddCharacter(0);
    ASSERT_NE(walker, nullptr);

    Vehicle* carrier = unit<Vehicle>();
    carrier->lastHitSide = 1;
    auto* battle = new SlgSystem(root_, 0);
    ASSERT_EQ(g_pSlgSystem, battle);
    // The carrier must be selected before it is defeated, as this test covers the loss of carried
    // members for the selected unit. The defeat also has to drop the selection, or the system
    // would keep pointing at a defeated unit.
    battle->SetSelectedUnit(carrier);
    carrier->OnDefeated();
    // The rider is lost with reason 4 (its carried and acted bits go), the walker stays.
    EXPECT_EQ(rider->GetSave()->status & (kSlgStatusCarried | kSlgStatusActed), 0u);
    EXPECT_EQ(rider->GetState(), 3);
    EXPECT_NE(walker->GetState(), 3);
    EXPECT_EQ(battle->GetSelectedUnit(), nullptr);
    // Opposing: 5 for the rider and 6 for the vehicle; own: 13 for the rider and 4.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{11, 1}, {17, 0}};
    // One packet per side, not one per loss: 5 + 6 = 11 for side 1, then 13 + 4 = 17 for side 0.
    EXPECT_EQ(values(), expected);
    battle->Kill();
    frame();
}

TEST_F(SlgUnitDefeatTest, LossGivesTheEffectiveReasonAndAsksForTheKill) {
    const struct {
        const char* what;
        int32_t reason;
        uint32_t statusAfter;
        int32_t answer;
    } cases[] = {
        {"reason 0", 0, 0x4, 0},
        {"reason 1", 1, 0x40, 1},
        {"reason 5", 5, 0x20000, 5},
        {"reason 7", 7, 0, 7},
    };
    for (const auto& c : cases) {
        Soldier* u = unit();
        // Three bits are set beforehand and the whole word is compared afterwards, so each row
        // also shows which old bits are gone; reason 7 leaves none.
        setStatus(u, kSlgStatusDefeated | kSlgStatusActed | kSlgStatusCarried);
        u->AcquireUnitNumber();
        EXPECT_EQ(u->OnLost(c.reason), c.answer) << c.what;
        EXPECT_EQ(u->GetStatusWord(), c.statusAfter) << c.what;
        EXPECT_EQ(u->unitNumber, 255) << c.what;
        // The kill is only requested, which is why the unit can still be read after OnLost.
        EXPECT_NE(u->GetFlags() & Task::kKillRequested, 0u) << c.what;
    }
}

TEST_F(SlgUnitDefeatTest, NumbersComeFromTheAreasTableAndGoBackToIt) {
    // The unit system is rebuilt around the change so that Create runs with influence 0 already
    // bound. Influence 1 is not touched.
    SlgUnitSystem::Destroy();
    BmGetSlgGameInfo()->battleInfo.influences[0].bound = 1;
    SlgUnitSystem::Create();
    Soldier* a = unit();
    Soldier* b = unit();
    Soldier* other = unit(1);
    a->AcquireUnitNumber();
    b->AcquireUnitNumber();
    EXPECT_EQ(a->unitNumber, 1);
    EXPECT_EQ(b->unitNumber, 2);
    // Asking again keeps the number.
    a->AcquireUnitNumber();
    EXPECT_EQ(a->unitNumber, 1);
    // Influence 1 has no unit list here: no number.
    other->AcquireUnitNumber();
    EXPECT_EQ(other->unitNumber, 255);
    SlgForceManager* list = a->GetUnitList();
    ASSERT_NE(list, nullptr);
    // Setting a number moves the unit: slot 5 takes its id and its old slot 1 goes back to -1, the
    // mark of an empty slot.
    a->SetUnitNumber(5);
    EXPECT_EQ(list->GetSquadSlot(0, 5), a->GetUnitId());
    EXPECT_EQ(list->GetSquadSlot(0, 1), -1);
    a->ReleaseUnitNumber();
    EXPECT_EQ(a->unitNumber, 255);
    EXPECT_EQ(list->GetSquadSlot(0, 5), -1);
    b->Kill();
    // The slot is free right after Kill, with no frame run in between.
    EXPECT_EQ(list->GetSquadSlot(0, 2), -1);
}

TEST_F(SlgUnitDefeatTest, SuicideSendsTheFullBodyValueAtItself) {
    Soldier* u = unit();
    u->DebugSuicide();
    ASSERT_EQ(g_sent.size(), 1u);
    const std::vector<uint8_t>& p = g_sent[0];
    ASSERT_EQ(p.size(), 112u);
    EXPECT_EQ(p[4], 2);
    EXPECT_EQ(p[5], 25);
    // The damage message at +16: flags +16, target id +24, damage +28, target kind +68.
    EXPECT_EQ(word(p, 16 + 16), 0x3);
    EXPECT_EQ(word(p, 16 + 24), u->GetUnitId());
    EXPECT_EQ(word(p, 16 + 28), u->GetMaxHp());
    EXPECT_EQ(word(p, 16 + 68), 1);
}
