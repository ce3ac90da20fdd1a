/*
 * Checks two weekly processes on the own club: the drift of players' home points towards the
 * manager's zone, with the pair distances that follow from it, and the training of youth members.
 * Both work on the global season state, so each fixture loads a fresh archive first and then binds
 * references into that state. The zone tests pick a manager by radius class, place members in
 * squad slots and read back positions, flags and the pair table. The youth tests prepare one
 * member and his growth record, run a step and read the values and reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/sim_youth.h"
#include "standard/sim/sim_zone.h"
#include "standard/sim/tests/SimReports.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Managers of the default world: id m has zone cell m % 25 and radius class m % 3, so 75, 25
// and 50 have their zone at (0, 0) with radius classes 0, 1 and 2.
constexpr int kManagerClass0 = 75;
constexpr int kManagerClass1 = 25;
constexpr int kManagerClass2 = 50;
// The member flag that the zone step sets for players inside the zone and clears for those
// outside.
constexpr uint32_t kInZone = 1u << 23;

// The archive is declared before the squad reference, so it is loaded before the constructor
// writes to the squad. Every pair distance starts at 5, a marker that shows which pairs a step has
// left alone.
struct ZoneFixture {
    LoadedArchive archive;
    SquadRecord& squad = sim_state().own.squad;
    explicit ZoneFixture(int manager) {
        squad.manager.staff_id = manager;
        for (auto& row : squad.pair_distance) {
            std::fill(std::begin(row), std::end(row), 5);
        }
    }
    // Occupies a slot with a nonzero player id. Status 0 lets the member move; the tests use 2 for
    // one who is unavailable and stays put.
    SquadMember& Put(int slot, int x, int y, int status = 0) {
        SquadMember& m = squad.members[slot];
        m.player_id = 100 + slot;
        m.home_x = static_cast<uint16_t>(x);
        m.home_y = static_cast<uint16_t>(y);
        m.status = status;
        return m;
    }
};

}  // namespace

TEST(SimZone, HomePointStepsAHundredUnitsAndStopsAtTheEdge) {
    const struct {
        int x, y, tx, ty;
        int ex, ey;
        float distance;
    } cases[] = {
        {65500, 0, 65535, 0, 65535, 0, 35.0f}, {1000, 1000, 1000, 1000, 1000, 1000, 0.0f},
        {0, 0, 300, 400, 60, 80, 500.0f},      {500, 500, 0, 500, 400, 500, 500.0f},
        {50, 9000, 0, 9000, 0, 9000, 50.0f},
    };
    for (const auto& c : cases) {
        SquadMember m{};
        m.home_x = static_cast<uint16_t>(c.x);
        m.home_y = static_cast<uint16_t>(c.y);
        // The return value is the distance before the move. A move covers 100 units along the
        // line, so (0, 0) towards (300, 400) is 500 away and reaches (60, 80). With 100 or less to
        // go it lands on the target, never past it: 50 ends at 0.
        EXPECT_FLOAT_EQ(sim_home_point_step(m, c.tx, c.ty), c.distance);
        EXPECT_EQ(m.home_x, c.ex) << c.x;
        EXPECT_EQ(m.home_y, c.ey) << c.y;
    }
}

TEST(SimZone, MemberOnTheZonePointIsLeftAsHeWas) {
    ZoneFixture f(kManagerClass0);
    SquadMember& m = f.Put(0, 0, 0);
    m.flags = kInZone;
    // At distance 0 the member is skipped entirely. Otherwise radius class 0 would clear the flag
    // and close his pairs, as in the next test.
    sim_zone_step(false, 0);
    EXPECT_EQ(m.flags, kInZone);
    EXPECT_EQ(f.squad.pair_distance[0][1], 5);
}

TEST(SimZone, RadiusClassZeroClosesThePairsToHigherSlots) {
    ZoneFixture f(kManagerClass0);
    f.Put(0, 1000, 0).flags = kInZone;
    f.Put(3, 2000, 0);
    sim_zone_step(false, 0);
    EXPECT_EQ(f.squad.members[0].flags & kInZone, 0u);
    // Pairs are written in both directions, and also towards higher slots that are empty.
    for (int h = 1; h < kSimSquadSlots; ++h) {
        EXPECT_EQ(f.squad.pair_distance[0][h], 0) << h;
        EXPECT_EQ(f.squad.pair_distance[h][0], 0) << h;
    }
    EXPECT_EQ(f.squad.pair_distance[3][4], 0);  // slot 3 is processed too
    EXPECT_EQ(f.squad.pair_distance[1][2], 5);  // pairs of empty slots stay
}

TEST(SimZone, NearRadiusOpensEveryHigherPair) {
    ZoneFixture f(kManagerClass1);
    SquadMember& m = f.Put(0, 1000, 0);
    // The member moves from 1000 to 900, well inside the near radius, so his pairs get the largest
    // 16-bit value, empty slots included.
    sim_zone_step(false, 0);
    EXPECT_NE(m.flags & kInZone, 0u);
    EXPECT_NE(sim_member_event_bit(0, 25), 0u);
    for (int h = 1; h < kSimSquadSlots; ++h) {
        EXPECT_EQ(f.squad.pair_distance[0][h], 65535) << h;
        EXPECT_EQ(f.squad.pair_distance[h][0], 65535) << h;
    }
}

TEST(SimZone, InZonePairsTakeTheWrappedDistance) {
    ZoneFixture f(kManagerClass2);
    f.Put(0, 10100, 0);     // moves to 10000, inside 24573 and outside 8191
    f.Put(1, 12000, 0, 2);  // unavailable: stays
    f.Put(2, 7000, 0, 2);
    sim_zone_step(false, 0);
    EXPECT_EQ(f.squad.members[0].home_x, 10000);
    EXPECT_EQ(f.squad.members[1].home_x, 12000);
    // The difference is kept in 16 bits without taking its absolute value: -2000 becomes 65536 -
    // 2000 = 63536. Slot 2 lies on the other side and gives a plain 3000.
    EXPECT_EQ(f.squad.pair_distance[0][1], 63536);  // 10000 - 12000 taken modulo 65536
    EXPECT_EQ(f.squad.pair_distance[1][0], 63536);
    EXPECT_EQ(f.squad.pair_distance[0][2], 3000);
    EXPECT_EQ(f.squad.pair_distance[0][5], 5);  // empty slot: untouched
}

TEST(SimZone, OneMemberMovesOnlyHisSlotAndNoYouth) {
    ZoneFixture f(kManagerClass0);
    f.Put(0, 1000, 0);
    f.Put(4, 1000, 0);
    SquadMember& youth = sim_state().own.youth_record.members[0];
    youth.player_id = 300;
    youth.home_x = 1000;
    // With true, the step handles just the given slot: member 4 moves by 100 while member 0 and
    // the youth member stay.
    sim_zone_step(true, 4);
    EXPECT_EQ(f.squad.members[0].home_x, 1000);
    EXPECT_EQ(f.squad.members[4].home_x, 900);
    EXPECT_EQ(f.squad.pair_distance[0][1], 5);
    EXPECT_EQ(f.squad.pair_distance[4][5], 0);
    EXPECT_EQ(youth.home_x, 1000);
    // With false, the slot number does not restrict the step and the youth members move too.
    sim_zone_step(false, 0);
    EXPECT_EQ(youth.home_x, 900);
}

TEST(SimZone, ClearingASlotClearsItsColumn) {
    ZoneFixture f(kManagerClass0);
    f.squad.pair_familiarity[2][7] = 9;
    sim_pair_tables_clear_slot(7);
    for (int i = 0; i < kSimSquadSlots; ++i) {
        EXPECT_EQ(f.squad.pair_distance[i][7], 0);
        EXPECT_EQ(f.squad.pair_familiarity[i][7], 0);
    }
    // The row of slot 7 is left alone: only entries with 7 as second index are cleared.
    EXPECT_EQ(f.squad.pair_distance[7][2], 5);
}

namespace {

// One youth member without a growth window, facilities or extra training.
struct YouthFixture {
    LoadedArchive archive;
    SquadMember& m = sim_state().own.youth_record.members[2];
    YouthGrowthRecord& g = sim_state().own.youth_record.growth[2];
    YouthFixture() {
        sim_build_member(m, sim_player_master(5), 16);
        m.flags = 0;
        // Empties the notice queue so that the report counts cover this fixture's steps alone.
        flow_notice_reset();
    }
};

}  // namespace

TEST(SimYouth, SpurtMultipliesTheFirstTrainingOnceAndRestartsTheCounter) {
    int plain = -1;
    int spurt = -1;
    // Whether a spurt happens depends on the step seed, so seeds are tried until one run with and
    // one without have been seen, at most 200.
    for (uint32_t seed = 0; seed < 200 && (plain < 0 || spurt < 0); ++seed) {
        YouthFixture f;
        f.g.spurt_counter = 100;
        sim_state().step_seed = seed;
        sim_youth_training_step();
        // The counter falls from 100 to 2 or less in either kind of run.
        EXPECT_LE(f.g.spurt_counter, 2);
        const int spurts = ReportsOfKind(24);
        EXPECT_LE(spurts, 1);
        (spurts == 1 ? spurt : plain) = f.g.points_gained;
    }
    ASSERT_GT(plain, 0);
    ASSERT_GT(spurt, 0);
    EXPECT_EQ(spurt, plain * 24);
}

TEST(SimYouth, GradeUpRaisesBasesAndValues) {
    for (int extra = 0; extra <= 1; ++extra) {
        YouthFixture f;
        f.g.extra_training = static_cast<uint8_t>(extra);
        f.m.flags |= 1u << 20;
        f.m.exp_grade = 3;
        f.m.base_params[0] = 98;
        f.m.params[0] = 98;
        f.m.base_params[1] = 60;
        f.m.params[1] = 40;
        sim_youth_training_step();
        // A grade-up adds 4 to the base, capped at 100: 98 stops at 100 while 60 becomes 64. Extra
        // training leaves this amount unchanged.
        EXPECT_EQ(f.m.base_params[0], 100);
        EXPECT_EQ(f.m.params[0], 98 + 1 + extra);
        EXPECT_EQ(f.m.base_params[1], 64);
        EXPECT_EQ(f.m.params[1], 41 + extra);
        // The fine value is rebuilt from the new parameter: 41 * 655 = 26855, or 42 * 655 = 27510
        // with extra training.
        EXPECT_EQ(f.m.param_values[1], (41 + extra) * 655);
        EXPECT_EQ(f.m.exp_grade, 4);
        // The pending grade-up bit is used up, so the same grade-up is not applied twice.
        EXPECT_EQ(f.m.flags & (1u << 20), 0u);
        EXPECT_EQ(ReportsOfKind(23), 1);
    }
}

TEST(SimYouth, WithoutAWindowEachTrainingGives20Experience) {
    for (int extra = 0; extra <= 1; ++extra) {
        YouthFixture f;
        f.g.extra_training = static_cast<uint8_t>(extra);
        f.m.exp_grade = 0;
        f.m.exp_points = 0;
        sim_youth_training_step();
        // Extra training counts as a second training: 20 points become 40.
        EXPECT_EQ(f.m.exp_points, 20 + 20 * extra);
    }
}

TEST(SimYouth, MonthUpdateOpensAndClosesTheWindow) {
    YouthFixture f;
    // The development row is the first four bytes of the player's extension: growth curve id
    // (type A) with month A 0, and type B 0 with month B 0.
    const uint8_t* row =
        reinterpret_cast<const uint8_t*>(sim_player_extension(sim_player_master(5)));
    // Matching both the type and the month of the player's development row is what opens the
    // window.
    sim_state().date.month = row[1];
    f.g.development_type = row[0];
    sim_youth_month_update();
    EXPECT_EQ(f.g.window_kind, 1);
    EXPECT_EQ(f.g.window_months, 3);
    // Three more updates use up the three months, and the kind returns to 0 along with the last
    // one.
    for (int k = 0; k < 3; ++k) {
        sim_youth_month_update();
    }
    EXPECT_EQ(f.g.window_months, 0);
    EXPECT_EQ(f.g.window_kind, 0);
}

TEST(SimYouth, ExtraTrainingFlagNeedsAMember) {
    YouthFixture f;
    sim_youth_extra_training_set(2, 1);
    EXPECT_EQ(f.g.extra_training, 1);
    sim_youth_extra_training_set(40, 1);  // clamped to 14, an empty slot
    EXPECT_EQ(sim_state().own.youth_record.growth[14].extra_training, 0);
}
