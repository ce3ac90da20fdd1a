#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// The sample world with the home divisions in the state and club 1 as the own club.
struct Season {
    LoadedArchive archive;
    Season() {
        SeasonState& s = sim_state();
        std::memcpy(s.div1, kSimDefaultDiv1, sizeof(s.div1));
        std::memcpy(s.div2, kSimDefaultDiv2, sizeof(s.div2));
        std::memcpy(s.regional_a, kSimDefaultRegional[0], sizeof(s.regional_a));
        std::memcpy(s.regional_b, kSimDefaultRegional[1], sizeof(s.regional_b));
        std::memcpy(s.regional_c, kSimDefaultRegional[2], sizeof(s.regional_c));
        s.own.club_record.club_id = 1;
        RandomStreams::Seed(1, 7);
    }
};

void play(FixtureRecord* f, int home_goals, int away_goals) {
    f->home_goals[0] = static_cast<uint8_t>(home_goals);
    f->away_goals[0] = static_cast<uint8_t>(away_goals);
    f->outcome = home_goals > away_goals ? 2 : home_goals < away_goals ? 3 : 1;
}

}  // namespace

TEST(SimCompetition, LeagueOfEighteenPlaysThirtyFourRoundsOfNine) {
    Season season;
    sim_start_month_competitions(0, 0);
    LeagueBlock* b = sim_league_block(1);
    ASSERT_EQ(b->competition, 1);
    EXPECT_EQ(sim_league_club_count(b), 18);
    EXPECT_EQ(sim_league_round_count(b), 34);
    std::set<std::pair<int, int>> pairs;  // home, away
    for (int r = 0; r < 38; ++r) {
        for (int k = 0; k < 10; ++k) {
            const FixtureRecord* f = sim_league_fixture(b, r, k);
            const bool used = r < 34 && k < 9;
            EXPECT_EQ(sim_fixture_has_two_clubs(f), used) << r << " " << k;
            if (used) {
                // Match days of the sample calendar: every second step from step 2.
                EXPECT_EQ(f->step, 2 + 2 * r);
                EXPECT_TRUE(pairs.insert({f->home, f->away}).second);
            }
        }
    }
    EXPECT_EQ(pairs.size(), 306u);  // every pair of 18 once each way
    // Second division (20 clubs, 38 rounds) in the next block; the regional leagues follow.
    EXPECT_EQ(sim_league_round_count(sim_league_block(2)), 38);
    EXPECT_EQ(sim_league_block(7)->competition, 7);
    // A lookup of a competition that does not run answers the first block.
    EXPECT_EQ(sim_league_block(12), sim_league_block_at(0));
}

TEST(SimCompetition, KnockoutSlotsAndTheirClamps) {
    Season season;
    KnockoutBlock* b = sim_knockout_block_at(0);
    b->competition = 4;  // two legs in the sample rules
    for (int i = 0; i < 32; ++i) {
        b->clubs[i] = i + 1;
    }
    struct Case {
        int round, tie, second, slot;
    } cases[] = {
        {0, 0, 0, 0},   {0, 15, 1, 31}, {0, 40, 0, 31}, {1, 0, 0, 32}, {1, 9, 1, 47},
        {3, 1, 1, 59},  {4, 0, 0, 60},  {4, 0, 1, 61},  {4, 5, 1, 61}, {9, 0, 0, 60},
        {0, -3, 1, 16}, {2, 3, 1, 55},  {2, 9, 1, 55},
    };
    for (const Case& c : cases) {
        const FixtureRecord* f = sim_knockout_fixture(b, c.round, c.tie, c.second);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f - b->fixtures, c.slot) << c.round << " " << c.tie << " " << c.second;
    }
    // No club: no tie, no fixture.
    std::memset(b->clubs, 0, sizeof(b->clubs));
    EXPECT_EQ(sim_knockout_fixture(b, 0, 0, 1), nullptr);
}

