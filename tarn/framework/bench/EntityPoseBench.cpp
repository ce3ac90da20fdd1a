// One frame of 32 entities, each evaluating a 64-node pose blended from two motions and its node
// matrices, as the battle units do every frame. Reported as frames a second and as a multiple of
// the 30 frames a second the game runs at ("x_needed").
#include <benchmark/benchmark.h>

#include "tarn/framework/bench/BenchPlatform.h"

#include <cmath>
#include <memory>
#include <vector>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/system/SvMemorySegment.h"
#include "tools/tarnfixtures/ModelBuilder.h"

using namespace tarnfix;

namespace {

// Shared by the skeleton and the motions, so that there is one channel for each node. The set-up
// check also compares it with the entity's node count.
constexpr int kNodes = 64;
constexpr int kEntities = 32;

// A skeleton of four chains of 16 nodes under the root.
LodSpec skeleton() {
    LodSpec l;
    for (int i = 0; i < kNodes; ++i) {
        NodeSpec n;
        // Node 0 is the root. Nodes 1, 17, 33 and 49 give i % 16 == 1 and hang from it, while the
        // others follow their predecessor: 16 hangs from 15, but 17 starts a new chain. A parent's
        // index is therefore always lower than its child's.
        n.parent = i == 0 ? -1 : (i % 16 == 1 ? 0 : i - 1);
        n.t[1] = 0.5f;
        l.nodes.push_back(n);
    }
    return l;
}

// Every node turning about its own axis with four keys over 60 frames.
MotionSpec swing(float amount) {
    MotionSpec m;
    m.length = 60.0f;
    for (int i = 0; i < kNodes; ++i) {
        std::vector<std::pair<float, std::array<float, 7>>> keys;
        for (int k = 0; k < 4; ++k) {
            // Adding i and k shifts the swing from node to node, so neighbouring channels do not
            // hold identical keys.
            const float a = amount * std::sin(float(i + k));
            // Keys fall on frames 0, 20, 40 and 60, the last one on the motion's length. The seven
            // values are a translation, equal to the node's own 0.5 offset, and a quaternion about
            // x. Sine and cosine of the same angle keep it at unit length: for i = 0, k = 1 and
            // amount 0.4, a is about 0.337 and the pair about 0.330 and 0.944.
            keys.push_back({20.0f * float(k), {0, 0.5f, 0, std::sin(a), 0, 0, std::cos(a)}});
        }
        m.channels.push_back(poseChannel(keys, 0xE000));
    }
    return m;
}

struct World {
    std::vector<uint8_t> scratch = std::vector<uint8_t>(256 * 1024);
    // Members are destroyed in reverse order, so the model and motions below go before the buffers
    // whose chunks they were built from.
    std::unique_ptr<GuestBuffer> modelData, walkData, runData;
    std::unique_ptr<SvModel> model;
    std::unique_ptr<SvMotion> walk, run;
    TaskSystem* system = nullptr;
    std::vector<KdEntity*> entities;

    World() {
        benchPlatform();
        SvObjectManager::ClearInstance();
        SvObjectManager::Create(nullptr);
        SvScratchInit(scratch.data(), uint32_t(scratch.size()));
        modelData = std::make_unique<GuestBuffer>(build(hmdl({skeleton()}), false));
        walkData = std::make_unique<GuestBuffer>(build(hmot(swing(0.4f)), false));
        runData = std::make_unique<GuestBuffer>(build(hmot(swing(0.9f)), false));
        model = std::make_unique<SvModel>(modelData->as<SvChunkHeader>(), 0);
        walk = std::make_unique<SvMotion>(walkData->as<SvChunkHeader>());
        run = std::make_unique<SvMotion>(runData->as<SvChunkHeader>());
        system = new TaskSystem(0);
        Task* root = new Task(system);
        for (int i = 0; i < kEntities; ++i) {
            auto* e = new KdEntity(root);
            e->SetModel(model.get());
            e->SetMotion(walk.get());
            entities.push_back(e);
        }
    }
};

void BM_EntityPoses32(benchmark::State& state) {
    // Built on the first entry, outside the timed loop, and reused by later entries.
    static World w;
    if (!w.model->IsCreated() || !w.walk->IsCreated() || w.entities[0]->GetNodeCount() != kNodes) {
        state.SkipWithError("model set-up failed");
        return;
    }
    float frame = 0.0f;
    for (auto _ : state) {
        // Steps through 1 to 59 and then 0: at 59 the next value would be 60, the motion's length,
        // so it restarts.
        frame = frame + 1.0f >= 60.0f ? 0.0f : frame + 1.0f;
        for (int i = 0; i < kEntities; ++i) {
            KdEntity* e = w.entities[size_t(i)];
            // The walk is offset by the entity's index, so at frame 10 entity 5 is set to 15. The
            // entities therefore do not repeat one another's work on the same frame.
            e->SetFrame(frame + float(i));
            // The run is mixed in after the walk's frame is set and before the matrices are made,
            // so the matrices come from the blended pose. Note that its frame has no per-entity
            // offset.
            e->BlendMotion(w.run.get(), frame, 0.5f);
            e->UpdateMatrices();
            // Using a value from the last node's matrix keeps the compiler from dropping the work
            // as unused.
            benchmark::DoNotOptimize(e->GetNodeMatrices()->matrices[kNodes - 1].m[3][0]);
        }
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // One iteration is a whole frame of 32 entities. At 300 iterations a second this gives 300 /
    // 30 = 10.
    state.counters["x_needed"] =
        benchmark::Counter(double(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EntityPoses32)->Unit(benchmark::kMicrosecond);

}  // namespace
