// One step's plans for both sides: the fresh build of a phase's first frame and the update of
// a later one. A match of about 1,000 steps must be simulated within 100 ms with everything
// else a step does, so each must stay under 20 us (50,000 steps a second).
#include <benchmark/benchmark.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "standard/pkb/decision/PkbDecision.h"
#include "standard/pkb/model/PkbPlayer.h"
#include "standard/pkb/model/PkbTeam.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

struct Match {
    Match() {
        pkbfixtures::BuildMatchData(&data);
        PkbSystem::InstallComponents();
        system.Start(0, nullptr, nullptr, &random, 0, 0);
        PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
        system.SetupMatch(setup);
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
    m.decision->BuildPlans(&previous.decision.record, &previous, previous.timings);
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

}  // namespace

BENCHMARK_MAIN();
