// Per-frame costs of two level-10 servers: the resource server's phase 2 over 2,000 live
// resources, and one frame of the environment server's four root environments with root 1 drawn
// in two depth slices over 256 entries. Reported as a multiple of the 30 frames a second the
// game runs at ("x_needed"); each must stay under a tenth of a frame (x_needed of 10 or more).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/mem/GuestMemory.h"
#include "tarn/framework/EnvServer.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/bench/BenchPlatform.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/sv/SvSystem.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvEnv.h"
#include "tarn/sv/object/SvImmediate.h"
#include "tarn/sv/object/SvObjectLayer.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/object/bench/EnvBenchQuads.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqSystem.h"
#include "tools/tarnfixtures/ChunkBuilder.h"

namespace {

// Expects one iteration to stand for one game frame. The division by elapsed time is done by the
// kIsRate flag, so it must be called after the loop, when the iteration count is complete.
void rate(benchmark::State& state) {
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
}

void BM_ResourcePhase2Live2000(benchmark::State& state) {
    benchPlatform();
    auto* system = new TaskSystem(0);
    auto* server =
        static_cast<ResourceServer*>(RcsvProcessCreate(new Task(system), "ResourceServer", 0, 0));
    char name[32];
    for (int i = 0; i < 2000; ++i) {
        // Gives 2,000 distinct names, "r0000.bin" to "r1999.bin", so no two requests ask for the
        // same resource.
        std::snprintf(name, sizeof name, "r%04d.bin", i);
        server->EnableResource(server->CreateResource(kRcsvTypeNone, "bench+", name));
    }
    // One untimed pass comes first, and the check below requires that nothing is still loading
    // after it. The loop then measures the steady cost of live resources and not their start.
    server->Phase2Begin();
    if (server->GetResourceCount() != 2000 || server->IsLoading())
        state.SkipWithError("resources not loaded");
    for (auto _ : state)
        server->Phase2Begin();
    rate(state);
    // The ids returned by CreateResource were not kept. This loop relies on the new server having
    // numbered its resources 1 to 2000 in order.
    for (uint64_t id = 1; id <= 2000; ++id)
        server->DestroyResource(id);
    delete system;
}
BENCHMARK(BM_ResourcePhase2Live2000)->UseRealTime();

void BM_EnvServerFrameSplit256(benchmark::State& state) {
    benchPlatform();
    KdSystemSetConfigTable(GameApplicationConfigTable());
    const SvSystemConfig config{{480, 272, 3, 256, 0, 0x426FC28F, 2, 0, 0, 1024, 0x10000, 0x200000,
                                 0x40000, 0x10000, 256, 256}};
    // The graphics system works inside this block, whose size depends on the configuration. It is
    // a local owner, so it is released after SvSystemTerm has run at the end of the function.
    auto block = std::make_unique<tarnfix::GuestBuffer>(SvSystemGetWorkSize(&config));
    SvLinkObjectLayer();
    YqInstallGraphicsHooks();
    static uint32_t scratchSize = 0x10000;
    tarnfix::GuestBuffer scratch(scratchSize);
    SvProcessStartup(&scratchSize, scratch.data());
    if (!SvSystemInit(&config, block->data())) {
        state.SkipWithError("graphics start-up failed");
        // At this point there is no task system or server yet, so the process start-up is the one
        // step to undo.
        SvProcessShutdown();
        return;
    }
    auto* system = new TaskSystem(0);
    auto* server = new EnvServer(new Task(system));
    server->cameraB->SetPosition(0, 0, 40);
    // Both passes are switched on along with the split, so a frame includes the cost of drawing
    // the two slices.
    server->splitEnabled = server->nearPassEnabled = server->farPassEnabled = 1;
    server->splitDistance = 30.0f;
    server->splitOverlap = 2.0f;
    KdEnv* env = server->GetRoot(1);
    for (auto _ : state) {
        SvBeginFrame();
        SvClearScreen();
        // The environment is made current and its quads are queued before RenderAll, which has to
        // find them there. This is repeated for every frame, inside the begin and end calls.
        SvSetCurrentEnv(env);
        queueBenchQuads(env);
        server->RenderAll();
        SvEndFrame();
        SvFrameFlip();
        SvFinishFrame();
    }
    rate(state);
    // The current environment belongs to the server, so it is cleared before the task system is
    // deleted and no pointer to a dead environment stays behind. The object manager then gets an
    // update while the graphics system is still up, and the start-up calls are undone in reverse
    // order.
    SvSetCurrentEnv(nullptr);
    delete system;
    SvObjectManager::Update();
    SvSystemTerm();
    SvProcessShutdown();
}
// With real time, the rate is taken from wall-clock time, so time spent waiting counts against
// x_needed as well.
BENCHMARK(BM_EnvServerFrameSplit256)->UseRealTime();

}  // namespace
