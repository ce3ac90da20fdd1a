#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_month_view.h"
#include "standard/sim/sim_records.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

FixtureRecord fixture(int step, int home, int away) {
    FixtureRecord f{};
    f.step = step;
    f.home = home;
    f.away = away;
    return f;
}

std::vector<int> codes(int open, int close) {
    std::vector<int> c(96, 0);
    c[open] = 2;
    c[close] = 3;
    return c;
}

// The default world with three competitions of the test's own: 10 spans the season's end, 11
// is linked to 12; camp 2 is domestic.
simtables::World viewWorld() {
    simtables::World w = simtables::defaultWorld();
    const std::vector<uint8_t> rules = {18, 3, 2, 0, 0, 1, 1, 0};
    w.competitions.push_back({10, 2, 1, 1, 4, 1, 8, rules, codes(80, 10), 0, 0});
    w.competitions.push_back({11, 2, 1, 1, 4, 1, 8, rules, codes(20, 23), 0, 12});
    w.competitions.push_back({12, 2, 1, 1, 4, 1, 8, rules, codes(22, 28), 0, 0});
    simtables::RawTable camps{72, std::vector<std::vector<uint8_t>>(6, std::vector<uint8_t>(72))};
    for (int id = 0; id < 6; ++id) {
        camps.rows[id][0] = static_cast<uint8_t>(id);
    }
    camps.rows[2][4] = 1;
    w.raw[74] = camps;
    return w;
}

}  // namespace

TEST(SimMonthView, TheOwnMatchOfEachStepLeaguesFirst) {
    LoadedArchive archive;
    sim_state().own.club_record = *sim_club_record(1);
    LeagueBlock* league = sim_league_block_at(2);
    league->competition = 2;
    league->fixtures[0] = fixture(17, kSimOwnClubAlias, 5);  // month 2, week 0, half 1
    league->fixtures[1] = fixture(22, 6, 7);                 // not the own club's
    league->fixtures[2] = fixture(9, 1, 8);                  // month 1
    KnockoutBlock* cup = sim_knockout_block_at(0);
    cup->competition = 4;
    cup->fixtures[3] = fixture(20, 9, 1);  // the own club by its real id
    cup->third_place = fixture(23, 1, 9);  // never in the view
    CupGroupBlock* groups = sim_cup_group_block_at(0);
    groups->competition = 3;
    groups->fixtures[1][0] = fixture(20, 1, 11);  // groups before knockouts
    groups->fixtures[1][1] = fixture(18, 1, 0);   // one side empty
    for (int step : {17, 19}) {
        CalendarStep* c = sim_calendar_step_at(step);
        c->competition = 6;
        c->match = fixture(step, 1, 2);
    }
    int32_t ids[8];
    const FixtureRecord* f[8];
    sim_month_fixtures(ids, f, 2);
    const int expected[8] = {0, 2, 0, 6, 3, 0, 0, 0};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(ids[slot], expected[slot]) << slot;
        EXPECT_EQ(f[slot] != nullptr, expected[slot] != 0) << slot;
    }
    EXPECT_EQ(f[1], &league->fixtures[0]);  // the league fixture over the calendar match
    EXPECT_EQ(f[4], &groups->fixtures[1][0]);
    sim_month_fixtures(ids, f, 14);  // clamped to month 11
    EXPECT_EQ(ids[0], 0);
}

TEST(SimMonthView, StepsWithinACompetitionsSpan) {
    LoadedArchive archive(viewWorld());
    ASSERT_EQ(archive.status, 0);
    struct Case {
        int id, month;
        int slots[8];
    } cases[] = {
        {1, 0, {0, 0, 1, 1, 1, 1, 1, 1}},            // opens on step 2
        {11, 2, {0, 0, 0, 0, 11, 11, 12, 12}},       // 20..23, its linked 22..28 over it
        {12, 3, {12, 12, 12, 12, 12, 0, 0, 0}},      // 22..28
        {10, 1, {10, 10, 10, 0, 0, 0, 0, 0}},        // from the season's start to step 10
        {10, 10, {10, 10, 10, 10, 10, 10, 10, 10}},  // from step 80 on
        {10, 5, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        int32_t out[8];
        sim_competition_month_steps(out, c.id, c.month);
        for (int slot = 0; slot < 8; ++slot) {
            EXPECT_EQ(out[slot], c.slots[slot]) << c.id << " month " << c.month << " " << slot;
        }
    }
}

TEST(SimMonthView, CampsThatBeginInTheMonth) {
    LoadedArchive archive(viewWorld());
    ASSERT_EQ(archive.status, 0);
    for (int step = 22; step <= 27; ++step) {
        sim_calendar_step_at(step)->camp = 3;  // six steps abroad, from month 2 into month 3
    }
    for (int step = 28; step <= 31; ++step) {
        sim_calendar_step_at(step)->camp = 2;  // four steps at home
    }
    sim_calendar_step_at(27)->competition = 9;  // the match on the camp's last step
    MonthCamp camps[2];
    ASSERT_EQ(sim_month_camps(camps, 2), 1);
    EXPECT_EQ(camps[0].camp_id, 3);
    const int first[5] = {3, 0, 6, 1, 1};  // start week, half, length, end week, half
    const int got[5] = {camps[0].start_week, camps[0].start_half, camps[0].length,
                        camps[0].end_week, camps[0].end_half};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(got[k], first[k]) << k;
    }
    int32_t endCompetition;
    std::memcpy(&endCompetition, camps[0].end_match, 4);
    EXPECT_EQ(endCompetition, 9);
    // Month 3: the camp running on from month 2 did not begin there.
    ASSERT_EQ(sim_month_camps(camps, 3), 1);
    EXPECT_EQ(camps[0].camp_id, 2);
    EXPECT_EQ(camps[0].start_week, 2);
    EXPECT_EQ(camps[0].length, 4);
    EXPECT_EQ(camps[0].end_week, 3);
    EXPECT_EQ(camps[0].end_half, 1);
    EXPECT_EQ(sim_month_camps(camps, 4), 0);
}
