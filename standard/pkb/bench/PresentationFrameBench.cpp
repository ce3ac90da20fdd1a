// A presented match at level 2 (the fastest match speed: 10 frames of play a frame), every
// scene counting as played at once: the engine's whole frame with the ball, both elevens, the
// object scheduling and the crowd. The game needs 30 frames a second; `x_needed` is how many
// times as fast a frame runs (at least 50 is the mark).
#include <benchmark/benchmark.h>

#include "tools/pkbmatch/PkbMatchRun.h"

namespace {

void BM_PresentedMatchFrame(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbmatch::MatchRun run;
    run.seed = 8;
    run.presentation = true;
    run.level = 2;
    run.hashPlays = false;
    pkbmatch::MatchOutcome out;
    int64_t frames = 0;
    for (auto _ : state) {
        pkbmatch::PlayMatch(run, &out);
        if (!out.ended) {
            state.SkipWithError("the match did not end");
            break;
        }
        frames += out.steps;
        benchmark::DoNotOptimize(out.block);
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(out.steps));
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["x_needed"] =
        benchmark::Counter(static_cast<double>(frames) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PresentedMatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace
