// Loading a 100-object multi-part model ("MLX0", level 2) as the MLX resource loads it, one
// `LoadStep` a frame: 40 models of 16 nodes, 30 cameras and 30 screens. Reported as the share
// of one frame at 30 frames a second taken by one step ("step_frame_share") and by the whole
// load ("load_frame_share"); a step must stay under 0.1.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tarn/sv/bench/SvBenchGraphics.h"
#include "tarn/sv/layers/wj_multimodel.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/GimBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"
#include "tools/tarnfixtures/ModelBuilder.h"

namespace {

constexpr int kModels = 40;

tarnfix::Chunk model() {
    tarnfix::LodSpec lod;
    for (int i = 0; i < 16; ++i) {
        tarnfix::NodeSpec n;
        n.parent = i == 0 ? -1 : 0;
        n.id = uint32_t(i);
        n.t[0] = float(i);
        lod.nodes.push_back(n);
    }
    return tarnfix::hmdl({lod});
}

tarnfix::Chunk camera(int i) {
    std::vector<float> r(20, 0.0f);
    r[2] = 10.0f + float(i);  // eye z
    r[9] = 1.0f;              // up y
    return tarnfix::hcam(r);
}

void multiModelLoad(benchmark::State& state) {
    SvBenchGraphics graphics(0x40000, size_t(8) << 20, &SvLinkObjectLayer);
    if (!graphics.ok()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    // Level 2 with models (+8), cameras (+44) and screens (+52): sections 0, 1 and 2.
    std::vector<int32_t> words(19, -1);
    words[0] = 0;
    words[7] = 2;
    words[2] = words[11] = words[13] = 0;
    std::vector<tarnfix::Chunk> models, cameras, screens;
    for (int i = 0; i < kModels; ++i)
        models.push_back(model());
    for (int i = 0; i < 30; ++i) {
        cameras.push_back(camera(i));
        screens.push_back(tarnfix::hscr(30.0f + float(i), -1, -1000, 240, 136, 1, 1, 0));
    }
    tarnfix::GuestBuffer archive(tarnfix::build(
        tarnfix::mlxArchive(tarnfix::mlxHeader("MLX0", words), {models, cameras, screens}), false));
    int64_t steps = 0;
    for (auto _ : state) {
        {
            wj_multimodel m;
            if (m.Open(archive.as<SvChunkHeader>(), nullptr, 0) != 1) {
                state.SkipWithError("the archive did not open");
                return;
            }
            int n = 1;
            while (m.LoadStep() == 0 && n < 1000)
                ++n;
            if (m.IsFailed() || !m.GetPart(wj_multimodel::kScreens, 29)) {
                state.SkipWithError("the load failed");
                return;
            }
            steps += n;
            state.PauseTiming();
        }
        // Released objects go at the object manager's update, as at a frame's end.
        for (int i = 0; i < 16 && SvObjectManager::GetPendingCount() > 0; ++i)
            SvObjectManager::Update();
        state.ResumeTiming();
    }
    const double loads = double(state.iterations());
    state.counters["steps"] = benchmark::Counter(double(steps) / loads);
    state.counters["load_frame_share"] =
        benchmark::Counter(loads / 30.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["step_frame_share"] = benchmark::Counter(
        double(steps) / 30.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(multiModelLoad)->Unit(benchmark::kMillisecond);
