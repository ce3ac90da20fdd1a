// 10,000 text lookups in a 2,000-record, three-column text table ("MTPA"), as the talk and
// message windows make them. Reported as the share of one frame at 30 frames a second
// ("frame_share"); it must stay under 0.1.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/layers/WjMtpaTable.h"
#include "tools/tarnfixtures/MtpaBuilder.h"

namespace {

void mtpaLookups(benchmark::State& state) {
    host::resetKernel();
    guest::clearArena();
    tarnfix::MtpaDesc d;
    d.masked = true;
    d.kinds = {1, 1, 1};
    for (int32_t j = 0; j < 2000; ++j) {
        const std::string t = "text " + std::to_string(j);
        // Ids spaced as the game numbers its texts: many collide mod the record count.
        d.records.push_back({100000 + j * 10, {t, t + " b", t + " c"}});
    }
    tarnfix::GuestBuffer buf(tarnfix::build(tarnfix::mtpaChunk(d)));
    WjMtpaTable table(buf.as<SvChunkHeader>());
    size_t found = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < 10000; ++i) {
            const char* s = table.GetText(100000 + (i * 7 % 2000) * 10, i % 3, nullptr);
            found += s != nullptr;
            benchmark::DoNotOptimize(s);
        }
    }
    if (found != size_t(state.iterations()) * 10000)
        state.SkipWithError("a text was not found");
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) / 30.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(mtpaLookups)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
