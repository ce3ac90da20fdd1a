#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/menu/player/CompetitionStatsRows.h"
#include "standard/menu/player/GrowthComments.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimTestSupport.h"
#include "standard/ui/TextFormat.h"

namespace {

using growth_comment::AwardPlayers;

PlayerCompetitionRecord Record(int matches, int goals, int assists, int rating) {
    return {static_cast<uint8_t>(matches), static_cast<uint8_t>(goals),
            static_cast<uint8_t>(assists), static_cast<uint8_t>(rating), 0};
}

TEST(GrowthComments, CompetitionCommentsOfBothListsAndNoMatchPlayed) {
    const AwardPlayers awards{40, 41, 42, 43};
    const struct {
        PlayerCompetitionRecord r;
        int m, player;
        bool withAwards;
        int threshold, expected;
    } cases[] = {
        {Record(4, 0, 0, 70), 10, 7, true, 5, 13004},   // 4 of 10
        {Record(4, 0, 0, 70), 10, 7, false, 9, 13004},  // kind 3
        {Record(8, 0, 0, 70), 10, 7, true, 5, 13003},   // 8 of 10: played enough
        {Record(8, 0, 0, 70), 10, 7, false, 9, 13004},  // but not for kind 3
        {Record(1, 0, 0, 40), 10, 41, true, 5, 13001},  // top of ranking 1 whatever his numbers
        {Record(1, 0, 0, 40), 10, 42, true, 5, 13002},
        {Record(1, 0, 0, 40), 10, 40, true, 5, 13003},
        {Record(1, 0, 0, 40), 10, 43, true, 5, 13003},
        {Record(1, 0, 0, 40), 10, 41, false, 9, 13004},  // kind 3 has no award tests
        {Record(10, 7, 0, 60), 10, 7, true, 5, 13001},
        {Record(10, 6, 6, 60), 10, 7, true, 5, 13002},
        {Record(10, 0, 0, 54), 10, 7, true, 5, 13000},
        {Record(10, 0, 0, 55), 10, 7, true, 5, 13003},
        // No match played: no ratio comment, the rating rule still applies.
        {Record(0, 0, 0, 0), 0, 7, true, 5, 13000},
        {Record(3, 9, 9, 70), 0, 7, false, 9, 13003},
        {Record(0, 0, 0, 0), 0, 41, true, 5, 13001},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r.matches) + "/" + std::to_string(c.m) + " player " +
                     std::to_string(c.player));
        EXPECT_EQ(growth_comment::CompetitionComment(c.r, c.m, c.player,
                                                     c.withAwards ? &awards : nullptr, c.threshold),
                  c.expected);
    }
}

TEST(GrowthComments, AwardAndCampComments) {
    const AwardPlayers awards{40, 41, 42, 43};
    const int32_t eleven[11] = {50, 51, 40, 52, 53, 54, 55, 56, 57, 58, 59};
    const struct {
        int player, expected;
    } awardCases[] = {{40, 14000}, {43, 14003}, {41, 14001}, {42, 14002},
                      {55, 14004}, {60, 14005}, {0, 14005}};
    for (const auto& c : awardCases) {
        SCOPED_TRACE(c.player);
        EXPECT_EQ(growth_comment::AwardComment(c.player, awards, eleven), c.expected);
    }
    // A cup has no award winners: everyone outside the eleven gets 14005.
    const AwardPlayers none{0, 0, 0, 0};
    const int32_t empty[11] = {};
    EXPECT_EQ(growth_comment::AwardComment(41, none, empty), 14005);

    EXPECT_EQ(growth_comment::CampComment(nullptr), 99999);
    CampMaster camp;
    std::memset(&camp, 0, sizeof camp);
    camp.text_offset = 7;
    const struct {
        uint8_t byte17, byte20;
        int expected;
    } campCases[] = {{4, 9, 11007}, {3, 3, 11200}, {3, 4, 11100}, {0, 0, 11200}};
    for (const auto& c : campCases) {
        auto* bytes = reinterpret_cast<uint8_t*>(&camp);
        bytes[17] = c.byte17;
        bytes[20] = c.byte20;
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(growth_comment::CampComment(&camp), c.expected);
    }
    EXPECT_EQ(growth_comment::SelectionComment(8), 12008);
}

