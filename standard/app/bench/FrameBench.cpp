// One frame of the running program (AppSystem::Frame) with 500 extra tasks (each with two
// nodes) and 2,000 sorted draw objects in scene slot 4: the mission and task update, the scene
// begin, the task draws that link the objects, the scene draw with the radix sort of layers
// 11-13, and the GE frame on the platform's GE. Reported as frames per second and as a ratio of
// the 30 frames per second the game needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "standard/app/AppSystem.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/app/bench/BenchPlatform.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

namespace {

constexpr int kTasks = 500;
constexpr int kObjects = 2000;
constexpr int kObjectsPerTask = kObjects / kTasks;
constexpr int kBenchSlot = 4;

uint32_t gKeySeed = 12345;

class BenchObject : public SceneObject {
  public:
    BenchObject() : SceneObject(11 + static_cast<int>((gKeySeed >> 8) % 3)) {
        gKeySeed = gKeySeed * 1664525u + 1013904223u;
        key_ = gKeySeed;
    }
    uint32_t GetSortKey() const override { return key_; }
    void Draw() override { benchmark::DoNotOptimize(key_); }

  private:
    uint32_t key_;
};

class BenchNode : public TaskNode {
  public:
    using TaskNode::TaskNode;
    void Tick() override { ++ticks; }
    int ticks = 0;
};

class BenchTask : public TaskBase {
  public:
    BenchTask(int32_t row, int32_t arg, int32_t list, CHeap* heap, int32_t cr, int32_t ca)
        : TaskBase(row, arg, list, heap, cr, ca) {
        sceneMask = 1u << kBenchSlot;
    }
    void Update() override { counter += static_cast<int>(timeScale * 2.0f); }
    void Draw(int) override {
        for (BenchObject* o : objects) {
            gSceneManager->LinkObject(o);
        }
    }
    std::vector<BenchObject*> objects;
    int counter = 0;
};

void BM_FrameWithTasksAndSortedObjects(benchmark::State& state) {
    if (!benchplatform::FreshPlatform()) {
        state.SkipWithError("the bench disc could not be written");
        return;
    }
    benchplatform::RunStartedApp(state, [&](AppSystem& app) {
        std::vector<BenchTask*> tasks;
        auto objects = std::make_unique<BenchObject[]>(kObjects);
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            gSceneManager->CreateScene(kBenchSlot);
            for (int i = 0; i < kTasks; ++i) {
                auto* t = new BenchTask(0, 0, i % 5, MemRootHeap(kHeapInstance), -1, -1);
                t->AddNode<BenchNode>(nullptr);
                t->AddNode<BenchNode>(nullptr);
                for (int k = 0; k < kObjectsPerTask; ++k) {
                    t->objects.push_back(&objects[static_cast<size_t>(i * kObjectsPerTask + k)]);
                }
                tasks.push_back(t);
            }
        }
        for (auto _ : state) {
            app.Frame();
        }
        {
            HeapScope scope(MemRootHeap(kHeapInstance));
            for (BenchTask* t : tasks) {
                gTaskManager->DestroyTask(t);
            }
            gSceneManager->DestroyScene(kBenchSlot);
        }
    });
    benchplatform::RemoveBenchRoot();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithTasksAndSortedObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
