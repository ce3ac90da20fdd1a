/*
 * Checks how a match's statistics record becomes the result block the season reads: player ratings
 * and minutes, the event list, the outcome code and the title flag. The first tests feed
 * hand-built records straight to PkbMatchCore's static steps, and one checks the season's own
 * outcome function. The MatchResultWrite tests run the whole path: SetupMatch takes the block's
 * address, the test fills the record as play would, and WriteResult converts it. Two codings run
 * through all of it: times count 1800 units to the minute, and an outcome is 1 for a draw, 2 for
 * side 0 and 3 for side 1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/sim/sim_competition.h"
#include "standard/sim/sim_fixtures_play.h"
#include "standard/sim/sim_match_result.h"
#include "standard/sim/sim_own_match.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kStarters;

// A player who played the whole 90 minutes in one position.
PkbStatsPlayer FullMatch(int32_t position) {
    PkbStatsPlayer p{};
    p.timeOn = 0.0f;
    // 162000 / 1800 = 90 minutes. The time on the pitch comes from the on and off times, not from
    // the counters.
    p.timeOff = 162000.0f;
    // With every other counter at zero, this index is what comes back as mainPosition; the size of
    // the count is not checked.
    p.counters[position] = 500;
    return p;
}

// The two references alias the block's own sides, so a value written through own or other is also
// seen by code that reads the block. A copy's references would still point into the original
// block, so use each instance in place.
struct Sides {
    MatchResultBlock block{};
    MatchResultSide& own = block.sides[0];
    MatchResultSide& other = block.sides[1];
};

TEST(MatchResult, DrawAtHalfPossessionRatesEachLine) {
    Sides s;
    s.block.outcome = 1;
    s.own.possession = 50;
    s.other.possession = 50;
    // The shown figure is ten times the rating, taken to the nearest 5: 6.22 gives 62.2 and shows
    // 60, while 6.35 gives 63.5 and shows 65.
    const struct {
        int32_t position;
        float rating;
        int32_t shown;
    } cases[] = {{0, 6.22f, 60}, {2, 6.35f, 65}, {6, 5.85f, 60}, {11, 4.95f, 50}};
    for (const auto& c : cases) {
        MatchResultPlayer out;
        // Starts at a value no case expects, so a call that leaves the float unwritten fails. This
        // matters most for the bench player below, whose rating must be written as 0.
        float r = -1.0f;
        PkbMatchCore::FillPlayerResult(out, &r, FullMatch(c.position), nullptr, s.block, s.own,
                                       s.other);
        EXPECT_NEAR(r, c.rating, 1e-4) << c.position;
        EXPECT_EQ(out.rating, c.shown) << c.position;
        EXPECT_EQ(out.minutes, 90);
        EXPECT_EQ(out.mainPosition, c.position);
    }
    // One who never came on.
    PkbStatsPlayer bench{};
    // Equal on and off times give zero minutes, and such a player gets no rating at all instead of
    // the base rating for his position.
    bench.timeOn = -1800.0f;
    bench.timeOff = -1800.0f;
    MatchResultPlayer out;
    float r = -1.0f;
    PkbMatchCore::FillPlayerResult(out, &r, bench, nullptr, s.block, s.own, s.other);
    EXPECT_EQ(out.rating, 0);
    EXPECT_EQ(out.minutes, 0);
    EXPECT_EQ(r, 0.0f);
}

TEST(MatchResult, ShootoutRowOnlyForTheKeepersOfADecidedLevelMatch) {
    Sides s;
    s.own.possession = 50;
    s.other.possession = 50;
    s.own.shootoutGoals = 4;
    s.other.shootoutGoals = 3;
    const PkbStatsPlayer keeper = FullMatch(0);
    const PkbStatsPlayer back = FullMatch(2);
    const float drawKeeper = 6.22f, drawBack = 6.35f;
    // The period goals are all zero, so the match is level and the 4-3 shoot-out decides it. The
    // winning keeper gains 0.5. Swapping the two side arguments makes the same keeper the beaten
    // one, who loses 0.2, and the back's rating does not move.
    s.block.outcome = 2;
    EXPECT_NEAR(PkbMatchCore::PlayerRating(keeper, 0, s.block, s.own, s.other), drawKeeper + 0.5f,
                1e-4);
    EXPECT_NEAR(PkbMatchCore::PlayerRating(keeper, 0, s.block, s.other, s.own), drawKeeper - 0.2f,
                1e-4);
    EXPECT_NEAR(PkbMatchCore::PlayerRating(back, 1, s.block, s.own, s.other), drawBack, 1e-4);
    // A draw takes nothing from it.
    s.block.outcome = 1;
    // The 4-3 is still in the sides here, so it is the outcome code that switches the shoot-out
    // row off, not missing shoot-out goals.
    EXPECT_NEAR(PkbMatchCore::PlayerRating(keeper, 0, s.block, s.own, s.other), drawKeeper, 1e-4);
    // A win by two in play: +0.3 from the margin, and the opponents' goals row of 0.
    s.block.outcome = 2;
    s.own.periodGoals[1] = 2;
    EXPECT_NEAR(PkbMatchCore::PlayerRating(back, 1, s.block, s.own, s.other), drawBack + 0.3f,
                1e-4);
}

TEST(MatchResult, SharedTopRatingGoesToTheBestFloat) {
    // 7.4 and 7.3 both round to a shown 75, so the floats decide which player is lifted one step
    // to 80. Equal floats leave both at 75, and the shared top then stands.
    const struct {
        float first, second;
        int32_t shown0, shown1;
    } cases[] = {{7.4f, 7.3f, 80, 75}, {7.3f, 7.4f, 75, 80}, {7.4f, 7.4f, 75, 75}};
    for (const auto& c : cases) {
        MatchResultSide side{};
        float ratings[23] = {};
        side.players[3].rating = 75;
        side.players[9].rating = 75;
        ratings[3] = c.first;
        ratings[9] = c.second;
        // A lower rating outside the tie, which must come through unchanged.
        side.players[5].rating = 70;
        ratings[5] = 7.0f;
        PkbMatchCore::BreakRatingTie(side, ratings);
        EXPECT_EQ(side.players[3].rating, c.shown0) << c.first << " " << c.second;
        EXPECT_EQ(side.players[9].rating, c.shown1) << c.first << " " << c.second;
        EXPECT_EQ(side.players[5].rating, 70);
    }
    // The raise stops at 100.
    MatchResultSide side{};
    float ratings[23] = {};
    side.players[0].rating = 100;
    side.players[1].rating = 100;
    ratings[0] = 9.9f;
    ratings[1] = 9.8f;
    PkbMatchCore::BreakRatingTie(side, ratings);
    EXPECT_EQ(side.players[0].rating, 100);
}

TEST(MatchResult, LogEntriesBecomeEventsWithoutGaps) {
    PkbStatsRecord stats{};
    // Each entry holds time, side, kind, player and two details. Kinds 0, 1, 2 and 3 (goal, card,
    // injury, substitution) become event types 1, 2, 4 and 3, so the last two are not simply the
    // kind plus one. Players outside 0 to 22, sides other than 0 and 1 and unknown card levels are
    // dropped, and later events move up to close the gap.
    const PkbLogEntry log[] = {
        {3600, 0, 0, 9, 4, 1},    // goal, assisted by 4
        {5400, 1, 1, 23, 0, 2},   // card of player 23: dropped
        {7200, 1, 1, 6, 2, 0},    // straight red
        {9000, 0, 0, 8, -1, 2},   // goal without an assist
        {9100, 0, 1, 7, 1, 0},    // second yellow
        {10800, 0, 2, -1, 0, 0},  // injury of player -1: dropped
        {12600, 1, 2, 5, 1, 0},   // serious injury
        {14400, 2, 0, 3, 4, 1},   // side 2: dropped
        {16200, 1, 3, 2, 15, 0},  // 15 on for 2
        {17999, 0, 1, 4, 3, 0},   // card level 3: dropped
        {18000, 1, 0, 1, 0, 1},   // goal
    };
    stats.logCount = static_cast<int32_t>(std::size(log));
    std::memcpy(stats.log, log, sizeof log);
    MatchResultBlock block;
    // Filled with junk so that the check of the unused slots at the end proves ConvertLog clears
    // them, not that they began as zero.
    std::memset(&block, 0xab, sizeof block);
    EXPECT_EQ(PkbMatchCore::ConvertLog(block, stats), 7);
    const MatchResultEvent* e = block.events;
    EXPECT_EQ(e[0].minute, 2);
    EXPECT_EQ(e[0].type, 1);
    EXPECT_EQ(e[0].player, 9);
    EXPECT_EQ(e[0].DetailWord(), 4);
    EXPECT_EQ(e[1].type, 2);
    EXPECT_EQ(e[1].side, 1);
    // The card's level is spread over two details: level 2, a straight red, gives 0 and 1, while
    // level 1, a second yellow, gives 2 and 0.
    EXPECT_EQ(e[1].detail[0], 0);
    EXPECT_EQ(e[1].detail[1], 1);
    EXPECT_EQ(e[2].DetailWord(), -1);
    EXPECT_EQ(e[3].detail[0], 2);
    EXPECT_EQ(e[3].detail[1], 0);
    EXPECT_EQ(e[4].type, 4);
    EXPECT_EQ(e[4].DetailWord(), 2);
    EXPECT_EQ(e[5].type, 3);
    // A substitution is turned round: the log names the player going off first, but the event
    // belongs to the one coming on, with the other in the detail word.
    EXPECT_EQ(e[5].player, 15);
    EXPECT_EQ(e[5].DetailWord(), 2);
    EXPECT_EQ(e[6].minute, 10);
    EXPECT_EQ(e[6].player, 1);
    // Type 0 marks an unused slot, so a reader can stop at the first one.
    for (int32_t i = 7; i < 64; ++i)
        EXPECT_EQ(block.events[i].type, 0) << i;
}

TEST(MatchResult, AddedTimeEventsComeInMinuteOrder) {
    // A goal in the first half's added time (47'), then the second half from minute 45: a
    // substitution at the kick-off, a card in minute 47 and a goal in 46.
    PkbStatsRecord stats{};
    // Minutes are cut down, not rounded: 83000 / 1800 is 46.1 and 84700 / 1800 is 47.06, giving 46
    // and 47. The two entries in minute 47 stand apart in the log, so the sort has to move others
    // past them without swapping the pair.
    const PkbLogEntry log[] = {
        {84600, 0, 0, 9, -1, 0},  // 47' (45+2)
        {81000, 1, 3, 2, 15, 0},  // 45'
        {84700, 1, 1, 6, 0, 0},   // 47'
        {83000, 0, 0, 8, -1, 0},  // 46'
    };
    stats.logCount = static_cast<int32_t>(std::size(log));
    std::memcpy(stats.log, log, sizeof log);
    MatchResultBlock block{};
    ASSERT_EQ(PkbMatchCore::ConvertLog(block, stats), 4);
    const int32_t minutes[4] = {45, 46, 47, 47};
    const int32_t types[4] = {3, 1, 1, 2};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(block.events[i].minute, minutes[i]) << i;
        EXPECT_EQ(block.events[i].type, types[i]) << i;
    }
    EXPECT_EQ(block.events[2].player, 9);  // equal minutes keep the log's order
}

TEST(MatchResult, OutcomeOfTheFiveResultBytes) {
    // With these rules a level match must have a winner: the shoot-out first, then the home side.
    // The all-zero rules below leave it a draw even with a 4-3 shoot-out.
    const uint8_t oneLeg[8] = {0, 0, 0, 0, 0, 1, 1, 0};
    const uint8_t noShootout[8] = {};
    const uint8_t secondLeg[8] = {0, 0, 0, 1, 0, 1, 1, 1};
    const struct {
        // The first four bytes are goals by period and are added up; the fifth is the shoot-out,
        // which counts only when the rest is level.
        uint8_t a[5], b[5];
        const uint8_t* rules;
        // other0 and other1 are the other leg's goals for sides a and b in that order, whichever
        // was at home then. They count when leg is 1 under two-leg rules.
        int leg, other0, other1, outcome;
    } cases[] = {
        {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, oneLeg, 0, 0, 0, 2},
        {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 0}, noShootout, 0, 0, 0, 1},
        {{0, 1, 0, 1, 0}, {1, 0, 1, 0, 0}, oneLeg, 0, 0, 0, 2},  // no draws: home
        {{1, 0, 0, 0, 4}, {0, 1, 0, 0, 3}, oneLeg, 0, 0, 0, 2},
        {{1, 0, 0, 0, 4}, {0, 1, 0, 0, 3}, noShootout, 0, 0, 0, 1},
        {{1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, secondLeg, 1, 1, 2, 2},  // 2-2, one away goal to none
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, secondLeg, 1, 0, 1, 3},
        {{0, 0, 0, 0, 5}, {0, 0, 0, 0, 5}, secondLeg, 1, 0, 0, 2},  // level throughout: home
        {{1, 0, 0, 0, 3}, {0, 1, 0, 0, 3}, oneLeg, 0, 0, 0, 2},     // equal shoot-out: home
        {{1, 0, 0, 0, 2}, {0, 1, 0, 0, 4}, oneLeg, 0, 0, 0, 3},
        {{1, 0, 0, 0, 2}, {0, 1, 0, 0, 4}, secondLeg, 0, 0, 0, 1},  // first leg of two: draw
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim_match_outcome(c.a, c.b, c.rules, c.leg, c.other0, c.other1), c.outcome);
}

// The component factories are shared by the whole process, so TearDown clears every one; otherwise
// a later test would build this test's components.
class MatchResultWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
    }
    void TearDown() override {
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
};

TEST_F(MatchResultWrite, SetupClearsTheBlockAndTheEndFillsIt) {
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    MatchResultBlock block;
    // Junk again, so the comparison with a zero block shows that SetupMatch did the clearing.
    // WriteResult takes no argument and fills this same block, so it must still exist at that
    // point.
    std::memset(&block, 0x5a, sizeof block);
    PkbMatchSetup setup{
        &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0, &block};
    ASSERT_TRUE(system.SetupMatch(setup));
    const MatchResultBlock zero{};
    EXPECT_EQ(std::memcmp(&block, &zero, sizeof block), 0);
    auto* core = dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    ASSERT_NE(core, nullptr);
    EXPECT_FALSE(core->IsResultWritten());

    PkbMatchStats& stats = *core->GetStatistics();
    stats.Reset();
    PkbStatsRecord& r = *stats.GetRecord();
    // No possession time at all; side 1 scores twice in the second half, by its member 9.
    r.sides[1].periods[1].counts[0] = 2;
    r.sides[1].totals.counts[1] = 1;
    // Totals from index 2 up land two places lower in the block's counters: index 2 is read back
    // as counters[0] and index 10 as counters[8].
    r.sides[1].totals.counts[2] = 6;
    r.sides[1].totals.counts[10] = 1;
    r.sides[1].totals.flagCount[2] = 300;
    const int32_t scorer = kStarters[4];
    r.sides[1].players[scorer] = FullMatch(10);
    r.sides[1].players[scorer].goals = 2;
    r.extraTimeFlag = 1;
    r.logCount = 1;
    r.log[0] = {90000, 1, 0, scorer, -1, 1};
    core->WriteResult();

    EXPECT_TRUE(core->IsResultWritten());
    EXPECT_EQ(block.competition, 7);
    EXPECT_EQ(block.extraTime, 1);
    EXPECT_EQ(block.shootout, 0);
    EXPECT_EQ(block.outcome, 3);
    // With no time to share out, side 0 gets 0 and side 1 gets 100, so the pair still adds up to
    // 100.
    EXPECT_EQ(block.sides[0].possession, 0);
    EXPECT_EQ(block.sides[1].possession, 100);
    EXPECT_EQ(block.sides[0].clubId, data.squads[0].club_id);
    EXPECT_EQ(block.sides[1].clubId, data.squads[1].club_id);
    EXPECT_EQ(block.sides[1].periodGoals[1], 2);
    EXPECT_EQ(block.sides[1].assistedGoals, 1);
    EXPECT_EQ(block.sides[1].counters[0], 6);
    EXPECT_EQ(block.sides[1].counters[8], 1);
    EXPECT_EQ(block.sides[1].possessionCounters[2], 300);
    const MatchResultPlayer& p = block.sides[1].players[scorer];
    EXPECT_EQ(p.playerId, data.squads[1].members[scorer].player_id);
    EXPECT_EQ(p.role, 2);
    EXPECT_EQ(p.goals, 2);
    EXPECT_EQ(p.minutes, 90);
    EXPECT_EQ(p.mainPosition, 10);
    // Players who never came on show nothing.
    EXPECT_EQ(block.sides[0].players[kStarters[0]].rating, 0);
    EXPECT_EQ(block.sides[0].players[kStarters[0]].minutes, 0);
    EXPECT_EQ(block.events[0].type, 1);
    EXPECT_EQ(block.events[0].minute, 50);
    EXPECT_EQ(block.events[0].DetailWord(), -1);
    EXPECT_EQ(block.events[1].type, 0);
    EXPECT_FALSE(core->IsTitleWon());  // the season has no current match of competition 7
}

// A second leg with away goals: the block's outcome names the side the clock's tie decision
// names, the other leg's goals read in one order by both.
TEST_F(MatchResultWrite, SecondLegOutcomeAgreesWithTheClocksTieWinner) {
    data.info.tieRules[3] = 1;  // two legs
    data.info.tieRules[7] = 1;  // away goals count
    data.info.tieFlag = 1;      // this is the second leg
    // The words follow the first leg's home side, which is side 1 today. Read the wrong way round,
    // the tie would stand 2-2 and side 0 would go through on away goals, so a swap in either
    // reader shows up here.
    data.info.tieWordA = 2;     // first leg 2-1
    data.info.tieWordB = 1;
    PkbSystem system;
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    MatchResultBlock block;
    PkbMatchSetup setup{
        &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0, &block};
    ASSERT_TRUE(system.SetupMatch(setup));
    PkbMatchCore* core = system.GetMatchCore();
    ASSERT_NE(core, nullptr);
    core->GetStatistics()->Reset();
    core->GetStatistics()->GetRecord()->sides[1].periods[0].counts[0] = 1;  // lost 0-1
    core->WriteResult();
    // Side 0 had 1 in the first leg: 1 against 3 on aggregate.
    EXPECT_EQ(core->GetClock()->DecideTie(0, 1, 0, 0), 1);
    // DecideTie answers with a side index and the block with an outcome code, which is that index
    // plus 2.
    EXPECT_EQ(block.outcome, 3);
    system.End();
}

TEST_F(MatchResultWrite, AFinalWonByTheUsersSideIsATitle) {
    // The season's current own match: the super cup's one match, the final.
    KnockoutBlock* cup = sim_knockout_block_at(0);
    std::memset(cup, 0, sizeof(*cup));
    cup->competition = 6;
    cup->clubs[0] = data.squads[0].club_id;
    cup->clubs[1] = data.squads[1].club_id;
    FixtureRecord* final = sim_knockout_fixture(cup, 0, 0, 0);
    final->home = cup->clubs[0];
    final->away = cup->clubs[1];
    OwnMatchEntry* list = sim_own_match_list();
    std::memset(list, 0, sizeof(OwnMatchEntry) * kSimOwnMatchEntries);
    list[0].competition = 6;
    list[0].fixture = final;
    sim_own_match_set_current(0);
    // Must equal the competition of the current own match; otherwise the win is not matched to
    // this final and no title is reported.
    data.info.infoCode = 6;
    // Each round starts a fresh system, so the title flag from one result cannot carry into the
    // next.
    for (const int winner : {1, 0}) {  // the user plays side 0
        PkbSystem system;
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        MatchResultBlock block;
        PkbMatchSetup setup{
            &data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 5, 0, &block};
        ASSERT_TRUE(system.SetupMatch(setup));
        auto* core =
            dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
        ASSERT_NE(core, nullptr);
        PkbMatchStats& stats = *core->GetStatistics();
        stats.Reset();
        stats.GetRecord()->sides[winner].periods[0].counts[0] = 1;
        core->WriteResult();
        EXPECT_EQ(block.outcome, winner == 0 ? 2 : 3);
        EXPECT_EQ(core->IsTitleWon(), winner == 0) << winner;
        system.End();
    }
    // The current match is unset before its cup is wiped, so it never refers to a cleared fixture.
    sim_own_match_set_current(-1);
    std::memset(cup, 0, sizeof(*cup));
}

}  // namespace
