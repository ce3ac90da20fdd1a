// The training office's costs: the squad analysis of a full squad (every starter's season
// projection and potential, the three findings), and one frame of the running program with the
// training office open over the tactics task's four screens. Both are reported as frames per
// second and as "x30fps", how many of them fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/club/ClubMenuControllers.h"
#include "standard/menu/club/MenuCtrl_Training.h"
#include "standard/menu/club/SquadAnalysis.h"
#include "standard/menu/match/tactics/TacticsScreens.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"

namespace {

void BM_TeamAnalysisFullSquad(benchmark::State& state) {
    LoadedArchive archive;
    if (archive.status != 0) {
        state.SkipWithError("the season archive did not load");
        return;
    }
    BuildSeasonStartState();
    const SquadRecord& squad = sim_state().own.squad;
    TeamAnalysis record;
    for (auto _ : state) {
        TeamAnalysis::Compute(record, squad);
        benchmark::DoNotOptimize(record);
    }
    benchplatform::FrameRateCounters(state);
}
BENCHMARK(BM_TeamAnalysisFullSquad)->Unit(benchmark::kMicrosecond);

void BM_TrainingOfficeFrame(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterClubMenuControllers();
    InstallTacticsScreens();
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        BuildSeasonStartState();
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        const int32_t slot = menu->OpenMenuSlot("TRAINING", 2816 * 1024, 16);
        MenuSlot* s = menu->GetMenuSlot(slot);
        auto* office = dynamic_cast<MenuCtrl_Training*>(
            CreateMenuCtrl("MenuCtrl_Training", menu, nullptr, 0, &s->heap));
        if (office == nullptr || !menu->PushScreen(office, 6, 0, slot)) {
            state.SkipWithError("the training office did not open");
            return;
        }
        menu->CommitTransition();
        for (int n = 0; n < 600 && office->GetState() != 1; ++n) {
            app.Frame();
        }
        if (office->GetState() != 1) {
            state.SkipWithError("the training office did not start");
            return;
        }
        for (auto _ : state) {
            app.Frame();
        }
    });
    benchplatform::RemoveBenchRoot();
    benchplatform::FrameRateCounters(state);
}
BENCHMARK(BM_TrainingOfficeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
