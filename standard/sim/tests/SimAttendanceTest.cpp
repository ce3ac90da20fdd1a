// Match days of the own club: the attendance, the broadcast and the day's income, the result
// and best-player grades and the supporter change.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/host/PlatformReset.h"
#include "standard/core/MemoryManager.h"
#include "standard/sim/sim_attendance.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_works.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Id of the opponent, used for the away side of results and as the index of its roster, so a level
// written to rosters[kOther] belongs to the club that squads[1] names.
constexpr int kOther = 6;

// The default world with stadium facility 2 drawing 10 levels of public and weighing 2 in the
// spending.
simtables::World AttendanceWorld() {
    // Only raw table 36 is replaced; every other table keeps its default. Byte 0 of a row is the
    // facility number, byte 12 its weight in the spending and byte 13 its draw on the public, both
    // zero for all but facility 2.
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable t{16, {}};
    for (int n = 0; n < kSimStadiumFacilities; ++n) {
        std::vector<uint8_t> row(16, 0);
        row[0] = static_cast<uint8_t>(n);
        row[12] = n == 2 ? 2 : 0;
        row[13] = n == 2 ? 10 : 0;
        t.rows.push_back(row);
    }
    w.raw[36] = t;
    return w;
}

class SimAttendance : public ::testing::Test {
  protected:
    // The order matters: the platform is reset first, then the memory manager starts, and only
    // then is the archive loaded. The season state is filled last because it copies a club record
    // that comes from the archive.
    void SetUp() override {
        host::resetPlatform();
        GetMemoryManager().Init();
        archive = std::make_unique<LoadedArchive>(AttendanceWorld());
        ASSERT_EQ(archive->status, kSimArchiveOk);
        SeasonState& s = sim_state();
        s.own.club_record = *sim_club_record(1);
        s.own.squad.club_id = kSimOwnClubAlias;
        // Both clubs stand at level 10, so the level difference starts at zero and a test has to
        // change only the opponent's roster to make it stronger or weaker.
        s.own.squad.club_level = 10;
        s.rosters[kOther].club_level = 10;
        squads[0].club_id = kSimOwnClubAlias;
        squads[1].club_id = kOther;
        s.own.supporter_figure = 5000;
        sim_club_members() = 500;
    }
    // The archive must go before Term. Left to its unique_ptr, it would be destroyed with the
    // fixture, and that happens after TearDown has ended the memory manager.
    void TearDown() override {
        archive.reset();
        GetMemoryManager().Term();
    }
    // Runs the attendance for the own club's town with all but capacity, population, host flag and
    // modifiers held fixed, so two results differ only through those arguments. The record starts
    // zeroed.
    AttendanceRecord Attend(int capacity, int population, int host,
                            const MatchDayModifiers& m = MatchDayModifiers{}) {
        AttendanceRecord a{};
        sim_match_day_attendance(&a, 0, sim_state().own.club_record.town_id, capacity, population,
                                 host, 1, 10, squads, m, 1);
        return a;
    }
    std::unique_ptr<LoadedArchive> archive;
    SquadRecord squads[2] = {};
};

TEST_F(SimAttendance, MembersAboveTheShareLeaveNoSeatForSupporters) {
    sim_club_members() = 8000;
    const AttendanceRecord a = Attend(10000, 50000, 1);
    EXPECT_EQ(a.members[0], 7000);  // seven tenths of the seats
    EXPECT_EQ(a.supporters[0], 0);
    EXPECT_LE(a.members[1] + a.supporters[1], 3000);
    // Every seat is accounted for: 7,000 home members, no home supporters, and the guests, the
    // public and the empty seats sharing the remaining 3,000.
    EXPECT_EQ(a.public_count + a.empty_seats, 3000 - a.members[1] - a.supporters[1]);
    EXPECT_EQ(a.host, 1);
}

TEST_F(SimAttendance, TownWithoutPopulationCountsTwoHundredThousand) {
    // Zero and a negative population both take the default town. The 2,000,000 seats keep capacity
    // from limiting the result, so the count shows the population alone: 200,000 / 32 is 6,250,
    // and the bound of 4,000 leaves room for other factors.
    for (int population : {0, -5}) {
        const AttendanceRecord a = Attend(2000000, population, 0);
        EXPECT_GT(a.public_count, 4000) << population;  // near 200,000 / 32
        EXPECT_LE(a.public_count, 200000);
    }
    // The public never exceeds the town.
    EXPECT_LE(Attend(2000000, 300, 0).public_count, 300);
}

TEST_F(SimAttendance, FacilitiesDrawPublicOnlyForTheHost) {
    // The facility is added before both calls, which leaves the host flag as their only
    // difference. The home public must be more than one and a half times the away public.
    sim_stadium_facility_add(2, 1);
    const AttendanceRecord away = Attend(200000, 100000, 0);
    const AttendanceRecord home = Attend(200000, 100000, 1);
    EXPECT_GT(home.public_count, away.public_count + away.public_count / 2);
}

