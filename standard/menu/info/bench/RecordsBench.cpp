// Opening the club records and the magazine of a season set up as a new game: the factory of
// "MenuCtrl_ClubRecord" (the 29 screens, the records file, the chronicle photo task) and of
// "MenuCtrl_Magazine" (the issue composed, its three screens and the fourteen pages), then the
// controller released again; and the issue composition alone. "frame_pct" is the share of one
// 1/30 s frame a pass takes; it has to stay below 100.
#include <benchmark/benchmark.h>

#include "standard/app/bench/BenchPlatform.h"
#include "standard/menu/info/MagazineIssue.h"
#include "standard/menu/info/bench/InfoBenchSupport.h"
#include "standard/sim/sim_state.h"
#include "standard/sim/tests/SimSeasonStart.h"
#include "standard/ui/MenuCtrl.h"

namespace {

void Open(benchmark::State& state, const char* screenId, uint32_t bytes, const char* cls) {
    OpenControllerBench(state, screenId, bytes, cls, [] { sim_state().date.month = 9; });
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
