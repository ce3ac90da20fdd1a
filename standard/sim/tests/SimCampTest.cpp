/*
 * Checks training camps and the bookings that share the season calendar with them: how a camp is
 * registered, counted down and applied, and which of camp, match and tournament blocks another. A
 * booked camp is held in two places, its registration and the steps of the calendar, and booking
 * and cancelling must keep both in agreement. A step has the number month x 8 + week x 2 + half,
 * and the tournament codes use the same count. CampWorld supplies the tables, and CampFixture
 * loads them and puts the date at month 3.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_booking.h"
#include "standard/sim/sim_camp.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

constexpr int kHomeCamp = 2;    // country 1: four steps
constexpr int kAbroadCamp = 3;  // country 2: six steps

// Camps 0..21 open, camp 2 at home and the others abroad; quality 15, spirit bonus 10, fatigue
// 5 tenths, experience factor 2, gain row 0 (3 points a parameter); opponents 228, 5, 6.
// Tournaments: 21 (always offered) opens at step 33 and closes at 35 with its linked 14 (36
// to 37); 13 opens at 33 too.
simtables::World CampWorld() {
    simtables::World w = simtables::defaultWorld();
    simtables::RawTable camps{72, {}};
    for (int n = 0; n < 22; ++n) {
        std::vector<uint8_t> row(72, 0);
        row[0] = 1;
        const int32_t country = n == kHomeCamp ? 1 : 2;
        std::memcpy(row.data() + 4, &country, 4);
        row[17] = 15;
        row[18] = 10;
        row[19] = 5;
        row[20] = 2;
        const int32_t clubs[3] = {228, 5, 6};
        std::memcpy(row.data() + 24, clubs, sizeof clubs);
        camps.rows.push_back(row);
    }
    w.raw[74] = camps;
    w.raw[75] = simtables::RawTable{55, {std::vector<uint8_t>(55, 3)}};
    auto tournament = [](int id, int open, int close, int linked) {
        std::vector<int> codes(96, 0);
        // One code for each of the 96 steps of a year, twelve months of eight: 2 at the opening, 1
        // between and 3 at the close. Tournament 21 so has 2 at step 33, 1 at 34 and 3 at 35, all
        // in month 4.
        codes[open] = 2;
        for (int k = open + 1; k < close; ++k) {
            codes[k] = 1;
        }
        codes[close] = 3;
        const std::vector<uint8_t> rules = {18, 3, 2, 0, 0, 1, 1, 0};
        return simtables::Competition{id, 2, 2, 2, 4, 1, 8, rules, codes, 0, linked};
    };
    w.competitions.push_back(tournament(13, 33, 35, 0));
    w.competitions.push_back(tournament(14, 36, 37, 0));
    w.competitions.push_back(tournament(21, 33, 35, 14));
    return w;
}

struct CampFixture {
    // The archive is declared first and so loaded from CampWorld before the constructor body
    // builds the season on its tables.
    LoadedArchive archive{CampWorld()};
    SeasonState& s = sim_state();
    CampFixture() {
        BuildSeasonStartState();
        // Month 3, week 0, half 0 is step 3 x 8 = 24. The step is stored beside the other three
        // and has to agree with them.
        s.date = SeasonDate{0, 3, 0, 0, 24, {}, 0};
        for (SquadMember& m : s.own.squad.members) {
            m.status = 0;
            m.flags = 0;
        }
    }
    // Gives a typed view of the live calendar entry, not a copy, so a check made after a booking
    // sees its result.
    CalendarStep& step(int month, int week, int half) {
        return *reinterpret_cast<CalendarStep*>(sim_calendar_step(month, week, half));
    }
    // Moves the date within the current month and works out the step again; week 2, half 1 of
    // month 3 is 24 + 4 + 1 = 29. Setting week or half alone would leave the stored step behind.
    void at(int week, int half) {
        s.date.week = static_cast<uint8_t>(week);
        s.date.half = static_cast<uint8_t>(half);
        s.date.step = static_cast<uint8_t>(s.date.month * 8 + week * 2 + half);
    }
};

}  // namespace

// There is room for two registrations, so the third is dropped without disturbing the others.
// Removing one needs the same camp and the same start: camp 5 stays booked when half 0 is given in
// place of 1.
TEST(SimCamp, ThirdBookingDoesNothing) {
    CampFixture f;
    sim_camp_book(4, 0, 0, 6);
    sim_camp_book(5, 1, 1, 6);
    sim_camp_book(6, 2, 0, 6);
    EXPECT_TRUE(sim_camp_is_booked(4, 0, 0));
    EXPECT_TRUE(sim_camp_is_booked(5, 1, 1));
    EXPECT_FALSE(sim_camp_is_booked(6, 2, 0));
    sim_camp_unbook(5, 1, 0);  // another start: nothing
    EXPECT_TRUE(sim_camp_is_booked(5, 1, 1));
    sim_camp_unbook(5, 1, 1);
    EXPECT_FALSE(sim_camp_is_booked(5, 1, 1));
}

TEST(SimCamp, SecondHalfStartCountsDownEveryStepAndAppliesAtItsLast) {
    CampFixture f;
    f.s.own.condition_offset = 50;
    sim_book_camp(kHomeCamp, 3, 1, 1, kSimOwnClubAlias, 5);
    ASSERT_TRUE(sim_camp_is_booked(kHomeCamp, 1, 1));
    // Four steps from week 1, half 1 run across the weeks and end in the first half of week 3.
    const int steps[4][2] = {{1, 1}, {2, 0}, {2, 1}, {3, 0}};
    for (int i = 0; i < 4; ++i) {
        f.at(steps[i][0], steps[i][1]);
        EXPECT_EQ(sim_current_camp(), kHomeCamp) << i;
        // The snapshot is taken before the season step, as that step may already apply the camp.
        // Calling it at every step matches the normal run and must leave the entry of the start
        // usable.
        sim_camp_start_snapshot();
        sim_season_step();
        EXPECT_EQ(f.s.own.camp.bookings[0].steps_left, 3 - i) << i;
        // The spirit bonus of 10 arrives once, at the last step, when steps_left reaches 0. Until
        // then the offset stays at 50.
        EXPECT_EQ(f.s.own.condition_offset, i < 3 ? 50 : 60) << i;
        for (const SquadMember& m : f.s.own.squad.members) {
            EXPECT_LE(m.fatigue, 100);
        }
    }
    EXPECT_EQ(f.s.own.camp.bookings[0].started, 1);
    EXPECT_EQ(f.s.own.camp_snapshot[0].camp_id, kHomeCamp);
    EXPECT_EQ(f.s.own.camp_snapshot[0].player_id, f.s.own.squad.members[0].player_id);
    f.at(3, 1);
    EXPECT_EQ(sim_current_camp(), 0);
}

TEST(SimCamp, GainsSkipLowAptitudesAndHalveAtHome) {
    // Points a parameter: (trunc(3 x 10 x 1.5) + 30) / e = 75 abroad, 37 at home.
    const struct { int camp, points; } cases[] = {{kAbroadCamp, 75}, {kHomeCamp, 37}};
    int experience[2] = {};
    for (int i = 0; i < 2; ++i) {
        CampFixture f;
        SquadMember& m = f.s.own.squad.members[0];
        // The limit lies between 39 and 40. It is checked for the aptitudes only: parameter 50
        // gains in spite of its value of 10.
        m.params[28] = 39;  // an aptitude of 39 gains nothing
        m.params[29] = 40;
        m.params[50] = 10;  // a further parameter always gains
        m.exp_points = 0;
        m.exp_grade = 0;
        m.fatigue = 70;
        int32_t before[55];
        std::memcpy(before, m.param_values, sizeof before);
        // The camp is applied here without its start step, so the snapshot entry gets its player
        // id by hand. The experience gained is then recorded in that entry.
        f.s.own.camp_snapshot[0].player_id = m.player_id;
        sim_camp_apply(cases[i].camp);
        EXPECT_EQ(m.param_values[28], before[28]);
        EXPECT_EQ(m.param_values[29], before[29] + cases[i].points);
        EXPECT_EQ(m.param_values[50], before[50] + cases[i].points);
        EXPECT_EQ(m.param_values[0], before[0] + cases[i].points);
        EXPECT_EQ(m.fatigue, 100);  // 70 + 50, kept at 100
        experience[i] = m.exp_points;
        EXPECT_EQ(f.s.own.camp_snapshot[0].exp_added, m.exp_points);
        EXPECT_NE(sim_game_event_bit(25), 0u);
    }
    EXPECT_GT(experience[0], 0);
    // Both runs begin with a new fixture and the same member at zero experience, so home and
    // abroad can be compared directly. The halving drops an odd point.
    EXPECT_EQ(experience[1], experience[0] / 2);
}

TEST(SimCamp, SpiritAndCountryRelation) {
    // The bonus is 10, but the offset is held at 99: 95 + 10 would be 105.
    const struct { int before, after; } cases[] = {{95, 99}, {50, 60}, {0, 10}};
    for (const auto& c : cases) {
        CampFixture f;
        f.s.own.condition_offset = c.before;
        // The relation with a country is kept under its group id, not its country number. It is
        // read before the camp is applied, which must raise it by 16.
        const int slot = sim_country_master(2)->group_id;
        const int relation = f.s.own.step_bytes[slot];
        sim_camp_apply(kAbroadCamp);
        EXPECT_EQ(f.s.own.condition_offset, c.after);
        EXPECT_EQ(f.s.own.step_bytes[slot], relation + 16);
    }
}

TEST(SimCamp, OpeningRulesCoverCampsEightToTwentyOne) {
    CampFixture f;
    // With every relation byte at its maximum, a camp that stays closed is closed because of its
    // number and not for a poor relation.
    std::memset(f.s.own.step_bytes, 255, sizeof f.s.own.step_bytes);
    for (int n : {0, 1, 7, 22, 23, 40, -1}) {
        EXPECT_FALSE(sim_camp_is_open(n)) << n;
    }
    for (int n : {8, 9, 13, 16, 17, 18}) {
        EXPECT_TRUE(sim_camp_is_open(n)) << n;
    }
    // The same camp 8 was open at 255, so its opening depends on these bytes and 64 is not enough.
    std::memset(f.s.own.step_bytes, 64, sizeof f.s.own.step_bytes);
    EXPECT_FALSE(sim_camp_is_open(8));
}

TEST(SimBooking, ConflictsAndOffers) {
    CampFixture f;
    const int own = kSimOwnClubAlias;
    // A six-step camp from week 2, half 1 would run past the month.
    EXPECT_EQ(sim_book_camp(kAbroadCamp, 3, 2, 1, own, 5), kSimBookingRefused);
    // The start is step 5 of the month, and six steps would reach step 10 where the last is 7. A
    // refused camp must leave neither a registration nor a trace in the calendar.
    EXPECT_FALSE(sim_camp_is_booked(kAbroadCamp, 2, 1));
    EXPECT_EQ(f.step(3, 2, 1).camp, 0);
    EXPECT_EQ(f.step(3, 3, 1).competition, 0);

    // A calendar match on a tournament step gives 3, on a camp step 2, on a match 1.
    EXPECT_EQ(sim_book_tournament(21, 4), kSimBooked);
    // Steps 33 to 35 are week 0, half 1 to week 1, half 1. Step 36, the first half of week 2,
    // already belongs to the linked 14, which was booked and entered along with 21.
    EXPECT_EQ(f.step(4, 0, 1).tournament, 21);
    EXPECT_EQ(f.step(4, 1, 1).tournament, 21);
    EXPECT_EQ(f.step(4, 2, 0).tournament, 14);
    EXPECT_TRUE(sim_entry_list_contains(14));
    EXPECT_EQ(sim_book_calendar_match(4, 1, 0, 20, own, 5), kSimBookingTournamentInWay);
    EXPECT_EQ(sim_book_camp(kHomeCamp, 4, 1, 0, own, 6), kSimBookingTournamentInWay);
    // The home camp takes the four steps of weeks 0 and 1, so a camp from week 1, half 0 runs into
    // it.
    EXPECT_EQ(sim_book_camp(kHomeCamp, 3, 0, 0, own, 6), kSimBooked);
    ASSERT_TRUE(sim_camp_is_booked(kHomeCamp, 0, 0));
    // Over the booked camp, or a closed camp: refused, nothing changes.
    EXPECT_EQ(sim_book_camp(kAbroadCamp, 3, 1, 0, own, 7), kSimBookingCampInWay);
    f.s.own.camp.open_bits &= ~(1u << kAbroadCamp);
    EXPECT_EQ(sim_book_camp(kAbroadCamp, 3, 2, 0, own, 7), kSimBookingRefused);
    EXPECT_EQ(f.step(3, 2, 0).camp, 0);
    f.s.own.camp.open_bits |= 1u << kAbroadCamp;
    // A camp also puts its own match into the calendar, here on its last step.
    EXPECT_EQ(f.step(3, 1, 1).competition, kSimCampMatchCompetition);
    EXPECT_EQ(sim_book_calendar_match(3, 0, 1, 20, own, 5), kSimBookingCampInWay);
    const int relation = f.s.own.club_bytes[7];
    EXPECT_EQ(sim_book_calendar_match(5, 0, 0, 20, own, 7), kSimBooked);
    // Booking a match raises the relation with the opponent by 21. Cancelling it further down
    // takes back only 10, which leaves 11.
    EXPECT_EQ(f.s.own.club_bytes[7], relation + 21);
    EXPECT_EQ(sim_book_calendar_match(5, 0, 0, 20, own, 8), kSimBookingMatchInWay);

    // A tournament crossing a booked match is refused with 1 and books nothing, not even its
    // linked competition.
    sim_cancel_tournament(21, 4);
    // Cancelling 21 must also take the linked 14 off the entry list.
    EXPECT_FALSE(sim_entry_list_contains(14));
    // Week 2, half 0 is step 36, outside the steps of 21 but inside those of 14. The refusal that
    // follows therefore comes from the linked competition, so both have to be checked before
    // either is written.
    EXPECT_EQ(sim_book_calendar_match(4, 2, 0, 20, own, 9), kSimBooked);
    EXPECT_EQ(sim_book_tournament(21, 4), kSimBookingMatchInWay);
    // k runs through the eight steps of the month, with k / 2 as the week and k % 2 as the half.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(f.step(4, k / 2, k % 2).tournament, 0) << k;
    }
    EXPECT_FALSE(sim_entry_list_contains(21));

    // Competition 13 is offered only after 15 and 16 were won.
    int32_t offers[13];
    EXPECT_EQ(sim_month_tournament_offers(offers, 4), 1);
    EXPECT_EQ(offers[0], 21);
    // One win is not enough: the count stays at 1 after competition 15 and rises to 2 after 16.
    // The new offer 13 then stands before 21.
    sim_season_stats().competition_history[15][0] = 1;
    EXPECT_EQ(sim_month_tournament_offers(offers, 4), 1);
    sim_season_stats().competition_history[16][0] = 1;
    ASSERT_EQ(sim_month_tournament_offers(offers, 4), 2);
    EXPECT_EQ(offers[0], 13);
    EXPECT_EQ(sim_month_tournament_offers(offers, 5), 0);

    // Cancelling the camp clears every step of it and its registration.
    sim_cancel_calendar_match(5, 0, 0);
    EXPECT_EQ(f.s.own.club_bytes[7], relation + 11);
    // Two places are enough because no more than two camps can be registered. The entry filled in
    // here carries what sim_cancel_camp needs to find the camp.
    MonthCamp camps[2];
    ASSERT_EQ(sim_month_camps(camps, 3), 1);
    sim_cancel_camp(3, camps[0]);
    EXPECT_FALSE(sim_camp_is_booked(kHomeCamp, 0, 0));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(f.step(3, k / 2, k % 2).camp, 0) << k;
        EXPECT_EQ(f.step(3, k / 2, k % 2).competition, 0) << k;
    }
}

TEST(SimBooking, SecondHalfCampIsCancelledWhole) {
    CampFixture f;
    sim_book_camp(kAbroadCamp, 3, 0, 1, kSimOwnClubAlias, 5);
    ASSERT_TRUE(sim_camp_is_booked(kAbroadCamp, 0, 1));
    // Six steps from step 1 end at step 6, the first half of week 3. Cancelling has to clear from
    // the odd start to that last step, not by whole weeks.
    EXPECT_EQ(f.step(3, 3, 0).camp, kAbroadCamp);
    MonthCamp camps[2];
    ASSERT_EQ(sim_month_camps(camps, 3), 1);
    sim_cancel_camp(3, camps[0]);
    EXPECT_FALSE(sim_camp_is_booked(kAbroadCamp, 0, 1));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(f.step(3, k / 2, k % 2).camp, 0) << k;
    }
}

TEST(SimBooking, OpponentDraws) {
    CampFixture f;
    // Without the extra club, 228 is never drawn.
    f.s.extra_club_flag = 0;
    // Each month gets a different seed, so the absence of 228 does not rest on one lucky draw. Of
    // the three clubs 228, 5 and 6 two are left, and the count must be 2 each time.
    for (int month = 0; month < 12; ++month) {
        f.s.date.month = static_cast<uint8_t>(month);
        f.s.month_seed = static_cast<uint32_t>(month * 7919);
        int32_t out[6];
        const int n = sim_draw_camp_opponents(out, kAbroadCamp);
        EXPECT_EQ(n, 2) << month;
        for (int i = 0; i < n; ++i) {
            EXPECT_NE(out[i], 228);
        }
    }
    f.s.extra_club_flag = 1;
    int32_t out[6];
    EXPECT_EQ(sim_draw_camp_opponents(out, kAbroadCamp), 3);

    // A damaged division list with 5 valid clubs: the bounded draw takes 5.
    for (int i = 0; i < 18; ++i) {
        // The own club is in place 0, clubs 41 to 45 follow and the other twelve places are 0. A
        // draw that kept looking for more clubs would never end, so it has to stop at the five
        // there are.
        f.s.div1[i] = i == 0 ? kSimOwnClubAlias : i <= 5 ? 40 + i : 0;
    }
    ASSERT_EQ(sim_own_club_division(), 1);
    int32_t drawn[8];
    EXPECT_EQ(sim_draw_division_opponents(drawn), 5);
}
