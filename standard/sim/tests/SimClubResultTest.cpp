/*
 * Checks two lookups by competition id over hand-filled competition blocks: a club's result and a
 * player's record. Each test loads a sample archive, writes clubs straight into the shared season
 * state, then queries it. The own club is stored in the blocks under an alias but queried by its
 * real id, so both lookups must translate it.
 */
#include <gtest/gtest.h>

#include "standard/sim/sim_club_result.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

TEST(SimClubResult, FoundPlaceAndFinishedByteOfTheBlockThatCarriesTheId) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 5;
    LeagueBlock* league = sim_league_block_at(1);
    league->competition = 2;
    league->finished = 1;
    league->clubs[0] = 30;
    league->clubs[1] = kSimOwnClubAlias;
    CupGroupBlock* groups = sim_cup_group_block_at(0);
    groups->competition = 6;
    groups->clubs[2][1] = 31;
    KnockoutBlock* knockout = sim_knockout_block_at(0);
    knockout->competition = 9;
    knockout->clubs[17] = 32;
    // The finished value is expected even for a club that is not listed: competition 2 with club
    // 31 gives finished 1, found 0.
    const struct {
        int id, club, finished, found;
        bool placed;
    } cases[] = {
        {2, 30, 1, 1, true},
        {2, 5, 1, 1, true},  // the own club by its real id, listed under its
                             // alias
        {2, 31, 1, 0, false},
        {6, 31, 0, 1, false},
        {9, 32, 0, 1, false},
        {9, 30, 0, 0, false},
        {7, 30, 0, 0, false},  // no running competition
        {0, 30, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id * 100 + c.club);
        CompetitionResult r;
        EXPECT_EQ(sim_club_competition_result(&r, c.id, c.club), c.finished);
        EXPECT_EQ(r.competition, c.id);
        EXPECT_EQ(r.found, c.found);
        // Only the league cases expect a place; the group and knockout clubs are found but keep
        // place 0.
        if (c.placed) {
            EXPECT_GE(r.place, 1);
            EXPECT_LE(r.place, 2);
        } else {
            EXPECT_EQ(r.place, 0);
        }
    }
}

TEST(SimClubResult, PlayerRecordsByPlayerId) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 5;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[2] = 30;
    league->clubs[3] = kSimOwnClubAlias;
    // The row is the club's position in the block and the column the player's slot in his club:
    // club 30 at 2 and player 200 at entry 4 give [2][4].
    league->records[2][4] = {7, 1, 0, 60, 0};
    league->records[3][9] = {3, 2, 1, 75, 0};
    s.rosters[30].entries[4].player_id = 200;
    // Player 201 is really on this roster, so the null expected for him below comes from the
    // club's absence from the league.
    s.rosters[31].entries[4].player_id = 201;
    s.own.squad.members[9].player_id = 300;
    const PlayerCompetitionRecord* roster = sim_player_competition_record_of(1, 30, 200);
    ASSERT_NE(roster, nullptr);
    EXPECT_EQ(roster->matches, 7);
    const PlayerCompetitionRecord* own = sim_player_competition_record_of(1, 5, 300);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->rating, 75);
    EXPECT_EQ(sim_player_competition_record_of(1, 30, 300), nullptr);  // not in that club
    EXPECT_EQ(sim_player_competition_record_of(1, 30, 0), nullptr);
    EXPECT_EQ(sim_player_competition_record_of(1, 31, 201), nullptr);  // club not in the block
}

}  // namespace
