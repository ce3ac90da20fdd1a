// The particle system's update of 4,096 slots and the sprite particle node's integration of
// 1,024 live particles, each per iteration; x_needed is the iterations per second as a multiple
// of the 30 frames the game needs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/base/Log.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "tarn/ferrolin/Fr.h"
#include "tarn/ferrolin/nodes/FrPooledParticleNodes.h"
#include "tarn/ferrolin/nodes/FrSpriteParticleNode.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/texture/SvTexture.h"
#include "tarn/yq/YqHeap.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/NodeCellBuilder.h"

namespace {

using tarnfix::cellFloat;

// Sets up kernel, arena, heap and the effect library for one benchmark call. Google Benchmark may
// call a benchmark function several times while it settles on an iteration count, so each call has
// to build this state and tear it down again. Declare it first in the function: locals are
// destroyed in reverse order, so it then outlives everything built on it.
struct Library {
    tarnfix::GuestBuffer area{size_t(4u << 20)};
    alignas(YqHeap) unsigned char storage[sizeof(YqHeap)];
    YqHeap* heap;
    Library() {
        host::setLogLevel(host::LogLevel::Warning);
        host::resetKernel();
        guest::clearArena();
        // The heap starts 0x10000 bytes into the area and takes the rest, 4,194,304 - 65,536 =
        // 4,128,768 bytes. The node benchmarks build their definition cells in the 64 KiB before
        // it, so the two ranges must not overlap.
        heap = new (storage) YqHeap(area.data() + 0x10000, uint32_t(area.size() - 0x10000), 16);
        FrInitialize(heap);
    }
    ~Library() {
        // Shutdown comes first, while the heap given to FrInitialize still exists. The heap was
        // made by placement new, so its destructor has to be called by hand.
        FrShutdown();
        heap->~YqHeap();
    }
};

// kIsRate divides the value by the elapsed seconds: 3,000 iterations in one second give 3000 / 30
// = 100, a hundred times the needed speed. Call it after the timed loop, when the iteration count
// is final.
void rate(benchmark::State& state) {
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
}

void BM_FrParticleSystemUpdate(benchmark::State& state) {
    Library lib;
    FrParticleSetup s;
    // Clears the whole setup so that a field not assigned below is zero and not stack garbage.
    std::memset(&s, 0, sizeof s);
    s.slotCount = 4096;
    s.spawnWindow = 2.0f;
    s.lifeMean = 2.0f;
    s.lifeSpread = 0.5f;
    s.ringRadius = 3.0f;
    s.velocityMode = 1;
    s.radialSpeed = 2.0f;
    s.radialSpeedSpread = 1.0f;
    s.elevation = 45.0f;
    s.elevationSpread = 20.0f;
    s.acceleration[1] = -1.0f;
    s.drag = 0.5f;
    s.spinSpeed = 90.0f;
    s.frameLayout = 1;
    s.frameCount = 16;
    s.frameDuration = -1.0f;
    s.sizeMean = 1.0f;
    s.sizeGrowth = 0.2f;
    s.rotationSpeed = 30.0f;
    for (int i = 0; i < 4; ++i)
        s.colour0[i] = s.colour1[i] = s.colour3[i] = 1.0f;
    s.fadeIn = s.fadeOut = 0.3f;
    // The size is computed from the setup, so the fields must be filled in before this call.
    auto* sys = static_cast<FrParticleSystem*>(FrAlloc(FrParticleSystemSize(&s)));
    if (!sys) {
        state.SkipWithError("no memory");
        return;
    }
    FrParticleSystemInit(sys, &s, 0);
    SvMatrix m;
    SvMtxIdentity(&m);
    float t = 0.0f;
    // Only this loop is timed. The update receives the running total t, not a step, so t has to
    // advance by 1/30 s before each call.
    for (auto _ : state) {
        t += 1.0f / 30.0f;
        FrParticleSystemUpdateStill(sys, &m, t);
        benchmark::DoNotOptimize(sys->vertices[0]);
    }
    // Read once after the loop, so it shows the count left by the last update, not an average.
    state.counters["live"] = double(sys->liveCount);
    rate(state);
    FrFree(sys);
}
// With real time, rate() divides by wall-clock seconds, not CPU time.
BENCHMARK(BM_FrParticleSystemUpdate)->UseRealTime();

void BM_FrSpriteParticleIntegration(benchmark::State& state) {
    Library lib;
    SvObjectManager::ClearInstance();
    SvObjectManager::Create(nullptr);
    SvTextureSurface* none[1] = {nullptr};
    auto* texture = new SvTexture(1, none);
    tarnfix::NodeCellBuilder cells(guest::toGuest(lib.area.data()), 0x10000);
    // Cells are addressed by index and start at zero; float values pass through cellFloat because
    // the cells are uint32_t.
    std::vector<uint32_t> c(56, 0);
    c[2] = c[3] = 1024;
    c[8] = c[10] = cellFloat(1.0f);
    c[9] = c[11] = cellFloat(2.0f);
    c[13] = 1;
    c[14] = cells.KeyList(
        {{0, cellFloat(1), cellFloat(1)}, {cellFloat(4), cellFloat(2), cellFloat(3)}});
    c[15] = 1;
    c[18] = 1024;
    c[21] = 1;
    c[23] = cellFloat(360.0f);
    c[24] = 1;
    c[26] = cellFloat(-1.0f);
    c[27] = c[29] = c[31] = cellFloat(1.0f);
    c[37] = cellFloat(-0.5f);
    c[41] = cellFloat(1e9f);
    c[42] = cells.KeyList(
        {{0, cellFloat(1), 0, 0, cellFloat(1)}, {cellFloat(3), 0, 0, cellFloat(1), cellFloat(0)}});
    c[43] = 1;
    c[44] = 1;
    c[47] = cellFloat(0.1f);
    c[48] = 1;
    c[49] = 4;
    c[52] = 15;
    const uint32_t def = cells.Definition(2, 0.0f, -1.0f, cells.Cells(c));
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    element.texture = texture;
    SvTexture* list[1] = {texture};
    element.textures = list;
    element.textureCount = 1;
    auto* node = new FrSpriteParticleNode(&context, &entity, &element, FrPtr<const FrNodeDef>(def));
    SvMatrix m;
    SvMtxIdentity(&m);
    // The node's time is advanced by hand before each tick.
    for (int i = 0; i < 2; ++i) {
        node->time += 1.0f / 30.0f;
        FrNodeTick(node, &m, 1.0f / 30.0f);
    }
    // There is no return here: after SkipWithError the timed loop runs zero iterations and the
    // cleanup below still takes place.
    if (node->LiveCount() != 1024)
        state.SkipWithError("the pool did not fill");
    for (auto _ : state) {
        // The step goes in through this field while OnDraw gets a dt of 0. Setting it before each
        // draw gives every iteration the same 1/30 s.
        node->pendingStep = 1.0f / 30.0f;
        node->OnDraw(&m, 0.0f);  // no draw environment: the particles step alone
        benchmark::DoNotOptimize(node->liveHead);
    }
    state.counters["live"] = double(node->LiveCount());
    rate(state);
    // The node goes before the texture it was given, and the object manager goes last.
    delete node;
    texture->Release();
    SvObjectManager::Destroy();
}
BENCHMARK(BM_FrSpriteParticleIntegration)->UseRealTime();

}  // namespace
// The same measurement for the quad particle node, which must fill its 1,024 slots in a single
// tick and takes its step through lastStep.
void BM_FrQuadParticleIntegration(benchmark::State& state) {
    Library lib;
    SvObjectManager::ClearInstance();
    SvObjectManager::Create(nullptr);
    SvTextureSurface* none[1] = {nullptr};
    auto* texture = new SvTexture(1, none);
    tarnfix::NodeCellBuilder cells(guest::toGuest(lib.area.data()), 0x10000);
    // This layout differs from the sprite node's: 360.0f sits in cell 35 here and in cell 23
    // there, so indices can't be carried over.
    std::vector<uint32_t> c(68, 0);
    c[7] = 1;  // on a sphere
    c[15] = cellFloat(2.0f);
    c[19] = c[21] = cellFloat(1.0f);
    c[20] = c[22] = cellFloat(2.0f);
    c[24] = 1;
    c[25] = cells.KeyList(
        {{0, cellFloat(1), cellFloat(1)}, {cellFloat(4), cellFloat(2), cellFloat(3)}});
    c[28] = 3;
    c[29] = 1024;
    c[30] = cellFloat(0.01f);
    c[31] = 1024;
    c[34] = 0;
    c[35] = cellFloat(360.0f);
    c[37] = 1;
    c[44] = cellFloat(1.0f);
    c[45] = cellFloat(2.0f);
    c[48] = c[49] = cellFloat(-0.5f);
    c[53] = cellFloat(1e9f);
    c[55] = cells.KeyList(
        {{0, cellFloat(1), 0, 0, cellFloat(1)}, {cellFloat(3), 0, 0, cellFloat(1), cellFloat(0)}});
    c[56] = 1;
    c[57] = 1;
    c[60] = cellFloat(0.1f);
    c[61] = 1;
    c[62] = 4;
    c[65] = 15;
    const uint32_t def = cells.Definition(2, 0.0f, -1.0f, cells.Cells(c));
    FrEffectContext context{};
    FrEntityBlock entity{};
    FrElementBlock element{};
    SvTexture* list[1] = {texture};
    element.textures = list;
    element.textureCount = 1;
    auto* node = new FrQuadParticleNode(&context, &entity, &element, FrPtr<const FrNodeDef>(def));
    SvMatrix m;
    SvMtxIdentity(&m);
    node->time += 1.0f / 30.0f;
    FrNodeTick(node, &m, 1.0f / 30.0f);
    if (node->LiveCount() != 1024)
        state.SkipWithError("the pool did not fill");
    for (auto _ : state) {
        node->lastStep = 1.0f / 30.0f;
        node->OnDraw(&m, 0.0f);  // no draw environment: the particles step alone
        benchmark::DoNotOptimize(node->live);
    }
    state.counters["live"] = double(node->LiveCount());
    rate(state);
    delete node;
    texture->Release();
    SvObjectManager::Destroy();
}
BENCHMARK(BM_FrQuadParticleIntegration)->UseRealTime();

BENCHMARK_MAIN();
