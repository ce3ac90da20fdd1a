// The play timeline's rings: serials, slot states, lookups and recycling, over plays simulated
// from a fixture match.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbPlayScheduler.h"
#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/judge/PkbMatchTables.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/model/PkbKickKind.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/pkbfixtures/PkbHostAllocator.h"

namespace {

class PlayTimeline : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(world_.status(), 0);
        PkbSystem::InstallComponents();
        pkbfixtures::BuildMatchData(&data);
        ASSERT_TRUE(system.Start(0, &allocator, nullptr, &random, 0, 0));
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        ASSERT_TRUE(system.SetupMatch(setup));
        timeline =
            dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
        ASSERT_NE(timeline, nullptr);
        ASSERT_EQ(timeline->GetCapacity(0), 12);
        PkbRestartSetup kickOff = kPkbNoRestart;
        kickOff.kind = 0;
        kickOff.side = 0;
        timeline->SetPendingRestart(kickOff);
    }
    void TearDown() override {
        system.End();
        for (int32_t id = 0; id < PkbComponentRegistry::kCount; ++id)
            PkbComponentRegistry::SetFactory(id, nullptr);
    }
    // Simulates n plays that go on without a stoppage, marking each done when asked.
    void Simulate(int32_t n, bool done) {
        for (int32_t i = 0; i < n; ++i) {
            ASSERT_EQ(timeline->SimulateNext(1), 1) << i;
            const_cast<PkbPlayRecord*>(timeline->GetNewest(0))->deadBall.code = -1;
            if (done) {
                ASSERT_EQ(timeline->SetState(timeline->GetNewest(0), 4, 0), 1);
            }
        }
    }

    pkbfixtures::LoadedMatchWorld world_;
    pkbfixtures::MatchData data;
    PkbHostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    PkbPlayTimeline* timeline = nullptr;
};

}  // namespace

TEST_F(PlayTimeline, ANewRingHoldsNothing) {
    for (int32_t ring = 0; ring < 2; ++ring) {
        EXPECT_EQ(timeline->GetNewest(ring), nullptr);
        EXPECT_EQ(timeline->GetNext(nullptr, ring), nullptr);
        EXPECT_EQ(timeline->GetPrevious(nullptr, ring), nullptr);
        EXPECT_EQ(timeline->FindBySerial(0, ring), nullptr);
        EXPECT_EQ(timeline->GetOldestSerial(ring), 0);
        EXPECT_EQ(timeline->GetNewestSerial(ring), -1);
        EXPECT_EQ(timeline->IsStopped(ring), 0);
        EXPECT_EQ(timeline->GetState(0, ring), 0);
    }
    // Bad ring indexes.
    EXPECT_EQ(timeline->GetCapacity(2), 0);
    EXPECT_EQ(timeline->GetNewestSerial(-1), -1);
    EXPECT_EQ(timeline->GetCount(2), 0);
    EXPECT_EQ(timeline->GetNewest(2), nullptr);
}

TEST_F(PlayTimeline, PlaysAreDerivedOneFromTheOtherWithRisingSerials) {
    Simulate(3, false);
    EXPECT_EQ(timeline->GetCount(0), 3);
    EXPECT_EQ(timeline->GetNewestSerial(0), 2);
    const PkbPlayRecord* first = timeline->FindBySerial(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->restart.kind, 0);  // the fresh play opens with the pending restart
    EXPECT_EQ(timeline->GetState(1, 0), 2);
    const PkbPlayRecord* second = timeline->GetNext(first, 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->serial, 1);
    EXPECT_EQ(second->restart.kind, -1);  // a continuing play has no opening restart
    EXPECT_EQ(timeline->GetPrevious(second, 0), first);
    EXPECT_EQ(timeline->GetNext(nullptr, 0), first);
    EXPECT_EQ(timeline->GetNext(timeline->GetNewest(0), 0), nullptr);
    EXPECT_EQ(timeline->GetPrevious(first, 0), nullptr);
}

TEST_F(PlayTimeline, AFullRingOfDonePlaysDropsTheOldest) {
    Simulate(13, true);
    EXPECT_EQ(timeline->GetCount(0), 12);
    EXPECT_EQ(timeline->GetNewestSerial(0), 12);
    EXPECT_EQ(timeline->FindBySerial(0, 0), nullptr);
    EXPECT_EQ(timeline->GetOldestSerial(0), 12 - 11);
    ASSERT_NE(timeline->FindBySerial(1, 0), nullptr);
    EXPECT_EQ(timeline->GetPrevious(timeline->FindBySerial(1, 0), 0), nullptr);
    // Recycling frees the oldest done play only.
    EXPECT_EQ(timeline->RecycleOldest(0), 1);
    EXPECT_EQ(timeline->GetCount(0), 11);
    EXPECT_EQ(timeline->GetOldestSerial(0), 2);
    ASSERT_EQ(timeline->SetState(timeline->FindBySerial(2, 0), 3, 0), 1);
    EXPECT_EQ(timeline->RecycleOldest(0), 0);
}

TEST_F(PlayTimeline, SimulationNeverOverwritesAPlayNotYetShownOrBeingShown) {
    Simulate(12, false);
    EXPECT_EQ(timeline->SimulateNext(1), 0);  // slot 0 holds serial 0 in state 2
    const PkbPlayRecord* oldest = timeline->FindBySerial(0, 0);
    ASSERT_EQ(timeline->SetState(oldest, 3, 0), 1);
    EXPECT_EQ(timeline->SimulateNext(1), 0);
    EXPECT_EQ(timeline->GetNewestSerial(0), 11);
    ASSERT_EQ(timeline->SetState(oldest, 4, 0), 1);
    EXPECT_EQ(timeline->SimulateNext(1), 1);
    EXPECT_EQ(timeline->GetNewestSerial(0), 12);
}

TEST_F(PlayTimeline, AFreeSlotAcceptsOnlyTheFreeState) {
    Simulate(2, false);
    const PkbPlayRecord* oldest = timeline->FindBySerial(0, 0);
    ASSERT_EQ(timeline->SetState(oldest, 1, 0), 1);
    EXPECT_EQ(timeline->SetState(oldest, 3, 0), 0);
    EXPECT_EQ(timeline->GetState(0, 0), 1);
    EXPECT_EQ(timeline->SetState(oldest, 1, 0), 1);
    EXPECT_EQ(timeline->SetState(nullptr, 1, 0), 0);
    EXPECT_EQ(timeline->SetState(oldest, 1, 1), 0);  // not held by the side ring
}

TEST_F(PlayTimeline, SerialsContinueAcrossAResetOfTheMainLine) {
    Simulate(4, false);
    timeline->ResetMainLine();
    EXPECT_EQ(timeline->GetCount(0), 0);
    EXPECT_EQ(timeline->GetNewest(0), nullptr);
    EXPECT_TRUE(timeline->IsFreshStart());
    Simulate(1, false);
    EXPECT_EQ(timeline->GetNewestSerial(0), 4);
    EXPECT_EQ(timeline->GetOldestSerial(0), 4);
    EXPECT_EQ(timeline->FindBySerial(4, 0)->restart.kind, 0);  // a fresh play again
}

