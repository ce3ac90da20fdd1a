// Opening the club records and the magazine of a season set up as a new game: the factory of
// "MenuCtrl_ClubRecord" (the 29 screens, the records file, the chronicle photo task) and of
// "MenuCtrl_Magazine" (the issue composed, its three screens and the fourteen pages), then the
// controller released again; and the issue composition alone. "frame_pct" is the share of one
// 1/30 s frame a pass takes; it has to stay below 100.
#include <benchmark/benchmark.h>

#include "standard/app/AppSystem.h"
#include "standard/app/MenuCtrlFactory.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TaskMenu.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/menu/info/InfoMenuControllers.h"
#include "standard/menu/info/MagazineIssue.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/MenuCtrl.h"

namespace {

void FramePct(benchmark::State& state) {
    state.counters["frame_pct"] = benchmark::Counter(
        1.0 / 3000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Open(benchmark::State& state, const char* screenId, uint32_t bytes, const char* cls) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    RegisterInfoMenuControllers();
    benchplatform::RunStartedApp(state, [&](AppSystem&) {
        BuildSeasonStartState();
        sim_state().date.month = 9;
        auto* menu = static_cast<TaskMenu*>(gTaskManager->CreateTask(1, 0, nullptr));
        bool opened = true;
        for (auto _ : state) {
            const int32_t slot = menu->OpenMenuSlot(screenId, bytes, 16);
            MenuSlot* s = menu->GetMenuSlot(slot);
            MenuCtrl* ctrl =
                s != nullptr ? CreateMenuCtrl(cls, menu, nullptr, 0, &s->heap) : nullptr;
            opened = opened && ctrl != nullptr;
            MenuCtrl::Destroy(ctrl);
            menu->CloseMenuSlot(slot);
        }
        if (!opened) {
            state.SkipWithError("the controller did not open");
        }
    });
    benchplatform::RemoveBenchRoot();
    FramePct(state);
}

void BM_ClubRecordOpen(benchmark::State& state) {
    Open(state, "CLUB_RECORD", 4 * 1024 * 1024, "MenuCtrl_ClubRecord");
}
BENCHMARK(BM_ClubRecordOpen)->Unit(benchmark::kMicrosecond);

void BM_MagazineOpen(benchmark::State& state) {
    Open(state, "MAGAZINE", 7 * 1024 * 1024, "MenuCtrl_Magazine");
}
BENCHMARK(BM_MagazineOpen)->Unit(benchmark::kMicrosecond);

void BM_MagazineIssue(benchmark::State& state) {
    if (!benchplatform::FreshSampleDiscPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    benchplatform::RunStartedApp(state, [&](AppSystem&) {
        BuildSeasonStartState();
        MagazineIssue issue;
        int32_t week = 0;
        for (auto _ : state) {
            SeasonDate& d = sim_state().date;
            d.month = static_cast<uint8_t>(week / 4 % 12);
            d.week = static_cast<uint8_t>(week % 4);
            d.step = static_cast<uint8_t>(d.month * 8 + d.week * 2);
            ComposeMagazineIssue(&issue);
            benchmark::DoNotOptimize(issue.count);
            ++week;
        }
    });
    benchplatform::RemoveBenchRoot();
    FramePct(state);
}
BENCHMARK(BM_MagazineIssue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
