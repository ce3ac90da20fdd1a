// One match frame of 23 human figures: each steps its motion (a second motion blended over
// it), chooses its level of detail, is posed (22 nodes) and builds its 20-matrix palette and
// links its body, head and ground model into the scene. The second benchmark draws one figure:
// stepped, posed and linked, its objects drawn into list memory and the list run on the
// software GE. "x_30fps" is how many such frames fit in one 30 Hz frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/LightSet.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "standard/wq/wqVisibility.h"
#include "tools/stdfixtures/FigureFixtures.h"

namespace {

constexpr uint32_t kFiguresAt = guest::kUserBase + 0x00400000;
int64_t gLinks = 0;

void BM_HumanFiguresFrame(benchmark::State& state) {
    host::resetPlatform();
    benchmodels::SetUpScreen(1000.0f);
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

constexpr uint32_t kBodiesAt = guest::kUserBase + 0x00800000;
constexpr uint32_t kList = guest::kUserBase + 0x00C00000;
constexpr uint32_t kListSize = 0x00100000;
std::vector<SceneObject*> gScene;

void BM_HumanFigureDrawnOnTheGe(benchmark::State& state) {
    host::resetPlatform();
    sceGuInit();
    benchmodels::SetUpScreen(100.0f);
    wqInitLights();
    static WqMatrix palette[32];
    wqSetMatrixPaletteBuffer(palette, 32);
    ScreenSceneLinkSetSource([](const IntrusiveList& objects) {
        for (ListLink* l = objects.first; l != nullptr; l = l->next) {
            gScene.push_back(l->Get<SceneObject>());
        }
    });
    // The three levels' bodies of the figure golden images; level 0 drawn, 4 m away.
    HumanPartSet parts = {};
    const float widths[3] = {1.0f, 0.7f, 0.45f};
    for (uint32_t level = 0; level < 3; ++level) {
        stdfix::ModelImageDesc image;
        image.chunks = {stdfix::modelObjectChunk(stdfix::treeFigure(widths[level]))};
        const stdfix::Bytes bytes = stdfix::modelImage(image);
        void* at = guest::toHost(kBodiesAt + 0x40000 * level);
        std::memcpy(at, bytes.data(), bytes.size());
        const void* root = nullptr;
        ModelFile::FindObject(&root, at, static_cast<uint32_t>(bytes.size()));
        parts.skeleton[level] = guest::toGuest(root);
    }
    parts.headWidth = 1.0f;
    parts.height = 180;
    auto* figure = new (guest::toHost(kFiguresAt)) HumanFigure;
    figure->Setup(&parts);
    figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
    figure->forceLod = 1;
    figure->forcedLod = 0;
    WqMatrix place;
    wqMatTranslation(&place, 0.0f, -1.8f, -4.0f);
    figure->SetPlacementMatrix(&place);
    static GuGeSink sink;
    ge::setRasterThreads(0);
    uint32_t bytes = 0;
    for (auto _ : state) {
        gScene.clear();
        figure->StepMotionAndPose();
        figure->UpdateLod();
        figure->PrepareDraw();
        bytes = benchmodels::DrawScene(&sink, gScene, kList, kListSize, 100.0f);
        benchmark::DoNotOptimize(host::geExecuteList(kList));
    }
    figure->Release();
    figure->~HumanFigure();
    wqSetMatrixPaletteBuffer(nullptr, 0);
    ScreenSceneLinkSetSource(nullptr);
    state.counters["list_bytes"] = bytes;
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HumanFigureDrawnOnTheGe)->UseRealTime();

}  // namespace