// A reset leaves every slot of the main ring as the template, however far the plays before it
// went: none, part of the ring, all of it, and round it once or more; by either reset.
TEST_F(PlayTimeline, AResetLeavesEverySlotAsTheTemplate) {
    Simulate(1, true);
    const PkbPlayRecord* slots = timeline->GetNewest(0);  // slot 0: the ring's first record
    const auto allTemplate = [&] {
        for (int32_t i = 0; i < 12; ++i) {
            if (std::memcmp(&slots[i], &PkbPlayRecord::Template(), sizeof(PkbPlayRecord)) != 0)
                return false;
        }
        return true;
    };
    timeline->ResetMainLine();
    EXPECT_TRUE(allTemplate());
    for (int32_t n : {0, 1, 5, 11, 12, 13, 30}) {
        Simulate(n, true);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        if (n % 2 == 0) {
            timeline->ResetMainLine();
        } else {
            timeline->ResumeFromRestart();
        }
        EXPECT_TRUE(allTemplate()) << n;
        EXPECT_EQ(timeline->GetCount(0), 0) << n;
    }
}

TEST_F(PlayTimeline, WithoutAnAllocatorTheRingsStayEmpty) {
    system.End();
    ASSERT_TRUE(system.Start(0, nullptr, nullptr, &random, 0, 0));
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
    ASSERT_TRUE(system.SetupMatch(setup));
    auto* t =
        dynamic_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SimulateNext(1), 0);
    EXPECT_EQ(t->GetNewest(0), nullptr);
    EXPECT_EQ(t->GetNewestSerial(0), -1);
}

TEST_F(PlayTimeline, AFreshPlayCarriesTheSelectorsCandidateForItsSituation) {
    Simulate(1, false);
    const PkbPlayRecord* r = timeline->GetNewest(0);
    ASSERT_NE(r, nullptr);
    // A kick-off is attacking situation 9, defending 2.
    ASSERT_EQ(r->decision.record.attack.situation, 9);
    EXPECT_EQ(r->decision.record.defence.situation, 2);
    const PkbSelectorBlock& sel = r->selector;
    ASSERT_EQ(sel.plays.count, 1);
    EXPECT_EQ(sel.plays.items[0].kind, 9);
    EXPECT_EQ(sel.plays.items[0].serial, r->serial);
    EXPECT_EQ(sel.plays.marked, 0);
    // Kind 9's sub-entry: actor slot 3 from role 0, slot 6 from role 1.
    ASSERT_EQ(sel.subCandidates.count, 1);
    EXPECT_EQ(sel.subCandidates.marked, 0);
    EXPECT_EQ(sel.subCandidates.items[0].code, 7);
    EXPECT_EQ(sel.subCandidates.items[0].actors[0].slot, 3);
    EXPECT_EQ(sel.subCandidates.items[0].actors[0].pair, sel.plays.items[0].roles[0].pair);
    // The role table is reset with each player's eligibility.
    EXPECT_EQ(sel.roles[0][0].role, -1);
    EXPECT_EQ(sel.roles[0][0].byte, 255);
}

namespace {

PkbPlayScheduler* Scheduler(PkbSystem& system) {
    return dynamic_cast<PkbPlayScheduler*>(
        system.GetRegistry().GetComponent(PkbPlayScheduler::kId));
}

// The action layer's end of a play, as a test sets it on a simulated record.
void EndInStoppage(const PkbPlayRecord* r, int32_t code) {
    const_cast<PkbPlayRecord*>(r)->deadBall.code = code;
}

}  // namespace

TEST_F(PlayTimeline, ConsumeKeepsTwoShownPlaysBeforeThePendingOne) {
    PkbPlayScheduler* s = Scheduler(system);
    ASSERT_NE(s, nullptr);
    Simulate(4, false);
    s->Enqueue(0);
    ASSERT_EQ(s->GetEntryCount(), 4);
    EXPECT_EQ(timeline->GetState(0, 0), PkbPlayTimeline::kPresenting);
    for (int32_t i = 0; i < 3; ++i)
        s->EntryAt(i)->state = 5;  // shown
    s->EntryAt(3)->state = 2;      // ready
    s->Consume(0);
    EXPECT_EQ(s->GetEntryCount(), 3);
    EXPECT_EQ(s->GetEntry(0)->serial, 1);
    EXPECT_EQ(timeline->GetState(0, 0), PkbPlayTimeline::kDone);
    // Two shown plays stay; with the force flag one more goes.
    s->Consume(0);
    EXPECT_EQ(s->GetEntryCount(), 3);
    s->SetForce();
    s->Consume(0);
    EXPECT_EQ(s->GetEntryCount(), 2);
}

TEST_F(PlayTimeline, AStoppagePlayIsTheLastOneEnqueued) {
    PkbPlayScheduler* s = Scheduler(system);
    Simulate(3, false);
    EndInStoppage(timeline->FindBySerial(1, 0), 3);
    s->Enqueue(0);
    ASSERT_EQ(s->GetEntryCount(), 2);
    EXPECT_EQ(s->GetEntry(1)->serial, 1);
    EXPECT_EQ(timeline->GetState(2, 0), PkbPlayTimeline::kSimulated);
    s->PrepareEntries(0);
    EXPECT_EQ(s->GetEntry(0)->state, 2);
    EXPECT_EQ(s->GetEntry(0)->nextSerial, 0);
    EXPECT_EQ(s->GetEntry(1)->nextSerial, -1);
}

TEST_F(PlayTimeline, TheHolderIsTheOutcomesPlayerElseTheLastOneWhoHadTheBall) {
    struct Case {
        PkbPair target, last, holder, assist;
        bool previous;
    };
    const PkbPair none = kPkbNoPair;
    const Case cases[] = {
        {{0, 4}, {0, 2}, {0, 4}, {0, 2}, true},  // a pass received: the passer assists
        {none, {1, 3}, {1, 3}, none, true},      // a loose ball: the last one who had it
        {{1, 5}, {0, 2}, {1, 5}, none, true},    // won by the other side: no assist
        {{0, 4}, {0, 4}, {0, 4}, {0, 7}, true},  // he keeps it: the one he had it from
        {none, none, none, none, false},         // a fresh play with nobody on the ball
    };
    for (const Case& k : cases) {
        PkbPlayRecord before = PkbPlayRecord::Template();
        before.holder = k.last;
        before.afterHolder[1] = {0, 7};
        PkbPlayRecord r = PkbPlayRecord::Template();
        r.outcome.target.pair = k.target;
        PkbPlayTimeline::NoteHolder(&r, k.previous ? &before : nullptr);
        EXPECT_EQ(r.holder, k.holder) << k.target.side << "/" << k.target.slot;
        EXPECT_EQ(r.afterHolder[0], k.holder);
        EXPECT_EQ(r.afterHolder[1], k.assist) << k.target.side << "/" << k.target.slot;
    }
    // The kick-off's taker holds the ball of the first play, so a ball he plays out of the
    // pitch restarts for the other side.
    Simulate(1, false);
    const PkbPlayRecord* first = timeline->FindBySerial(0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->outcome.target.pair.IsPlayer());
    EXPECT_EQ(first->holder, first->outcome.target.pair);
}

