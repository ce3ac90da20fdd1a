#include "standard/menu/club/RestScheduleScreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_training.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

class RestScheduleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(archive_.status, 0);
        BuildSeasonStartState();
        std::memset(sim_training_record().member_rest, 0, sizeof sim_training_record().member_rest);
        screen_.SetSquad(&sim_state().own.squad);
        screen_.SetRestTable(sim_training_record().member_rest);
    }
    void Date(int32_t month, int32_t week, int32_t half) {
        SeasonDate d = sim_state().date;
        d.month = static_cast<uint8_t>(month);
        d.week = static_cast<uint8_t>(week);
        d.half = static_cast<uint8_t>(half);
        screen_.SetDate(d);
        screen_.SetTarget(0, -1);
    }
    static int32_t Members() {
        int32_t n = 0;
        for (const SquadMember& m : sim_state().own.squad.members) {
            n += sim_is_valid_player_id(m.player_id) ? 1 : 0;
        }
        return n;
    }
    static int32_t Resting(int32_t cell) {
        int32_t n = 0;
        for (int32_t s = 0; s < 23; ++s) {
            n += sim_is_valid_player_id(sim_state().own.squad.members[s].player_id) &&
                         sim_training_record().member_rest[s][cell] != 0
                     ? 1
                     : 0;
        }
        return n;
    }
    LoadedArchive archive_;
    RestScheduleScreen screen_{nullptr, 0, nullptr};
};

TEST_F(RestScheduleTest, PassedAndOutsideHalfWeeksAreLockedAndHeadedByTheirWeekAndMonth) {
    struct Case {
        int32_t month, week, half;
        int32_t locks[8];
        int32_t weekAnims[4];
        int32_t monthAnims[4];
    };
    const Case cases[] = {
        // The second half of week 0: its first half has passed.
        {3, 0, 1, {1, 0, 0, 0, 0, 0, 0, 0}, {114, 115, 116, 117}, {123, 123, 123, 123}},
        // Month 11, week 2: weeks 4 and 5 lie in the next season's data, headed month 0.
        {11, 2, 0, {0, 0, 0, 0, 1, 1, 1, 1}, {116, 117, 114, 115}, {131, 131, 120, 120}},
        // Month 5, week 3, half 1: the next month's weeks are editable.
        {5, 3, 1, {1, 0, 0, 0, 0, 0, 0, 0}, {117, 114, 115, 116}, {125, 126, 126, 126}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month * 100 + c.week * 10 + c.half);
        Date(c.month, c.week, c.half);
        for (int32_t cell = 0; cell < 8; ++cell) {
            EXPECT_EQ(screen_.CellLock(cell), c.locks[cell]) << cell;
        }
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(screen_.HeaderWeekAnimation(i), c.weekAnims[i]);
            EXPECT_EQ(screen_.HeaderMonthAnimation(i), c.monthAnims[i]);
        }
        // A locked cell reports 1 and changes nothing.
        EXPECT_EQ(screen_.Decide(c.locks[0] == 1 ? 0 : 4), 1);
        EXPECT_EQ(screen_.GetLockState(), 1);
        EXPECT_EQ(Resting(c.locks[0] == 1 ? 0 : 4), 0);
    }
}

TEST_F(RestScheduleTest, AMixedHalfWeekShowsNoMarkAndAToggleRestsEveryMember) {
    Date(3, 0, 0);
    const int32_t members = Members();
    ASSERT_GT(members, 2);
    sim_training_record().member_rest[0][2] = 1;
    screen_.RefreshCells();
    EXPECT_FALSE(screen_.CellMarked(2));
    EXPECT_EQ(screen_.Decide(2), 1);
    EXPECT_EQ(screen_.GetLockState(), 0);
    EXPECT_EQ(Resting(2), members);
    EXPECT_TRUE(screen_.CellMarked(2));
    // Everyone rests: the toggle clears them all.
    screen_.Decide(2);
    EXPECT_EQ(Resting(2), 0);
    EXPECT_FALSE(screen_.CellMarked(2));
    // One member (mode 1) toggles alone.
    screen_.SetTarget(1, 0);
    screen_.Decide(3);
    EXPECT_EQ(sim_training_record().member_rest[0][3], 1);
    EXPECT_EQ(Resting(3), 1);
    EXPECT_TRUE(screen_.CellMarked(3));
    // A member slot outside 0..22 falls back to the whole squad.
    screen_.SetTarget(1, 23);
    EXPECT_EQ(screen_.Mode(), 0);
    EXPECT_FALSE(screen_.CellMarked(3));
}