TEST(SimCompetition, TwoLeggedKnockoutOfEightPlaysTheFinalOnce) {
    Season season;
    KnockoutBlock* b = sim_knockout_block_at(0);
    b->competition = 4;
    for (int i = 0; i < 8; ++i) {
        b->clubs[i] = 10 + i;
    }
    sim_knockout_draw_round(b, 0, 1);
    // Quarter-finals on steps 49 and 51, the second leg at the other ground.
    for (int k = 0; k < 4; ++k) {
        const FixtureRecord* a = sim_knockout_fixture(b, 0, k, 0);
        const FixtureRecord* c = sim_knockout_fixture(b, 0, k, 1);
        EXPECT_EQ(a->home, 10 + 2 * k);
        EXPECT_EQ(a->away, 11 + 2 * k);
        EXPECT_EQ(c->home, 11 + 2 * k);
        EXPECT_EQ(c->away, 10 + 2 * k);
        EXPECT_EQ(a->step, 49);
        EXPECT_EQ(c->step, 51);
        play(sim_knockout_fixture(b, 0, k, 1), k % 2 == 0 ? 2 : 0, 1);
    }
    EXPECT_EQ(sim_knockout_fixture(b, 1, 0, 0)->step, 57);
    EXPECT_EQ(sim_knockout_fixture(b, 1, 0, 1)->step, 59);
    EXPECT_EQ(sim_knockout_fixture(b, 2, 0, 0)->step, 65);
    // The semi-finals pair the winners of ties 0-1 and 2-3: 11 (home win), 12 (away), ...
    sim_knockout_draw_round(b, 1, 1);
    EXPECT_EQ(sim_knockout_fixture(b, 1, 0, 0)->home, 11);
    EXPECT_EQ(sim_knockout_fixture(b, 1, 0, 0)->away, 12);
    EXPECT_EQ(sim_knockout_fixture(b, 1, 0, 1)->home, 12);
    EXPECT_EQ(sim_knockout_fixture(b, 1, 1, 0)->home, 15);
    for (int k = 0; k < 2; ++k) {
        play(sim_knockout_fixture(b, 1, k, 1), 1, 0);
    }
    sim_knockout_draw_round(b, 2, 1);
    const FixtureRecord* fin = sim_knockout_fixture(b, 2, 0, 0);
    EXPECT_EQ(fin->home, 12);
    EXPECT_EQ(fin->away, 16);
    EXPECT_FALSE(sim_fixture_has_two_clubs(sim_knockout_fixture(b, 2, 0, 1)));
}

TEST(SimCompetition, LeagueCupDrawGivesGroupsOfFourFourThreeThree) {
    Season season;
    int ownInGroup0 = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        RandomStreams::Seed(1, seed);
        int32_t league[20];
        int32_t groups[16];
        int32_t knockout[32];
        sim_competition_participants(league, groups, knockout, 3);
        int sizes[4] = {};
        for (int s = 0; s < 16; ++s) {
            sizes[s / 4] += groups[s] != 0 ? 1 : 0;
            if (s >= 8) {
                EXPECT_FALSE(groups[s] != 0 && sim_is_own_club(groups[s]));
            }
        }
        EXPECT_EQ(sizes[0], 4);
        EXPECT_EQ(sizes[1], 4);
        EXPECT_EQ(sizes[2], 3);
        EXPECT_EQ(sizes[3], 3);
        ownInGroup0 += sim_is_own_club(groups[0]) ? 1 : 0;
    }
    EXPECT_GT(ownInGroup0, 0);
}

TEST(SimCompetition, GroupOfThreeHasByesThatAreNeverCounted) {
    Season season;
    CupGroupBlock* b = sim_cup_group_block_at(0);
    b->competition = 3;
    const int32_t clubs[16] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 0, 13, 14, 16, 0};
    std::memcpy(b->clubs, clubs, sizeof(clubs));
    sim_cup_groups_generate(b, 0);
    EXPECT_EQ(sim_cup_group_round_count(b), 3);
    int byes = 0;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(sim_cup_group_fixture(b, r, 0, 0)->step, r == 0 ? 9 : r == 1 ? 25 : 41);
        for (int k = 0; k < 2; ++k) {
            FixtureRecord* f = sim_cup_group_fixture(b, r, 2, k);
            if (!sim_fixture_has_two_clubs(f)) {
                ++byes;
                f->outcome = 2;  // a bye recorded by mistake still counts nothing
                f->home_goals[0] = 5;
            }
        }
    }
    EXPECT_EQ(byes, 3);
    GroupTables t;
    sim_group_tables_build(&t, b);
    for (const StandingsRow& r : t.rows[2]) {
        EXPECT_EQ(r.wins + r.draws + r.losses, 0);
        EXPECT_EQ(r.goals_for, 0);
    }
}

