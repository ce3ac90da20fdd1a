// One effect of 32 entities x 4 elements x 4 copies, each running 8 transform, producer and
// controller nodes (arc placement, spin, key rotation, random-speed scale, swing offset,
// position keys, a speed controller and an element speed node), updated and drawn per
// iteration; x_needed is the iterations per second as a multiple of the 30 frames the game
// needs.
#include <benchmark/benchmark.h>

#include <new>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/ferrolin/nodes/FrNodes.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

namespace {

using namespace tarnfix;

// Wraps each inner vector as a list and then wraps those lists in one outer list, so
// records({{fxInt(0)}}) is a list of one record with one cell.
FxCell records(const std::vector<std::vector<FxCell>>& rs) {
    std::vector<FxCell> items;
    for (const auto& r : rs)
        items.push_back(fxList(r));
    return fxList(items);
}

std::vector<FxNode> transformNodes() {
    const FxCell rotKeys = records({{fxFloat(0), fxFloat(90), fxFloat(0), fxInt(1), fxFloat(1),
                                     fxFloat(2), fxInt(0), fxInt(1), fxInt(-1)},
                                    {fxFloat(0), fxFloat(0), fxFloat(0), fxInt(2), fxFloat(2),
                                     fxFloat(2), fxInt(0), fxInt(1), fxInt(-1)}});
    const FxCell posKeys =
        records({{fxFloat(1), fxFloat(0), fxFloat(0), fxInt(0), fxFloat(1), fxFloat(1), fxInt(0),
                  fxInt(0), fxInt(0), fxInt(1), fxInt(-1)},
                 {fxFloat(0), fxFloat(1), fxFloat(0), fxInt(0), fxFloat(1), fxFloat(1), fxInt(0),
                  fxInt(0), fxInt(0), fxInt(1), fxInt(-1)}});
    // Order matters at the end of this list: the 701 controller feeds input 0 of the next node
    // that is not a controller, so it has to stand before the 650 node. Its speed of 0.01 is
    // limited in mode 1 to 0.5..1.5.
    return {
        FxNode{60, 0, 0.0f, -1.0f, {fxInt(1), fxInt(0), fxInt(0), fxFloat(5), fxInt(1)}},
        FxNode{22, 0, 0.0f, -1.0f, {fxFloat(10), fxFloat(20), fxFloat(30), fxInt(1)}},
        FxNode{28, 0, 0.0f, -1.0f, {rotKeys, fxInt(0)}},
        FxNode{44,
               0,
               0.0f,
               -1.0f,
               {fxFloat(0.1f), fxFloat(0.1f), fxFloat(0.1f), fxFloat(0.3f), fxFloat(0.3f),
                fxFloat(0.3f), fxInt(0), fxInt(0), fxInt(0)}},
        FxNode{6,
               0,
               0.0f,
               -1.0f,
               {fxFloat(2), fxFloat(-1), fxFloat(1), fxFloat(0), fxFloat(0), fxFloat(-1),
                fxFloat(1), fxFloat(0), fxInt(0), fxInt(0), fxInt(-1)}},
        FxNode{8, 0, 0.0f, -1.0f, {posKeys, fxInt(0)}},
        FxNode{701,
               0,
               0.0f,
               -1.0f,
               {records({{fxInt(0)}}), fxFloat(0.01f), fxInt(0), fxInt(1), fxFloat(0.5f),
                fxFloat(1.5f)}},
        FxNode{650, 0, 0.0f, -1.0f, {}},
    };
}

void BM_FrTransformNodesUpdateDraw(benchmark::State& state) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    GuestBuffer heapArea(size_t(4u << 20));
    // Raw storage for the heap, which is built by placement new and so needs the explicit
    // destructor call at the end of the function.
    alignas(YqHeap) unsigned char heapStorage[sizeof(YqHeap)];
    YqHeap* heap = new (heapStorage) YqHeap(heapArea.data(), uint32_t(heapArea.size()), 16);
    FrInitialize(heap);
    auto* registry = new FrNodeRegistry();
    FrSetRegistry(registry);
    // This list has to cover the types used in transformNodes. A type for which no class is found
    // is left out of the registry.
    for (int32_t t : {6, 8, 22, 28, 44, 60, 650, 701}) {
        const FrNodeClassDesc* c = FrNodesFindClass(t);
        if (c)
            FrRegisterNodeClass(registry, c->create, c->destroy, c->typeFn, c->size);
    }
    // Four copies of each element give 32 entities x 4 elements x 4 copies x 8 nodes = 4096 nodes
    // when the whole effect is running.
    FxElement el;
    el.count = 4;
    el.layers = {{0, 0, transformNodes()}};
    FxEntity en;
    for (int e = 0; e < 4; ++e)
        en.elements.push_back(el);
    FxEffect fx;
    for (int e = 0; e < 32; ++e)
        fx.entities.push_back(en);
    // The effect is serialised to bytes and then placed in guest memory, where the library is
    // built on it. The image is a local of the function, so it outlives the library deleted below.
    const Bytes bytes = buildNativeData({fx});
    GuestBuffer image(bytes);
    auto* library = new FrLibrary(image.data(), uint32_t(bytes.size()));
    auto* instance = new FrEffectInstance(1.0f);
    // A failed start skips the timed loop but still reaches the shared cleanup after the branch.
    if (!instance->Start(library, 0, 0, nullptr)) {
        state.SkipWithError("effect did not start");
    } else {
        // One update with a full time unit runs before timing, so the work of the first update is
        // not measured.
        instance->Update(nullptr, nullptr, nullptr, 0, 1.0f);
        for (auto _ : state) {
            // Thirty iterations move the effect on by one time unit, and each one pays for both an
            // update and a draw.
            instance->Update(nullptr, nullptr, nullptr, 0, 1.0f / 30.0f);
            instance->Draw();
        }
        state.counters["x_needed"] =
            benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        // Read while the instance is alive, because its nodes are what is being counted.
        state.counters["nodes"] = double(FrGetLiveCount(FrLive::Node));
    }
    // The instance goes before the library it was started from, and the heap is destroyed last,
    // after FrShutdown.
    delete instance;
    delete library;
    delete registry;
    FrClearRegistry();
    FrShutdown();
    heap->~YqHeap();
}
BENCHMARK(BM_FrTransformNodesUpdateDraw)->UseRealTime();

}  // namespace
