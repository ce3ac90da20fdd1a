// The unit table at its fullest: lookups with 44 deployed and 80 pending units, and one frame
// of the unit system over 44 units with their draw levels. The frame must take under a
// twentieth of a frame at 30 frames a second (1667 us).
#include <benchmark/benchmark.h>

#include "tarn/slg/unit/bench/BenchWorld.h"

namespace {

class BenchUnit : public SlgUnit {
  public:
    BenchUnit(Task* parent, int32_t id) : SlgUnit(parent, nullptr) { unitId = id; }
};

struct Table {
    Table() {
        Task* root = unitbench::world().root;
        SlgUnitSystem* units = unitbench::world().units;
        // Ids that share the low bits of their member ids, as one player's members do.
        for (int32_t i = 0; i < 44; ++i) {
            auto* u = new BenchUnit(root, SlgMakeUnitId(0, 0, i + 1, 0x100 + i));
            *u->GetPositionRef() = {static_cast<float>(i * 10), 0.0f, 50.0f, 1.0f};
            units->AttachUnit(u);
            deployed[i] = u->unitId;
        }
        for (int32_t i = 0; i < 80; ++i)
            units->AddPending(new BenchUnit(root, SlgMakeUnitId(1, 1, i + 1, 0x200 + i)));
        units->SetStatusBits(SlgUnitSystem::kCreationPassDone | SlgUnitSystem::kStarted, 1);
    }
    int32_t deployed[44];
};

Table& table() {
    static Table t;
    return t;
}

void BM_FindUnitHit(benchmark::State& state) {
    Table& t = table();
    for (auto _ : state)
        for (int32_t id : t.deployed)
            benchmark::DoNotOptimize(SlgFindUnit(id));
    state.SetItemsProcessed(state.iterations() * 44);
}
BENCHMARK(BM_FindUnitHit);

void BM_FindUnitMiss(benchmark::State& state) {
    table();
    for (auto _ : state)
        for (int32_t i = 0; i < 44; ++i)
            benchmark::DoNotOptimize(SlgFindUnit(SlgMakeUnitId(3, 0, i, 0x100 + i)));
    state.SetItemsProcessed(state.iterations() * 44);
}
BENCHMARK(BM_FindUnitMiss);

void BM_UnitSystemFrame(benchmark::State& state) {
    table();
    for (auto _ : state)
        SlgUnitSystem::GetInstance()->Update();
}
BENCHMARK(BM_UnitSystemFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
