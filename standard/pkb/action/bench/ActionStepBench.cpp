// One simulation step's share of the action system: starting the play record from the previous
// one, and keeping the 22 players' poses inside the pitch. A match of about 1,000 steps must be
// simulated within 100 ms, so one step must stay under 10 us (100,000 steps a second).
#include <benchmark/benchmark.h>

#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbActionSystem.h"
#include "standard/pkb/action/PkbPlayTable.h"
#include "standard/pkb/judge/PkbOutcomeJudge.h"
#include "standard/pkb/judge/PkbPlayPlanner.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// Times the start of a record and the pose correction of all 22 players as one step. World, match
// data and system are set up before the loop, so their cost is not measured.
void BM_ActionStep(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem::InstallComponents();
    PkbRandom random;
    PkbSystem system;
    system.Start(0, nullptr, nullptr, &random, 0, 0);
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 0, &data.squads[1]}}, 1, 0};
    system.SetupMatch(setup);
    // The cast is unchecked and relies on kId naming a component of exactly this type.
    auto* actions =
        static_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));

    // A pass of side 0 (kind 1: role 2 receives) near the touchline.
    PkbSnapshot prev = PkbSnapshot::Template();
    prev.serial = 40;
    prev.side = 0;
    prev.teamOfSide[1] = 1;
    prev.stepTimes[0] = 20.0f;
    prev.choice.tail.actionKind = 1;
    prev.choice.motion = 402;
    // Flags 0 to 2 switch on the ball, the passer and the receiver; the pairs of roles 1 and 2
    // below name the two players, slots 6 and 9 of side 0.
    prev.choice.roleFlags[0] = prev.choice.roleFlags[1] = prev.choice.roleFlags[2] = 1;
    prev.choice.roles[1] = {0, 6};
    prev.choice.roles[2] = {0, 9};
    prev.choice.schedule[2].second = {0.0f, {19.0f, 0.0f, 12.0f}, 12000, 0};
    PkbPlacement poses[2][11];
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            poses[side][slot] = {{-19.5f + 3.9f * slot, 0.0f, side == 0 ? 31.0f : -30.0f + slot},
                                 4000 * slot,
                                 static_cast<uint8_t>(slot % 3 == 0 ? 255 : 2)};
    PkbSnapshot next = PkbSnapshot::Template();
    for (auto _ : state) {
        // The reset belongs to the measured work, because a real step also begins from a copy of
        // the template.
        next = PkbSnapshot::Template();
        actions->StartSnapshot(&next, prev.serial + 1, &prev, nullptr);
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot) {
                // The call takes the pose by pointer, so it works on a copy; otherwise later
                // iterations could start from poses already corrected.
                PkbPlacement pose = poses[side][slot];
                actions->KeepPoseInPitch(&pose, 402, 1, slot % 3, 0x8000, 0x8000, 1.0f);
                benchmark::DoNotOptimize(pose);
            }
        benchmark::DoNotOptimize(next.outcome);
    }
    // One item is one whole step, so the reported items per second compare directly with the goal
    // of 100,000 steps.
    state.SetItemsProcessed(state.iterations());
    system.End();
}
BENCHMARK(BM_ActionStep);

// One step's candidate list: a chosen plan of a play that offers kind 0, with 19 other plans
// of the same target, so that the list fills to 20.
void BM_BuildCandidates(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem::InstallComponents();
    PkbRandom random;
    PkbSystem system;
    system.Start(0, nullptr, nullptr, &random, 0, 0);
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 0, &data.squads[1]}}, 1, 0};
    system.SetupMatch(setup);
    auto* actions =
        static_cast<PkbActionSystem*>(system.GetRegistry().GetComponent(PkbActionSystem::kId));
    auto* planner =
        static_cast<PkbPlayPlanner*>(system.GetRegistry().GetComponent(PkbPlayPlanner::kId));
    PkbSnapshot frame = PkbSnapshot::Template();
    frame.side = 0;
    frame.teamOfSide[1] = 1;
    frame.ballTiming[0] = 30.0f;
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot) {
            // Each side stands in a row from x -15 to 15, at z 5 for side 0 and 12 for side 1.
            // Offside 0 means onside; the template's -1 would mean not judged.
            PkbPoseGroup& g = frame.positions.players[side][slot].now;
            g.position[0] = -15.0f + 3.0f * slot;
            g.position[2] = side == 0 ? 5.0f : 12.0f;
            g.offside = 0;
        }
    PkbPlanInput probe;
    probe.frame = &frame;
    probe.positions = &frame.positions;
    probe.actor = {0, 1};
    const PkbTarget t0{0, 0, {0.0f, 0.0f, 3.0f}, 0};
    int32_t play = 0;
    // Takes the first play that lists target kind 0 and for which the planner also finds a motion
    // with the probe input. Listing the kind is not enough: a play without a motion is passed
    // over.
    for (int32_t p = 0; p < 53; ++p) {
        const PkbPlayRow* row = PkbPlayTable::Row(p);
        bool offers = false;
        for (int32_t i = 0; i < row->targetCount && i < 16; ++i)
            offers = offers || row->targets[i] == 0;
        PkbMotionChoice c;
        if (offers && planner->ChooseMotion(&c, t0, p, probe) == 1) {
            play = p;
            break;
        }
    }
    PkbPlanList plans{};
    // Plan 0 is the chosen one, the other 19 are alternatives.
    plans.current = 0;
    plans.count = PkbPlanList::kPlans;
    for (int32_t i = 0; i < plans.count; ++i) {
        plans.plans[i] = kPkbEmptyPlan;
        plans.plans[i].first.play = static_cast<uint8_t>(play);
        plans.plans[i].target = t0;
        // Receivers go through slots 1 to 10 twice, so plans 0 and 10 both name slot 1, and slot 0
        // never receives. Participant 0 is the same player in role 1.
        plans.plans[i].receiver = {0, 1 + i % 10};
        plans.plans[i].participants[0] = {1, {0, 1 + i % 10}};
    }
    PkbClaim claims[2][11];
    for (auto& side : claims)
        for (PkbClaim& e : side)
            e = {1, 1, 255, 0.0f};
    PkbTimingRecord timings[2][11]{};
    const PkbPlanInput base;
    PkbCandidate list[PkbPlayRecord::kCandidates];
    uint8_t count = 0;
    for (auto _ : state) {
        actions->BuildCandidates(list, &count, plans, frame, timings, claims, frame.positions,
                                 base);
        benchmark::DoNotOptimize(list);
    }
    // Shows the length of the last list. A value below 20 means that the timing no longer stands
    // for a full list.
    state.counters["candidates"] = count;
    state.SetItemsProcessed(state.iterations());
    system.End();
}
BENCHMARK(BM_BuildCandidates);

}  // namespace

BENCHMARK_MAIN();
