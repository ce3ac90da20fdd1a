#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_match.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

// Club 1 is the own club. The sample world plus competition 10 as a one-off calendar match.
simtables::World TrophyWorld() {
    simtables::World w = simtables::defaultWorld();
    w.competitions.push_back({10, 1, 2, 1, 1, 1, 2, {}, {}, 0});
    return w;
}

struct Rows {
    int club, wins, losses, draws;
};

// A double round robin of clubs 1, 6, 7 and 8 (six rounds) in its fifth round: the stored
// standings are those of the first four, the own match is 1 against 6 (home first), and 7
// meets 8 on the same round.
struct League {
    LeagueBlock* b = sim_league_block_at(0);
    League(const Rows (&stored)[4], int other_outcome, bool own_home) {
        std::memset(b, 0, sizeof *b);
        b->competition = 1;
        const int32_t clubs[4] = {1, 6, 7, 8};
        std::memcpy(b->clubs, clubs, sizeof clubs);
        b->table.competition = 1;
        for (int i = 0; i < 4; ++i) {
            b->table.rows[i] = {
                stored[i].club, stored[i].wins, stored[i].losses, stored[i].draws, 0, 0};
        }
        b->match_days = 5;
        FixtureRecord& own = b->fixtures[40];
        own.home = own_home ? 1 : 6;
        own.away = own_home ? 6 : 1;
        FixtureRecord& other = b->fixtures[41];
        other.home = 8;
        other.away = 7;
        other.outcome = other_outcome;
        other.home_goals[0] = other_outcome == 2 ? 1 : 0;
        other.away_goals[0] = other_outcome == 3 ? 1 : 0;
    }
    MatchResultBlock Result(int outcome) const {
        MatchResultBlock r{};
        r.competition = 1;
        r.sides[0].clubId = b->fixtures[40].home;
        r.sides[1].clubId = b->fixtures[40].away;
        r.sides[0].periodGoals[0] = outcome == 2 ? 2 : outcome == 1 ? 1 : 0;
        r.sides[1].periodGoals[1] = outcome == 3 ? 2 : outcome == 1 ? 1 : 0;
        r.outcome = outcome;
        return r;
    }
};

}  // namespace

// Whether the own match secures the title, judged from the standings of before the step with
// this match and the round's other result.
TEST(SimTrophy, TheMatchThatDecidesTheTitle) {
    LoadedArchive archive;
    sim_state().own.club_record.club_id = 1;
    // Club 1 on 12 points after four rounds; the others well behind.
    const Rows clear[4] = {{1, 4, 0, 0}, {6, 2, 2, 0}, {7, 1, 2, 1}, {8, 1, 2, 1}};
    // Club 1 has the title secured already before the step.
    const Rows secured[4] = {{1, 4, 0, 0}, {6, 0, 4, 0}, {7, 1, 3, 0}, {8, 1, 3, 0}};
    // Club 7 could still reach 13 before the step; 8 beating 7 this round ends that.
    const Rows byOthers[4] = {{1, 4, 0, 0}, {6, 1, 3, 0}, {7, 2, 1, 1}, {8, 1, 2, 1}};
    struct Case {
        const char* what;
        const Rows (*stored)[4];
        int other_outcome;
        bool own_home;
        int outcome;
        int side;
    } cases[] = {
        {"a home win", &clear, 1, true, 2, 0},
        {"a draw is enough", &clear, 1, true, 1, 0},
        {"a defeat leaves club 6 level on its maximum", &clear, 1, true, 3, 2},
        {"an away win", &clear, 1, false, 3, 1},
        {"already secured before the step", &secured, 1, true, 2, 2},
        {"secured with the round's other result, even in defeat", &byOthers, 2, true, 3, 0},
        {"without that result", &byOthers, 3, true, 3, 2},
    };
    for (const Case& c : cases) {
        League league(*c.stored, c.other_outcome, c.own_home);
        const MatchResultBlock r = league.Result(c.outcome);
        EXPECT_EQ(sim_match_decides_title(&r, &league.b->table, league.b), c.side) << c.what;
        EXPECT_EQ(sim_trophy_side(&r), c.side) << c.what;
        // The match engine's question about the own club's current match.
        OwnMatchEntry* list = sim_own_match_list();
        std::memset(list, 0, sizeof(OwnMatchEntry) * kSimOwnMatchEntries);
        list[0].competition = 1;
        list[0].fixture = &league.b->fixtures[40];
        sim_own_match_set_current(0);
        EXPECT_EQ(sim_match_decides_competition(&r), c.side) << c.what;
        sim_own_match_set_current(-1);
    }
    // Neither side in the league.
    League league(clear, 1, true);
    MatchResultBlock r = league.Result(2);
    r.sides[0].clubId = 30;
    r.sides[1].clubId = 31;
    EXPECT_EQ(sim_match_decides_title(&r, &league.b->table, league.b), 2);
}

TEST(SimTrophy, TheTrophySideByFormat) {
    LoadedArchive archive(TrophyWorld());
    ASSERT_EQ(archive.status, kSimArchiveOk);
    sim_state().own.club_record.club_id = 1;
    KnockoutBlock* cup = sim_knockout_block_at(0);
    cup->competition = 6;  // the super cup of two: one round
    cup->clubs[0] = 1;
    cup->clubs[1] = 9;
    CupGroupBlock* groups = sim_cup_group_block_at(0);
    groups->competition = 3;
    struct Case {
        int competition, outcome, cup_round, side;
    } cases[] = {
        {10, 2, 0, 0}, {10, 3, 0, 1}, {10, 1, 0, 2},  // a calendar match's winner
        {6, 2, 1, 0},  {6, 3, 1, 1},  {6, 1, 1, 2},   // the counted final
        {6, 2, 0, 2},                                 // a final not yet counted
        {3, 2, 0, 2},                                 // a group match decides nothing
        {0, 2, 0, 2},                                 // no competition
        {4, 2, 0, 2},                                 // a knockout without a block
    };
    for (const Case& c : cases) {
        cup->round = static_cast<uint8_t>(c.cup_round);
        MatchResultBlock r{};
        r.competition = c.competition;
        r.sides[0].clubId = 1;
        r.sides[1].clubId = 9;
        r.outcome = c.outcome;
        EXPECT_EQ(sim_trophy_side(&r), c.side) << c.competition << " " << c.outcome;
    }
}

TEST(SimTrophy, PointsBehindTheLeader) {
    LoadedArchive archive;
    sim_state().own.club_record.club_id = 1;
    LeagueTable* finals = reinterpret_cast<LeagueTable*>(sim_state().league_tables);
    finals[1].competition = 2;
    finals[1].rows[0] = {5, 10, 2, 6, 0, 0};
    finals[1].rows[1] = {1, 7, 1, 10, 0, 0};  // more points from draws count for nothing
    finals[1].rows[2] = {6, 3, 9, 6, 0, 0};
    struct Case {
        int id, club, points;
    } cases[] = {{2, 5, 0}, {2, 1, 9}, {2, 6, 21}, {2, 40, 30}, {7, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(sim_points_behind_leader(c.id, c.club), c.points) << c.id << " " << c.club;
    }
}
