// The map database: loading 5,000 records must take under one frame at 30 frames a second
// (33,333 us), and 10,000 lookups by instance id under a tenth of a frame (3,333 us).
#include <benchmark/benchmark.h>

#include "tarn/slg/map/SlgMapDataServer.h"
#include "tools/tarnfixtures/MapDbBuilder.h"

namespace {

tarnfix::Bytes database(int32_t n) {
    tarnfix::MapDb db;
    db.records.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        db.records[size_t(i)].instanceId = i + 1;
        db.records[size_t(i)].area = static_cast<int8_t>(i % 5);
        db.records[size_t(i)].payload.assign(32, 0);
    }
    return tarnfix::mapDatabase(db);
}

void BM_MapDbLoad5000(benchmark::State& state) {
    const tarnfix::Bytes image = database(5000);
    for (auto _ : state) {
        SlgMapDataServer server;
        benchmark::DoNotOptimize(server.LoadDatabase(image.data(), uint32_t(image.size())));
    }
}
BENCHMARK(BM_MapDbLoad5000)->Unit(benchmark::kMicrosecond);

void BM_MapDbFind10000(benchmark::State& state) {
    const tarnfix::Bytes image = database(5000);
    SlgMapDataServer server;
    server.LoadDatabase(image.data(), uint32_t(image.size()));
    for (auto _ : state)
        for (int32_t i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(server.FindObject(i % 5000 + 1, false));
}
BENCHMARK(BM_MapDbFind10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
