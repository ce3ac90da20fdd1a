// One effect of 32 entities x 8 elements x 8 test nodes, updated and drawn per iteration; the
// x_needed counter is the effects per second as a multiple of the 30 frames the game needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <new>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

namespace {

// Turns its element and sums what it draws.
float g_sum = 0.0f;
// The node does a little work in both update and draw, so both passes are measured and not only
// the walk over the tree.
class SpinNode : public FrNode {
  public:
    SpinNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d)
        : FrNode(c, e, b, d) {
        state |= kDrawable;
    }
    int32_t OnUpdate(SvMatrix* m, float dt) override {
        // 182.04445 is 65536 / 360, which turns degrees into angle units. A cell of 30 at a step
        // of 1/30 is 1 degree, truncated to 182 units.
        SvMtxRotateY(m, m, int32_t(FrCellFloat(params, 0) * dt * 182.04445f));
        m->m[3][1] += dt;
        return 0;
    }
    int32_t OnDraw(const SvMatrix* m, float) override {
        // Adding to a global that the benchmark reads at the end keeps the compiler from dropping
        // the draw work.
        g_sum += m->m[3][1] + m->m[0][0];
        return 0;
    }
};
int32_t spinType() {
    return 1;
}

void BM_EffectUpdateDraw(benchmark::State& state) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    tarnfix::GuestBuffer heapArea(size_t(1u << 20));
    // The heap object is built in place in stack storage, so nothing destroys it automatically;
    // its destructor is called by hand as the last step.
    alignas(YqHeap) unsigned char heapStorage[sizeof(YqHeap)];
    YqHeap* heap = new (heapStorage) YqHeap(heapArea.data(), uint32_t(heapArea.size()), 16);
    FrInitialize(heap);
    auto* registry = new FrNodeRegistry();
    FrSetRegistry(registry);
    FrRegisterNodeClass(registry, &FrNodeCreate<SpinNode>, &FrNodeDestroy<SpinNode>, &spinType,
                        uint32_t(sizeof(SpinNode)));
    using namespace tarnfix;
    FxLayer layer;
    // The nodes get rates of 30 to 37 degrees per time unit. With the loops below this makes 32 x
    // 8 x 8 = 2048 nodes.
    for (int n = 0; n < 8; ++n)
        layer.nodes.push_back(FxNode{1, 0, 0.0f, -1.0f, {fxFloat(30.0f + float(n))}});
    FxElement el;
    el.layers = {layer};
    FxEntity en;
    for (int e = 0; e < 8; ++e)
        en.elements.push_back(el);
    FxEffect fx;
    for (int e = 0; e < 32; ++e)
        fx.entities.push_back(en);
    const Bytes bytes = buildNativeData({fx});
    GuestBuffer image(bytes);
    auto* library = new FrLibrary(image.data(), uint32_t(bytes.size()));
    auto* instance = new FrEffectInstance(1.0f);
    if (!instance || !instance->Start(library, 0, 0, nullptr)) {
        state.SkipWithError("effect did not start");
    } else {
        // One long step runs before the timed loop, so the cost of the first update stays out of
        // the result.
        instance->Update(nullptr, nullptr, nullptr, 0, 1.0f);
        for (auto _ : state) {
            instance->Update(nullptr, nullptr, nullptr, 0, 1.0f / 30.0f);
            instance->Draw();
        }
        benchmark::DoNotOptimize(g_sum);
        // Dividing by 30 before the rate is taken gives the multiple directly: 600 iterations in
        // two seconds are 600 / 30 / 2 = 10. UseRealTime makes that wall-clock time.
        state.counters["x_needed"] =
            benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
        // The count has to be read while the instance still exists.
        state.counters["nodes"] = double(FrGetLiveCount(FrLive::Node));
    }
    // The instance goes before the library it was started from, and the heap goes last because the
    // effect system was initialised on it.
    delete instance;
    delete library;
    delete registry;
    FrClearRegistry();
    FrShutdown();
    heap->~YqHeap();
}
BENCHMARK(BM_EffectUpdateDraw)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
