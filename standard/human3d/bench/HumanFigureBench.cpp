// One match frame of 23 human figures: each steps its motion (a second motion blended over
// it), chooses its level of detail, is posed (22 nodes) and builds its 20-matrix palette and
// links its body, head and ground model into the scene. "x_30fps" is how many such frames fit in
// one 30 Hz frame.
#include <benchmark/benchmark.h>

#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqVisibility.h"

namespace {

constexpr uint32_t kFiguresAt = guest::kUserBase + 0x00400000;
int64_t gLinks = 0;

void BM_HumanFiguresFrame(benchmark::State& state) {
    host::resetPlatform();
    const int size[2] = {480, 272};
    wqInitScreen(size);
    WqMatrix proj;
    wqMatPerspective(&proj, 8192, 480.0f / 272.0f, 1.0f, 1000.0f);
    wqSetProjection(&proj, 0);
    wqSetClipRange(1.0f, 1000.0f);
    LightSet::SetWorldStack(nullptr);
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            ++gLinks;
        }
    });
    static benchmodels::Figures figures;
    figures.Make(kFiguresAt);
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        figures.Frame(t);
        benchmark::DoNotOptimize(figures.figure[0]->WorldMatrix(0));
    }
    figures.Release();
    ScreenSceneLinkSetSource(nullptr);
    state.counters["links"] = static_cast<double>(gLinks);
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HumanFiguresFrame)->UseRealTime();

}  // namespace
