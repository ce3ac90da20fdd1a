/*
 * Drives the parts of the match that change during play: the situation record, the body and ball
 * command queues, the statistics with their log, and the position snapshots. The tests feed events
 * and clock times in match order and then read the records, so log indices and player times depend
 * on the calls before them. Squad member states decide who counts as on the pitch, the period
 * decides which end a side holds, and the snapshots are indexed by end instead of side. Several
 * cases fill a queue or counter past its limit to fix what happens there.
 */
#include <gtest/gtest.h>

#include "standard/pkb/model/tests/ModelTestSupport.h"

namespace {

TEST_F(MatchModel, ShootoutKicksLeft) {
    PkbSituationRecord& r = *core->GetSituation()->GetRecord();
    // Five kicks a side, less those taken: kick 2 leaves 5 - 2 = 3. Turn 1 means side 0 has
    // already taken its kick of the round, and phase 3 counts the current kick as taken, so turn 1
    // with phase 3 leaves 2 and 2. Past the fifth round one kick a side remains; outside the
    // shoot-out the answer is 0.
    const struct {
        int32_t kind, kick, turn, phase, first, other;
    } cases[] = {
        {4, 2, 0, 0, 3, 3}, {4, 2, 1, 3, 2, 2}, {4, 2, 0, 3, 2, 3},
        {5, 4, 1, 0, 0, 1}, {4, 7, 0, 0, 1, 1}, {1, 2, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        r.periodTime = {c.kind, c.kick, c.turn, 0.0f};
        r.phase = c.phase;
        EXPECT_EQ(core->GetSituation()->GetShootoutKicksLeft(0), c.first) << c.kick << c.turn;
        EXPECT_EQ(core->GetSituation()->GetShootoutKicksLeft(1), c.other) << c.kick << c.turn;
    }
}

TEST_F(MatchModel, SituationPhasesAndEnds) {
    PkbSituation& s = *core->GetSituation();
    EXPECT_TRUE(s.BeginPhase());
    // A phase that is already active can't be begun again.
    EXPECT_FALSE(s.BeginPhase());
    EXPECT_TRUE(s.IsPhaseActive());
    EXPECT_EQ(s.GetRecord()->level, 1);
    EXPECT_EQ(s.GetRecord()->sideController[1], 1);
    EXPECT_EQ(s.GetRecord()->situationWordA, -1);
    // The second word is the period: in period 1 side 0 is at end 1, and in period 2 below it is
    // back at end 0.
    int32_t desc[9] = {0, 1, -1, -1, 0, 0, 0, 0, 0};
    s.StartPlay(desc);
    EXPECT_EQ(s.GetRecord()->phase, 0);
    EXPECT_EQ(s.GetEndOfSide(0), 1);
    EXPECT_EQ(s.GetSideOfEnd(1), 0);
    EXPECT_EQ(s.GetRecord()->slotPairs[22][1], -1);
    desc[1] = 2;
    s.StartPlay(desc);
    EXPECT_EQ(s.GetEndOfSide(0), 0);
}

TEST_F(MatchModel, BodyAndBallQueuesAreBounded) {
    PkbStartingEleven& eleven = *core->GetEleven(0);
    // A slot outside 0..10 falls back to body 0 instead of null, so a bad index goes unnoticed by
    // a caller that only tests the pointer.
    EXPECT_EQ(eleven.GetBody(11), eleven.GetBody(0));
    EXPECT_EQ(eleven.GetBody(-1), eleven.GetBody(0));
    PkbPlayerBody& body = *eleven.GetBody(4);
    body.Place({77, {1, 0, 2}, 16384});
    EXPECT_EQ(body.GetRecord()->action, 9);
    EXPECT_EQ(body.GetRecord()->bodyState, -1);
    EXPECT_EQ(body.GetRecord()->facing2, 16384);
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t cmd[10] = {i, 0, 0, 0, i};
        body.PushCommand(cmd);
    }
    const int32_t sixth[10] = {99};
    body.PushCommand(sixth);
    // A full queue drops the new command and keeps the old ones: the last is still 4, not 99.
    EXPECT_EQ(body.GetRecord()->commandCount, 5);
    EXPECT_EQ(body.GetLastCommand()[0], 4);
    body.RemoveCommand(0);
    // Removal moves the later commands down and blanks the freed place. Index 5 lies past the
    // queue and also reads as a blank command, not as null.
    EXPECT_EQ(body.GetCommand(0)[0], 1);
    EXPECT_EQ(body.GetCommand(3)[0], 4);
    EXPECT_EQ(body.GetCommand(4)[0], -1);
    EXPECT_EQ(body.GetCommand(5)[0], -1);

    PkbBall& ball = *core->GetBall();
    ball.Init({12, {0, 0.15f, 0}});
    EXPECT_EQ(ball.GetRecord()->ballMode, -1);
    EXPECT_EQ(ball.GetRecord()->ballBlock[2], 255);
    for (int32_t i = 0; i < 4; ++i) {
        int32_t cmd[14] = {i * 10};
        ball.PushCommand(cmd);
    }
    int32_t fifth[14] = {500};
    ball.PushCommand(fifth);
    // The ball's queue follows the same rule with a limit of four.
    EXPECT_EQ(ball.GetRecord()->commandCount, 4);
    EXPECT_EQ(ball.GetLastCommand()[0], 30);
    EXPECT_EQ(ball.GetCommand(4)[0], -1);
    EXPECT_EQ(ball.GetCommand(4)[4], -1);

    // Frozen slot flags stay as they were.
    const int32_t open[2] = {0, 5};
    eleven.SetWords(open);
    EXPECT_EQ(eleven.GetSlotFlag(4), 1);
    Member(0, pkbfixtures::kStarters[4]).match_state = 5;
    const int32_t frozen[2] = {1, 6};
    eleven.SetWords(frozen);
    // Match state 5 holds the slot's flag, but the second word still reaches the body, which reads
    // 6 below.
    EXPECT_EQ(eleven.GetSlotFlag(4), 1);
    EXPECT_EQ(body.GetElevenWord1(), 6);
}

TEST_F(MatchModel, StatisticsCapsAndTheLog) {
    PkbMatchStats& stats = *core->GetStatistics();
    PkbLogEntry entry{1, 0, 3, 0, 0, 0};
    for (int32_t i = 0; i < 64; ++i)
        EXPECT_TRUE(stats.AddLogEntry(entry));
    EXPECT_FALSE(stats.AddLogEntry(entry));
    EXPECT_EQ(stats.GetLogEntry(63)->kind, 3);
    EXPECT_EQ(stats.GetLogEntry(64), nullptr);
    stats.Reset();
    // Reset marks a player who has not been on with -1800, which can't be mistaken for a start at
    // 0.
    EXPECT_EQ(stats.GetRecord()->sides[0].players[5].timeOn, -1800.0f);
    PkbMatchStats::Event shot{{0, -1, -1, 100}, 1, 3, {1, 0}, {-1, 0}, 0, 0};
    for (int32_t i = 0; i < 120; ++i)
        stats.RecordEvent(shot);
    // 120 events stop at 99, in the side's totals and in the period's block alike.
    EXPECT_EQ(stats.GetRecord()->sides[1].totals.counts[4], 99);
    EXPECT_EQ(stats.GetRecord()->sides[1].periods[0].counts[4], 99);
    // Possession time stops at 216000 frames; the shoot-out adds none but is remembered.
    stats.AccumulatePossession({{0, -1, -1, 0}, 0, {0, 0, 0}});
    for (int32_t i = 1; i <= 3; ++i)
        stats.AccumulatePossession({{0, -1, -1, 100000.0f * i}, 0, {1, 0, 0}});
    // The three steps of 100000 add 100000, 100000 and then only the 16000 left up to the limit.
    // The flag count still rises for the third step.
    EXPECT_EQ(stats.GetRecord()->sides[0].totals.time, 216000.0f);
    EXPECT_EQ(stats.GetRecord()->sides[0].totals.flagCount[0], 3);
    stats.AccumulatePossession({{4, 0, 0, 5000}, 1, {1, 1, 1}});
    stats.AccumulatePossession({{4, 0, 0, 9000}, 1, {1, 1, 1}});
    EXPECT_EQ(stats.GetRecord()->sides[1].totals.time, 0.0f);
    EXPECT_EQ(stats.GetRecord()->sides[1].totals.flagCount[0], 0);
    // The shoot-out's time is stored as current even though neither side's totals move.
    EXPECT_EQ(stats.GetRecord()->current.time.elapsed, 9000.0f);
    for (int32_t i = 0; i < 10005; ++i)
        stats.AccumulatePossession({{2, -1, -1, 0}, 1, {0, 0, 1}});
    EXPECT_EQ(stats.GetRecord()->sides[1].periods[2].flagCount[2], 9999);
}

TEST_F(MatchModel, FoulsGoalsAndCards) {
    PkbMatchStats& stats = *core->GetStatistics();
    stats.Reset();
    // Side 0's slot 2 (member 5) fouls side 1's slot 6 twice with a booking (code 4).
    PkbMatchStats::Event foul{{0, -1, -1, 1800}, 0, 6, {0, 2}, {1, 6}, 4, 0};
    stats.RecordEvent(foul);
    stats.RecordEvent(foul);
    const PkbLogEntry* first = stats.GetLogEntry(0);
    // Each of these fouls writes two entries, the foul and then the injury to the other party, so
    // the second foul is at index 2 and the goal below at index 4.
    const PkbLogEntry* second = stats.GetLogEntry(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->kind, 1);
    EXPECT_EQ(first->value, 0);
    EXPECT_EQ(first->member, 5);
    EXPECT_EQ(first->member2, pkbfixtures::kStarters[6]);
    EXPECT_EQ(stats.GetLogEntry(1)->kind, 2);
    EXPECT_EQ(stats.GetLogEntry(1)->side, 1);
    // The value holds the bookings the player had before this one: 0 for the first foul, 1 for the
    // second.
    EXPECT_EQ(second->value, 1);
    const PkbStatsBlock& totals = stats.GetRecord()->sides[0].totals;
    EXPECT_EQ(totals.counts[7], 2);
    EXPECT_EQ(totals.counts[9], 2);
    EXPECT_EQ(totals.counts[10], 1);
    const PkbStatsPlayer& fouler = stats.GetRecord()->sides[0].players[5];
    EXPECT_EQ(fouler.fouls, 2);
    EXPECT_EQ(fouler.bookings, 2);
    EXPECT_EQ(stats.GetRecord()->sides[1].players[pkbfixtures::kStarters[6]].injuryState, 1);
    // A goal whose second party has no valid slot logs -1 and no assist.
    PkbMatchStats::Event goal{{1, -1, -1, 900}, 1, 0, {1, 9}, {1, 11}, 0, 0};
    stats.RecordEvent(goal);
    const PkbLogEntry* scored = stats.GetLogEntry(4);
    EXPECT_EQ(scored->time, 81900);
    EXPECT_EQ(scored->member2, 1);  // his first goal
    EXPECT_EQ(scored->value, -1);
    EXPECT_EQ(stats.GetRecord()->sides[1].totals.counts[0], 1);
    EXPECT_EQ(stats.GetRecord()->sides[1].totals.counts[1], 0);
    // The shown score is taken over from the statistics by this call.
    core->GetSituation()->SyncFromStats();
    EXPECT_EQ(core->GetSituation()->GetShownScore(1), 1);
    EXPECT_EQ(stats.FindLastLogEntry(1), 2);
    // Entries 1 and 3 both have kind 2 and side 1; the search returns the earlier.
    EXPECT_EQ(stats.FindLogEntry(2, 1, 0), 1);
}

TEST_F(MatchModel, SnapshotWriterKeepsActiveFlagsUntilReset) {
    core->BeginSnapshots();
    PkbPositionSnapshot& snap = *core->GetPositionSnapshot();
    // A reference is an end and a slot; anything outside 0..1 and 0..10 gives null.
    const int32_t bad[][2] = {{2, 0}, {0, 11}, {-1, 0}, {0, -1}};
    for (const auto& ref : bad)
        EXPECT_EQ(snap.GetEntry(ref), nullptr);
    // First half: side 0 at end 0, side 1 at end 1.
    const int32_t end0[2] = {0, 4};
    const int32_t end1[2] = {1, 4};
    EXPECT_EQ(snap.GetEntry(end0)->active, 1);
    core->GetEleven(0)->GetBody(4)->Place({0, {3, 0, -5}, 100});
    core->GetEleven(1)->GetBody(4)->Place({0, {-7, 0, 9}, 200});
    // Slot 4 of side 0 loses its member: an update keeps the flag and writes the body.
    Lineup(0).starters[4] = -1;
    // Update refreshes positions from the bodies, which exist with or without a member, and leaves
    // the active flags alone. Only the Reset below works the flags out again and clears this one.
    core->UpdateSnapshot();
    EXPECT_EQ(snap.GetEntry(end0)->active, 1);
    EXPECT_EQ(snap.GetEntry(end0)->position[0], 3.0f);
    EXPECT_EQ(snap.GetEntry(end1)->facing, 200);
    EXPECT_EQ(snap.GetEntry(end1)->state, -1);
    core->Writer()->Reset(&snap, core->SnapshotViews());
    EXPECT_EQ(snap.GetEntry(end0)->active, 0);
    // After the ends change, side 0's slots are written to end 1.
    Lineup(0).starters[4] = pkbfixtures::kStarters[4];
    int32_t desc[9] = {0, 1, -1, -1, 0, 0, 0, 0, 0};
    core->GetSituation()->StartPlay(desc);
    core->Writer()->Reset(&snap, core->SnapshotViews());
    // The same body now shows under the other end with its coordinates unchanged: changing ends
    // moves the entry and does not mirror the position.
    EXPECT_EQ(snap.GetEntry(end1)->position[0], 3.0f);
    EXPECT_EQ(snap.GetEntry(end0)->position[0], -7.0f);
    // A side without an eleven keeps its entries as they are.
    PkbSnapshotWriter::Views views = core->SnapshotViews();
    views.elevens[1] = nullptr;
    core->GetEleven(1)->GetBody(4)->Place({0, {8, 0, 8}, 300});
    core->Writer()->Update(&snap, views);
    // Side 1 is at end 0 now. Its body has moved to x = 8, but with no eleven in the views the
    // entry keeps -7.
    EXPECT_EQ(snap.GetEntry(end0)->position[0], -7.0f);
    core->GetBall()->Init({0, {1, 0.15f, 2}});
    core->UpdateSnapshot();
    EXPECT_FLOAT_EQ(snap.ballPosition[1], 0.15f);
}

}  // namespace