TEST_F(PlayTimeline, PlanningNeverFillsTheWholeRingAhead) {
    PkbPlayScheduler* s = Scheduler(system);
    // Rounds until the ring has been reused, with the feed's window; each round simulates up
    // to the look-ahead or the next stoppage.
    for (int32_t round = 0; round < 40 && timeline->GetNewestSerial(0) <= 11; ++round) {
        s->PlanAhead(10, 0);
        const int32_t ahead = s->GetTarget() + timeline->GetCount(0) - timeline->GetNewestSerial(0);
        EXPECT_LT(ahead, 12) << round;
        s->SyncLimit();
        s->SimulateAhead();
        EXPECT_LE(timeline->GetCount(0), 12);
        // Play goes on past a stoppage.
        if (const PkbPlayRecord* stopped = timeline->GetNewestStopped(0))
            const_cast<PkbPlayRecord*>(stopped)->deadBall.code = -1;
        // Show everything simulated so far and hand it back.
        s->Enqueue(0);
        for (int32_t i = 0; i < s->GetEntryCount(); ++i)
            s->EntryAt(i)->state = 5;
        s->SetForce();
        while (s->GetEntryCount() > 0) {
            s->SetForce();
            s->Consume(0);
        }
    }
    EXPECT_GT(timeline->GetNewestSerial(0), 11);  // the ring was reused
}

TEST_F(PlayTimeline, ChosenOptionsActorsAndRemappedCategories) {
    PkbPlayRecord r = PkbPlayRecord::Template();
    // An option index outside the options leaves no action.
    PkbPlayTimeline::SelectOption(&r, -1);
    EXPECT_EQ(r.choice.candidate, -1);
    EXPECT_EQ(r.choice.motion, 0xffff);
    EXPECT_EQ(r.choice.params.ballActor, 255);
    PkbPlayTimeline::ValidateActors(&r.choice);
    EXPECT_EQ(r.choice.motion, 0xffff);
    for (int32_t i = 1; i < 8; ++i)
        if (r.choice.roleFlags[i] != 0) {
            EXPECT_EQ(r.choice.roles[i], (PkbPair{0, 0})) << i;
        }

    // A motion whose flagged role has no player: the actors are reset to {0, 0}.
    int32_t motion = -1, a = -1, b = -1;
    for (int32_t m = 0; m < 1148 && motion < 0; ++m) {
        a = b = -1;
        for (int32_t role = 1; role < 8; ++role)
            if (PkbOutcomeJudge::IsTakingPart(m, 1, role))
                (a < 0 ? a : b) = role;
        if (a > 0 && b > 0)
            motion = m;
    }
    ASSERT_GE(motion, 0);
    PkbActionChoice c = r.choice;
    c.motion = motion;
    for (int32_t i = 0; i < 8; ++i) {
        c.roleFlags[i] = PkbOutcomeJudge::IsTakingPart(motion, 1, i) ? 1 : 0;
        c.roles[i] = {0, 2 + i};
    }
    PkbActionChoice full = c;
    PkbPlayTimeline::ValidateActors(&full);
    EXPECT_EQ(full.roles[b], (PkbPair{0, 2 + b}));  // every flagged role held: unchanged
    c.roles[b] = kPkbNoPair;
    PkbPlayTimeline::ValidateActors(&c);
    EXPECT_EQ(c.motion, motion);
    EXPECT_EQ(c.roles[a], (PkbPair{0, 0}));
    EXPECT_EQ(c.roles[b], (PkbPair{0, 0}));

    // Category 18 reads 17 for a strong attacking team outside the shoot-out.
    struct Case {
        int32_t category, period, teamByte, expected;
    };
    const Case cases[] = {{18, 1, 9, 17},  {18, 4, 9, 18},  {18, 5, 9, 18}, {18, 1, 8, 18},
                          {13, 0, 12, 15}, {12, 0, 12, 12}, {37, 0, 0, 0},  {-1, 0, 0, 0}};
    for (const Case& k : cases) {
        r.side = 0;
        r.teamOfSide[0] = 1;
        r.score[1] = static_cast<uint8_t>(k.teamByte);
        r.period.period = k.period;
        EXPECT_EQ(PkbPlayTimeline::RemapCategory(k.category, r), k.expected)
            << k.category << " " << k.period << " " << k.teamByte;
    }
    EXPECT_EQ(PkbPlayTimeline::GetCategory(18)->cueClass, 3);
    EXPECT_EQ(PkbPlayTimeline::GetCategory(32)->flag, 1);
    EXPECT_EQ(PkbPlayTimeline::GetCategory(37), nullptr);
}

TEST_F(PlayTimeline, EachCandidateWithAPlanIsMappedAndItsPlayersTakeTheirRoles) {
    // The role of an actor slot by situation kind (slot <- role).
    auto expected = [](int32_t kind, int32_t slot) {
        switch (kind) {
            case 0:
                return slot == 1 ? 0 : slot == 4 ? 1 : slot == 3 ? 2 : -1;
            case 1:
            case 2:
                return slot == 1 ? 0 : slot == 4 ? 1 : -1;
            case 3:
                return slot == 3 ? 0 : -1;
            case 4:
            case 5:
            case 6:
            case 7:
                return slot == 2 ? 0 : slot == 5 ? 1 : slot == 3 ? 2 : slot == 6 ? 3 : -1;
            case 12:
                return slot == 6 ? 0 : -1;
            case 15:
            case 19:
                return slot == 1 ? 0 : slot == 7 ? 1 : -1;
            case 16:
            case 17:
            case 18:
            case 20:
                return slot == 1 ? 0 : -1;
            default:  // 8-11, 13, 14
                return slot == 3 ? 0 : slot == 6 ? 1 : -1;
        }
    };
    int32_t mapped = 0;
    for (int32_t i = 0; i < 60; ++i) {
        Simulate(1, true);
        const PkbPlayRecord* r = timeline->GetNewest(0);
        ASSERT_NE(r, nullptr);
        const PkbSelectorBlock& sel = r->selector;
        if (r->plans.count == 0) {
            EXPECT_EQ(sel.planMap.count, 0) << i;
            continue;
        }
        ASSERT_EQ(sel.planMap.count, 1) << i;
        const PkbPlanMap::Entry& e = sel.planMap.entries[0];
        ASSERT_GE(e.candidate, 0);
        ASSERT_LT(e.candidate, sel.plays.count);
        EXPECT_EQ(e.plans, 1);
        const PkbPlayCandidate& c = sel.plays.items[e.candidate];
        for (const PkbRoleRef& p : r->plans.plans[e.firstPlan].participants) {
            if (p.role >= 8 || !p.pair.IsPlayer())
                continue;
            const PkbRoleTableEntry& t = sel.roles[p.pair.side][p.pair.slot];
            EXPECT_EQ(t.mapIndex, 0) << i;
            EXPECT_EQ(t.role, expected(c.kind, p.role))
                << i << " kind " << c.kind << " slot " << int(p.role);
        }
        ++mapped;
    }
    EXPECT_GT(mapped, 30);
}

