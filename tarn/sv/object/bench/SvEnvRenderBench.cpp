// One render of a draw environment holding 256 entries at 480 x 272: view matrices and depths,
// the sort, the three passes and the GE drawing each entry's quad (a third opaque, a third
// alpha-tested, a third blended), within a cleared and flipped frame. Reported as renders a
// second and as a multiple of the 30 frames a second the game runs at ("x_needed").
#include <benchmark/benchmark.h>

#include <memory>
#include <new>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/bench/SvBenchGraphics.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/bench/EnvBenchQuads.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

void BM_EnvRender256(benchmark::State& state) {
    SvBenchGraphics graphics(0x10000, size_t(1u << 20), SvLinkObjectLayer);
    if (!graphics.ok()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    auto* env = new SvEnv(256);
    auto* camera = new SvCamera;
    camera->SetPosition(0, 0, 40);
    env->camera = camera;
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        SvSetCurrentEnv(env);
        queueBenchQuads(env);
        env->Render(0xFFFFFFFFu, 1);
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    SvSetCurrentEnv(nullptr);
    env->camera = nullptr;
    env->Release();
    camera->Release();
}
BENCHMARK(BM_EnvRender256)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
