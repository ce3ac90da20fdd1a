// Text matches between the two fixture squads, as the season plays its fixtures without the 3D
// engine: a season step's 120 fixtures must fit in one 1/30 s frame (3,600 matches a second).
#include <benchmark/benchmark.h>

#include <cstring>

#include "standard/core/RandomStreams.h"
#include "standard/sim/sim_textmatch.h"
#include "tools/pkbfixtures/PkbFixtures.h"

namespace {

void BM_TextMatch(benchmark::State& state) {
    pkbfixtures::LoadedMatchWorld world;
    pkbfixtures::MatchData pristine;
    pkbfixtures::BuildMatchData(&pristine);
    static pkbfixtures::MatchData data;
    static MatchResultBlock block;
    const uint8_t rules[8] = {0, 0, 0, 0, 0, 1, 1, 0};
    RandomStreams::Seed(1, 12345);
    for (auto _ : state) {
        std::memcpy(data.squads, pristine.squads, sizeof data.squads);
        sim_textmatch_play(&block, &data.squads[0], &data.squads[1], rules, 0, 0, 0);
        benchmark::DoNotOptimize(block.sides[0].possession);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextMatch);

}  // namespace