TEST_F(PlayTimeline, ASecondCueOfCode18GoesForCategoriesOfCueClassOneAndTwo) {
    struct Case {
        int32_t category, code;
        bool dropped;
    };
    // Class 1: 0, 13-15, 20, 21; class 2: 1-3, 11; class 3: 16-18, 22-27; 255: 4, 12, 19, 31, 36.
    const Case cases[] = {{0, 18, true},  {14, 18, true},  {21, 18, true},   {2, 18, true},
                          {11, 18, true}, {17, 18, false}, {5, 18, false},   {28, 18, false},
                          {4, 18, false}, {36, 18, false}, {255, 18, false}, {0, 17, false},
                          {1, 28, false}};
    for (const Case& k : cases) {
        PkbPlayRecord r = PkbPlayRecord::Template();
        r.choice.tail.actionKind = k.category;
        r.keyCues[0] = {18, 2};
        r.keyCues[1] = {k.code, 3};
        PkbPlayTimeline::DropSecondCue(&r);
        EXPECT_EQ(r.keyCues[1].code, k.dropped ? 0 : k.code) << k.category << " " << k.code;
        EXPECT_EQ(r.keyCues[1].actor, k.dropped ? 255 : 3) << k.category;
        EXPECT_EQ(r.keyCues[0].code, 18) << "cue 1 stays";
    }
}

namespace {

PkbMatchCore* Core(PkbSystem& system) {
    return dynamic_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
}

// A play of a set length that shows no motion of its own.
void SetLength(const PkbPlayRecord* r, float duration, float motion) {
    auto* w = const_cast<PkbPlayRecord*>(r);
    w->stepTimes[0] = duration;
    w->stepTimes[1] = motion;
    w->choice.motion = 0xffff;
}

// One frame of the match-play phase's feed, as the phases call it.
void FeedFrame(PkbMatchCore* core) {
    core->PlanPlayers();
    core->MovePlayers();
    core->ResolveActions();
    core->ApplyActions();
    core->StepLogic(1.0f, 0);
}

}  // namespace

TEST_F(PlayTimeline, AdvanceStartsEachPlayWhenTheOneBeforeHasRunItsLength) {
    PkbPlayScheduler* s = Scheduler(system);
    Simulate(3, false);
    for (int32_t serial = 0; serial < 3; ++serial)
        SetLength(timeline->FindBySerial(serial, 0), 6.0f, 0.0f);
    EndInStoppage(timeline->FindBySerial(2, 0), 4);
    s->Enqueue(0);
    ASSERT_EQ(s->PrepareEntries(0), 3);
    // Frame by frame at two frames a call: {state of entries 0, 1, 2}.
    const int32_t expected[][3] = {
        {3, 2, 2},                        // the first play starts, window end -1 + 2
        {4, 2, 2},                        // its motion is over
        {4, 2, 2},                        // end 5
        {5, 3, 2},                        // end 7 reaches the length 6: done; the second starts
        {5, 4, 2}, {5, 4, 2}, {5, 5, 4},  // the stoppage play goes from ready straight to finishing
    };
    for (size_t frame = 0; frame < std::size(expected); ++frame) {
        s->Advance(2.0f);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(s->GetEntry(i)->state, expected[frame][i]) << frame << " " << i;
    }
    EXPECT_EQ(s->GetEntry(0)->end, 13.0f);  // a done play keeps moving with the frames
    EXPECT_EQ(s->GetStepFrames(), 2);
    EXPECT_FALSE(s->IsSerialDone(2));
    EXPECT_TRUE(s->IsSerialDone(1));
    EXPECT_TRUE(s->IsSerialDone(40));  // no entry has it
    EXPECT_EQ(s->GetFirstShownSerial(), 0);
    EXPECT_EQ(s->GetCurrentSerial(), 2);
}

TEST_F(PlayTimeline, APlayWhoseRecordIsGoneEndsTheWalk) {
    PkbPlayScheduler* s = Scheduler(system);
    Simulate(2, false);
    s->Enqueue(0);
    s->PrepareEntries(0);
    s->EntryAt(0)->serial = 99;  // no longer held
    s->Advance(2.0f);
    EXPECT_EQ(s->GetEntry(0)->state, 2);
    EXPECT_EQ(s->GetEntry(1)->state, 2);
}

TEST_F(PlayTimeline, StoppagePairsWaitUntilNothingPendingIsHeld) {
    PkbPlayScheduler* s = Scheduler(system);
    PkbDeadBallRecord pairs{};
    Simulate(2, false);
    EXPECT_FALSE(s->GetStoppagePairs(&pairs));  // the ring has not stopped
    // The next play ends in a stoppage as the action layer sets it.
    auto* next = const_cast<PkbPlayRecord*>(timeline->GetNewest(0));
    next->deadBall.code = 5;
    ASSERT_NE(timeline->IsStopped(0), 0);
    s->Enqueue(0);
    s->PrepareEntries(0);
    EXPECT_FALSE(s->GetStoppagePairs(&pairs));  // still to be shown
    for (int32_t i = 0; i < s->GetEntryCount(); ++i)
        s->EntryAt(i)->state = 5;
    EXPECT_TRUE(s->GetStoppagePairs(&pairs));
}

TEST_F(PlayTimeline, ThePresentationAdvancesByTheMatchSpeedAndHoldsForAScene) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    ASSERT_NE(situation, nullptr);
    core->Restart(0);
    // {level, frames a call}; a held scene gives none.
    const int32_t table[][2] = {{0, 2}, {1, 5}, {2, 10}};
    for (const auto& row : table) {
        situation->level = row[0];
        FeedFrame(core);
        ASSERT_GT(s->GetEntryCount(), 0);
        EXPECT_EQ(s->GetStepFrames(), row[1]) << row[0];
    }
    core->sceneStartSerial = 0;
    core->sceneFlags[1] = 1;
    core->GetSceneChoice()->valid = 1;
    core->switches[1] = 1;
    // Without a scene controller the chosen scene cannot play: the presentation runs on.
    FeedFrame(core);
    EXPECT_EQ(core->sceneHold, 0);
    EXPECT_GT(s->GetStepFrames(), 0);
    PkbGmscHooks hooks;
    hooks.isReady = [](PkbSceneContext&) { return 1; };
    PkbSetGmscHooks(hooks);
    // Nor for a scene the presentation switches do not allow.
    core->switches[1] = 0;
    FeedFrame(core);
    EXPECT_EQ(core->sceneHold, 0);
    core->switches[1] = 1;
    FeedFrame(core);
    EXPECT_EQ(core->sceneHold, 1);
    EXPECT_EQ(s->GetStepFrames(), 0);
    PkbSetGmscHooks(PkbGmscHooks{});
    // While the play is stopped nothing advances.
    core->sceneStartSerial = -1;
    core->playStopped = 1;
    core->StepLogic(1.0f, 0);
    EXPECT_EQ(core->sceneHold, 0);
    EXPECT_EQ(s->GetStepFrames(), 0);
}