TEST_F(SimAttendance, BroadcastPayByScore) {
    struct Case {
        int score;
        int pay;
    };
    // The scores sit on both sides of each step: 1 and 2, 3 and 4, 6 and 7, 9 and 10. Below 2
    // nothing is paid, even for a negative score, and above 10 the pay stays at 60,000.
    for (const Case c :
         {Case{-3, 0}, Case{1, 0}, Case{2, 8000}, Case{3, 8000}, Case{4, 21000}, Case{6, 21000},
          Case{7, 42000}, Case{9, 42000}, Case{10, 60000}, Case{30, 60000}}) {
        EXPECT_EQ(sim_broadcast_pay(c.score), c.pay) << c.score;
    }
    // Two clubs that are both the own club have no popularity to broadcast.
    EXPECT_EQ(sim_broadcast_income(1, 10, kSimOwnClubAlias, kSimOwnClubAlias, 31, 31),
              sim_broadcast_income(1, 10, kSimOwnClubAlias, kSimOwnClubAlias, 0, 0));
}

TEST_F(SimAttendance, IncomeFromTheStoredAttendance) {
    // sim_match_day_income is handed only the result. It takes the attendance and the modifiers
    // from these stored records, so both are cleared and filled before the call.
    AttendanceRecord& a = sim_match_day_attendance_record();
    a = AttendanceRecord{};
    // The four groups add up to 4,000 heads: 1,000 public, 1,500 and 500 supporters, and 1,000
    // members. At 2,500 a head that is 10,000,000, stored as 1,000 because the income is kept in
    // units of 10,000.
    a.public_count = 1000;
    a.supporters[0] = 1500;
    a.supporters[1] = 500;
    a.members[0] = 1000;
    MatchDayModifiers& m = sim_match_day_modifiers();
    m = MatchDayModifiers{};
    m.spending_a = 100;
    MatchResultBlock result{};
    result.sides[0].clubId = kSimOwnClubAlias;
    result.sides[1].clubId = kOther;
    SquadMember& scorer = sim_state().own.squad.members[0];
    SquadMember& keeper = sim_state().own.squad.members[1];
    scorer.player_id = 5;
    // Kind 5 pays its value for each goal scored. The other player's kind 6 pays once when the
    // opponent has no goals, which holds here because sides[1] stays zeroed.
    scorer.target_kind = 5;
    scorer.target_value = 1;
    keeper.player_id = 6;
    keeper.target_kind = 6;  // a clean sheet pays without playing
    keeper.target_value = 3;
    result.sides[0].players[0] = MatchResultPlayer{};
    result.sides[0].players[0].playerId = 5;
    result.sides[0].players[0].goals = 2;
    result.sides[0].players[0].minutes = 90;
    result.sides[0].players[1].playerId = 6;
    MatchIncomeRecord in{};
    sim_match_day_income(&in, &result);
    EXPECT_EQ(in.price_per_head, 2500);
    EXPECT_EQ(in.gate, 1000);           // 4,000 heads x 2,500
    EXPECT_EQ(in.spending, 100 + 220);  // 1,000,000 x 1 + 2,200,000 for the crowd
    EXPECT_EQ(in.other, 12);            // 1,200 heads x 100
    // Two goals at value 1 cost 20 and one clean sheet at value 3 costs 30. Bonuses are money paid
    // out, so the field holds -50.
    EXPECT_EQ(in.promise_bonuses, -(2 * 1 * 10 + 1 * 3 * 10));
    // The conversion cuts off the remainder, so 29,999 gives 2 and not 3, but a positive amount
    // below one unit still counts as 1. Zero stays zero.
    EXPECT_EQ(sim_money_units(1), 1);
    EXPECT_EQ(sim_money_units(0), 0);
    EXPECT_EQ(sim_money_units(29999), 2);
}

// Builds one side of a result from its goals in the first two periods. Further periods and all
// player rows stay zero, so nobody has played until a test fills a row.
MatchResultSide Side(int club, int first_half, int second_half) {
    MatchResultSide s{};
    s.clubId = club;
    s.periodGoals[0] = static_cast<uint8_t>(first_half);
    s.periodGoals[1] = static_cast<uint8_t>(second_half);
    return s;
}

TEST_F(SimAttendance, ResultGrades) {
    struct Case {
        int ownHalf, ownSecond, otherHalf, otherSecond, otherLevel, grade;
    };
    // The grade depends on the course of the match as well as on the score and the level gap.
    // Against an equal club a plain 0-1 gives 1, but 1-2 after trailing 0-2 gives 2; a 2-2 reached
    // from 0-2 gives 3, and only 2 against a club three levels weaker.
    const Case cases[] = {
        {0, 0, 0, 0, 13, 3},  // 0-0 against a club 3 levels stronger
        {0, 0, 0, 0, 7, 2},   // and 3 weaker
        {0, 0, 0, 0, 10, 3}, {1, 0, 0, 0, 10, 6}, {1, 0, 0, 0, 7, 5},  // 1-0
        {2, 0, 0, 3, 10, 2},                                           // 2-3 after 2-0
        {2, 0, 0, 3, 13, 3}, {0, 0, 0, 1, 13, 2}, {0, 0, 0, 1, 10, 1}, {1, 1, 1, 1, 10, 3},
        {0, 2, 2, 0, 10, 3}, {0, 2, 2, 0, 7, 2},  {0, 1, 2, 0, 10, 2},
    };
    for (const Case& c : cases) {
        // The level is set in the season state and not in squads[1], whose own level stays zero:
        // the grade finds the opponent's level through its club id.
        sim_state().rosters[kOther].club_level = static_cast<uint8_t>(c.otherLevel);
        const MatchResultSide own = Side(kSimOwnClubAlias, c.ownHalf, c.ownSecond);
        const MatchResultSide other = Side(kOther, c.otherHalf, c.otherSecond);
        EXPECT_EQ(sim_match_result_grade(own, other, squads[0], squads[1]), c.grade)
            << c.ownHalf << c.ownSecond << "-" << c.otherHalf << c.otherSecond << " "
            << c.otherLevel;
    }
}

