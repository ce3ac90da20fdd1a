// One frame of player updates: both teams recompute the parameters and motion values of their
// 11 players, as every frame of a match does. The game runs at 30 frames a second; one frame's
// updates must take under 1/50 of a frame (667 us).
#include <benchmark/benchmark.h>

#include "standard/pkb/PkbMatchCore.h"
#include "standard/pkb/PkbSystem.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

void BM_RecomputeFrame(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData data;
    pkbfixtures::BuildMatchData(&data);
    PkbSystem::InstallComponents();
    PkbRandom random;
    PkbSystem system;
    system.Start(0, nullptr, nullptr, &random, 0, 0);
    PkbMatchSetup setup{&data.info, {{0, 0, &data.squads[0]}, {1, 0, &data.squads[1]}}, 1, 0};
    system.SetupMatch(setup);
    auto* core = static_cast<PkbMatchCore*>(system.GetRegistry().GetComponent(PkbMatchCore::kId));
    core->StartViews();
    // Effects in play: a few modifiers, grade entries and boosts on every player.
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t slot = 0; slot < 11; ++slot) {
            PkbPlayer* p = core->GetTeam(side)->GetPlayerBySlot(slot);
            p->SetSlotModifier(11, slot % 17, 2, 0);
            p->SetBoost(slot, 20);
            PkbPlayerRecord::Grade grade{1, {1, 0, 0, 0, 0, 0, 0, 1}, 0};
            p->SetSlotGrades(8, grade);
            p->GetRecord()->stamina = 4000.0f + 300.0f * slot;
        }
    }
    for (auto _ : state) {
        core->GetTeam(0)->UpdatePlayers(0, 3, 1);
        core->GetTeam(1)->UpdatePlayers(0, -1, 0);
        benchmark::DoNotOptimize(core->GetTeam(1)->GetPlayerBySlot(10)->GetMotion(35));
    }
    system.End();
}
BENCHMARK(BM_RecomputeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
