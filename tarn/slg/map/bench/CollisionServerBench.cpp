// The battle collision server: one frame with 100 queued requests (spread over the four queues,
// each a ray over flat ground with no actor in its way) must take under a fiftieth of a frame
// at 30 frames a second (667 us).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/bench/BenchPlatform.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

struct Ground {
    TaskSystem* system = nullptr;
    KdCollisionServer* kd = nullptr;
    SlgCollisionServer* server = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> data;
    std::unique_ptr<KdHeightField> field;

    Ground() {
        benchPlatform();
        system = new TaskSystem(0);
        Task* root = new Task(system);
        kd = new KdCollisionServer(root, 6);
        server = new SlgCollisionServer(root);
        data = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::heightData(65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(65 * 65, 0)));
        field = std::make_unique<KdHeightField>(data->data(), uint32_t(data->size()));
        kd->SetGroupField(0, field.get());
    }
};

Ground& ground() {
    static Ground g;
    return g;
}

constexpr float kLength = 200.0f;

void BM_CollisionServerFrame100(benchmark::State& state) {
    Ground& g = ground();
    const SvVector along = {1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<int32_t> ids;
    for (auto _ : state) {
        state.PauseTiming();
        for (int32_t id : ids)
            g.server->CancelRequest(id, -1);
        ids.clear();
        for (int32_t i = 0; i < 100; ++i) {
            const SvVector from = {10.0f, 10.0f, 10.0f + float(i) * 5.0f, 1.0f};
            ids.push_back(g.server->AddRequest(&from, &along, 0, 0x20, i % 4, 0, kLength));
        }
        state.ResumeTiming();
        g.server->ProcessRequests();
    }
    for (int32_t id : ids)
        g.server->CancelRequest(id, -1);
}
BENCHMARK(BM_CollisionServerFrame100)->Unit(benchmark::kMicrosecond);

}  // namespace