TEST_F(PlayTimeline, TheFeedRunsPlaysThroughThePresentationAndBackToTheRing) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    core->Restart(0);
    int32_t lastShown = -1;
    for (int32_t frame = 0; frame < 3000 && timeline->IsStopped(0) == 0; ++frame) {
        FeedFrame(core);
        // Play goes on past a stoppage.
        if (const PkbPlayRecord* stopped = timeline->GetNewestStopped(0))
            const_cast<PkbPlayRecord*>(stopped)->deadBall.code = -1;
        ASSERT_LE(s->GetEntryCount(), 12);
        // Shown plays come in serial order, one after the other.
        const int32_t shown = s->GetCurrentSerial();
        ASSERT_GE(shown, lastShown) << frame;
        ASSERT_LE(shown, lastShown + 1 + s->GetEntryCount()) << frame;
        lastShown = shown;
        for (int32_t i = 1; i < s->GetEntryCount(); ++i)
            ASSERT_EQ(s->GetEntry(i)->serial, s->GetEntry(i - 1)->serial + 1);
    }
    // The ring was reused many times over, never ahead of what was shown.
    EXPECT_GT(lastShown, 24);
    EXPECT_LT(timeline->GetNewestSerial(0) - lastShown, 12);
}

TEST_F(PlayTimeline, TheFeedTakesTheStoppageIntoTheSituationOnceItsPlayIsShown) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    core->presentationOff = 1;
    core->restartScene = 1;
    core->Restart(0);
    EXPECT_EQ(core->GetPlayState(), 0);
    FeedFrame(core);
    EXPECT_EQ(core->GetPlayState(), 2);  // the kick-off's first play shows
    // A play just simulated ends in a stoppage, as the action layer marks it.
    for (int32_t i = 0; i < 50 && timeline->GetState(timeline->GetNewestSerial(0), 0) !=
                                      PkbPlayTimeline::kSimulated;
         ++i) {
        FeedFrame(core);
        if (const PkbPlayRecord* stopped = timeline->GetNewestStopped(0))
            const_cast<PkbPlayRecord*>(stopped)->deadBall.code = -1;
        core->PlanPlayers();
        core->MovePlayers();
        core->ResolveActions();
    }
    ASSERT_EQ(timeline->GetState(timeline->GetNewestSerial(0), 0), PkbPlayTimeline::kSimulated);
    EndInStoppage(timeline->GetNewest(0), 9);
    const int32_t stoppedSerial = timeline->GetNewestSerial(0);
    int32_t frames = 1;
    for (; frames < 400 && core->GetPlayState() == 2; ++frames) {
        FeedFrame(core);
        ASSERT_LE(timeline->GetNewestSerial(0), stoppedSerial);  // nothing after the stoppage
    }
    ASSERT_EQ(core->GetPlayState(), 3) << frames;
    for (int32_t i = 0; i < s->GetEntryCount(); ++i)
        EXPECT_EQ(s->GetEntry(i)->state, 5);
    EXPECT_EQ(core->restartScene, 0);
    // The situation holds the stored restart block (code 0 until a simulated stoppage).
    PkbDeadBallRecord stored = timeline->GetStoredRestart();
    EXPECT_EQ(std::memcmp(core->GetSituation()->GetRecord()->phaseData, &stored, sizeof stored), 0);
    // It stays until play restarts; the restart places play state 0 again.
    FeedFrame(core);
    EXPECT_EQ(core->GetPlayState(), 3);
    core->MarkRestartPending();
    core->ResumeAfterRestart();
    EXPECT_EQ(core->GetPlayState(), 0);
    EXPECT_EQ(core->playStopped, 0);
    // The next frame opens the play state, and play goes on from the restart.
    core->ResumeAfterRestart();
    core->StepLogic(1.0f, 0);
    EXPECT_EQ(core->GetPlayState(), 2);
    EXPECT_GT(timeline->GetNewestSerial(0), stoppedSerial);
    // Play may have stopped again since, but never at the stoppage already taken.
    const PkbPlayRecord* again = timeline->GetNewestStopped(0);
    EXPECT_TRUE(again == nullptr || again->serial > stoppedSerial);
}

TEST_F(PlayTimeline, AFoulRaisesTheUserPromptOnlyForTheUsersPlayerOffThePitch) {
    PkbMatchCore* core = Core(system);
    const int32_t user = core->GetUserSide();
    PkbTeam* team = core->GetTeam(user);
    ASSERT_NE(team->GetPlayerBySlot(3), nullptr);
    team->GetPlayerBySlot(3)->SetMatchState(5);  // sent off
    const int32_t end = core->GetClock()->GetEndOfSide(user, 0);
    PkbDeadBallRecord foul{};
    foul.period = 0;
    foul.first = {1 - end, 2};
    // {code, end of the fouling player, presentation off, prompt}
    const int32_t table[][4] = {
        {9, end, 0, 1}, {10, end, 0, 1}, {9, 1 - end, 0, 0}, {11, end, 0, 0}, {9, end, 1, 0}};
    for (const auto& row : table) {
        foul.code = row[0];
        foul.third = {row[1], 3};
        core->presentationOff = row[2];
        core->userPrompt = 1;
        core->CheckUserPrompt(foul);
        EXPECT_EQ(core->GetUserPrompt(), row[3]) << row[0] << " " << row[1] << " " << row[2];
    }
}

TEST_F(PlayTimeline, AFoulsSanctionBooksSendsOffAndInjuresAsItsCodeSays) {
    PkbMatchCore* core = Core(system);
    PkbTeam* fouling = core->GetTeam(0);
    PkbTeam* fouled = core->GetTeam(1);
    const int32_t foulingEnd = core->GetClock()->GetEndOfSide(0, 0);
    const int32_t fouledEnd = core->GetClock()->GetEndOfSide(1, 0);
    // {sanction, the fouler's bookings, his match state, the fouled player's injury state and
    // match state}; each case on its own pair of players.
    const int32_t table[][5] = {{255, 0, 2, 0, 2}, {0, 0, 2, 0, 2}, {1, 1, 2, 0, 2},
                                {2, 0, 5, 0, 2},   {4, 1, 2, 1, 2}, {8, 0, 5, 2, 4}};
    int32_t slot = 1;
    for (const auto& row : table) {
        ASSERT_NE(fouling->GetPlayerBySlot(slot), nullptr);
        ASSERT_NE(fouled->GetPlayerBySlot(slot), nullptr);
        PkbDeadBallRecord foul = kPkbBallInPlay;
        foul.code = 9;
        foul.period = 0;
        foul.first = {fouledEnd, slot};
        foul.third = {foulingEnd, slot};
        foul.sanction = row[0];
        core->ApplyStoppage(foul);
        const PkbPlayer* fouler = fouling->GetPlayerBySlot(slot);
        const PkbPlayer* victim = fouled->GetPlayerBySlot(slot);
        EXPECT_EQ(fouler->GetBookings(), row[1]) << row[0];
        EXPECT_EQ(fouler->GetMatchState(), row[2]) << row[0];
        EXPECT_EQ(victim->GetInjuryState(), row[3]) << row[0];
        EXPECT_EQ(victim->GetMatchState(), row[4]) << row[0];
        ++slot;
    }
    // The players sent off and injured out take no part in the plays that follow.
    int32_t acted = 0;
    for (int32_t i = 0; i < 80; ++i) {
        Simulate(1, true);
        const PkbPlayRecord* r = timeline->GetNewest(0);
        for (int32_t role = 1; role < 8; ++role) {
            const PkbPair a = r->choice.roles[role];
            if (r->choice.roleFlags[role] == 0 || !a.IsPlayer())
                continue;
            const PkbPlayer* p = core->GetTeam(r->teamOfSide[a.side])->GetPlayerBySlot(a.slot);
            ASSERT_NE(p, nullptr) << i;
            EXPECT_EQ(p->GetMatchState(), 2) << i << " role " << role << " slot " << a.slot;
            ++acted;
        }
    }
    EXPECT_GT(acted, 0);
}