namespace {

TEST_F(MatchModel, TimesOnAndOffThePitch) {
    PkbMatchStats& stats = *core->GetStatistics();
    stats.Reset();
    const int32_t off = pkbfixtures::kStarters[4];
    const int32_t on = pkbfixtures::kBench[0];
    PkbMatchStats::PlayState state{0, {1, -1, -1, 100}, {}, 1};
    // The first update puts the starters on at the start of the period.
    EXPECT_EQ(stats.Update(state), 81100.0f);
    const PkbStatsSide& side0 = *stats.GetSideBlock(0);
    EXPECT_EQ(side0.players[off].timeOn, 81000.0f);
    EXPECT_EQ(side0.players[off].positionCode, pkbfixtures::kEntryCodes[pkbfixtures::kPlaceMap[4]]);
    EXPECT_EQ(side0.players[on].timeOn, -1800.0f);
    EXPECT_EQ(stats.GetRecord()->current.side, 0);  // end 1 is side 0's in the second half
    // A substitution: the bench player takes slot 4.
    ASSERT_TRUE(Team(0).SwapIntoLineup(4, 0));
    Member(0, on).match_state = 2;
    Member(0, off).match_state = 0;
    state.time.elapsed = 90000;  // past the period's end: one frame short of it
    // 81000 + 90000 = 171000 passes the period's end and is cut to 161999, which becomes both the
    // time off and the time on.
    EXPECT_EQ(stats.Update(state), 161999.0f);
    EXPECT_EQ(side0.players[off].timeOff, 161999.0f);
    EXPECT_EQ(side0.players[on].timeOn, 161999.0f);
    // Closing the period stamps its exact end, 162000, on players still on the pitch; the one who
    // left earlier keeps his time.
    stats.EndPeriod(state);
    EXPECT_EQ(side0.players[on].timeOff, 162000.0f);
    EXPECT_EQ(side0.players[off].timeOff, 161999.0f);
}

TEST_F(MatchModel, APlayerOnAtAPeriodsEndAndOffLaterLeftWhenHeWentOff) {
    // A starter plays through the half-time close and goes off in minute 70; his substitute
    // goes off again three minutes later, the next one within the same minute.
    PkbMatchStats& stats = *core->GetStatistics();
    stats.Reset();
    const int32_t starter = pkbfixtures::kStarters[4];
    const int32_t sub = pkbfixtures::kBench[0], second = pkbfixtures::kBench[1];
    const int32_t third = pkbfixtures::kBench[2];
    PkbMatchStats::PlayState state{0, {0, -1, -1, 100}, {}, 1};
    stats.Update(state);
    state.time.elapsed = 81000;
    stats.EndPeriod(state);
    const PkbStatsSide& side0 = *stats.GetSideBlock(0);
    // Half-time gives the starter a provisional time off. His real departure in the second half
    // must replace it while his time on stays 0.
    EXPECT_EQ(side0.players[starter].timeOff, 81000.0f);
    state.time = {1, -1, -1, 100};
    stats.Update(state);
    // Each substitution is logged at its clock and the players' times change as they go.
    const auto swap = [&](int32_t entry, int32_t leaving, int32_t coming, float elapsed) {
        ASSERT_TRUE(Team(0).SwapIntoLineup(4, entry));
        Member(0, coming).match_state = 2;
        Member(0, leaving).match_state = 3;
        state.time.elapsed = elapsed;
        // Logged before Update with the same clock, so the entry and both players' times agree.
        stats.RecordEvent({state.time, 0, 8, {leaving, coming}, {-1, 0}, 0, 0});
        stats.Update(state);
    };
    swap(0, starter, sub, 45000.0f);  // 81000 + 45000: minute 70
    swap(1, sub, second, 50400.0f);   // minute 73
    swap(2, second, third, 51000.0f);
    state.time.elapsed = 81000;
    stats.EndPeriod(state);
    // Times count from kick-off at 1800 a minute: 126000 is minute 70 and 131400 minute 73. The
    // last substitute is closed by the period's end.
    const struct {
        int32_t member;
        float on, off;
    } cases[] = {{starter, 0.0f, 126000.0f},
                 {sub, 126000.0f, 131400.0f},
                 {second, 131400.0f, 132000.0f},
                 {third, 132000.0f, 162000.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(side0.players[c.member].timeOn, c.on) << c.member;
        EXPECT_EQ(side0.players[c.member].timeOff, c.off) << c.member;
    }
    // Checks the chain: one player's time off is the next one's time on and the logged time. Three
    // swaps link four players, so i + 1 stays inside the table.
    for (int32_t i = 0; i < 3; ++i) {
        const PkbLogEntry* e = stats.GetLogEntry(i);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(static_cast<float>(e->time), side0.players[cases[i].member].timeOff) << i;
        EXPECT_EQ(static_cast<float>(e->time), side0.players[cases[i + 1].member].timeOn) << i;
    }
}

}  // namespace
