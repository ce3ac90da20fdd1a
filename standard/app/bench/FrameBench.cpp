// One frame of the application frame with 500 tasks (each with two nodes) and 2,000 sorted
// draw objects in scene slot 4: the mission and task update, the scene begin, the task draws
// that link the objects, and the scene draw with the radix sort of layers 11-13. The GE is a
// device that records nothing, so the figure is the frame's own CPU cost. Reported as frames per
// second and as a ratio of the 30 frames per second the game needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "standard/app/GameFlowRequest.h"
#include "standard/app/MissionManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskBase.h"
#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

namespace {

constexpr int kTasks = 500;
constexpr int kObjects = 2000;
constexpr int kObjectsPerTask = kObjects / kTasks;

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
        sceneMask = 1u << 4;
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

// The task manager has one task per row: the benchmark's tasks are built directly and linked
// into the five priority lists through the manager's registration, as created tasks are.
struct World {
    World() {
        host::resetMemoryBlocks();
        GetMemoryManager().Init();
        HeapScope scope(MemRootHeap(kHeapInstance));
        gGameFlowRequest = new GameFlowRequest;
        gMissionManager = new MissionManager;
        gTaskManager = new TaskManager;
        gSceneManager = new SceneManager;
        gSceneManager->CreateScene(4);
        objects = std::make_unique<BenchObject[]>(kObjects);
        for (int i = 0; i < kTasks; ++i) {
            auto* t = new BenchTask(0, 0, i % 5, MemRootHeap(kHeapInstance), -1, -1);
            t->AddNode<BenchNode>(nullptr);
            t->AddNode<BenchNode>(nullptr);
            for (int k = 0; k < kObjectsPerTask; ++k) {
                t->objects.push_back(&objects[static_cast<size_t>(i * kObjectsPerTask + k)]);
            }
            tasks.push_back(t);
        }
        gTaskManager->Update();  // initialises them all
    }
    ~World() {
        HeapScope scope(MemRootHeap(kHeapInstance));
        for (BenchTask* t : tasks) {
            gTaskManager->DestroyTask(t);
        }
        delete gSceneManager;
        delete gTaskManager;
        delete gMissionManager;
        delete gGameFlowRequest;
        gSceneManager = nullptr;
        gTaskManager = nullptr;
        gMissionManager = nullptr;
        gGameFlowRequest = nullptr;
        GetMemoryManager().Term();
    }
    void Frame() {
        gTaskManager->ApplyPendingMode();
        gGameFlowRequest->Step();
        gMissionManager->Update();
        gTaskManager->Update();
        gMissionManager->LateUpdate();
        for (int slot = 0; slot < SceneManager::kSlots; ++slot) {
            if (gSceneManager->GetScene(slot) != nullptr) {
                gSceneManager->BeginSlot(slot);
                gTaskManager->RunSceneSlot(slot);
                gSceneManager->DrawSlot(slot);
            }
        }
        gTaskManager->EndFrame();
    }
    std::unique_ptr<BenchObject[]> objects;
    std::vector<BenchTask*> tasks;
};

void BM_FrameWithTasksAndSortedObjects(benchmark::State& state) {
    World world;
    for (auto _ : state) {
        world.Frame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x30fps"] = benchmark::Counter(static_cast<double>(state.iterations()) / 30.0,
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameWithTasksAndSortedObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