TEST(SimCompetition, QuotaDrawShortOfClubsEndsWithEmptyPlaces) {
    Season season;
    int32_t out[8] = {};
    const int quota[6] = {0, 0, 0, 0, 0, 7};  // the sample world has no club of continent 5
    EXPECT_EQ(sim_draw_clubs(out, 7, quota, true, 0), 0);
    for (const int32_t id : out) {
        EXPECT_EQ(id, 0);
    }
    // Rule 21: at most 4 of the initial first division and 3 of the second.
    const int split[6] = {0, 4, 3, 0, 0, 0};
    int32_t drawn[7] = {};
    EXPECT_EQ(sim_draw_clubs(drawn, 7, split, false, 1), 7);
    int d1 = 0;
    for (const int32_t id : drawn) {
        d1 += sim_is_default_div1_club(id) ? 1 : 0;
        EXPECT_FALSE(sim_is_own_club(id));
    }
    EXPECT_EQ(d1, 4);
}

TEST(SimStandings, TieBreaksOfLeaguesAndGroups) {
    Season season;
    LeagueBlock* b = sim_league_block_at(0);
    b->competition = 1;
    // 6 is listed before 5; each plays club 7 once at home.
    struct Case {
        int g5[2], g6[2], first;
    } cases[] = {
        {{1, 0}, {3, 3}, 5},  // points
        {{3, 0}, {4, 2}, 5},  // goal difference before goals for
        {{3, 1}, {2, 0}, 5},  // goals for
        {{2, 1}, {2, 1}, 6},  // equal in every key: the listed order stays
    };
    for (const Case& c : cases) {
        std::memset(b, 0, sizeof(*b));
        b->competition = 1;
        b->clubs[0] = 6;
        b->clubs[1] = 5;
        b->clubs[2] = 7;
        FixtureRecord* f = b->fixtures;
        f[0].home = 5;
        f[0].away = 7;
        play(&f[0], c.g5[0], c.g5[1]);
        f[1].home = 6;
        f[1].away = 7;
        play(&f[1], c.g6[0], c.g6[1]);
        LeagueTable t;
        sim_league_table_build(&t, b);
        EXPECT_EQ(t.rows[0].club, c.first) << c.g5[0] << "-" << c.g5[1];
        EXPECT_EQ(t.rows[2].club, 7);
    }
    // Groups: equal in points, difference and goals for, the lower club order index first.
    int32_t* order = reinterpret_cast<int32_t*>(sim_state().club_order);
    order[0] = 6;
    order[1] = 5;
    CupGroupBlock* g = sim_cup_group_block_at(0);
    g->competition = 3;
    g->clubs[0][0] = 5;
    g->clubs[0][1] = 6;
    g->fixtures[0][0].home = 5;
    g->fixtures[0][0].away = 6;
    play(&g->fixtures[0][0], 1, 1);
    GroupTables gt;
    sim_group_tables_build(&gt, g);
    EXPECT_EQ(gt.rows[0][0].club, 6);
    EXPECT_EQ(gt.rows[0][1].club, 5);
}

TEST(SimStandings, TitleSecuredWithOneRoundLeft) {
    Season season;
    struct Case {
        int lead;
        bool secured;
    } cases[] = {{4, true}, {3, false}, {0, false}};
    for (const Case& c : cases) {
        LeagueTable t{};
        t.competition = 1;
        // 10 rounds, one left: the leader 9 games played, the second 9 played.
        t.rows[0] = {5, 6, 0, 3, 20, 5};  // 21 points from 9 games
        const int second = 21 - c.lead;
        t.rows[1] = {6, second / 3, 0, second % 3, 15, 9};
        t.rows[1].losses = 9 - t.rows[1].wins - t.rows[1].draws;
        EXPECT_EQ(sim_title_secured_in_table(&t, 10, 5), c.secured) << c.lead;
    }
}

