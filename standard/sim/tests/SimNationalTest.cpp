/*
 * Drives the national team through selection, matches and validation, working directly on the
 * global season state. A shared fixture builds the season start and fills the other clubs'
 * rosters, so that candidates exist, and then each test sets the date and the team's fields by
 * hand before calling a step. Selection and match steps act according to the date, so the date has
 * to be set first. Several tests choose inputs right at a limit, such as equal averages, equal
 * strengths or one listed player too many, and check which side wins.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "standard/app/GameFlowRequest.h"
#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_national.h"
#include "standard/sim/tests/SimReports.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

// Both references point into the global state, so changes made by the simulation show up here at
// once. The own club is skipped when rosters are filled, since its players are in the squad.
struct NationalFixture {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    NationalTeam& t = sim_state().national_team;
    NationalFixture() {
        BuildSeasonStartState();
        for (int c = 0; c < 238; ++c) {
            if (!sim_is_own_club(c)) {
                FillRosterFromMaster(c);
            }
        }
        flow_notice_reset();
    }
    // The step repeats the date as a single number and must agree with the other fields: month 9,
    // week 1, half 0 gives 9 * 8 + 1 * 2 + 0 = 74.
    void at(int year, int month, int week, int half) {
        s.date.year_index = static_cast<uint16_t>(year);
        s.date.month = static_cast<uint8_t>(month);
        s.date.week = static_cast<uint8_t>(week);
        s.date.half = static_cast<uint8_t>(half);
        s.date.step = static_cast<uint8_t>(month * 8 + week * 2 + half);
    }
    int own(int slot) { return s.own.squad.members[slot].player_id; }
    // The k-th roster player of club c.
    int clubPlayer(int c, int k) { return s.rosters[c].entries[k].player_id; }
};

}  // namespace

TEST(SimNational, FillSkipsCandidatesOverTheLimits) {
    NationalFixture f;
    f.t.team_kind = 1;
    const int p = sim_national_slot_position(0);
    const struct {
        int own_listed, club_listed;
        bool take_first;
    } cases[] = {
        {5, 0, true},   // a sixth own member may come in
        {6, 0, false},  // a seventh is skipped and the next candidate taken
        {0, 3, true},   // a club with three listed players supplies a fourth
        {0, 4, false},  // with four it supplies no more
    };
    for (const auto& c : cases) {
        // The team is shared by all cases, so the players listed for the previous one have to go.
        // This also wipes team_kind, which is therefore set again.
        std::memset(&f.t, 0, sizeof f.t);
        f.t.team_kind = 1;
        // The listed players come from squad slots 1 to 6 and the candidate from slot 10, so he is
        // never refused for being listed already.
        for (int i = 0; i < c.own_listed; ++i) {
            f.t.reserves[1 + i].player_id = f.own(1 + i);
            f.t.reserves[1 + i].role = 8;
        }
        for (int i = 0; i < c.club_listed; ++i) {
            f.t.substitutes[1 + i].player_id = f.clubPlayer(5, i);
        }
        SimNationalTables tables{};
        // The first candidate: an own member when own members are tested, else one of club 5.
        const int first = c.club_listed == 0 ? f.own(10) : f.clubPlayer(5, 10);
        // The last value is the candidate's club, with -1 for an own member. It has to match the
        // group whose limit the case tests.
        tables.table[p][0] = {first, 25, 900, c.club_listed == 0 ? -1 : 5};
        tables.table[p][1] = {f.clubPlayer(7, 0), 25, 800, 7};
        sim_fill_starters(tables);
        EXPECT_EQ(f.t.starters[0].player_id, c.take_first ? first : f.clubPlayer(7, 0))
            << c.own_listed << " " << c.club_listed;
        // The cursor moves past every row looked at: 1 when the first candidate is taken, 2 when
        // he is skipped for the second.
        EXPECT_EQ(tables.cursor[p], c.take_first ? 1 : 2);
    }
}

TEST(SimNational, ReorderKeepsEqualAveragesAndGivesRoles) {
    NationalFixture f;
    f.at(1, 1, 0, 0);
    sim_national_selection_step();  // the under-23 squad of the first cycle
    ASSERT_NE(f.t.starters[1].player_id, 0);
    ASSERT_NE(f.t.substitutes[1].player_id, 0);
    const int p = sim_national_slot_position(1);
    for (bool equal : {true, false}) {
        // The references stay bound to the two places, not to the players, so the starter's id is
        // copied before the reorder can swap them.
        NationalEntry& a = f.t.starters[1];
        NationalEntry& b = f.t.substitutes[1];
        const int starter = a.player_id;
        const int s1 = sim_national_score(a.player_id, a.age, p);
        const int s2 = sim_national_score(b.player_id, b.age, p);
        a.score_count = 0;
        b.score_count = 0;
        // The sum is chosen so that adding the current score gives exactly 500; a score of 300
        // would need a sum of 200. The substitute reaches 500 or 501, and only the higher total
        // moves him into the team.
        a.score_sum = 500 - s1;
        b.score_sum = (equal ? 500 : 501) - s2;
        sim_national_reorder();
        EXPECT_EQ(f.t.starters[1].player_id == starter, equal);
        EXPECT_GE(f.t.starters[1].role, 1);
        EXPECT_LE(f.t.starters[1].role, 5);
    }
    int captains = 0;
    for (const NationalEntry& e : f.t.starters) {
        captains += e.captain;
    }
    EXPECT_EQ(captains, 1);
}

TEST(SimNational, RoleOfForeignCallUpsAndOutsiders) {
    NationalFixture f;
    f.t.team_kind = 1;
    f.t.foreign_callups[0] = f.own(4);
    // The first field is 1 here, and the expected role is 0 instead of the 3 stored in the entry.
    // The other listed players get their stored role.
    f.t.starters[2] = {1, {}, 3, f.own(5), 24, 0, 0};
    f.t.starters[3] = {0, {}, 5, f.own(6), 24, 0, 0};
    f.t.substitutes[0] = {0, {}, 6, f.own(7), 24, 0, 0};
    f.t.reserves[4] = {0, {}, 8, f.own(8), 24, 0, 0};
    // The foreign call-up is in none of the three lists and still has role 5. A player found
    // nowhere, and player 0, get 8.
    const struct {
        int player, role;
    } cases[] = {{f.own(4), 5}, {f.own(9), 8}, {f.own(5), 0}, {f.own(6), 5},
                 {f.own(7), 6}, {f.own(8), 8}, {0, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(sim_national_role_of(c.player), c.role) << c.player;
    }
}

TEST(SimNational, QualifierPointsDecideQualification) {
    // With empty lists every match is lost, so the points before the last matchday decide.
    for (int points : {16, 15, 24}) {
        NationalFixture f;
        f.t.qualifier_points = points;
        f.at(1, 9, 1, 0);
        sim_national_match_step();
        // 15 points are not enough and 16 are. The report and the event bit are expected either
        // way.
        EXPECT_EQ(f.t.qualified, points > 15 ? 1 : 0) << points;
        EXPECT_EQ(ReportsOfKind(21), 1);
        EXPECT_NE(sim_game_event_bit(29), 0u);
    }
}

TEST(SimNational, EqualStrengthsLoseAKnockoutAndDrawAGroupMatch) {
    NationalFixture f;
    f.at(1, 1, 0, 0);
    sim_national_selection_step();
    ASSERT_GT(sim_national_team_strength(), 0);
    for (bool knockout : {true, false}) {
        // Empty entries from the last one on until a country's strength with the coming draw
        // equals the team's.
        int country = -1;
        NationalEntry* entries[23];
        for (int k = 0; k < 11; ++k) {
            entries[k] = &f.t.starters[k];
            entries[11 + k] = &f.t.substitutes[k];
        }
        entries[22] = &f.t.reserves[0];
        // Looks ahead at the next random draw and then restores the generator, so that the match
        // draws the same value. Nothing between here and the match may draw a number. The result d
        // lies in 0 to 20, which shifts the country's strength by -10 to +10.
        std::vector<uint8_t> saved(RandomStreams::kStateSize);
        RandomStreams::ExportState(saved.data());
        const int d = static_cast<int>(RandomStreams::Next(1) & 0xffffu) % 21;
        ASSERT_TRUE(RandomStreams::ImportState(saved.data()));
        // Each pass compares first and empties an entry only if no country fits, since emptying
        // one after a hit would change the strength just matched. The first starter is never
        // emptied.
        for (int cleared = 22; cleared > 0 && country < 0; --cleared) {
            const int t = sim_national_team_strength();
            for (int c = 0; c < 126 && country < 0; ++c) {
                if (sim_national_threshold(sim_country_match_strength(c)) + d - 10 == t) {
                    country = c;
                }
            }
            if (country < 0) {
                *entries[cleared] = {};
            }
        }
        ASSERT_GE(country, 0);
        // An equal strength counts as 2, a defeat, in a knockout match and as 1, a draw, in a
        // group match.
        EXPECT_EQ(sim_national_match(country, knockout), knockout ? 2 : 1);
    }
}

TEST(SimNational, CycleStepsStartInMonthEightAndKnockoutsAtTheirStage) {
    NationalFixture f;
    std::vector<uint8_t> before(sizeof(NationalTeam));
    std::memcpy(before.data(), &f.t, sizeof f.t);
    for (int step = 0; step < 64; ++step) {
        // Splits the step back into a date: step 13 is month 1, week 2, half 1. The 64 steps cover
        // months 0 to 7, in which the team must stay unchanged byte for byte.
        f.at(0, step / 8, step / 2 % 4, step % 2);
        sim_national_selection_step();
        sim_national_match_step();
        ASSERT_EQ(std::memcmp(before.data(), &f.t, sizeof f.t), 0) << step;
    }
    EXPECT_EQ(ReportsOfKind(19) + ReportsOfKind(20) + ReportsOfKind(21), 0);
    f.at(0, 8, 0, 0);
    // A known old value, so that the new choice made in month 8 can be told from it.
    f.t.config = 3;
    sim_national_selection_step();
    EXPECT_NE(f.t.config, 3);
    EXPECT_LT(f.t.config, 8);

    // The last group match: the under-23 knockout starts at stage 2, the senior one at 1.
    const struct {
        int year, month, week, half, stage;
    } cases[] = {{2, 6, 2, 0, 2}, {4, 6, 1, 1, 1}, {6, 6, 2, 0, 2}};
    for (const auto& c : cases) {
        std::memset(&f.t, 0, sizeof f.t);
        // Year 4 is played by the senior team, years 2 and 6 by the under-23 team.
        f.t.team_kind = c.year % 4 == 0 ? 1 : 0;
        f.t.qualified = 1;
        // The lists were just emptied, so the last group match brings nothing and these 9 points
        // alone must be enough to advance.
        f.t.finals_points = 9;
        f.at(c.year, c.month, c.week, c.half);
        sim_national_match_step();
        EXPECT_EQ(f.t.advanced, 1) << c.year;
        EXPECT_EQ(f.t.in_knockout, 1) << c.year;
        EXPECT_EQ(f.t.knockout_round, c.stage) << c.year;
    }
}

TEST(SimNational, ValidateClampsListEntries) {
    NationalFixture f;
    f.t.starters[0].player_id = -3;
    f.t.reserves[10].role = 40;
    f.t.config = 200;
    f.t.knockout_opponents[5] = 999;
    // The result counts the corrected values, one for each of the four fields spoiled above.
    EXPECT_EQ(sim_state_validate(f.s), 4);
    EXPECT_EQ(f.t.starters[0].player_id, 0);
    EXPECT_EQ(f.t.reserves[10].role, 9);
    EXPECT_EQ(f.t.config, 7);
    EXPECT_EQ(f.t.knockout_opponents[5], 125);
}

TEST(SimNational, InjuredOwnMembersScoreNothing) {
    NationalFixture f;
    f.t.team_kind = 1;
    SquadMember& m = f.s.own.squad.members[4];
    const int position = m.natural_position;
    const int other = f.clubPlayer(6, 3);
    const int healthy = sim_national_score(other, 25, position);
    ASSERT_GT(healthy, 0);
    for (int status : {1, 2}) {
        m.status = status;
        // Either status brings an own member's score to 0, while the player of club 6 keeps the
        // score he had before.
        EXPECT_EQ(sim_national_score(m.player_id, m.age, position), 0) << status;
        RosterEntry* e = &f.s.rosters[6].entries[3];
        ASSERT_EQ(e->player_id, other);
        EXPECT_EQ(sim_national_score(other, 25, position), healthy) << status;
    }
    m.status = 0;
    EXPECT_GT(sim_national_score(m.player_id, m.age, position), 0);
    EXPECT_EQ(sim_national_score(0, 25, position), 0);
    // The under-23 thresholds are three quarters, truncated.
    EXPECT_EQ(sim_national_threshold(281), 281);
    f.t.team_kind = 0;
    // Three quarters of 281 is 210.75, which is cut to 210.
    EXPECT_EQ(sim_national_threshold(281), 210);
}

TEST(SimNational, OwnMemberTakesAReservePlaceOnlyWhenHeScoresAsWell) {
    for (int value : {99, 1}) {
        NationalFixture f;
        f.t.team_kind = 1;
        // Every own member but one is out; he is a defender of the home country.
        SquadMember* own = nullptr;
        // Keeps the first own member of country 1 and gives all others status 2, which makes them
        // score 0, so no other own member can compete for the place.
        for (SquadMember& m : f.s.own.squad.members) {
            if (own == nullptr && sim_is_valid_player_id(m.player_id) &&
                sim_player_master(m.player_id)->country_id == 1) {
                own = &m;
            } else {
                m.status = 2;
            }
        }
        ASSERT_NE(own, nullptr);
        own->status = 0;
        own->flags = 0;
        own->natural_position = 2;
        own->age = 25;
        // Sets every byte of the parameters to the same value, making him either very strong or
        // very weak.
        std::memset(own->params, value, sizeof own->params);
        // The reserves: players of club 5; the first defender among them is the one at stake.
        int defender = -1;
        for (int k = 0; k < 11; ++k) {
            const int id = f.clubPlayer(5, k);
            f.t.reserves[k] = {0, {}, 8, id, 25, 0, 0};
            // Place 0 is passed over in the search, so a defender index above 0 also proves that
            // one was found.
            if (k > 0 && defender < 0 && sim_position_line(sim_player_master(id)->position) == 1) {
                defender = k;
            }
        }
        ASSERT_GT(defender, 0);
        SimNationalTables tables{};
        int32_t out[11];
        sim_fill_reserves(tables, 45, nullptr, 0, out);
        EXPECT_EQ(f.t.reserves[defender].player_id == own->player_id, value == 99) << value;
        EXPECT_EQ(out[defender], f.t.reserves[defender].player_id);
        // Counts him over the whole list, so that a second entry in another place would be noticed
        // too.
        int owns = 0;
        for (const NationalEntry& e : f.t.reserves) {
            owns += e.player_id == own->player_id ? 1 : 0;
        }
        EXPECT_EQ(owns, value == 99 ? 1 : 0);
    }
}