TEST_F(PlayTimeline, AnInstructionsTimerRunsOutAndEndsItsEffectsOnly) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    PkbTeamRecord* r = core->GetTeam(1)->GetRecord();
    ASSERT_NE(r, nullptr);
    // {order, state, catalogue id, duration, remaining, line-up position, elapsed}
    r->lists[0][0] = {{0, 4, 5, 1800, 900, 4, 0}};   // counts down: side 1, order 0 (code 3)
    r->lists[0][1] = {{2, 4, 7, 1800, 60, 6, 30}};   // order 2 of side 1: code 5
    r->lists[0][2] = {{1, 2, 9, 1800, 1800, 8, 0}};  // shown, not counting down yet
    r->listCount = 3;
    // An effect of each code on one player of team 1.
    PkbPlayer* player = core->GetTeam(1)->GetPlayerBySlot(2);
    ASSERT_NE(player, nullptr);
    int8_t bytes[33] = {};
    bytes[0] = 1;
    player->SetSlotAdjust(3, bytes);
    player->SetSlotAdjust(5, bytes);
    ASSERT_EQ(player->SumSlotAdjust(0), 2);
    s->AdvanceTime(1, nullptr);  // 30 frames, and the second entry's 30 elapsed
    ASSERT_EQ(r->listCount, 2);
    EXPECT_EQ(r->lists[0][0].words[4], 870);
    EXPECT_EQ(r->lists[0][1].words[2], 9);   // the later entry moved up
    EXPECT_EQ(r->lists[0][1].words[6], 30);  // elapsed while shown
    EXPECT_EQ(r->lists[0][2].words[0], -1);
    EXPECT_EQ(player->SumSlotAdjust(0), 1);  // code 5's effect ended, code 3's stays
    s->AdvanceTime(29, nullptr);
    EXPECT_EQ(r->listCount, 1);
    EXPECT_EQ(player->SumSlotAdjust(0), 0);
}

TEST_F(PlayTimeline, APlayChoosesAnActionThatHasALengthAndMovesTheClock) {
    ASSERT_EQ(timeline->SimulateNext(1), 1);
    const PkbPlayRecord& first = *timeline->GetNewest(0);
    // The kick-off's sub-candidate became the chosen plan, with its players claimed by it.
    EXPECT_EQ(first.selector.subCandidates.count, 1);
    ASSERT_GE(first.plans.count, 1);
    EXPECT_EQ(first.plans.current, 0);
    const PkbRoleRef holder = first.plans.plans[0].participants[0];
    ASSERT_TRUE(holder.pair.IsPlayer());
    EXPECT_EQ(first.claims[holder.pair.side][holder.pair.slot].plan, 0);
    // The holder chose one of his options; the contest gave a variant; the play has a length.
    ASSERT_GT(first.candidateCount, 0);
    const PkbActionChoice& c = first.choice;
    EXPECT_GE(c.candidate, 0);
    EXPECT_LT(c.candidate, first.candidateCount);
    EXPECT_LT(c.motion, 1148);
    EXPECT_GE(c.tail.variant, 0);
    EXPECT_LT(c.tail.variant, 4);
    EXPECT_LT(c.tail.actionKind, 37);
    EXPECT_GT(first.stepTimes[0], 0.0f);
    EXPECT_GT(first.stepTimes[1], 0.0f);
    // A teammate's option acts through him in role 1, the plan's own through its participants.
    const PkbPair actor = first.candidates[c.candidate].actor;
    if (actor.IsPlayer())
        EXPECT_EQ(c.roles[1], actor);
    else
        EXPECT_EQ(c.roles[holder.role], holder.pair);
    int32_t present = 0;
    for (int32_t role = 1; role < 8; ++role) {
        if (c.roleFlags[role] == 0)
            continue;
        ++present;
        EXPECT_TRUE(c.roles[role].IsPlayer()) << role;
        // A present role runs from its start to its end within the motion.
        EXPECT_LE(c.schedule[role].first.time, c.schedule[role].second.time);
        EXPECT_LE(c.schedule[role].second.time, first.stepTimes[1] + first.stepTimes[2]);
    }
    EXPECT_GT(present, 0);
    // The next play starts that much later in the period and reads who is still busy.
    ASSERT_EQ(timeline->SimulateNext(1), 1);
    const PkbPlayRecord& second = *timeline->GetNewest(0);
    EXPECT_GT(second.period.time, first.period.time);
    const PkbClaim& was = first.claims[holder.pair.side][holder.pair.slot];
    const PkbTimingRecord& t = second.timings[holder.pair.side][holder.pair.slot];
    EXPECT_EQ(t.busy, std::max(was.busy - first.stepTimes[0], 0.0f));
    EXPECT_EQ(t.idle, std::max(first.stepTimes[0] - was.busy, 0.0f));
}

TEST_F(PlayTimeline, AStoppageDecidesOnOptionsOnlyAndAPlayWithoutAPlanStandsStill) {
    // A player who will touch the ball offside stops the next play (code 11).
    Simulate(1, false);
    const_cast<PkbPlayRecord*>(timeline->GetNewest(0))->choice.contact = {0, 9};
    ASSERT_EQ(timeline->SimulateNext(1), 1);
    const PkbPlayRecord* stopped = timeline->GetNewestStopped(0);
    ASSERT_NE(stopped, nullptr);
    EXPECT_EQ(stopped->deadBall.code, 11);
    EXPECT_EQ(stopped->selector.plays.count, 0);
    EXPECT_EQ(stopped->selector.subCandidates.count, 0);
    EXPECT_EQ(stopped->plans.count, 0);
    EXPECT_EQ(stopped->candidateCount, 0);
    EXPECT_EQ(stopped->choice.motion, 0xffff);
    EXPECT_EQ(stopped->choice.tail.actionKind, 255);
    EXPECT_EQ(stopped->stepTimes[0], 0.0f);
    // Without a chosen plan the play fixes no action, whatever option it holds.
    PkbPlayRecord r = *timeline->FindBySerial(0, 0);
    r.plans.current = -1;
    timeline->FinishPlay(&r, nullptr, 1);
    EXPECT_EQ(r.choice.tail.variant, 1);
    EXPECT_EQ(r.choice.tail.actionKind, 255);
    for (uint8_t flag : r.choice.roleFlags)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(r.stepTimes[0], 0.0f);
    EXPECT_EQ(std::memcmp(&r.ballEnd, &r.outcome.ball, sizeof r.ballEnd), 0);
}