TEST(GrowthComments, MatchesPlayedByCompetitionKind) {
    LoadedArchive archive;                                // 1 league, 3 cup groups, 4 knockout
    EXPECT_EQ(growth_comment::CompetitionMatches(1), 0);  // no live block
    sim_league_block_at(0)->competition = 1;
    sim_league_block_at(0)->match_days = 10;
    sim_cup_group_block_at(0)->competition = 3;
    sim_cup_group_block_at(0)->match_days = 2;
    sim_knockout_block_at(0)->competition = 4;
    sim_knockout_block_at(0)->round = 3;
    EXPECT_EQ(growth_comment::CompetitionMatches(1), 10);
    EXPECT_EQ(growth_comment::CompetitionMatches(3), 2);
    EXPECT_EQ(growth_comment::CompetitionMatches(4), 3);
    // A competition without a live block: the lookup's fallback block is not taken.
    EXPECT_EQ(growth_comment::CompetitionMatches(2), 0);
    EXPECT_EQ(growth_comment::CompetitionMatches(0), 0);
    EXPECT_EQ(growth_comment::CompetitionMatches(-3), 0);
}

TEST(GrowthComments, AwardWinnersOfALeagueOnly) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 5;
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        std::memset(sim_league_block_at(0), 0, sizeof(LeagueBlock));
        std::memset(sim_cup_group_block_at(0), 0, sizeof(CupGroupBlock));
        LeagueBlock* league = sim_league_block_at(0);
        league->competition = 1;
        league->match_days = 10;
        league->clubs[0] = 30;
        league->records[0][0] = {9, 8, 0, 60, 0};
        league->records[0][1] = {9, 1, 7, 62, 0};
        league->records[0][2] = {9, 0, 0, 80, 0};
        CupGroupBlock* cup = sim_cup_group_block_at(0);
        cup->competition = 3;
        cup->clubs[0][0] = 30;
        cup->records[0][0][0] = {3, 5, 5, 70, 0};
        for (int i = 0; i < 3; ++i) {
            s.rosters[30].entries[i].player_id = 200 + i;
        }
        const AwardPlayers w = growth_comment::FindAwardWinners(id);
        if (id == 1) {
            EXPECT_EQ(w.a, 200);
            EXPECT_EQ(w.b, 201);
            EXPECT_EQ(w.c, 202);
        } else {  // a cup has no award winners
            EXPECT_EQ(w.a, 0);
            EXPECT_EQ(w.b, 0);
            EXPECT_EQ(w.c, 0);
            EXPECT_EQ(w.d, 0);
        }
    }
}

TEST(CompetitionStatsRows, RowsValuesAndRatingText) {
    LoadedArchive archive;
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 5;
    LeagueBlock* league = sim_league_block_at(0);
    league->competition = 1;
    league->clubs[2] = 30;
    league->clubs[3] = kSimOwnClubAlias;
    league->records[2][4] = {7, 1, 2, 65, 0x83};
    league->records[3][9] = {0, 0, 0, 0, 0};
    s.rosters[30].entries[4].player_id = 200;
    s.own.squad.members[9].player_id = 300;

    PlayerListEntry entries[3];
    std::memset(entries, 0, sizeof entries);
    entries[0].member.player_id = 200;
    entries[0].club_id = 30;
    entries[1].member.player_id = 0;  // skipped: the rows close up
    entries[2].member.player_id = 300;
    entries[2].club_id = 5;
    CompetitionStatsRow rows[kCompetitionStatsMaxRows];
    ASSERT_EQ(BuildCompetitionStatsRows(rows, entries, 3, 1), 2);
    EXPECT_EQ(rows[0].playerId, 200);
    const int32_t expected[6] = {7, 65, 1, 2, 3, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[0].values[i], expected[i]) << i;
    }
    EXPECT_EQ(rows[1].playerId, 300);
    char16_t text[16];
    FormatCompetitionRating(text, 16, rows[0]);
    EXPECT_EQ(std::u16string(text), u"6.5");
    FormatCompetitionRating(text, 16, rows[1]);
    char16_t word31[16];
    FormatUnitWord31(word31, 16);
    EXPECT_EQ(std::u16string(text), std::u16string(word31));

    // A club whose result has its flag set shows six zeros.
    league->finished = 1;
    ASSERT_EQ(BuildCompetitionStatsRows(rows, entries, 3, 1), 2);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(rows[0].values[i], 0) << i;
    }
    EXPECT_EQ(BuildCompetitionStatsRows(rows, entries, 1, 1), 1);  // at most count entries
}

}  // namespace
