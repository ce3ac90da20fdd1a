// Plays simulated on the play timeline with presentation off: each play derived from the one
// before (or from the restart after a stoppage), its player decisions, the selector's candidate
// plays, the plan, the holder's options and choice, and the finished play. The fastest
// level shows five plays a frame at 30 frames a second; a hundred times that is 15,000 plays a
// second.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "standard/pkb/PkbPlayTimeline.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"
#include "tools/pkbfixtures/PkbHostAllocator.h"

namespace {

void BM_SimulatePlay(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem::InstallComponents();
    PkbHostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    system.Start(0, &allocator, nullptr, &random, 0, 0);
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
    system.SetupMatch(setup);
    auto* timeline =
        static_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
    PkbRestartSetup kickOff = kPkbNoRestart;
    kickOff.kind = 0;
    kickOff.side = 0;
    timeline->SetPendingRestart(kickOff);
    for (auto _ : state) {
        // Play restarts after a stoppage, as the play feed has it.
        if (timeline->IsStopped(0) != 0)
            timeline->ResumeFromRestart();
        if (timeline->SimulateNext(1) == 0) {
            // The ring is full: show and recycle the oldest, as the scheduler does.
            const PkbPlayRecord* oldest = timeline->FindBySerial(timeline->GetOldestSerial(0), 0);
            timeline->SetState(oldest, PkbPlayTimeline::kDone, 0);
            timeline->RecycleOldest(0);
            timeline->SimulateNext(1);
        }
        benchmark::DoNotOptimize(timeline->GetNewest(0));
    }
    state.SetItemsProcessed(state.iterations());
    system.End();
}
BENCHMARK(BM_SimulatePlay);

// Every play a fresh kick-off: the player decisions built from scratch, the selector's
// candidate planned, the holder's options scored and the chosen play finished.
void BM_SimulateKickOffPlay(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem::InstallComponents();
    PkbHostAllocator allocator;
    PkbRandom random;
    PkbSystem system;
    system.Start(0, &allocator, nullptr, &random, 0, 0);
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 1, &data.squads[1]}}, 1, 0};
    system.SetupMatch(setup);
    auto* timeline =
        static_cast<PkbPlayTimeline*>(system.GetRegistry().GetComponent(PkbPlayTimeline::kId));
    PkbRestartSetup kickOff = kPkbNoRestart;
    kickOff.kind = 0;
    kickOff.side = 0;
    for (auto _ : state) {
        timeline->ResetMainLine();
        timeline->SetPendingRestart(kickOff);
        timeline->SimulateNext(1);
        benchmark::DoNotOptimize(timeline->GetNewest(0));
    }
    state.SetItemsProcessed(state.iterations());
    system.End();
}
BENCHMARK(BM_SimulateKickOffPlay);

}  // namespace

BENCHMARK_MAIN();
