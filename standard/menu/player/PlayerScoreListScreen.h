#pragma once
// PlayerScoreListScreen: the player list of pack 200 with each player's statistics, filled
// either with his league statistics of a competition or with his season totals.
// Module of the player management menus; it is the competition statistics list.
#include <cstdint>

#include "standard/menu/player/CompetitionStatsListScreen.h"

class PlayerScoreListScreen : public CompetitionStatsListScreen {
  public:
    using CompetitionStatsListScreen::CompetitionStatsListScreen;

    // Before the screen starts: the rows of the records in the league `league`.
    void SetLeagueRecords(const PlayerListEntry* records, int32_t count, int32_t league) {
        SetCompetitionRows(records, count, league);
    }
    // Before the screen starts: the rows of the records' season totals.
    void SetTotalRecords(const PlayerListEntry* records, int32_t count) {
        SetSeasonRows(records, count);
    }
};