TEST_F(PlayTimeline, TheSituationCountsPlaysAndTheFramesShown) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    PkbSituationRecord* situation = core->GetSituation()->GetRecord();
    ASSERT_NE(situation, nullptr);
    core->Restart(0);
    int32_t shown = 0;
    for (int32_t frame = 0; frame < 5; ++frame) {
        FeedFrame(core);
        core->CommitStep(0);
        shown += s->GetStepFrames();
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(situation->timeA, shown);
    // Every simulated play is counted once.
    EXPECT_EQ(situation->playCounter, timeline->GetNewestSerial(0) + 1);
    // The reference point is the shown play's ball, at a match time within that play.
    const PkbPlayRecord* play = timeline->FindBySerial(s->GetCurrentSerial(), 0);
    ASSERT_NE(play, nullptr);
    for (int32_t k = 0; k < 3; ++k)
        EXPECT_EQ(situation->reference[k], play->positions.ballNow.position[k]);
    EXPECT_GE(situation->reference[3], play->period.time);
    // A taken restart adds the frames only; a stopped play adds nothing.
    situation->reference[0] = 99.0f;
    core->CommitStep(1);
    EXPECT_EQ(situation->reference[0], 99.0f);
    EXPECT_EQ(situation->timeA, shown + s->GetStepFrames());
    const int32_t before = situation->timeA;
    core->playStopped = 1;
    core->CommitStep(0);
    EXPECT_EQ(situation->timeA, before);
}

TEST_F(PlayTimeline, APlayersStateRunsOutWithThePlaysTime) {
    PkbMatchCore* core = Core(system);
    PkbPlayScheduler* s = Scheduler(system);
    PkbPlayer* p = core->GetTeam(1)->GetPlayerBySlot(2);
    ASSERT_NE(p, nullptr);
    p->ApplyStatusEvent({4, 0, 1}, 0);  // one minute
    ASSERT_EQ(p->GetStatus().statusEnd, 1800.0f);
    const int32_t plays = core->GetSituation()->GetRecord()->playCounter;
    // {seconds, state left, frames left}
    const float steps[][3] = {{0, 4, 1800}, {30, 4, 900}, {29, 4, 30}, {1, -1, 0}};
    for (const auto& step : steps) {
        s->AdvanceTime(static_cast<int32_t>(step[0]), nullptr);
        EXPECT_EQ(p->GetStatus().status, step[1]) << step[0];
        EXPECT_EQ(p->GetStatus().statusEnd, step[2]) << step[0];
    }
    EXPECT_EQ(core->GetSituation()->GetRecord()->playCounter, plays + 4);
}

// A play's cue in a step's window (c, b]: the kick's own cue when the ball row ends there;
// otherwise the special action's cue of the row, at the play's time shift plus the cue's
// offset; none without the ball, for a row without a cue or outside the window.
TEST(ActionCue, TheSpecialActionsCueFallsAtThePlaysTimeShiftPlusItsOffset) {
    PkbOutcomeJudge::SetTables(PkbShippedMotionTables());
    int32_t motion = -1, code = 0, quiet = -1;
    float offset = 0.0f;
    for (int32_t m = 0; m < 1148 && (motion < 0 || quiet < 0); ++m) {
        float v = 0.0f, w = 0.0f;
        int32_t k = 0;
        PkbOutcomeJudge::GetAnimValue(&v, &k, m, 1, 0);
        PkbOutcomeJudge::GetAnimValue(&w, &k, m, 1, 1);
        if (motion < 0 && v > 0.0f && w > 0.0f) {
            motion = m;
            PkbOutcomeJudge::GetAnimValue(&offset, &code, m, 1, 0);
        }
        if (quiet < 0 && w == 0.0f)
            quiet = m;
    }
    ASSERT_GE(motion, 0);
    ASSERT_GE(quiet, 0);
    PkbPlayRecord r = PkbPlayRecord::Template();
    r.choice.motion = motion;
    r.choice.tail.variant = 1;
    r.choice.roleFlags[0] = 1;
    r.choice.schedule[0].second.time = 100.0f;  // the ball row ends outside every window
    r.stepTimes[2] = 6.0f;
    const float at = 6.0f + offset;
    const int32_t cue = code & 0xff;
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 0, at, at - 1.0f), cue);
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 0, at + 4.0f, at), 255);
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 0, at - 0.5f, at - 1.0f), 255);
    // The kick's cue comes first when the ball row ends in the window.
    r.choice.params.kickKind = 0;
    r.choice.schedule[0].second.time = at;
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 0, at, at - 1.0f), PkbKickKind::GetCodeD(0));
    r.choice.params.kickKind = -1;
    r.choice.motion = quiet;
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 1, 1000.0f, -1000.0f), 255);
    r.choice.motion = motion;
    r.choice.roleFlags[0] = 0;
    EXPECT_EQ(PkbPlayTimeline::ActionCueInWindow(r, 0, 1000.0f, -1000.0f), 255);
}

TEST(KeyPlayer, TheMotionStateAndItsVariantDecideKeyPlayerAndMode) {
    struct Case {
        int32_t s, t;
        bool confirmed, direct;
        int32_t mode;
    };
    const Case cases[] = {
        {2, 1, false, true, 2}, {2, 2, false, true, 2},  {2, 0, false, false, 0},
        {2, 0, true, true, 2},  {2, 3, false, false, 3}, {1, 2, false, false, 1},
        {1, 2, true, true, 2},  {1, 1, false, false, 1}, {0, 0, true, false, 0},
        {5, 3, true, false, 3},
    };
    for (const Case& k : cases) {
        const PkbPlayTimeline::KeyPlayerCheck r =
            PkbPlayTimeline::CheckKeyPlayerState(k.s, k.t, k.confirmed);
        EXPECT_EQ(r.direct, k.direct) << k.s << " " << k.t << " " << k.confirmed;
        EXPECT_EQ(r.mode, k.mode) << k.s << " " << k.t << " " << k.confirmed;
    }
}

TEST(KeyPlayer, OnlyTheChosenOptionsPlayerOutsideUncheckedActorSlots) {
    struct Case {
        int32_t option;  // the chosen option index
        PkbPair actor;   // the option's player
        int32_t slot;    // the actor slot he holds, -1 none
        PkbPair expected;
    };
    const Case cases[] = {
        {0, {0, 5}, -1, {0, 5}},                               // no actor slot: checked
        {0, {0, 5}, 2, {0, 5}},                                // slots 2, 5, 6, 7 are checked
        {0, {0, 5}, 7, {0, 5}},    {0, {0, 5}, 1, {-1, 0}},    // slots 0, 1, 3, 4 are not
        {0, {0, 5}, 3, {-1, 0}},   {1, {0, 5}, -1, {-1, 0}},   // outside the options
        {-1, {0, 5}, -1, {-1, 0}}, {0, {-1, 0}, -1, {-1, 0}},  // no player
    };
    for (const Case& k : cases) {
        PkbPlayRecord r = PkbPlayRecord::Template();
        r.candidateCount = 1;
        r.candidates[0].actor = k.actor;
        r.choice.candidate = k.option;
        if (k.slot >= 0) {
            r.choice.roleFlags[k.slot] = 1;
            r.choice.roles[k.slot] = k.actor;
        }
        r.positions.players[0][5].atAction.state = 2;
        r.positions.players[0][5].atAction.variant = 1;
        EXPECT_EQ(PkbPlayTimeline::CheckKeyPlayer(&r), k.expected) << k.option << " " << k.slot;
        EXPECT_EQ(r.keyPlayerMode, k.expected.IsPlayer() ? 2 : 0) << k.option << " " << k.slot;
    }
    // Running without the variant word: a candidate, none without the action's confirmation.
    PkbPlayRecord r = PkbPlayRecord::Template();
    r.candidateCount = 1;
    r.candidates[0].actor = {1, 3};
    r.choice.candidate = 0;
    r.positions.players[1][3].atAction.state = 2;
    r.positions.players[1][3].atAction.variant = 0;
    EXPECT_EQ(PkbPlayTimeline::CheckKeyPlayer(&r), kPkbNoPair);
    EXPECT_EQ(r.keyPlayerMode, 0);
}

