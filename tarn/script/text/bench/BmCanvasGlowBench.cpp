// The worst glow filter of the canvas: radius 16 and bloom power 8 with the overlay frame on,
// about a thousand sprites. "Commands" measures planning the passes and writing their GE
// commands and vertices into the frame's list; "OnTheGe" measures the software GE executing that
// list (the frame's end and flip). "frame_share" is the time as a share of one frame at 30
// frames a second; building the commands must stay below 0.1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "tarn/framework/KdSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/script/text/BmCanvasData.h"
#include "tarn/script/text/BmCanvasFilter.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/SvTexImage.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvTextureLookup.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

const SvTexImage* firstImage(const SvObject* texture) {
    const SvTexImage* image = nullptr;
    const SvClutImage* clut = nullptr;
    return texture && SvTextureLookup(texture, 0, &image, &clut) ? image : nullptr;
}

struct Glow {
    std::unique_ptr<tarnfix::GuestBuffer> block;
    uint32_t scratchSize = 0x10000;
    std::unique_ptr<tarnfix::GuestBuffer> scratch;
    SvTexture* frame = nullptr;
    SvTexture* glow = nullptr;
    SvTexImage a{}, b{};
    CanvasFilterSurfaces surfaces{};
    CanvasData canvas{};
    FilterRecord filter{};
    std::unique_ptr<CanvasFilterPlan> plan = std::make_unique<CanvasFilterPlan>();

    bool start() {
        kdtest::startHost(0);
        YqLogSetOutputLevel(0);
        const SvSystemConfig sv{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
        block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&sv));
        SvLinkObjectLayer();
        SvLinkTextureLayer();
        YqInstallGraphicsHooks();
        scratch = std::make_unique<tarnfix::GuestBuffer>(scratchSize);
        SvProcessStartup(&scratchSize, scratch->data());
        if (!SvSystemInit(&sv, block->data()))
            return false;
        frame = new SvTexture(512, 512, int32_t(0xF2000001u), nullptr, 0);
        glow = new SvTexture(128, 64, int32_t(0xF6000002u), nullptr, 0);
        surfaces.frame = firstImage(frame);
        surfaces.glow = firstImage(glow);
        if (!surfaces.frame || !surfaces.glow || !BmCanvasWorkSurfaces(*surfaces.glow, &a, &b))
            return false;
        surfaces.workA = &a;
        surfaces.workB = &b;
        surfaces.overlay = surfaces.glow;  // any 32-bit image stands in for the overlay frame
        BmCanvasDefaultCanvas(&canvas);
        canvas.frameMode = 1;
        filter = canvas.filter;
        filter.level = 16.0f;
        filter.bloomPower = 8.0f;
        return true;
    }
    void stop() {
        frame->Release();
        glow->Release();
        SvSystemTerm();
        SvProcessShutdown();
        SvSetObjectLayer(nullptr);
        SvSetTextureLayer(nullptr);
        YqSetDefaultHeap(nullptr);
        KdSystemDestroyHeap();
    }
};

using Clock = std::chrono::steady_clock;

// Runs frames of the glow; `built` and `executed` sum the two halves' times.
void run(benchmark::State& state, bool measureGe) {
    Glow g;
    if (!g.start()) {
        state.SkipWithError("graphics start-up failed");
        return;
    }
    int32_t sprites = 0;
    for (auto _ : state) {
        SvBeginFrame();
        const Clock::time_point t0 = Clock::now();
        BmCanvasPlanFilter(g.filter, g.canvas, g.plan.get());
        BmCanvasRunFilter(*g.plan, g.surfaces);
        const Clock::time_point t1 = Clock::now();
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
        const Clock::time_point t2 = Clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>(measureGe ? t2 - t1 : t1 - t0).count());
        sprites = g.plan->spriteCount;
    }
    state.counters["sprites"] = sprites;
    state.counters["frame_share"] =
        benchmark::Counter(double(state.iterations()) / 30.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    g.stop();
}

void BM_GlowCommands(benchmark::State& state) {
    run(state, false);
}
// A fixed count: every frame also runs the GE, which the commands figure leaves out.
BENCHMARK(BM_GlowCommands)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

void BM_GlowOnTheGe(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_GlowOnTheGe)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();
