// One match frame of 23 human figures: each steps its motion (a second motion blended over
// it), chooses its level of detail, is posed (22 nodes) and builds its 20-matrix palette and
// links its body, head and ground model into the scene. "x_30fps" is how many such frames fit in
// one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <new>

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
    const WqObject* skeleton = benchmodels::Skeleton();
    const WqMotion* run = benchmodels::Motion(benchmodels::kMotions, 0.0f);
    const WqMotion* kick = benchmodels::Motion(benchmodels::kMotions + 0x40000, 1.3f);
    HumanPartSet parts = {};
    for (uint32_t& s : parts.skeleton) {
        s = guest::toGuest(skeleton);
    }
    parts.headWidth = 1.0f;
    parts.height = 180;
    HumanFigure* figures[benchmodels::kFigures];
    WqMatrix places[benchmodels::kFigures];
    const uint32_t stride = (sizeof(HumanFigure) + 15) & ~15u;
    for (int f = 0; f < benchmodels::kFigures; ++f) {
        figures[f] = new (guest::toHost(kFiguresAt + f * stride)) HumanFigure;
        figures[f]->Setup(&parts);
        figures[f]->SetMotion(run);
        figures[f]->SetBlendMotion(kick);
        figures[f]->SetBlendEnable(1);
        figures[f]->mirror[0] = f & 1;
        places[f] = benchmodels::kIdentity;
        places[f].m[12] = static_cast<float>(f - 11) * 2.0f;
        places[f].m[14] = -40.0f - static_cast<float>(f);
        figures[f]->SetPlacementMatrix(&places[f]);
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 1.0f;
        for (HumanFigure* h : figures) {
            h->SetBlendFrames(t, t * 0.5f, 0.4f);
            h->StepMotion();
            h->UpdateLod();
            h->PrepareDraw();
        }
        benchmark::DoNotOptimize(figures[0]->WorldMatrix(0));
    }
    for (HumanFigure* h : figures) {
        h->Release();
        h->~HumanFigure();
    }
    ScreenSceneLinkSetSource(nullptr);
    state.counters["links"] = static_cast<double>(gLinks);
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HumanFiguresFrame)->UseRealTime();

}  // namespace
