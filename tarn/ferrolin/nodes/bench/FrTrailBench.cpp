// The trails' and ribbons' sampling per frame: 16 ribbon trails (on their key curve) and 16
// blade trails with full histories of 64 samples and 64 points, and 16 ribbons of 64 points on
// 8 control points, each updated once per iteration as the element moves; x_needed is the
// iterations per second as a multiple of the 30 frames the game needs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/ferrolin/nodes/FrRibbonNode.h"
#include "tarn/ferrolin/nodes/FrTrailNodes.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

using tarnfix::cellFloat;

// Owns the guest memory of the run. The first 0x40000 bytes of the 8 MB area stay free for
// parameter cells and the rest becomes the YqHeap. The heap is built by placement new in raw
// storage, so nothing destroys it automatically: the destructor does it by hand, and only after
// FrShutdown, because the library was initialised over that heap.
struct Library {
    tarnfix::GuestBuffer area{size_t(8u << 20)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap;
    Library() {
        host::setLogLevel(host::LogLevel::Warning);
        host::resetKernel();
        guest::clearArena();
        heap = new (storage) YqHeap(area.data() + 0x40000, uint32_t(area.size() - 0x40000), 16);
        FrInitialize(heap);
    }
    ~Library() {
        FrShutdown();
        heap->~YqHeap();
    }
};

void BM_FrTrailAndRibbonSampling(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the nodes, camera and texture have been
    // released at the end of the function.
    Library lib;
    SvObjectManager::ClearInstance();
    SvObjectManager::Create(nullptr);
    SvTextureSurface* none[1] = {nullptr};
    auto* texture = new SvTexture(1, none);
    auto* camera = new SvCamera;
    camera->SetPosition(0, 5, 20);
    camera->SetTarget(0, 0, 0);
    // The builder gets exactly the bytes below the heap, so the two ranges must change together if
    // either grows.
    tarnfix::NodeCellBuilder cells(guest::toGuest(lib.area.data()), 0x40000);
    FrEffectContext context{};
    context.camera = camera;
    FrEntityBlock entity{};
    FrElementBlock element{};
    // The element keeps a pointer to this local array, which therefore has to live as long as the
    // nodes do.
    SvTexture* list[1] = {texture};
    element.textures = list;
    element.textureCount = 1;
    for (float& c : element.colour)
        c = 1.0f;
    std::vector<FrNode*> nodes;
    auto add = [&](FrNode* n) { nodes.push_back(n); };
    // Ribbon trails: history 63 + 1, 63 + 1 points, on the curve, side vectors per point.
    std::vector<uint32_t> ribbon(27, 0);
    // Cells are 32-bit words: cellFloat turns a float into such a word, integers go in as they
    // are, and indices not set here stay 0.
    ribbon[2] = cellFloat(-1.0f);
    ribbon[3] = cellFloat(10.0f);
    ribbon[4] = 63;
    ribbon[5] = 63;
    ribbon[6] = cellFloat(0.01f);
    ribbon[8] = 3;
    ribbon[9] = uint32_t(-1);
    ribbon[10] = cellFloat(1.0f);
    ribbon[12] = 1;
    for (int k = 17; k <= 20; ++k)
        ribbon[size_t(k)] = cellFloat(1.0f);
    ribbon[26] = 1;
    // Flags 2, start 0, end -1. One definition serves all 16 nodes of the class.
    const uint32_t ribbonDef = cells.Definition(2, 0.0f, -1.0f, cells.Cells(ribbon));
    // Blade trails: history 64, 64 points, extended at both ends.
    std::vector<uint32_t> blade(36, 0);
    blade[2] = cellFloat(-1.0f);
    blade[3] = cellFloat(10.0f);
    blade[4] = 63;
    blade[5] = 63;
    blade[8] = 3;
    blade[9] = blade[20] = uint32_t(-1);
    blade[16] = blade[27] = cellFloat(1.0f);
    blade[17] = blade[28] = 2;
    blade[18] = blade[29] = cellFloat(0.2f);
    blade[22] = cellFloat(2.0f);
    const uint32_t bladeDef = cells.Definition(2, 0.0f, -1.0f, cells.Cells(blade));
    // Ribbons: 64 points on 8 control points, in 4 segments.
    auto ref = [&](const std::vector<uint32_t>& r) { return cells.Words({20, cells.Cells(r)}); };
    std::vector<uint32_t> group = {cellFloat(0.1f), cellFloat(0.1f), cellFloat(0.1f)};
    // Four pairs after the three leading cells make 11 cells in a group.
    for (int ch = 0; ch < 4; ++ch) {
        group.push_back(cellFloat(0.5f));
        group.push_back(cellFloat(0.2f));
    }
    std::vector<std::vector<uint32_t>> controls;
    // The first cell runs evenly from 0 to 1 (i = 7 gives 7/7), the fourth from 0 to 7, and the
    // sixth alternates between 0 and 0.5.
    for (int i = 0; i < 8; ++i)
        controls.push_back({cellFloat(float(i) / 7.0f), 2, 0, cellFloat(float(i)), 0,
                            cellFloat(0.5f * float(i % 2)), 0, 0, 0, 0, 0, 0, 0, 0});
    const uint32_t band = cells.Cells(
        {63, cellFloat(0.0f), 4, cellFloat(1.0f), 3, 0, ref({cellFloat(0.5f), cellFloat(0.1f)}),
         ref(group), ref(group), ref(group), ref({cellFloat(0.0f), cellFloat(0.0f)}),
         ref({cellFloat(8.0f), cellFloat(8.0f)}), cells.KeyList(controls)});
    const uint32_t bandDef = cells.Definition(2, 0.0f, -1.0f, band);
    // Adds 3 x 16 = 48 nodes, with the classes interleaved, all on the same context, entity and
    // element.
    for (int i = 0; i < 16; ++i) {
        add(new FrRibbonTrailNode(&context, &entity, &element, FrPtr<const FrNodeDef>(ribbonDef)));
        add(new FrBladeTrailNode(&context, &entity, &element, FrPtr<const FrNodeDef>(bladeDef)));
        add(new FrRibbonNode(&context, &entity, &element, FrPtr<const FrNodeDef>(bandDef)));
    }
    SvMatrix m;
    SvMtxIdentity(&m);
    float t = 0.0f;
    auto frame = [&] {
        t += 1.0f;
        // The translation row follows a circle of radius 10 at 0.1 radian per frame: about 1 unit
        // of travel each frame and a full turn in about 63 frames.
        m.m[3][0] = 10.0f * std::sin(t * 0.1f);
        m.m[3][2] = 10.0f * std::cos(t * 0.1f);
        for (FrNode* n : nodes) {
            // The node's clock is moved by the caller before the tick, which receives the same
            // step.
            n->time += 1.0f;
            FrNodeTick(n, &m, 1.0f);
        }
    };
    for (int i = 0; i < 80; ++i)  // fill the histories
        frame();
    // SkipWithError before the timed loop keeps its body from running, while the cleanup below
    // still runs.
    for (FrNode* n : nodes)
        if (n->flags & kFrBroken)
            state.SkipWithError("a node broke");
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(nodes.front());
    }
    state.counters["nodes"] = double(nodes.size());
    // kIsRate divides by the elapsed time, so 3000 iterations in one second give 3000 / 30 = 100.
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    // Nodes go first, since they were built on blocks that point to the camera and texture; the
    // object manager goes after both are released.
    for (FrNode* n : nodes)
        delete n;
    camera->Release();
    texture->Release();
    SvObjectManager::Destroy();
}
BENCHMARK(BM_FrTrailAndRibbonSampling)->UseRealTime();

}  // namespace
