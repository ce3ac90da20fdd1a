// One frame of a particle emitter with 1,000 particles: emitted, stepped by the update, then
// integrated and drawn as one billboard list of the primitive batch, rendered by the draw
// environment within a cleared and flipped frame. Reported as frames a second and as a multiple
// of the 30 frames a second the game runs at ("x_needed"; a tenth of a frame is x_needed >= 10).
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/ge/Ge.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/FrNode.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/node/EffectNodeParticles.h"
#include "tarn/sv/node/tests/NodeOwners.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/sv/texture/SvTextureSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

using tarnfix::cellFloat;

void BM_Particles1000(benchmark::State& state) {
    host::setLogLevel(host::LogLevel::Warning);
    host::resetKernel();
    guest::clearArena();
    host::resetGe();
    const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0x20000, 0x40000, 1024,
                                 0x10000, 0x200000, 0x40000, 0x10000, 256, 256}};
    auto block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
    tarnfix::GuestBuffer heapArea(size_t(1u << 20));
    alignas(YqHeap) unsigned char heapStorage[sizeof(YqHeap)];
    YqHeap* heap = new (heapStorage) YqHeap(heapArea.data(), uint32_t(heapArea.size()), 16);
    YqSetDefaultHeap(heap);
    SvLinkObjectLayer();
    SvLinkTextureLayer();
    YqInstallGraphicsHooks();
    static uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    SvProcessStartup(&scratchSize, scratch.data());
    if (!SvSystemInit(&config, block->data())) {
        state.SkipWithError("graphics start-up failed");
        SvProcessShutdown();
        YqSetDefaultHeap(nullptr);
        heap->~YqHeap();
        return;
    }
    // The node library's heap and the emitter's cells: a box of 1,000 particles with random
    // velocities, gravity, colour keys and a 4 x 4 animated sheet.
    tarnfix::GuestBuffer effectArea(0x60000);
    alignas(YqHeap) unsigned char effectStorage[sizeof(YqHeap)];
    YqHeap* effectHeap =
        new (effectStorage) YqHeap(effectArea.data(), uint32_t(effectArea.size()), 16);
    FrInitialize(effectHeap);
    tarnfix::GuestBuffer cellArea(0x4000);
    tarnfix::NodeCellBuilder cells(guest::toGuest(cellArea.data()), 0x4000);
    std::vector<uint32_t> c(59, 0);
    c[0] = 2;
    c[6] = c[7] = c[8] = cellFloat(4);
    c[9] = cellFloat(0.5f);
    c[10] = cellFloat(1.0f);
    c[13] = 1;
    c[11] = cellFloat(0.5f);
    c[19] = 1000;
    c[21] = 1000;
    for (int a = 0; a < 3; ++a) {
        c[29 + 2 * a] = cellFloat(-1);
        c[30 + 2 * a] = cellFloat(1);
    }
    c[39] = c[40] = cellFloat(-9.8f);
    c[44] = cellFloat(10);
    c[46] = cells.KeyList({{0, cellFloat(1), cellFloat(1), cellFloat(1), cellFloat(1)},
                           {cellFloat(1), cellFloat(1), 0, 0, 0}});
    c[48] = 1;
    c[51] = cellFloat(0.05f);
    c[52] = 1;
    c[53] = 4;
    c[56] = 15;
    const uint32_t def = cells.Definition(0, 0.0f, -1.0f, cells.Cells(c));
    SvTexture* texture = SvTextureCreate(64, 64, int32_t(0xF6000002u), nullptr);
    SvTexture* textures[1] = {texture};
    NodeOwners owners{{1, 1, 1, 1}, {1, 1, 1, 1}};
    owners.element.textures = textures;
    owners.element.textureCount = texture ? 1 : 0;
    auto* env = new SvEnv(256);
    auto* camera = new SvCamera;
    camera->SetPosition(0, 0, 40);
    env->camera = camera;
    SvMatrix m{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    int64_t drawn = 0;
    for (auto _ : state) {
        auto* n = owners.make<EffectNodeParticles>(def);
        SvBeginFrame();
        SvClearScreen();
        SvSetCurrentEnv(env);
        nodeStep(n, &m, 1.0f / 30.0f);
        n->OnDraw(&m, 0.0f);
        drawn += n->VertexCount();
        env->Render(0xFFFFFFFFu, 1);
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
        delete n;  // made with new: its storage goes too
    }
    if (drawn != int64_t(state.iterations()) * 1000)
        state.SkipWithError("not every particle was drawn");
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    SvSetCurrentEnv(nullptr);
    env->camera = nullptr;
    env->Release();
    camera->Release();
    if (texture)
        SvTextureRelease(texture);
    FrShutdown();
    effectHeap->~YqHeap();
    SvSystemTerm();
    SvProcessShutdown();
    SvSetObjectLayer(nullptr);
    YqSetDefaultHeap(nullptr);
    heap->~YqHeap();
}
BENCHMARK(BM_Particles1000)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
