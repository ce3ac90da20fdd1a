/*
 * Drives the handlers for club milestones and for the story around the rival club, one Handle call
 * at a time, on state the tests write by hand. World loads an archive, names the two clubs and
 * builds the current match and the season-start notices, while SetDate places the calendar. A test
 * then calls Handle with an event number and checks its answer, often with the queue, flags or
 * stored values as well. Calls within one World work on the same state, so a later call sees what
 * an earlier one changed and their order matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_event.h"
#include "standard/sim/sim_event_handlers.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_game_flags.h"
#include "standard/sim/sim_history.h"
#include "standard/sim/sim_ids.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/sim_work.h"
#include "standard/sim/tests/SimHandlerSupport.h"
#include "standard/sim/tests/SimTestSupport.h"

namespace {

constexpr int kOwn = 226;
constexpr int kRival = 40;

struct World {
    LoadedArchive archive;
    FixtureRecord fixture{};
    World() {
        sim_state().own.squad.club_id = kOwn;
        sim_state().rival_club_id = kRival;
    }
    // The match list entry points at this object's fixture, so the selection is dropped before the
    // fixture goes away. Otherwise code run later could follow the pointer into a dead World.
    ~World() { sim_own_match_set_current(-1); }
    // A match of the competition in the step, the own club on `own_side`, with its outcome.
    void Match(int competition, int own_side, int other, int outcome) {
        sim_state().own_club_plays = 1;
        fixture.home = own_side == 0 ? kOwn : other;
        fixture.away = own_side == 0 ? other : kOwn;
        OwnMatchEntry& e = sim_own_match_list()[0];
        e.competition = competition;
        e.fixture = &fixture;
        sim_own_match_set_current(0);
        MatchResultBlock& r = *reinterpret_cast<MatchResultBlock*>(sim_match_result_block());
        r.competition = competition;
        // The outcome is stored from the home side's view: 1 draw, 2 home win, 3 away win. An own
        // loss away gives false == false, hence 2, and an own win away gives true == false, hence
        // 3.
        r.sides[0].clubId = fixture.home;
        r.sides[1].clubId = fixture.away;
        // outcome: 'w' own win, 'l' own loss, 'd' draw
        r.outcome = outcome == 'd' ? 1 : (outcome == 'w') == (own_side == 0) ? 2 : 3;
    }
    void StartNotice(int competition, int takes_part) {
        uint8_t* scratch = sim_state().event_state.step_scratch;
        // Entries take 12 bytes from offset 0 and their count sits in byte 36, which leaves room
        // for three. A fourth would be written over the count.
        const int n = scratch[36];
        const int32_t entry[3] = {competition, takes_part, 0};
        std::memcpy(scratch + n * 12, entry, sizeof entry);
        scratch[36] = static_cast<uint8_t>(n + 1);
    }
};

void SetDate(int year, int month, int week, int half) {
    SeasonDate& d = sim_state().date;
    d.year_index = static_cast<uint16_t>(year);
    d.month = static_cast<uint8_t>(month);
    d.week = static_cast<uint8_t>(week);
    d.half = static_cast<uint8_t>(half);
}

}  // namespace

// The events for a win, a loss and a draw block one another across seasons: after the loss in year
// 0, neither the win nor the draw of year 1 fires.
TEST(SimEventMilestone, FirstResultOfTheYearBlocksTheOtherTwoForGood) {
    World w;
    SetDate(0, 1, 0, 0);
    w.Match(1, 0, 30, 'l');
    EXPECT_EQ(Handle(452), 0);
    EXPECT_EQ(Handle(453), 1);
    EXPECT_EQ(Handle(453), 0);
    SetDate(1, 1, 0, 0);
    w.Match(1, 0, 30, 'w');
    EXPECT_EQ(Handle(452), 0);
    w.Match(1, 0, 30, 'd');
    EXPECT_EQ(Handle(454), 0);
    EXPECT_EQ(Queued(), (Events{{453, 0}}));
}

// Event 393 in year 0 opens the chain. Without it 394 and 395 stay silent even when their own
// dates arrive.
TEST(SimEventMilestone, EarlySeasonsLineNeedsItsFirstSeason) {
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        World w;
        if (first) {
            SetDate(0, 11, 3, 1);
            EXPECT_EQ(Handle(393), 1);
        }
        SetDate(1, 5, 3, 1);
        EXPECT_EQ(Handle(394), first ? 1 : 0);
        SetDate(2, 5, 3, 1);
        EXPECT_EQ(Handle(395), first ? 1 : 0);
    }
}

TEST(SimEventMilestone, StadiumYearsFireEveryFourthYear) {
    struct Case {
        int months;
        bool fires;
    };
    // The rows fit whole years that are a nonzero multiple of four: 47 / 12 = 3 fails, 48 and 59
    // both give 4 and fire, 60 gives 5 and fails, 96 gives 8 and fires. Zero months must not count
    // as a multiple.
    const Case cases[] = {{47, false}, {48, true}, {59, true}, {60, false}, {96, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.months);
        World w;
        SetDate(5, 11, 3, 1);
        sim_game_flag_set(21);
        sim_state().own.club_record.stadium_id = 4;
        sim_state().own.supporter_figure = 1000000;  // full whatever the capacity
        sim_state().event_state.handler_words[4] = c.months;
        EXPECT_EQ(Handle(497), c.fires ? 1 : 0);
        EXPECT_EQ(sim_game_flag_test(27), c.fires);
    }
}

TEST(SimEventMilestone, StadiumTurnPostsItselfAndTheFollowUp) {
    World w;
    SetDate(3, 11, 3, 1);
    sim_game_flag_set(19);
    EXPECT_EQ(Handle(494), 1);
    sim_state().event_state.wait_counters[6].seasons = 1;
    sim_history_flag_set(1024);
    sim_state().own.club_record.stadium_id = 3;
    sim_state().own.attention_bonus = 15;
    sim_state().own.fame_points = 65000;
    // One call posts two events, 495 and its follow-up 472. Posting 472 also sets its event flag,
    // which is why the direct call at the end answers 0.
    EXPECT_EQ(Handle(495), 1);
    EXPECT_EQ(Queued(), (Events{{494, 0}, {495, 0}, {472, 0}}));
    EXPECT_NE(sim_event_flag_test(472), 0u);
    EXPECT_TRUE(sim_game_flag_test(26));
    EXPECT_EQ(Handle(472), 0);
}

TEST(SimEventMilestone, DefaultClubTitlesNeverFireForTheOwnAlias) {
    World w;
    uint8_t* scratch = sim_state().event_state.step_scratch;
    // A notice is six 32-bit values, 24 bytes, stored from offset 40 with the count in byte 112.
    // The own club's id stands in the fifth value, and 612 and 613 must still answer 0.
    const int32_t notice[6] = {12, 1, 1, 0, kOwn, 0};
    std::memcpy(scratch + 40, notice, sizeof notice);
    scratch[112] = 1;
    EXPECT_EQ(Handle(612), 0);
    EXPECT_EQ(Handle(613), 0);
    EXPECT_EQ(Handle(514), 1);  // the same notice counts for the first title of 12
}

TEST(SimEventRival, OnlyAwayMatchesOutsideCompetition23Count) {
    struct Case {
        int competition, own_side;
        bool counts;
    };
    // The rows change one condition at a time from the counting case: first the side, then the
    // competition.
    const Case cases[] = {{1, 1, true}, {1, 0, false}, {23, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.competition << "/" << c.own_side);
        World w;
        sim_state().rival_story_stage = 2;
        w.Match(c.competition, c.own_side, kRival, 'w');
        EXPECT_EQ(Handle(414), c.counts ? 1 : 0);
        EXPECT_EQ(Handle(415), c.counts ? 1 : 0);
        EXPECT_EQ(Handle(416), 0);
        sim_state().rival_story_stage = 10;
        EXPECT_EQ(Handle(476), c.counts ? 1 : 0);
        EXPECT_EQ(Handle(478), c.counts ? 1 : 0);
    }
}

TEST(SimEventRival, FiveAwayWinsEndTheRivalry) {
    World w;
    sim_state().rival_story_stage = 10;
    sim_state().rosters[kRival].club_level = 5;
    sim_state().own.squad.club_level = 30;
    w.Match(1, 1, kRival, 'w');
    // Handle gets 478 for each win, but the event posted depends on how far the story has come. A
    // zero in the second column means that no second event is expected, as only the third win
    // posts two.
    const int expected[5][3] = {{478, 0, 0}, {477, 0, 0}, {481, 456, 0}, {482, 0, 0}, {483, 0, 0}};
    for (int win = 0; win < 5; ++win) {
        SCOPED_TRACE(win);
        ClearQueue();
        EXPECT_EQ(Handle(478), 1);
        Events want{{expected[win][0], 0}};
        if (expected[win][1] != 0) {
            want.emplace_back(expected[win][1], 0);
        }
        EXPECT_EQ(Queued(), want);
    }
    EXPECT_EQ(sim_state().rival_story_stage, 0);
    EXPECT_TRUE(sim_game_flag_test(23));
    EXPECT_TRUE(sim_game_flag_test(22));
    // The rival's level goes from 5 to 31, one more than the own club's 30.
    EXPECT_EQ(sim_state().rosters[kRival].club_level, 31);
    EXPECT_EQ(Handle(478), 0);
}

TEST(SimEventRival, SeasonStartNoticesDecideTheDivisionEvents) {
    World w;
    sim_state().rival_story_stage = 2;
    SetDate(1, 0, 0, 0);
    EXPECT_EQ(Handle(521), 0);
    for (int t = 418; t <= 424; ++t) {
        EXPECT_EQ(Handle(t), 0) << t;
    }
    // The same calls were silent without a notice, so this entry alone makes the difference.
    w.StartNotice(5, 1);
    ClearQueue();
    EXPECT_EQ(Handle(521), 1);
    EXPECT_FALSE(Queued().empty());
}

// A champion rival belongs to 425 alone. Below first place, 426 needs the rival ahead of the own
// club and 427 the own club ahead of the rival.
TEST(SimEventRival, RivalAboveTheOwnClubButNotChampion) {
    struct Case {
        int first, second, third;
        int fires426, fires427;
    };
    // Equal records keep the block's order: the first club listed is the champion.
    const Case cases[] = {
        {kRival, kOwn, 30, 0, 0}, {30, kRival, kOwn, 1, 0}, {30, kOwn, kRival, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.second << "," << c.third);
        World w;
        sim_state().rival_story_stage = 2;
        sim_state().div1[0] = kOwn;
        sim_state().div1[1] = kRival;
        LeagueBlock* b = sim_league_block(1);
        b->competition = 1;
        b->clubs[0] = c.first;
        b->clubs[1] = c.second;
        b->clubs[2] = c.third;
        uint8_t* scratch = sim_state().event_state.step_scratch;
        const int32_t notice[6] = {1, 1, 0, 0, 0, 0};
        std::memcpy(scratch + 40, notice, sizeof notice);
        scratch[112] = 1;
        EXPECT_EQ(Handle(426), c.fires426);
        EXPECT_EQ(Handle(427), c.fires427);
        EXPECT_EQ(Handle(425), c.first == kRival ? 1 : 0);
    }
}

TEST(SimEventRival, SecondDivisionStartWithoutTheOwnClub) {
    World w;
    sim_state().rival_story_stage = 2;
    sim_state().div1[1] = kRival;
    SetDate(1, 0, 0, 0);
    w.StartNotice(1, 1);
    EXPECT_EQ(Handle(419), 0);
    // This is appended behind the first notice, so both stand in the list. The entry with
    // takes_part 0 is enough for 419, and the earlier one does not block it.
    w.StartNotice(1, 0);
    EXPECT_EQ(Handle(419), 1);
    SetDate(0, 0, 0, 0);
    EXPECT_EQ(Handle(419), 0);  // not in the first season
}

TEST(SimEventRival, SigningsThatFindNobodyAnswerZero) {
    World w;
    sim_state().rival_story_stage = 10;
    SetDate(1, 1, 0, 0);
    sim_state().rival_club_2 = 0;  // no club to sign for
    sim_state().rival_club_3 = -5;
    sim_state().rival_club_id = 300;
    w.StartNotice(10, 1);
    w.StartNotice(11, 1);
    EXPECT_EQ(Handle(475), 0);
    EXPECT_EQ(Handle(503), 0);
    EXPECT_EQ(Handle(509), 0);
    EXPECT_TRUE(Queued().empty());
}

TEST(SimEventMilestone, LeagueThreatFiresAgainAtEveryCall) {
    World w;
    w.Match(2, 0, 30, 'l');
    // The counter to fill depends on the division: row 0 has its own field and rows 1 to 4 map to
    // array indexes 0 to 3. The two asserts keep row - 1 inside that range.
    const int row = sim_league_kind_index(sim_own_club_division());
    ASSERT_GE(row, 0);
    ASSERT_LE(row, 4);
    EXPECT_EQ(Handle(462), 0);
    if (row == 0) {
        sim_state().own.season_counter_a = 4;
    } else {
        sim_state().own.season_counters_b_to_e[row - 1] = 4;
    }
    EXPECT_EQ(Handle(462), 1);
    EXPECT_EQ(Handle(462), 1);
    EXPECT_EQ(Queued(), (Events{{462, 0}, {462, 0}}));
    // Without a fixture it is silent.
    sim_own_match_set_current(-1);
    EXPECT_EQ(Handle(462), 0);
}