TEST_F(RestScheduleTest, AHalfWeekTheCalendarFixesReportsLockTwo) {
    auto* step = reinterpret_cast<CalendarStep*>(sim_calendar_step(4, 2, 1));
    ASSERT_NE(step, nullptr);
    step->camp = 3;
    Date(4, 1, 0);
    // Cell 3 is week offset 1, half 1: calendar week 2, half 1.
    EXPECT_EQ(screen_.CellLock(3), 2);
    EXPECT_EQ(screen_.Decide(3), 1);
    EXPECT_EQ(screen_.GetLockState(), 2);
    EXPECT_EQ(Resting(3), 0);
    // The half-week beside it has no such mark and can be marked.
    EXPECT_EQ(screen_.Decide(2), 1);
    EXPECT_EQ(screen_.GetLockState(), 0);
    EXPECT_EQ(Resting(2), Members());
    // Leaving reports nothing.
    EXPECT_EQ(screen_.Decide(10000), 1);
    EXPECT_EQ(screen_.GetLockState(), 0);
}

// A fixture's matchday from its live block: a league's round, a cup group's round, a knockout's
// round, with the competition's count; nothing for a fixture outside the blocks.
TEST_F(RestScheduleTest, TheMatchdayTextFollowsTheFixturesPlaceInItsBlock) {
    int32_t league = 0;
    int32_t groups = 0;
    for (int32_t id = 1; id < kSimCompetitions && (league == 0 || groups == 0); ++id) {
        if (sim_competition_format(id) == kSimFormatLeague && league == 0) {
            league = id;
        } else if (sim_competition_format(id) == kSimFormatCupGroups && groups == 0) {
            groups = id;
        }
    }
    ASSERT_NE(league, 0);
    ASSERT_NE(groups, 0);
    LeagueBlock* l = sim_league_block_at(0);
    std::memset(l, 0, sizeof *l);
    l->competition = league;
    const int32_t clubs[4] = {1, 2, 3, 4};
    std::memcpy(l->clubs, clubs, sizeof clubs);
    const int32_t rounds = sim_league_round_count(l);
    ASSERT_GE(rounds, 4);
    int32_t index = -1;
    int32_t total = -1;
    ASSERT_TRUE(RestScheduleScreen::Matchday(&l->fixtures[3 * 10 + 1], league, &index, &total));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(total, rounds);
    char16_t text[12];
    RestScheduleScreen::MatchdayText(&l->fixtures[3 * 10 + 1], league, text, 12);
    const std::string expected = "4/" + std::to_string(rounds);
    EXPECT_EQ(std::u16string(text), std::u16string(expected.begin(), expected.end()));
    CupGroupBlock* g = sim_cup_group_block_at(0);
    g->competition = groups;
    ASSERT_TRUE(RestScheduleScreen::Matchday(&g->fixtures[1][5], groups, &index, &total));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(total, sim_cup_group_round_count(g));
    // Another competition's block, or a record outside every block.
    FixtureRecord loose = {};
    EXPECT_FALSE(RestScheduleScreen::Matchday(&loose, league, &index, &total));
    EXPECT_FALSE(RestScheduleScreen::Matchday(&g->fixtures[1][5], league, &index, &total));
    RestScheduleScreen::MatchdayText(&loose, league, text, 12);
    EXPECT_EQ(text[0], 0);
}

}  // namespace
