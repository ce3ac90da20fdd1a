// One portrait photo and one emblem rebuild, each as a share of the 1/30 s frame
// ("x_30fps": how many fit in one frame). The photo: a figure drawn on the software GE as the
// studio draws its person, then the 3 x 3 filter of the 128 x 128 target into the 64 x 64 slot
// image. The emblem: the base, the four layers and the large and small emblem composed again.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/ge/Ge.h"
#include "platform/host/PlatformReset.h"
#include "platform/mem/GuestMemory.h"
#include "standard/core/AppGlobals.h"
#include "standard/human3d/EmblemComposer.h"
#include "standard/human3d/HumanFigure.h"
#include "standard/human3d/RenderTextureHumanPhoto.h"
#include "standard/human3d/bench/BenchModels.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/TextureManager.h"
#include "standard/ui/PaletteSlots.h"
#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"
#include "tools/stdfixtures/EmblemFixtures.h"
#include "tools/stdfixtures/FigureFixtures.h"

namespace {

// Two independent benchmarks share only the reporting of their counter. The photo one builds a
// figure once at a fixed guest address, then in each pass steps it, collects its scene objects in
// gScene, records a display list, executes it and filters the pixels read back from VRAM. The
// emblem one composes into heap objects and needs the memory manager running around it. Both undo
// their global hooks and pointers before returning, so a later run starts from a known state.
constexpr uint32_t kFigureAt = guest::kUserBase + 0x00400000;
constexpr uint32_t kBodyAt = guest::kUserBase + 0x00800000;
constexpr uint32_t kList = guest::kUserBase + 0x00C00000;
constexpr uint32_t kListSize = 0x00100000;
// Filled by the scene callback, which captures nothing and so can reach its result only through a
// global.
std::vector<SceneObject*> gScene;

void BM_OnePortraitPhoto(benchmark::State& state) {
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
    const HumanPartSet parts = benchmodels::TreeFigureParts(kBodyAt);
    // Placement new puts the figure in guest memory rather than on a heap, so the end of the
    // benchmark calls the destructor by hand and must not delete it.
    auto* figure = new (guest::toHost(kFigureAt)) HumanFigure;
    figure->Setup(&parts);
    figure->SetMotion(benchmodels::Motion(benchmodels::kMotions, 0.0f));
    figure->forceLod = 1;
    figure->forcedLod = 0;
    WqMatrix place;
    wqMatTranslation(&place, 0.0f, -0.9f, -2.0f);
    figure->SetPlacementMatrix(&place);
    static GuGeSink sink;
    ge::setRasterThreads(0);
    std::vector<uint8_t> target(128 * 128 * 4);
    std::vector<uint8_t> photo(64 * 64 * 4);
    const auto* frame = guest::toHost<const uint8_t>(guest::kVramBase);
    for (auto _ : state) {
        // The callback only appends, so without this each pass would also carry the objects of all
        // earlier ones.
        gScene.clear();
        figure->StepMotionAndPose();
        figure->UpdateLod();
        figure->PrepareDraw();
        benchmodels::DrawScene(&sink, gScene, kList, kListSize, 100.0f);
        // The list must have run before the copy below, which reads the drawn pixels straight from
        // VRAM.
        host::geExecuteList(kList);
        // The photo's corner of the frame, as the scene copies it into its target.
        for (int y = 0; y < 112; ++y) {
            // The frame has 512 pixels to a row and the target 128, at 4 bytes each. Row y = 0
            // starts at pixel 512 * 80 + 195 = 41155, byte 164620. Only 90 columns and 112 rows
            // are written; the rest of the target stays zero.
            std::memcpy(&target[size_t(512 * y)], frame + 4 * (512 * (80 + y) + 195), 90 * 4);
        }
        RenderTextureHumanPhoto::FilterPhoto(target.data(), photo.data());
        benchmark::DoNotOptimize(photo.data());
    }
    figure->Release();
    figure->~HumanFigure();
    wqSetMatrixPaletteBuffer(nullptr, 0);
    ScreenSceneLinkSetSource(nullptr);
    // kIsRate divides by the elapsed time: 600 passes in 2 s give 600 / 30 / 2 = 10 photos per
    // frame.
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnePortraitPhoto)->UseRealTime();

// Kept apart from its caller so that the heap scope closes before the memory manager is
// terminated.
void EmblemRebuilds(benchmark::State& state) {
    CHeap* heap = MemRootHeap(kHeapMode);
    HeapScope scope(heap);
    gTextureManager = new TextureManager;
    gPaletteSlots = new PaletteSlots;
    gPaletteSlots->LoadResidentFrom(nullptr, 0);
    const stdfix::Bytes parts = stdfix::sampleEmblemPartFile();
    void* data = MemAllocAligned(parts.size() + 16, 16);
    std::memcpy(data, parts.data(), parts.size());
    auto* file = new FileBase;
    file->SetData(data, static_cast<int32_t>(parts.size()));
    auto* composer = new EmblemComposer;
    auto* maker = new EditEmblemMaker;
    composer->Init(heap);
    maker->SetFiles(file, nullptr);
    maker->SetRenderer(composer);
    // Composes once outside the timing. The loop then starts at preset 0, so its first pass
    // already changes the design.
    maker->SetPreset(9);
    maker->Update();
    int32_t preset = 0;
    for (auto _ : state) {
        maker->SetPreset(preset);  // every layer dirty
        maker->Update();
        // Runs 0 to 19 and wraps, so no two passes in a row use the same preset.
        preset = (preset + 1) % 20;
        benchmark::DoNotOptimize(composer->LargeImage());
    }
    // The maker holds the composer and the file, so it goes before both. The part data is a
    // separate allocation and is freed here by hand.
    composer->Term();
    delete maker;
    delete composer;
    MemFree(data);
    delete file;
    delete gPaletteSlots;
    delete gTextureManager;
    gPaletteSlots = nullptr;
    gTextureManager = nullptr;
}

void BM_OneEmblemRebuild(benchmark::State& state) {
    host::resetPlatform();
    GetMemoryManager().Init();
    EmblemRebuilds(state);
    GetMemoryManager().Term();
    state.counters["x_30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneEmblemRebuild)->UseRealTime();

}  // namespace
