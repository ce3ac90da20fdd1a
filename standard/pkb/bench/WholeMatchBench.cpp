// A whole match, start to end, with presentation off: the engine's start, the match set-up,
// every phase step until the phases end, and the end. At the game's pace a match lasts 240
// seconds (7,200 frames at 30 a second); the run must take under 100 ms, at least 2,400 times
// as fast.
#include <benchmark/benchmark.h>

#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

void BM_WholeMatch(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbmatch::MatchRun run;
    run.seed = 8;  // a 90-minute match (seed 5 now plays extra time)
    run.hashPlays = false;
    pkbmatch::MatchOutcome out;
    int64_t plays = 0;
    for (auto _ : state) {
        pkbmatch::PlayMatch(run, &out);
        if (!out.ended) {
            state.SkipWithError("the match did not end");
            break;
        }
        plays += out.plays;
        benchmark::DoNotOptimize(out.block);
    }
    state.counters["plays"] = benchmark::Counter(static_cast<double>(out.plays));
    state.counters["plays_per_second"] =
        benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond);

}  // namespace
