// The utility records before gtest: <sys/stat.h> makes macros of their time fields' names.
#include "platform/utility/SaveData.h"
// (kept apart)
#include "tools/seasonsave/SeasonSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_standings.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_year_awards.h"

namespace {

// The save reads back through the save-load task as a game of club 1, taken over, standing on the
// season's last half-week, its first division played out (18 clubs, 34 rounds each), with the year
// end's first-division winners and a best eleven of first-division players to show.
TEST(SeasonSave, TheSavedSeasonStandsBeforeAFirstDivisionYearEnd) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "SeasonSave";
    std::filesystem::remove_all(stick);
    int32_t error = 1;
    ASSERT_TRUE(seasonsave::writeLastWeekSave(stick.string(), 2, &error));
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(std::filesystem::exists(stick / "PSP/SAVEDATA/XKTS40217/MAIN02.DAT"));
    bool inspected = false;
    ASSERT_TRUE(seasonsave::readSave(stick.string(), 2, [&] {
        inspected = true;
        const SeasonState& s = sim_state();
        EXPECT_EQ(s.date.step, 95);
        EXPECT_EQ(s.date.month, 11);
        EXPECT_EQ(s.date.week, 3);
        EXPECT_EQ(s.date.half, 1);
        EXPECT_EQ(s.own.club_record.club_id, 1);
        LeagueTable table{};
        ASSERT_TRUE(sim_league_table_of(&table, 1));
        std::set<int32_t> clubs;
        for (const StandingsRow& row : table.rows) {
            if (row.club == 0) {
                continue;
            }
            clubs.insert(row.club);
            EXPECT_EQ(row.wins + row.losses + row.draws, 34) << "club " << row.club;
        }
        EXPECT_EQ(clubs.size(), 18u);
        // The taken-over club plays under the own club's id.
        EXPECT_EQ(std::count_if(clubs.begin(), clubs.end(), sim_is_own_club), 1);
        AwardRecord awards{};
        sim_year_awards(reinterpret_cast<uint8_t*>(&awards));
        EXPECT_TRUE(sim_is_valid_player_id(awards.first.scorer.player));
        EXPECT_GT(awards.first.scorer.record.goals, 0);
        for (const BestElevenEntry& e : awards.first.eleven.entries) {
            EXPECT_TRUE(sim_is_valid_player_id(e.player));
            EXPECT_EQ(clubs.count(e.club), 1u) << "player " << e.player;
        }
    }));
    EXPECT_TRUE(inspected);
}

// A folder with no save reads as no game.
TEST(SeasonSave, AnEmptyStickHasNoSeason) {
    const std::filesystem::path stick = std::filesystem::path(TEST_TMP_ROOT) / "Empty";
    std::filesystem::remove_all(stick);
    bool inspected = false;
    EXPECT_FALSE(seasonsave::readSave(stick.string(), 0, [&] { inspected = true; }));
    EXPECT_FALSE(inspected);
}

}  // namespace