TEST(SimStandings, CompetitionEndArchivesPaysAndDrawsTheNextRound) {
    Season season;
    // A two-legged league of 3 (4 rounds) that the own club wins: prize of place 1 and event bits.
    LeagueBlock* l = sim_league_block_at(0);
    l->competition = 1;
    l->clubs[0] = 1;
    l->clubs[1] = 5;
    l->clubs[2] = 6;
    l->fixtures[0] = {};
    l->fixtures[0].home = 1, l->fixtures[0].away = 5;
    play(&l->fixtures[0], 1, 0);
    l->match_days = 3;
    sim_competitions_step_end();
    EXPECT_EQ(l->finished, 0);
    EXPECT_EQ(l->table.rows[0].club, 1);
    l->match_days = 4;
    const int32_t funds = sim_state().own.funds;
    sim_competitions_step_end();
    EXPECT_EQ(l->finished, 1);
    EXPECT_EQ(sim_final_league_table(1)->rows[0].club, 1);
    EXPECT_EQ(sim_state().own.funds - funds, 100000);  // prize byte 100 (thousands)
    EXPECT_TRUE(sim_game_event_bit(0) != 0);
    EXPECT_TRUE(sim_game_event_bit(1) != 0);
    EXPECT_TRUE(sim_game_event_bit(24) != 0);
    ASSERT_EQ(sim_competition_end_notice_count(), 1);
    EXPECT_EQ(sim_competition_end_notice(0)->place, 1);
    EXPECT_EQ(sim_competition_end_notice(0)->prize, 100000);

    // 9th place or lower pays nothing.
    l->finished = 0;
    for (int i = 0; i < 10; ++i) {
        l->clubs[i] = 40 + i;
    }
    l->clubs[9] = 1;
    std::memset(l->fixtures, 0, sizeof(l->fixtures));
    l->match_days = 18;
    sim_state().event_state.step_scratch[112] = 0;
    const int32_t before = sim_state().own.funds;
    sim_competitions_step_end();
    EXPECT_EQ(sim_competition_end_notice(0)->place, 10);
    EXPECT_EQ(sim_state().own.funds, before);

    // A knockout of 4 whose semi-finals are played: the step end draws the final; the final
    // never played archives no winner and pays the own semi-final loser the last-four prize.
    KnockoutBlock* k = sim_knockout_block_at(0);
    k->competition = 6;  // one leg
    const int32_t clubs[4] = {1, 5, 6, 7};
    std::memcpy(k->clubs, clubs, sizeof(clubs));
    sim_knockout_draw_round(k, 0, 0);
    play(sim_knockout_fixture(k, 0, 0, 0), 0, 1);  // own club out
    play(sim_knockout_fixture(k, 0, 1, 0), 2, 0);
    k->round = 1;
    sim_competitions_step_end();
    EXPECT_EQ(sim_knockout_fixture(k, 1, 0, 0)->home, 5);
    EXPECT_EQ(sim_knockout_fixture(k, 1, 0, 0)->away, 6);
    k->round = 2;
    sim_state().event_state.step_scratch[112] = 0;
    const int32_t beforeCup = sim_state().own.funds;
    sim_competitions_step_end();
    EXPECT_EQ(k->finished, 1);
    const KnockoutPlaces* p = sim_final_knockout_places(6);
    EXPECT_EQ(sim_knockout_winner(p, 4), 0);
    EXPECT_EQ(sim_competition_end_notice(0)->place, 4);
    EXPECT_EQ(sim_competition_end_notice(0)->winner, 0);
    EXPECT_EQ(sim_competition_end_notice(0)->out_in_round, 1);
    EXPECT_EQ(sim_state().own.funds - beforeCup, 70000);  // prize byte 4: 70
}

TEST(SimCompetition, LoadedCompetitionsAreClampedIntoRange) {
    Season season;
    SeasonState& s = sim_state();
    sim_state_validate(s);  // the rest of the bare state settles first
    LeagueBlock* l = sim_league_block_at(1);
    l->competition = 99;
    l->match_days = 200;
    l->clubs[3] = 5000;
    l->fixtures[7].step = 130;
    l->fixtures[7].outcome = -4;
    l->fixtures[7].away = -1;
    KnockoutBlock* k = sim_knockout_block_at(2);
    k->round = 40;
    k->leg_state = 7;
    k->places.clubs[0] = 238;
    sim_calendar_step_at(5)->competition = -3;
    sim_calendar_step_at(5)->match.home = 300;
    s.competition_entries[2] = 24;
    reinterpret_cast<LeagueTable*>(s.league_tables)[4].rows[2].club = -9;
    EXPECT_EQ(sim_state_validate(s), 13);
    EXPECT_EQ(l->competition, 23);
    EXPECT_EQ(l->match_days, 38);
    EXPECT_EQ(l->clubs[3], 237);
    EXPECT_EQ(l->fixtures[7].step, 95);
    EXPECT_EQ(l->fixtures[7].outcome, 0);
    EXPECT_EQ(l->fixtures[7].away, 0);
    EXPECT_EQ(k->round, 5);
    EXPECT_EQ(k->leg_state, 1);
    EXPECT_EQ(k->places.clubs[0], 237);
    EXPECT_EQ(sim_calendar_step_at(5)->competition, 0);
    EXPECT_EQ(sim_calendar_step_at(5)->match.home, 237);
    EXPECT_EQ(s.competition_entries[2], 23);
    EXPECT_EQ(sim_state_validate(s), 0);
    // The clamped blocks run through a step end without harm.
    sim_competitions_step_end();
}
