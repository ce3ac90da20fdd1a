// One slice of the route search at its slowest point, on the largest layer the work limit
// allows: 117 x 117 cells (4C + 32D = 492,804 bytes) of evaluation 10, corner to corner; in the
// open, through a maze of closed edges, and towards an unreachable goal. A slice (89 expanded
// nodes, 801 examined directions) must stay under a tenth of a frame at 30 frames a second
// (3.3 ms). The time reported is the slowest slice of a search; the counters give the frames
// to a result and the peak open list.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/bench/AIBenchHost.h"
#include "tools/tarnfixtures/GrdBuilder.h"

namespace {

using namespace tarnfix;
constexpr int kSide = 117;

Bytes layerFile(int kind) {
    GrdLayer l = grdUniform(kSide, kSide, 10);
    if (kind == 1) {
        // Walls between columns 4k+3 and 4k+4, open at the top and the bottom in turn.
        for (int x = 3, k = 0; x + 1 < kSide; x += 4, ++k)
            for (int y = 0; y < kSide; ++y) {
                if (y == (k % 2 ? 0 : kSide - 1))
                    continue;
                GrdCell& a = l.at[{x, y}];
                GrdCell& b = l.at[{x + 1, y}];
                a.evaluation = b.evaluation = 10;
                a.edges[2] = a.edges[4] = a.edges[7] = kAIEdgeClosed;
                b.edges[0] = b.edges[3] = b.edges[5] = kAIEdgeClosed;
            }
    } else if (kind == 2) {
        GrdCell zero;
        zero.evaluation = 0;
        l.at[{kSide - 1, kSide - 1}] = zero;
    }
    GrdFile f;
    f.layers[0] = l;
    return grdFile(f);
}

void BM_RouteSlice(benchmark::State& state) {
    aibench::startHostOnce();
    const Bytes bytes = layerFile(int(state.range(0)));
    TaskSystem system;
    Task* root = new Task(&system);
    auto* grid = new FieldEval(root);
    grid->TakeData(bytes.data(), uint32_t(bytes.size()));
    grid->SetArea(0);
    grid->Setup();
    int32_t frames = 0, peak = 0;
    for (auto _ : state) {
        grid->StartRoute(grid->GetCellXY(0, 0), grid->GetCellXY(kSide - 1, kSide - 1), -1);
        AIRouteTask* t = grid->GetRouteTask();
        double slowest = 0.0;
        frames = 0;
        while (!grid->IsRouteDone()) {
            const auto a = std::chrono::steady_clock::now();
            t->Step();
            const auto b = std::chrono::steady_clock::now();
            slowest = std::max(slowest, std::chrono::duration<double>(b - a).count());
            ++frames;
        }
        peak = t->GetPeakOpen();
        FieldEval::FreeRoute(grid->TakeRoute());
        state.SetIterationTime(slowest);
    }
    state.counters["frames"] = frames;
    state.counters["peak_open"] = peak;
    delete root;
}

}  // namespace

BENCHMARK(BM_RouteSlice)
    ->ArgName("open0_maze1_unreachable2")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