TEST_F(PlayTimeline, FinishingAPlayNamesTheOptionsPlayerWhenHisStateMakesHimKey) {
    // A motion with a part for actor slot 2, which has the key-player check (slot 1 has none).
    int32_t motion = -1;
    for (int32_t m = 0; m < 1148 && motion < 0; ++m)
        if (PkbOutcomeJudge::IsTakingPart(m, 1, 2))
            motion = m;
    ASSERT_GE(motion, 0);
    // Plays of the fixture match, each finished again playing that motion with its option
    // naming the teammate in slot 2.
    int32_t checked = 0;
    for (int32_t i = 0; i < 120; ++i) {
        ASSERT_EQ(timeline->SimulateNext(1), 1) << i;
        const PkbPlayRecord& newest = *timeline->GetNewest(0);
        ASSERT_EQ(timeline->SetState(&newest, 4, 0), 1);
        // The plan's own options name nobody: no key player.
        if (!newest.keyPlayer.IsPlayer()) {
            EXPECT_EQ(newest.keyPlayerTime, -1) << i;
        }
        const int32_t option = newest.choice.candidate;
        if (option < 0 || option >= newest.candidateCount || newest.plans.current != 0 ||
            !newest.choice.roles[1].IsPlayer())
            continue;
        PkbPlayRecord n = newest;
        const PkbPair holder = n.choice.roles[1];
        const PkbPair key{holder.side, holder.slot == 9 ? 8 : 9};  // a teammate
        n.choice.motion = motion;
        n.choice.roles[2] = key;
        n.candidates[option].actor = key;
        timeline->FinishPlay(&n, timeline->GetPrevious(&newest, 0), 1);
        ASSERT_NE(n.choice.roleFlags[2], 0) << i;
        ++checked;
        const PkbPoseGroup& at = n.positions.players[key.side][key.slot].atAction;
        const bool running = at.variant == 1 || at.variant == 2;
        if (at.state == 2 && running) {
            EXPECT_EQ(n.keyPlayer, key) << i;
            EXPECT_EQ(n.keyPlayerTime, n.positions.actionSerial) << i;
            EXPECT_EQ(n.keyPlayerMode, 2) << i;
        } else {
            EXPECT_EQ(n.keyPlayer, kPkbNoPair) << i;
            EXPECT_EQ(n.keyPlayerTime, -1) << i;
            EXPECT_EQ(n.keyPlayerMode, at.variant == 2 ? 1 : at.variant) << i;
        }
        // Named through actor slot 1, which has no key-player check, he is never checked.
        PkbPlayRecord m = n;
        m.choice.roleFlags[1] = 1;
        m.choice.roles[1] = key;
        m.positions.players[key.side][key.slot].atAction.state = 2;
        m.positions.players[key.side][key.slot].atAction.variant = 1;
        EXPECT_EQ(PkbPlayTimeline::CheckKeyPlayer(&m), kPkbNoPair) << i;
    }
    EXPECT_GT(checked, 0);
}

// The ball record takes the position of the main line's oldest play, and nothing else of it;
// with no play held it stays as it is.
TEST_F(PlayTimeline, TheBallTakesThePositionOfTheOldestPlay) {
    PkbMatchCore* core = Core(system);
    PkbBallRecord* ball = core->GetBall()->GetRecord();
    ASSERT_NE(ball, nullptr);
    const auto place = [&](int32_t serial, float x, float y, float z) {
        auto* r = const_cast<PkbPlayRecord*>(timeline->FindBySerial(serial, 0));
        ASSERT_NE(r, nullptr) << serial;
        r->positions.ballNow.position[0] = x;
        r->positions.ballNow.position[1] = y;
        r->positions.ballNow.position[2] = z;
    };
    const auto expectBall = [&](float x, float y, float z) {
        EXPECT_FLOAT_EQ(ball->position[0], x);
        EXPECT_FLOAT_EQ(ball->position[1], y);
        EXPECT_FLOAT_EQ(ball->position[2], z);
    };
    ball->velocity[0] = 0.5f;
    Simulate(3, true);
    place(0, 1.5f, 0.25f, -7.0f);
    place(2, -3.0f, 0.15f, 9.0f);
    core->CopyBallPosition();
    expectBall(1.5f, 0.25f, -7.0f);
    EXPECT_FLOAT_EQ(ball->velocity[0], 0.5f);
    // Serial 0 gone from the full ring, serial 1 is the oldest.
    Simulate(10, true);
    ASSERT_EQ(timeline->GetOldestSerial(0), 1);
    place(1, 4.0f, 1.0f, 20.0f);
    core->CopyBallPosition();
    expectBall(4.0f, 1.0f, 20.0f);
    timeline->ResetMainLine();
    core->CopyBallPosition();
    expectBall(4.0f, 1.0f, 20.0f);
}

// Consumed: the play stopped, or the newest play a stoppage (code 0-13) while the scene
// controller holds no scene request.
TEST_F(PlayTimeline, APlayIsConsumedWhenStoppedOrAtAStoppageTheControllerIsIdleFor) {
    PkbMatchCore* core = Core(system);
    enum Controller { kNone, kIdle, kBusy };
    struct Row {
        uint8_t stopped;
        int32_t code;  // the newest play's stoppage code; -2 no play held
        Controller controller;
        int32_t consumed;
    };
    const Row rows[] = {
        {1, -1, kBusy, 1}, {1, -2, kNone, 1},  {0, -2, kIdle, 0}, {0, -1, kNone, 0},
        {0, -1, kIdle, 0}, {0, 0, kNone, 1},   {0, 13, kIdle, 1}, {0, 9, kBusy, 0},
        {0, 14, kIdle, 0}, {0, 255, kIdle, 0},
    };
    Simulate(2, true);
    for (const Row& row : rows) {
        if (row.code == -2) {
            timeline->ResetMainLine();
        } else {
            if (timeline->GetNewest(0) == nullptr)
                Simulate(1, true);
            const_cast<PkbPlayRecord*>(timeline->GetNewest(0))->deadBall.code = row.code;
        }
        PkbGmscHooks hooks;
        if (row.controller == kIdle)
            hooks.canAcceptScene = [](PkbSceneContext&) { return 1; };
        if (row.controller == kBusy)
            hooks.canAcceptScene = [](PkbSceneContext&) { return 0; };
        PkbSetGmscHooks(hooks);
        core->playStopped = row.stopped;
        EXPECT_EQ(core->IsPlayConsumed(), row.consumed)
            << int(row.stopped) << " " << row.code << " " << row.controller;
    }
    PkbSetGmscHooks(PkbGmscHooks{});
    core->playStopped = 0;
}
