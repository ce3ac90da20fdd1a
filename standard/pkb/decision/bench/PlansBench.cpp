// One step's plans for both sides: the fresh build of a phase's first frame and the update of
// a later one. A match of about 1,000 steps must be simulated within 100 ms with everything
// else a step does, so each must stay under 20 us (50,000 steps a second).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/action/PkbPlanList.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

// A started match with one ready frame, built outside the timed loops. Members are destroyed in
// reverse order, so the system goes first, while the data, the random source and the world it was
// set up with still exist.
struct Match {
    Match() {
        pkbfixtures::BuildMatchData(&data);
        PkbSystem::InstallComponents();
        system.Start(0, nullptr, nullptr, &random, 0, 0);
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        system.SetupMatch(setup);
        // The pointer belongs to the system's registry, so it is fetched after the components are
        // installed and must not be used after End.
        decision = static_cast<PkbDecision*>(system.GetRegistry().GetComponent(PkbDecision::kId));
        // A throw-in of side 0 on its right touchline, players spread over both halves.
        frame = PkbSnapshot::Template();
        frame.serial = 10;
        frame.side = 0;
        frame.teamOfSide[1] = 1;
        frame.period.period = 1;
        frame.restart.kind = 1;
        frame.restart.spot[0] = 19.0f;
        frame.restart.spot[2] = 8.0f;
        frame.outcome.ball.position[0] = 19.0f;
        frame.outcome.ball.position[2] = 8.0f;
        frame.outcome.reach = 1.0f;
        for (int32_t side = 0; side < 2; ++side)
            for (int32_t slot = 0; slot < 11; ++slot) {
                float* p = frame.positions.players[side][slot].atAction.position;
                // Slots 0 to 10 spread from x = -17 to 17. In z, side 0 stands between -20 and -8
                // and side 1 between 8 and 20, in repeating steps of 3.
                p[0] = -17.0f + 3.4f * slot;
                p[2] = (side == 0 ? -20.0f : 20.0f) + (side == 0 ? 3.0f : -3.0f) * (slot % 5);
            }
    }
    ~Match() { system.End(); }
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    PkbRandom random;
    PkbSystem system;
    PkbDecision* decision = nullptr;
    PkbSnapshot frame{};
};

void BM_BuildPlans(benchmark::State& state) {
    Match m;
    PkbSnapshot s = m.frame;
    for (auto _ : state) {
        // BuildPlans gets a snapshot it may write to, so the outcome is put back before each pass
        // to give it the same start. This copy is part of the measured time.
        s.outcome = m.frame.outcome;
        m.decision->BuildPlans(&s.decision.record, &s, s.timings);
        benchmark::DoNotOptimize(s.decision);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildPlans);

void BM_UpdatePlans(benchmark::State& state) {
    Match m;
    PkbSnapshot previous = m.frame;
    // The first build runs once, outside the timing, because an update needs a previous frame with
    // plans in its record.
    m.decision->BuildPlans(&previous.decision.record, &previous, previous.timings);
    // The copy starts with the same record, then becomes the following step, with the next serial
    // and no restart. It is not reset between passes, so later passes update the record the
    // earlier one left, against an unchanged previous frame.
    PkbSnapshot s = previous;
    s.serial = previous.serial + 1;
    s.restart = kPkbNoRestart;
    for (auto _ : state) {
        m.decision->UpdatePlans(&s.decision.record, &s, s.timings, &previous);
        benchmark::DoNotOptimize(s.decision);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdatePlans);

// The holder's scored choice among a full list of 20 candidates in the attacking third, with
// the plans of a step in place and a plan in progress.
void BM_ChooseCandidateAction(benchmark::State& state) {
    Match m;
    PkbSnapshot s = m.frame;
    m.decision->BuildPlans(&s.decision.record, &s, s.timings);
    s.restart = kPkbNoRestart;
    s.outcome.ball.position[0] = 6.0f;
    s.outcome.ball.position[2] = 22.0f;
    s.outcome.target.pair = {0, 9};
    s.action.side = 0;
    // The plans were built for a throw-in, so the code is set to 0, the plain case for outcome
    // types 0 to 14, to match the ball's new place in open play.
    s.decision.record.attack.situation = 0;
    // Copies the three coordinates planned for the action into the current position, so that both
    // agree for the 22 players.
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t slot = 0; slot < 11; ++slot)
            std::copy(s.positions.players[side][slot].atAction.position,
                      s.positions.players[side][slot].atAction.position + 3,
                      s.positions.players[side][slot].now.position);
    PkbCandidate candidates[20];
    for (int32_t i = 0; i < 20; ++i) {
        candidates[i] = PkbEmptyCandidate();
        // The targets run in a diagonal from (-12, 14) to about (12.7, 27.3), so the 20 candidates
        // differ in place and don't score as copies of one another.
        const float x = -12.0f + 1.3f * i, z = 14.0f + 0.7f * i;
        PkbToWords(
            candidates[i].target,
            PkbTarget{static_cast<uint8_t>(i % 22), static_cast<uint8_t>(i + 5), {x, 0.0f, z}, 0});
        PkbMotionChoice motion{};
        motion.receive[0] = x;
        motion.receive[2] = z;
        PkbToWords(candidates[i].evaluation, motion);
        // The actors cycle through side 0, so slots 0 to 8 appear twice and slots 9 and 10 once.
        candidates[i].actor = {0, i % 11};
    }
    PkbPlanList plans{};
    plans.current = 0;
    plans.count = 1;
    plans.plans[0] = kPkbEmptyPlan;
    plans.plans[0].first.play = 12;
    // The plan's participant is the same player as the outcome's target, slot 9 of side 0, so the
    // plan in progress concerns the holder himself.
    plans.plans[0].participants[0] = {1, {0, 9}};
    PkbScoreSheet sheet{};
    const PkbDecision::ChoiceArgs args{&sheet,      &s, &plans, candidates, 20, &s.decision.record,
                                       &s.positions};
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.decision->ChooseCandidateAction(args));
        // The sheet is written through a pointer in args; marking it as used keeps the scoring
        // from being dropped as dead work.
        benchmark::DoNotOptimize(sheet);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChooseCandidateAction);

}  // namespace

BENCHMARK_MAIN();
