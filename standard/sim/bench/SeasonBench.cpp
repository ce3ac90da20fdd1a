// A whole season of 96 half-week steps on the sample world, driven in the week hub's order,
// and its two inner loops: one dispatch pass over the 614 event types and one training step.
// A season must take well under a second, so that a step costs under a third of a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "standard/app/GameFlowRequest.h"
#include "standard/sim/tests/SimHubDriver.h"

namespace {

struct Season {
    ArchiveBlock block;
    std::unique_ptr<SeasonState> start = std::make_unique<SeasonState>();
    Season() {
        flow_notice_reset();  // the reports go to the frame's notice table
        sim_state_clear();
        const std::vector<uint8_t>& gz = DefaultArchive();
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity, gz.data(),
                         static_cast<uint32_t>(gz.size()));
        HubBuildStartState();
        std::memcpy(start.get(), &sim_state(), sizeof(SeasonState));
    }
    void Restart() {
        sim_archive_load(kSimResidentSlot, block.data(), kSimArchiveCapacity,
                         DefaultArchive().data(), static_cast<uint32_t>(DefaultArchive().size()));
        std::memcpy(&sim_state(), start.get(), sizeof(SeasonState));
    }
};

Season& season() {
    static Season s;
    return s;
}

void BM_SeasonOf96Steps(benchmark::State& state) {
    Season& s = season();
    for (auto _ : state) {
        state.PauseTiming();
        s.Restart();
        state.ResumeTiming();
        for (int step = 0; step < 96; ++step) {
            HubRunStep();
        }
        benchmark::DoNotOptimize(sim_state().date.year_index);
    }
}
BENCHMARK(BM_SeasonOf96Steps)->Unit(benchmark::kMillisecond);

void BM_DispatchPass(benchmark::State& state) {
    season().Restart();
    for (auto _ : state) {
        sim_event_dispatch(3);
    }
}
BENCHMARK(BM_DispatchPass)->Unit(benchmark::kMicrosecond);

void BM_TrainingStep(benchmark::State& state) {
    season().Restart();
    for (auto _ : state) {
        sim_training_step(false);
    }
}
BENCHMARK(BM_TrainingStep)->Unit(benchmark::kMicrosecond);

}  // namespace
