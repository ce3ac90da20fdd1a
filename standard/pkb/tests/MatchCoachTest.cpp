/*
 * Drives the computer coach through a fixture match and checks what it decides, plans and carries
 * out. A test adjusts the squad data, calls Start to set up the match, then sets clock, score and
 * player states, and calls RunCoach on the core. Results are read from two places: the coach's
 * last record, which holds its input, plan and working line-up, and the team state, which holds
 * the substitutions made. Changes to the squad data come before Start, changes to the running
 * match after it, because the helpers work through the core pointer that Start fills in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standard/core/RandomStreams.h"
#include "standard/pkb/PkbMatchCoach.h"
#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbMatchUi.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

using pkbfixtures::kBench;
using pkbfixtures::kStarters;

// Clock units in a minute of play: minute 30 of a period is stored as 30 * 1800 = 54000.
constexpr float kMinute = 1800.0f;

// Side 0 is the user's (identity words 0, 0), side 1 the computer's (1, 1). The keeper's
// location is the tactic's entry 0, played from line-up slot 0; the builder's registered
// goalkeepers are members 0 and 13 (bench entry 2).
class MatchCoach : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        RandomStreams::Reset();
        RandomStreams::SeedAll();
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
    }
    // Kept apart from SetUp so that a test can edit the squads first, and can play several matches
    // by pairing this with system.End().
    void Start() {
        ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        core = system.GetMatchCore();
        coach = dynamic_cast<PkbMatchCoach*>(system.GetComponent(20));
        ASSERT_NE(coach, nullptr);
        ASSERT_NE(core, nullptr);
    }
    // A looping test has already ended its last match when this runs, so End is called once more
    // here. The factories and streams are shared beyond the fixture object and are cleared for the
    // next test.
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
        RandomStreams::Reset();
    }
    // Minutes count from the start of the given period, not of the match: period 1 with 20 minutes
    // is match minute 65.
    void SetTime(int32_t period, float minutes) {
        core->GetSituation()->GetRecord()->periodTime =
            PkbPeriodTime{period, -1, -1, minutes * kMinute};
    }
    // The goals go into the block of period 0 whatever the clock says, so a lead set here for a
    // second-half test counts as scored earlier. The counter is one byte, which limits it to 0 to
    // 255.
    void SetGoals(int32_t side, int32_t goals) {
        core->GetStatistics()->GetSideBlock(side)->periods[0].counts[0] =
            static_cast<uint8_t>(goals);
    }
    const PkbMatchCoach::Record& Last(int32_t side) { return coach->GetLast(side); }
    PkbTeam& Team(int32_t side) { return *core->GetTeam(side); }
    PkbTeamState& State(int32_t side) { return *core->GetTeamState(side); }
    // Counts down from the allowance of three: two substitutions remaining means one made.
    int32_t Made(int32_t side) { return 3 - State(side).GetRemainingSubstitutions(); }
    // Only the bench entries listed stay available substitutes.
    void KeepBench(int32_t side, std::initializer_list<int32_t> entries) {
        // Entries are bench positions 0 to 6, not member numbers; the goalkeeper, member 13, is
        // entry 2. State 0 rules a player out, and an empty list leaves nobody to bring on.
        for (int32_t e = 0; e < 7; ++e) {
            bool keep = false;
            for (int32_t k : entries)
                keep = keep || k == e;
            if (!keep)
                Team(side).GetBenchPlayer(e)->SetMatchState(0);
        }
    }

    // Members are destroyed in reverse order, so the system goes before the random source and the
    // match data whose addresses Start gave it. Keep it declared after them.
    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbMatchCore* core = nullptr;
    PkbMatchCoach* coach = nullptr;
};

TEST_F(MatchCoach, WeightTablesFromTheSeasonTables) {
    Start();
    const float condition[12] = {0,     -0.9f, -0.5f, 0.5f, 0.9f,   0,
                                 -0.5f, -0.2f, 0.2f,  0.5f, -0.99f, -1.0f};
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_FLOAT_EQ(coach->GetConditionTable()[i], condition[i]) << i;
    // Default weights: 0, 0.2, 0.4, 0.6, 0.8, 0, -0.2, 0, 0.3, 0.3, 0.1, 0.5, 0.5, 0.3, 0.8 ...
    const struct {
        int32_t i;
        float a, b, c;
    } cases[] = {{1, 0.2f, 0.2f, 0.2f}, {5, -0.3f, 0, 0},        {6, -0.8f, -0.2f, -0.2f},
                 {7, 0, 0, 0},          {8, 0.3f, 0.15f, 0.65f}, {10, 0.1f, 0.05f, 0.55f},
                 {19, 1.0f, 0.5f, 1.0f}};
    // Rows 8, 10 and 19 show how the tables relate: B is half of A, and C is B plus 0.5, so 0.3
    // gives 0.15 and 0.65. In rows 5 and 6 B and C keep the default weight and A alone is lower.
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(coach->GetWeightsA()[c.i], c.a) << c.i;
        EXPECT_FLOAT_EQ(coach->GetWeightsB()[c.i], c.b) << c.i;
        EXPECT_FLOAT_EQ(coach->GetWeightsC()[c.i], c.c) << c.i;
    }
}

TEST_F(MatchCoach, OptionMinutesAndPlanTable) {
    const struct {
        int32_t style, timing, minute;
    } cases[] = {{1, 1, 65}, {1, 0, 55}, {1, 2, 75}, {0, 1, 55},
                 {2, 1, 75}, {2, 2, 85}, {-1, 1, 65}};
    // The expected minutes fit 45 + 10 * (style + timing): style 2 with timing 2 gives 85. Style
    // -1 gives the same minute as style 1.
    for (const auto& c : cases)
        EXPECT_EQ(PkbMatchCoach::OptionMinute(c.style, c.timing), c.minute) << c.style << c.timing;
    // Plan 7, option 2: timing 0, tactic 3, steps (5,4) (5,4) (1,1).
    const PkbMatchCoach::PlanOption o = PkbMatchCoach::TableOption(7, 1);
    EXPECT_EQ(o.enabled, 1);
    EXPECT_EQ(o.timing, 0);
    EXPECT_EQ(o.tacticCode, 3);
    const int32_t steps[3][2] = {{5, 4}, {5, 4}, {1, 1}};
    for (int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(o.steps[k].takeOff, steps[k][0]);
        EXPECT_EQ(o.steps[k].bringOn, steps[k][1]);
        EXPECT_EQ(o.steps[k].timing, 0);
        EXPECT_EQ(o.steps[k].designated, 0);
    }
    EXPECT_EQ(o.preference[0], -1);
}

TEST_F(MatchCoach, AnInjuredKeeperIsReplacedByTheBenchKeeper) {
    Start();
    SetTime(0, 30.0f);  // no option is due before minute 45
    // State 4 is what puts the player on the coach's list, where he appears with code 1; state 5
    // appears with code 2 in the marks test below.
    Team(1).GetPlayerBySlot(0)->SetMatchState(4);
    core->RunCoach();
    EXPECT_EQ(Last(1).reason, 0);
    EXPECT_EQ(Last(1).input.keeperSlot, 0);
    EXPECT_EQ(Last(1).input.listedCode[0], 1);
    // The substitution, then the formation and line-up reset of an automatic side.
    const PkbMatchCoach::Plan& plan = Last(1).plan;
    ASSERT_EQ(plan.count, 3);
    EXPECT_EQ(plan.steps[0].kind, 0);
    EXPECT_EQ(plan.steps[0].takeOffRow, 8);
    EXPECT_EQ(plan.steps[0].bringOnRow, 8);
    EXPECT_EQ(plan.steps[1].kind, 2);
    EXPECT_EQ(plan.steps[2].kind, 3);
    ASSERT_EQ(Made(1), 1);
    const PkbSubstitutionRecord& sub = State(1).GetEntry(0);
    EXPECT_EQ(sub.slotOff, 0);
    EXPECT_EQ(sub.benchOn, 2);
    EXPECT_EQ(sub.memberOn, 13);
    EXPECT_NE(State(1).GetFormationRequest(), 36);
    EXPECT_TRUE(State(1).IsReassignRequested());
    EXPECT_TRUE(coach->IsMarked(1, kStarters[0]));
    // The incoming keeper's individual instruction is pending for slot 0.
    PkbTeamRecord& record = *Team(1).GetRecord();
    ASSERT_EQ(PkbTeam::PendingCount(record), 1);
    EXPECT_EQ(record.lists[1][0].words[5], 0);
    // The working copy saw the exchange.
    EXPECT_EQ(Last(1).lineup.starters[0].member, 13);
    EXPECT_EQ(Last(1).lineup.benchRows[2].state, 3);
    // The user's side was left alone.
    EXPECT_EQ(Made(0), 0);
}

TEST_F(MatchCoach, AUserSideIsReplacedOnlyWithThePresentationOff) {
    // Reason 0 is a real decision, the replacement of an injured player, so "no decision" has to
    // be -1. The injury is set again in both passes because it belongs to the match just started.
    for (int32_t off : {0, 1}) {
        Start();
        SetTime(0, 30.0f);
        core->presentationOff = off;
        Team(0).GetPlayerBySlot(4)->SetMatchState(4);
        core->RunCoach();
        EXPECT_EQ(Last(0).reason, off == 0 ? -1 : 0) << off;
        EXPECT_EQ(Made(0), off) << off;
        if (off == 1) {
            EXPECT_EQ(State(0).GetEntry(0).slotOff, 4);
        }
        system.End();
    }
}

TEST_F(MatchCoach, OneSubstitutionForTwoInjuredAddsTeamSteps) {
    Start();
    SetTime(0, 30.0f);
    KeepBench(1, {0});
    Team(1).GetPlayerBySlot(3)->SetMatchState(4);
    Team(1).GetPlayerBySlot(5)->SetMatchState(4);
    core->RunCoach();
    EXPECT_EQ(Last(1).input.substitutions, 1);
    EXPECT_EQ(Last(1).input.listedCount, 2);
    const PkbMatchCoach::Plan& plan = Last(1).plan;
    // Kinds 2 and 3 are the formation and line-up resets, kind 0 a substitution. With fewer
    // substitutions possible than players listed, the resets come before the substitutions as well
    // as after them. Both injured players still get a step, so the plan's length says nothing
    // about how many changes succeed.
    const int32_t kinds[] = {2, 3, 0, 0, 2, 3};
    ASSERT_EQ(plan.count, 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(plan.steps[i].kind, kinds[i]) << i;
    // One bench player: one substitution; the second finds nobody left on the bench.
    EXPECT_EQ(Made(1), 1);
    EXPECT_EQ(State(1).GetEntry(0).benchOn, 0);
}

TEST_F(MatchCoach, ABenchKeeperNeedsOutfieldAptitudeToReplaceAnOutfieldPlayer) {
    for (bool aptitude : {true, false}) {
        // The zeroed parameters would otherwise stay in the data for later passes, so each pass
        // starts from a fresh fixture.
        pkbfixtures::BuildMatchData(&data);
        if (!aptitude) {
            // Clears params 29 to 40 of member 13, the one substitute left on the bench, so that
            // he remains available but has no aptitude for the outfield slot 4.
            for (int32_t p = 1; p <= 12; ++p)
                data.squads[1].members[13].params[28 + p] = 0;
        }
        Start();
        SetTime(0, 30.0f);
        KeepBench(1, {2});
        Team(1).GetPlayerBySlot(4)->SetMatchState(4);
        core->RunCoach();
        EXPECT_EQ(Made(1), aptitude ? 1 : 0) << aptitude;
        if (aptitude) {
            EXPECT_EQ(State(1).GetEntry(0).memberOn, 13);
        }
        system.End();
    }
}

TEST_F(MatchCoach, AWinningSideTakesOptionTwoOnceItIsDue) {
    // Manager 4: plan 0, plan style 1. Option 2 is timing class 1 (minute 65), tactic code 3,
    // first step (1, 4).
    data.squads[1].manager.staff_id = 4;
    const struct {
        float minutes;  // into the second half
        int32_t reason;
    } cases[] = {{19.0f, -1}, {20.0f, 2}, {25.0f, 2}};
    for (const auto& c : cases) {
        Start();
        SetTime(1, c.minutes);
        SetGoals(1, 1);
        core->RunCoach();
        EXPECT_EQ(Last(1).reason, c.reason) << c.minutes;
        if (c.reason == 2) {
            EXPECT_EQ(State(1).GetMentality(), 2);
            EXPECT_TRUE(State(1).IsReassignRequested());
            const PkbMatchCoach::Plan& plan = Last(1).plan;
            // The first three steps are fixed: tactic change, line-up reset, forced substitution.
            // More may follow, hence a lower bound and not an exact count.
            ASSERT_GE(plan.count, 3);
            EXPECT_EQ(plan.steps[0].kind, 1);
            EXPECT_EQ(plan.steps[0].tacticCode, 3);
            EXPECT_EQ(plan.steps[1].kind, 3);
            EXPECT_EQ(plan.steps[2].kind, 0);
            EXPECT_EQ(plan.steps[2].takeOffRow, 2);
            EXPECT_EQ(plan.steps[2].bringOnRow, 5);
            EXPECT_EQ(plan.steps[2].forced, 1);
            EXPECT_EQ(Made(1), 1);
            // The line-up reset ordered the working copy's rows by position code, every
            // player kept, the incoming one in the outgoing one's row.
            const PkbCoachLineup& lineup = Last(1).lineup;
            EXPECT_EQ(lineup.active, 11);
            EXPECT_EQ(lineup.bench, 6);
            // Indexed by member number, 0 to 22. The check for a negative member must come before
            // the lookup, and a repeated member shows up as already seen.
            bool seen[23] = {};
            for (int32_t k = 0; k < 11; ++k) {
                const int32_t member = lineup.starters[k].member;
                ASSERT_GE(member, 0);
                EXPECT_FALSE(seen[member]) << member;
                seen[member] = true;
                if (k > 0) {
                    EXPECT_LE(lineup.starters[k - 1].code, lineup.starters[k].code) << k;
                }
            }
            EXPECT_TRUE(seen[State(1).GetEntry(0).memberOn]);
            EXPECT_FALSE(seen[State(1).GetEntry(0).memberOff]);
        } else {
            EXPECT_EQ(State(1).GetMentality(), 0);
            EXPECT_EQ(Made(1), 0);
        }
        system.End();
    }
}

namespace {
// A stand-in for the match interface's squad scratch buffer that records its use.
SquadRecord g_scratch;
// Owner 0 means the buffer is free. The state is global because the hooks are plain function
// pointers and carry no object with them.
int32_t g_owner = 0;
std::vector<std::string> g_scratchLog;
SquadRecord* AcquireScratch(int32_t owner) {
    // Logged before the ownership test, so a refused request also leaves an entry and would break
    // the strict alternation the test expects. A second request by the current owner is refused
    // too.
    g_scratchLog.push_back("acquire " + std::to_string(owner));
    if (g_owner != 0)
        return nullptr;
    g_owner = owner;
    return &g_scratch;
}
SquadRecord* Scratch(int32_t owner) {
    return owner == g_owner ? &g_scratch : nullptr;
}
void ReleaseScratch(int32_t owner) {
    g_scratchLog.push_back("release " + std::to_string(owner));
    if (owner == g_owner)
        g_owner = 0;
}
}  // namespace

TEST_F(MatchCoach, EachDecisionHoldsTheSquadScratchBufferAsOwnerTwo) {
    data.squads[1].manager.staff_id = 4;
    PkbResourceHooks hooks;
    hooks.acquireSquadScratch = &AcquireScratch;
    hooks.squadScratch = &Scratch;
    hooks.releaseSquadScratch = &ReleaseScratch;
    PkbSetResourceHooks(hooks);
    g_scratchLog.clear();
    Start();
    SetTime(1, 20.0f);
    SetGoals(1, 1);
    core->RunCoach();
    EXPECT_EQ(Last(1).reason, 2);
    ASSERT_GE(g_scratchLog.size(), 2u);
    // An even count with acquire and release alternating means that no acquisition is nested in
    // another and that the last one was given back.
    EXPECT_EQ(g_scratchLog.size() % 2, 0u);
    for (size_t i = 0; i < g_scratchLog.size(); ++i)
        EXPECT_EQ(g_scratchLog[i], i % 2 == 0 ? "acquire 2" : "release 2") << i;
    EXPECT_EQ(g_owner, 0);
    // Ended here and not left to TearDown, so that the match closes while the hooks are still
    // installed. The hooks outlive the fixture, so the defaults are put back for later tests.
    system.End();
    PkbSetResourceHooks(PkbResourceHooks{});
}

TEST_F(MatchCoach, TheUsersOwnPlanOptionIsDueByItsTimingClass) {
    // Manager 4 has plan style 1: option minutes 55, 65 and 75 by timing class.
    const struct {
        int32_t timing;
        float minutes;  // into the second half
        int32_t reason;
    } cases[] = {{0, 9.0f, -1}, {0, 10.0f, 2}, {2, 29.0f, -1}, {2, 30.0f, 2}};
    for (const auto& c : cases) {
        pkbfixtures::BuildMatchData(&data);
        data.squads[0].manager.staff_id = 4;
        // The line-up set's plan word, then the three options of 38 words.
        auto* plan =
            reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(&data.squads[0].lineups[0]) +
                                       PkbTeamState::kLineupFinalBlockOffset);
        plan[0] = 1;
        // Skips the plan word and the first option, which makes this options[1], the one reported
        // as reason 2. Its 38 words are one leading word, three steps of four words, two single
        // words of which the second is the timing, and 23 words set to -1.
        int32_t* option = plan + 1 + 38;
        option[0] = 1;
        for (int32_t k = 0; k < 3; ++k) {
            option[1 + 4 * k] = 1;
            option[2 + 4 * k] = 1;
        }
        option[13] = 0;
        option[14] = c.timing;
        for (int32_t i = 0; i < 23; ++i)
            option[15 + i] = -1;
        Start();
        SetTime(1, c.minutes);
        SetGoals(0, 1);
        core->RunCoach();
        EXPECT_EQ(Last(0).reason, c.reason) << c.timing << " " << c.minutes;
        EXPECT_EQ(Last(0).input.options[1].timing, c.timing);
        // Both stages are the same in the four cases, due or not: minutes 54 and 55 for timing 0,
        // 74 and 75 for timing 2.
        EXPECT_EQ(Last(0).input.timeStage, 3);
        EXPECT_EQ(Last(0).input.optionStage, 0);
        system.End();
    }
}

TEST_F(MatchCoach, NoDecisionInTheShootOutOrForAnInstructedSide) {
    const struct {
        int32_t period;
        uint8_t instructed;
        int32_t made;
    } cases[] = {{4, 0, 0}, {5, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        Start();
        SetTime(c.period, c.period == 0 ? 30.0f : 1.0f);
        Team(1).GetPlayerBySlot(0)->SetMatchState(4);
        // Side 0 is flagged in all cases, and the third still expects a substitution for side 1:
        // the flag holds back its own side and not the other. A run clears both flags, even in the
        // shoot-out periods 4 and 5.
        core->instructed[0] = 1;
        core->instructed[1] = c.instructed;
        core->RunCoach();
        EXPECT_EQ(Made(1), c.made) << c.period;
        EXPECT_EQ(core->instructed[0], 0);
        EXPECT_EQ(core->instructed[1], 0);
        system.End();
    }
}

TEST_F(MatchCoach, MarksAreSetWhenListedAndResetAtTheStart) {
    Start();
    SetTime(0, 30.0f);
    // With nobody to bring on, the player can't be replaced. He is marked all the same, so the
    // mark comes from being listed and not from a substitution.
    KeepBench(1, {});
    Team(1).GetPlayerBySlot(6)->SetMatchState(5);
    core->RunCoach();
    EXPECT_TRUE(coach->IsMarked(1, kStarters[6]));
    EXPECT_EQ(Last(1).input.listedCode[0], 2);
    // Listed once: the next run leaves him out.
    core->RunCoach();
    EXPECT_EQ(Last(1).input.listedCount, 0);
    // A new match start clears the marks of the automatic side.
    core->ResetCoachMarks();
    EXPECT_FALSE(coach->IsMarked(1, kStarters[6]));
}

TEST_F(MatchCoach, DrawsComeOnlyFromStreamThree) {
    int32_t chosen[2] = {};
    uint32_t after[2] = {};
    for (int32_t run = 0; run < 2; ++run) {
        Start();
        SetTime(0, 30.0f);
        Team(1).GetPlayerBySlot(4)->SetMatchState(4);
        // Seeded after Start, so that draws made during the set-up don't count. Stream 3 gets 77
        // in both runs while the others differ, stream 1 for example getting 1001 and then 2001; a
        // draw from another stream could then change the result.
        for (int32_t s = 1; s <= 7; ++s)
            RandomStreams::Seed(s, s == 3 ? 77u : 1000u * static_cast<uint32_t>(run + 1) + s);
        core->RunCoach();
        ASSERT_EQ(Made(1), 1);
        chosen[run] = Team(1).GetRecord()->lists[1][0].words[2];
        // The next number of stream 3 shows how far the run advanced it. Equal values in both runs
        // mean equal use of the stream.
        after[run] = RandomStreams::Next(3);
        system.End();
    }
    EXPECT_EQ(chosen[0], chosen[1]);
    EXPECT_EQ(after[0], after[1]);
    // The decision drew from stream 3.
    RandomStreams::Seed(3, 77u);
    EXPECT_NE(RandomStreams::Next(3), after[0]);
    EXPECT_FALSE(random.IsModeB());
}

}  // namespace
