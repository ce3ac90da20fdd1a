#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_competition_start.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Side {
    int goals[4];
    int shootout;
};

void setSide(MatchResultSide& s, int club, const Side& v) {
    s.clubId = club;
    for (int p = 0; p < 4; ++p) {
        s.periodGoals[p] = static_cast<uint8_t>(v.goals[p]);
    }
    s.shootoutGoals = static_cast<uint8_t>(v.shootout);
}

// A block whose home side lists players 1..23 and the away side 101..123, all unplayed.
MatchResultBlock blockOf(int competition, int home, int away, const Side& h, const Side& a) {
    MatchResultBlock b{};
    b.competition = competition;
    setSide(b.sides[0], home, h);
    setSide(b.sides[1], away, a);
    for (int i = 0; i < 23; ++i) {
        b.sides[0].players[i].playerId = 1 + i;
        b.sides[1].players[i].playerId = 101 + i;
    }
    return b;
}

}  // namespace

TEST(SimResult, OutcomesOfMatchesAndTies) {
    LoadedArchive archive;
    uint8_t rules[8];
    sim_competition_rules(rules, 4);  // the league cup's knockout: two legs, away goals
    ASSERT_EQ(rules[3], 1);
    ASSERT_EQ(rules[7], 1);
    struct Case {
        int competition;
        bool away_rule;
        int deciding;
        Side home, away;
        int first[2];
        int outcome;
    } cases[] = {
        // First leg 1-0 to the other side, then 2-1: level on aggregate, the away goal wins.
        {4, true, 1, {{2, 0, 0, 0}, 0}, {{1, 0, 0, 0}, 0}, {1, 0}, 3},
        // Without the rule the shoot-out bytes decide.
        {4, false, 1, {{2, 0, 0, 0}, 5}, {{1, 0, 0, 0}, 4}, {1, 0}, 2},
        {4, false, 1, {{2, 0, 0, 0}, 3}, {{1, 0, 0, 0}, 4}, {1, 0}, 3},
        // Aggregate decides before anything else; periods of extra time count.
        {4, true, 1, {{0, 1, 0, 1}, 0}, {{1, 0, 0, 0}, 0}, {0, 0}, 2},
        // A level league match is a draw.
        {1, true, 0, {{1, 1, 0, 0}, 0}, {{0, 2, 0, 0}, 0}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        sim_competition_rules(rules, c.competition);
        rules[7] = c.away_rule ? 1 : 0;
        MatchResultBlock b = blockOf(c.competition, 5, 6, c.home, c.away);
        FixtureRecord f{};
        f.home = 5;
        f.away = 6;
        const int32_t first[2] = {c.first[0], c.first[1]};
        sim_record_result(&f, &b, c.competition, rules, c.deciding, first);
        EXPECT_EQ(f.outcome, c.outcome) << c.home.goals[0] << "-" << c.away.goals[0];
        EXPECT_EQ(b.outcome, c.outcome);
        EXPECT_EQ(f.home_goals[3], c.home.goals[3]);
        EXPECT_EQ(f.away_shootout, c.away.shootout);
    }
}

TEST(SimResult, PlayerRecordsCardsAndRatings) {
    LoadedArchive archive;
    LeagueBlock* l = sim_league_block_at(0);
    l->competition = 1;  // yellow-card limit 4 in the sample rules
    l->clubs[0] = 5;
    l->clubs[1] = 6;
    uint8_t rules[8];
    sim_competition_rules(rules, 1);
    ASSERT_EQ(rules[2], 4);
    const int32_t none[2] = {0, 0};
    PlayerCompetitionRecord* r = l->records[0];
    r[0].discipline = 4;     // at the limit: misses this match, then starts again
    r[1].discipline = 0x82;  // sent off: the ban is served without playing
    struct Match {
        int rating, yellows, red;
    } matches[] = {{80, 3, 0}, {60, 1, 1}};
    for (const Match& m : matches) {
        MatchResultBlock b = blockOf(1, 5, 6, {{1, 0, 0, 0}, 0}, {{0, 0, 0, 0}, 0});
        MatchResultPlayer& p = b.sides[0].players[2];
        p.minutes = 90;
        p.rating = static_cast<uint8_t>(m.rating);
        p.yellowCards = static_cast<uint8_t>(m.yellows);
        p.redCards = static_cast<uint8_t>(m.red);
        p.goals = 1;
        FixtureRecord f{};
        f.home = 5;
        f.away = 6;
        sim_record_result(&f, &b, 1, rules, 0, none);
    }
    EXPECT_EQ(r[0].discipline, 0);
    EXPECT_EQ(r[1].discipline, 2);
    EXPECT_EQ(r[2].matches, 2);
    EXPECT_EQ(r[2].rating, 70);
    EXPECT_EQ(r[2].goals, 2);
    EXPECT_EQ(r[2].discipline, 0x80 | 4);  // 3 + 1 yellows, then sent off
    EXPECT_EQ(r[3].matches, 0);
    EXPECT_EQ(l->records[1][2].matches, 0);  // the away side's did not play
}

TEST(SimResult, ManOfTheMatchIsNeverRatedZero) {
    LoadedArchive archive;
    MatchResultBlock b = blockOf(1, 5, 6, {}, {});
    b.outcome = 2;
    b.sides[0].players[0].minutes = 90;  // played, rated 0
    b.sides[0].players[0].goals = 3;
    EXPECT_FALSE(sim_man_of_the_match(&b));
    EXPECT_EQ(b.bestSide, 0);
    EXPECT_EQ(b.bestIndex, 0);
    // Equal ratings: the higher score (goals x 100 + assists x 80 + minutes + ...) wins.
    b.sides[0].players[4] = {};
    b.sides[0].players[4].playerId = 5;
    b.sides[0].players[4].minutes = 90;
    b.sides[0].players[4].rating = 65;
    b.sides[0].players[7].minutes = 90;
    b.sides[0].players[7].rating = 65;
    b.sides[0].players[7].assists = 1;
    b.sides[1].players[3].minutes = 90;  // the losing side does not count
    b.sides[1].players[3].rating = 90;
    EXPECT_TRUE(sim_man_of_the_match(&b));
    EXPECT_EQ(b.bestSide, 0);
    EXPECT_EQ(b.bestIndex, 7);
    b.outcome = 1;  // a draw: both sides
    EXPECT_TRUE(sim_man_of_the_match(&b));
    EXPECT_EQ(b.bestSide, 1);
    EXPECT_EQ(b.bestIndex, 3);
}

TEST(SimResult, OwnMatchDayPaysTheFeeAndListsTheOwnMatch) {
    LoadedArchive archive;
    for (int club = 1; club < 40; ++club) {
        FillRosterFromMaster(club);
    }
    sim_state().own.club_record = *sim_club_record(1);
    sim_state().own.funds = 0;
    // The league cup's groups (fee 5 thousand) open on step 9 with the own club in group 0.
    CupGroupBlock* g = sim_cup_group_block_at(0);
    g->competition = 3;
    const int32_t clubs[16] = {1, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 0, 18, 21, 24, 0};
    std::memcpy(g->clubs, clubs, sizeof(clubs));
    sim_cup_groups_generate(g, 0);
    ASSERT_EQ(g->fixtures[0][0].step, 9);
    EXPECT_EQ(sim_own_match_day_begin(9), 1);
    EXPECT_EQ(sim_state().own.funds, 5000);
    EXPECT_EQ(sim_state().event_state.step_scratch[36], 1);  // one start notice
    const OwnMatchEntry* e = sim_own_match_current();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->competition, 3);
    EXPECT_TRUE(e->fixture->home == 1 || e->fixture->away == 1);
    EXPECT_GT(sim_state().own_match_crowd, 0);
    // The scan with play plays the other matches of the step and counts the match day once.
    EXPECT_EQ(sim_own_match_step(9), 1);
    EXPECT_EQ(g->match_days, 1);
    EXPECT_EQ(e->fixture->outcome, 0);
    int played = 0;
    for (int group = 0; group < 4; ++group) {
        for (int k = 0; k < 2; ++k) {
            const FixtureRecord* f = sim_cup_group_fixture(g, 0, group, k);
            played += f->outcome != 0 ? 1 : 0;
        }
    }
    EXPECT_GE(played, 4);  // 7 fixtures on the step, one of them the own club's, byes aside
    sim_own_matches_play_text();
    EXPECT_NE(e->fixture->outcome, 0);
    EXPECT_FALSE(sim_match_squads_in_use());
}