TEST_F(SimAttendance, BestPlayerGrade) {
    MatchResultSide own = Side(kSimOwnClubAlias, 1, 0);
    const MatchResultSide other = Side(kOther, 0, 0);
    // Starting at -1 shows that the call itself writes 0 when no player has minutes.
    int id = -1;
    EXPECT_EQ(sim_best_player_grade(&id, own, other, sim_state().own.squad), 1);  // nobody played
    EXPECT_EQ(id, 0);
    SquadRecord& squad = sim_state().own.squad;
    for (int slot : {0, 1}) {
        squad.members[slot].player_id = 30 + slot;
        own.players[slot].playerId = 30 + slot;
        own.players[slot].minutes = 90;
        own.players[slot].rating = 85;
        own.players[slot].mainPosition = 10;  // attack
    }
    // Goals do not break a tie in rating. Both players are rated 85, so slot 0 with no goals is
    // still chosen over slot 1 with three; raising slot 1 to 90 is what moves the choice.
    own.players[1].goals = 3;
    // A tie keeps the first slot, whose few goals cost an attacker one grade.
    EXPECT_EQ(sim_best_player_grade(&id, own, other, squad), 5);
    EXPECT_EQ(id, 30);
    own.players[1].rating = 90;
    EXPECT_EQ(sim_best_player_grade(&id, own, other, squad), 6);
    EXPECT_EQ(id, 31);
}

TEST_F(SimAttendance, SupporterChangeFloorsAndPotential) {
    struct Case {
        int supporters;
        int potential;
        int bonus;
        bool won;
        int change;
        int potentialAfter;
    };
    // Supporters move between the figure and the potential, so in each row change plus
    // potentialAfter equals the old potential: 242 + 99,758 = 100,000 and -50 + 300 = 250. The
    // bonus of -10,000 would take more than the 5,000 there are, so the loss stops at 4,950 and
    // leaves the floor of 50.
    const Case cases[] = {
        {1000, 250, 0, true, -50, 300},  // a gain the potential cannot give
        {1000, 100000, 0, true, 242, 99758},
        {50, 100000, 0, false, 0, 100000},  // never below 50
        {5000, 100000, 0, false, -150, 100150},
        {5000, 100000, -10000, false, -4950, 104950},
    };
    for (const Case& c : cases) {
        SeasonState& s = sim_state();
        // The call writes the potential back, so each case sets its inputs again and does not
        // build on the one before.
        s.own.supporter_figure = c.supporters;
        sim_supporter_potential() = c.potential;
        sim_match_day_attendance_record().public_count = 10000;
        sim_match_day_modifiers() = MatchDayModifiers{};
        sim_match_day_modifiers().supporter_gain_bonus = c.bonus;
        MatchResultBlock result{};
        result.sides[0] = Side(kSimOwnClubAlias, c.won ? 5 : 0, 0);
        result.sides[1] = Side(kOther, 0, c.won ? 0 : 5);
        s.own.squad.members[0].player_id = 40;
        MatchResultPlayer& best = result.sides[0].players[0];
        best.playerId = 40;
        // In the lost cases the player has no minutes and is passed over despite his rating of 90.
        // That gives best player 0 and grade 1.
        best.minutes = c.won ? 90 : 0;
        best.rating = 90;
        best.goals = 3;
        best.mainPosition = 10;
        SupporterChangeRecord r{};
        sim_supporter_change(&r, &result);
        EXPECT_EQ(r.change, c.change) << c.supporters << " " << c.potential;
        EXPECT_EQ(sim_supporter_potential(), c.potentialAfter);
        EXPECT_EQ(r.result_grade, c.won ? 6 : 1);
        EXPECT_EQ(r.best_grade, c.won ? 6 : 1);
        EXPECT_EQ(r.best_player, c.won ? 40 : 0);
        EXPECT_EQ(r.facility_class, 1);
        EXPECT_EQ(r.schedule_class, 1);
    }
}

TEST_F(SimAttendance, MembersStayInTheirRange) {
    // 9,990 + 50 would be 10,040 and is held at 10,000; taking 20,000 from that is held at 0.
    sim_club_members() = 9990;
    sim_members_add(50);
    EXPECT_EQ(sim_club_members(), 10000);
    sim_members_add(-20000);
    EXPECT_EQ(sim_club_members(), 0);
}

}  // namespace
