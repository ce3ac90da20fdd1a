#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_links.h"
#include "standard/sim/sim_member_stats.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

struct Member {
    int kind;
    int minutes;  // in the match's result
    int counter;
    int value;
    int listed, appearances;  // this season's entry
};

struct Expect {
    int counter;
    int value;
};

struct TargetRun {
    const char* what;
    bool bit0, bit1;  // game event bits of the season
    int conceded;
    int result_competition;  // the result block's competition
    Member members[9];
    Expect expect[9];
};

// The own club (club 1) hosts a calendar match on step 5; its result is in the result block
// and the counters after the match run.
void Play(const TargetRun& run) {
    LoadedArchive archive;
    ASSERT_EQ(archive.status, kSimArchiveOk);
    SeasonState& s = sim_state();
    s.own.club_record.club_id = 1;
    CalendarStep* c = sim_calendar_step_at(5);
    c->competition = 23;
    c->home = 1;
    c->away = 5;
    c->match.step = 5;
    c->match.home = 1;
    c->match.away = 5;
    ASSERT_EQ(sim_own_match_day_begin(5), 1);
    c->match.outcome = 2;
    if (run.bit0) {
        sim_game_event_bit_set(0);
    }
    if (run.bit1) {
        sim_game_event_bit_set(1);
    }
    MatchResultBlock* result = reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
    std::memset(result, 0, sizeof *result);
    result->competition = run.result_competition;
    result->sides[0].clubId = 1;
    result->sides[0].periodGoals[0] = 2;
    result->sides[1].clubId = 5;
    result->sides[1].periodGoals[1] = static_cast<uint8_t>(run.conceded);
    result->outcome = 2;
    for (int j = 0; j < 9; ++j) {
        const Member& m = run.members[j];
        SquadMember& member = s.own.squad.members[j];
        member.player_id = j == 8 ? 0 : 200 + j;  // slot 8 is empty
        member.target_kind = m.kind;
        member.target_counter = static_cast<uint8_t>(m.counter);
        member.target_value = static_cast<uint8_t>(m.value);
        result->sides[0].players[j].playerId = 200 + j;
        result->sides[0].players[j].minutes = static_cast<uint8_t>(m.minutes);
        sim_current_season_entry(j)[4] = static_cast<uint8_t>(m.listed);
        sim_current_season_entry(j)[5] = static_cast<uint8_t>(m.appearances);
    }
    sim_own_match_day_end();
    for (int j = 0; j < 9; ++j) {
        const SquadMember& member = s.own.squad.members[j];
        EXPECT_EQ(member.target_counter, run.expect[j].counter) << run.what << " slot " << j;
        EXPECT_EQ(member.target_value, run.expect[j].value) << run.what << " slot " << j;
    }
}

}  // namespace

// The personal targets that an own match counts: kind 8 every match played, kind 7 while the
// league is won (game event bit 0), kind 6 a match without conceding; kind 2 takes his share
// of appearances as its value while its counter is 0, and starts counting once game event
// bit 1 is set. Only members who played count, and a counter stops at 255.
TEST(SimMatchTargets, OwnMatchCountsThePersonalTargets) {
    const TargetRun runs[] = {
        {"no bits, clean sheet",
         false,
         false,
         0,
         23,
         {{8, 90, 0, 0, 0, 0},
          {8, 0, 0, 0, 0, 0},
          {8, 90, 255, 0, 0, 0},
          {7, 90, 0, 0, 0, 0},
          {6, 45, 0, 0, 0, 0},
          {2, 90, 0, 0, 10, 8},
          {5, 90, 0, 7, 0, 0},
          {1, 90, 0, 12, 0, 0},
          {8, 90, 0, 0, 0, 0}},
         {{1, 0}, {0, 0}, {255, 0}, {0, 0}, {1, 0}, {0, 80}, {0, 7}, {0, 12}, {0, 0}}},
        {"both bits, one conceded",
         true,
         true,
         1,
         23,
         {{8, 90, 3, 0, 0, 0},
          {7, 90, 0, 0, 0, 0},
          {6, 90, 0, 0, 0, 0},
          {2, 90, 0, 0, 10, 5},
          {2, 90, 1, 33, 10, 10},
          {2, 90, 0, 0, 0, 0},
          {2, 0, 0, 9, 10, 10},
          {7, 0, 4, 0, 0, 0},
          {7, 90, 0, 0, 0, 0}},
         {{4, 0}, {1, 0}, {0, 0}, {1, 50}, {1, 33}, {1, 0}, {0, 9}, {4, 0}, {0, 0}}},
        // A result block of another match (no competition): nothing is counted.
        {"stale result",
         true,
         true,
         0,
         0,
         {{8, 90, 0, 0, 0, 0},
          {7, 90, 0, 0, 0, 0},
          {6, 90, 0, 0, 0, 0},
          {2, 90, 0, 0, 10, 5},
          {8, 90, 2, 0, 0, 0},
          {0, 90, 0, 0, 0, 0},
          {0, 90, 0, 0, 0, 0},
          {0, 90, 0, 0, 0, 0},
          {0, 90, 0, 0, 0, 0}},
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const TargetRun& run : runs) {
        Play(run);
    }
}
