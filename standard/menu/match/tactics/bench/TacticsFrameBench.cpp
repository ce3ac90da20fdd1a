// One frame of the running program with the tactics task's formation board open over its
// three views: the board's 23 markers, its pair lines and the area overlay of a starter being
// moved, updated and drawn through the GE. Reported as frames per second and as "x30fps", how
// many of them fit in one 30 Hz frame (the game needs 1; the aim is at least 10).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenuTactics.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/match/tactics/TacticsScreens.h"
#include "standard/menu/match/tactics/TopWindowFormationScreen.h"
#include "standard/menu/match/tactics/tests/VersusTacticsTask.h"
#include "standard/sim/sim_lineup_edit.h"

namespace {

void BM_TacticsBoardFrame(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    InstallTacticsScreens();
    int32_t areas = 0;
    int32_t pairs = 0;
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        static std::vector<uint8_t> versus;
        TaskMenuTactics* task = StartVersusTacticsTask(app, versus);
        if (task == nullptr) {
            state.SkipWithError("the tactics task did not start");
            return;
        }
        auto* board = dynamic_cast<TopWindowFormationScreen*>(task->GetScreen(0));
        if (board == nullptr) {
            state.SkipWithError("the tactics screens did not start");
            return;
        }
        const SquadRecord& squad = *board->Shown();
        // The starter with the most areas to move to.
        int32_t picked = 0;
        int32_t most = -1;
        for (int32_t i = 0; i < 11; ++i) {
            uint8_t allowed[13] = {};
            sim_lineup_allowed_moves(allowed, squad, i);
            int32_t n = 0;
            for (uint8_t a : allowed) {
                n += a != 0 ? 1 : 0;
            }
            if (n > most) {
                most = n;
                picked = i;
            }
        }
        task->ShowScreens();
        board->SetPairLines(true);
        board->SetMode(2);
        board->Open();
        app.Frame();
        board->ClearJustOpened();
        // A starter picked for moving: its areas show.
        board->pick = LineupReference::FromIndex(picked);
        for (int n = 0; n < 30; ++n) {
            app.Frame();
        }
        areas = board->AreaOverlay().VertexCount() / 6;
        for (int32_t a = 0; a < 11; ++a) {
            for (int32_t b = a + 1; b < 11; ++b) {
                pairs += board->GetMarker(a).pairLevel[b] > 0 ? 1 : 0;
            }
        }
        for (auto _ : state) {
            app.Frame();
        }
        gTaskManager->DeleteTask(3, 0);
    });
    benchplatform::RemoveBenchRoot();
    TaskMenuTactics::SetScreenMaker(nullptr, nullptr);
    benchplatform::FrameRateCounters(state);
    state.counters["areas"] = areas;
    state.counters["pair_lines"] = pairs;
}
BENCHMARK(BM_TacticsBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
