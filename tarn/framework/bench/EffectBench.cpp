// Effect update cost per frame: 200 running instances stepped in one update pass.
#include <benchmark/benchmark.h>

#include "tarn/framework/bench/BenchPlatform.h"

#include <filesystem>
#include <fstream>

#include "platform/host/PlatformReset.h"
#include "platform/io/Io.h"
#include "tarn/framework/BmEffectManager.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/yq/YqFile.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/EffectDataBuilder.h"

namespace fs = std::filesystem;
using namespace tarnfix;

namespace {

// 200 instances of an effect that runs for as long as the benchmark does.
BmEffectManager* effects() {
    // Benchmark functions can be entered several times while the iteration count is being chosen.
    // The static pointer makes every entry share one manager, so no later call adds another 200
    // instances and breaks the count test in BM_EffectUpdateFrame.
    static BmEffectManager* made = nullptr;
    if (made)
        return made;
    benchPlatform();
    const fs::path dir = fs::temp_directory_path() / "tarn_effect_bench";
    fs::create_directories(dir);
    // Endless: one entity of one element with an empty layer.
    FxEntity entity;
    entity.elements = {FxElement{}};
    entity.elements[0].layers = {FxLayer{}};
    FxEffect effect;
    effect.number = 1;
    effect.entities = {entity};
    const Bytes fx = buildNativeData({effect});
    const Bytes res = buildResourceData({{1, {}}});
    // The stream is a temporary, destroyed at the end of the statement. The file is therefore
    // flushed and closed before the resource server asks for it.
    std::ofstream(dir / "fx.frd", std::ios::binary)
        .write(reinterpret_cast<const char*>(fx.data()), std::streamsize(fx.size()));
    std::ofstream(dir / "fx.frr", std::ios::binary)
        .write(reinterpret_cast<const char*>(res.data()), std::streamsize(res.size()));
    host::mapDevice("host0:", dir.string());
    YqFsCreateServer();
    // Names resolve in two steps: "fx+" stands for "host0:/", and "host0:" was mapped to the
    // temporary directory above. "fx+" with "fx.frd" thus reaches the file just written, so both
    // mappings have to precede CreateResource.
    YqFsAssign("fx+", 9, "host0:/", 1);
    auto* system = new TaskSystem(0);
    auto* top = new Task(system);
    auto* server = static_cast<ResourceServer*>(RcsvProcessCreate(top, "ResourceServer", 0, 0));
    const uint64_t data = server->CreateResource(kRcsvTypeNativeData, "fx+", "fx.frd");
    const uint64_t textures = server->CreateResource(kRcsvTypeResourceData, "fx+", "fx.frr");
    auto* manager = new BmEffectManager(top);
    manager->LoadResource(data, textures, 0);
    // Loading advances as the file system and the task phases are stepped by hand. The limit of 30
    // rounds keeps a failed load from hanging here; it shows up later as a wrong instance count.
    for (int i = 0; i < 30 && !manager->CheckEnableResource(data); ++i) {
        YqFsUpdate();
        system->RunPhase1();
        system->RunPhase2();
        system->RunPhase4();
    }
    for (int i = 0; i < 200; ++i)
        manager->CreateEffectByParam(data, 1, 0, 1);
    return made = manager;
}

void BM_EffectUpdateFrame(benchmark::State& state) {
    BmEffectManager* manager = effects();
    // An error set before the loop leaves it with no iterations, so a failed set-up yields no
    // timing.
    if (manager->GetInstanceCount() != 200)
        state.SkipWithError("instances not made");
    for (auto _ : state)
        manager->Phase2Begin();
    state.counters["instances"] = manager->GetInstanceCount();
}
BENCHMARK(BM_EffectUpdateFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
