// Collision costs per frame: 50 actors of 5 nodes with 3 shapes each, every actor asking one
// actor query and one ray query, and one shape test per pair kind.
#include <benchmark/benchmark.h>

#include "tarn/framework/bench/BenchPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/host/PlatformReset.h"
#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionBox.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionSphere.h"
#include "tarn/framework/KdContainerCollision.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace tarnfix;

namespace {

// The scene the query benchmarks share. Members are destroyed in reverse order of declaration, so
// the height field goes before its data and the containers before their buffers; keep that order.
struct World {
    TaskSystem* system = nullptr;
    KdCollisionServer* server = nullptr;
    std::unique_ptr<GuestBuffer> fieldData;
    std::unique_ptr<KdHeightField> field;
    std::vector<KdCollisionEntity*> units;
    std::vector<std::unique_ptr<GuestBuffer>> data;
    std::vector<std::unique_ptr<KdContainerCollision>> containers;

    World() {
        benchPlatform();
        // Not deferred: tasks are linked as they are constructed, without a Cleanup.
        system = new TaskSystem(0);
        Task* root = new Task(system);
        server = new KdCollisionServer(root, 6);
        fieldData = std::make_unique<GuestBuffer>(
            heightData(65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(65 * 65, 0)));
        field = std::make_unique<KdHeightField>(fieldData->data(), uint32_t(fieldData->size()));
        server->SetGroupField(0, field.get());
        // Units 1.8 units apart on a 10 x 5 grid, each touching its neighbours; each built from
        // MCL data of 5 nodes of 3 shapes: the bounding sphere, a sphere, and a box or a
        // capsule (750 shapes fill most of the 128 KB collision heap).
        std::vector<MclShape> shapes;
        for (int n = 0; n < 5; ++n)
            shapes.push_back(mclSphere("BSPH", n, 0, float(n) * 1.5f, 0, 2.0f));
        // Nodes stand 1.5 units apart, at heights 0 to 6. Even nodes get a capsule and odd ones a
        // box, so an actor has 5 bounding spheres, 5 plain spheres, 3 capsules and 2 boxes: the 15
        // shapes checked below.
        for (int n = 0; n < 5; ++n) {
            const float y = float(n) * 1.5f;
            shapes.push_back(mclSphere("UNMV", n, 0, y, 0, 1.0f));
            if (n % 2)
                shapes.push_back(mclBox("UNMV", n, 0.5f, y, 0, 0.8f, 0.7f, 0.6f, 4096 * n));
            else
                shapes.push_back(mclCapsule("UNMV", n, -1, y, 0, 1, y + 0.5f, 0, 0.6f));
        }
        const Bytes mcl = build(mclChunk(shapes));
        for (int i = 0; i < 50; ++i) {
            // The column i % 10 runs along x and the row i / 10 along z: unit 23 stands at x
            // 205.4, z 203.6.
            auto* e = new KdCollisionEntity(root);
            *e->GetPositionRef() = {200.0f + float(i % 10) * 1.8f, 0.0f,
                                    200.0f + float(i / 10) * 1.8f, 1.0f};
            e->MarkMatrixDirty();
            // Each container has its own buffer, held by pointer so that its address stays the
            // same while the vector grows.
            data.push_back(std::make_unique<GuestBuffer>(mcl));
            containers.push_back(
                std::make_unique<KdContainerCollision>(data.back()->as<SvChunkHeader>()));
            e->CreateCollision(containers.back().get());
            KdCollisionActor* a = e->GetActor();
            int32_t count = 0;
            for (int n = 0; n < a->GetNodeCount(); ++n)
                count += a->GetNode(n)->shapeCount;
            // Actors with missing shapes would make the timings cover less work, so the program
            // stops instead of reporting them.
            if (count != 15) {
                std::fprintf(stderr, "actor %d: %d shapes (collision heap full)\n", i, count);
                std::exit(1);
            }
            // The benchmarks run no task walk, so the cells are updated by hand once the shapes
            // exist.
            server->UpdateCells(a);
            units.push_back(e);
        }
    }
};

World& world() {
    // Built on the first call. The benchmarks call world() before their timing loop, which keeps
    // the setup out of the results.
    static World w;
    return w;
}

// One iteration is a whole frame of 50 queries, so a reported 100 microseconds means 2 per query.
void BM_QueryActorFrame(benchmark::State& state) {
    World& w = world();
    const SvVector offset{0.3f, 0.0f, 0.2f, 0.0f};
    int64_t contacts = 0;
    for (auto _ : state)
        for (KdCollisionEntity* e : w.units)
            contacts += w.server->QueryActor(e->GetActor(), &offset, 0x48, 0x101);
    benchmark::DoNotOptimize(contacts);
    // The total covers all iterations: 3000 contacts in 10 iterations show as 300 per frame.
    state.counters["contacts/frame"] =
        double(contacts) / double(state.iterations() ? state.iterations() : 1);
}
BENCHMARK(BM_QueryActorFrame)->Unit(benchmark::kMicrosecond);

void BM_QueryRayFrame(benchmark::State& state) {
    World& w = world();
    const SvVector direction{1.0f, -0.1f, 0.3f, 0.0f};
    int64_t hits = 0;
    for (auto _ : state)
        for (KdCollisionEntity* e : w.units) {
            // A copy, so that the entity itself does not move. The ray starts 4 units before the
            // unit in x and 3 above it; over those 4 units it sinks by 0.4 and drifts 1.2 in z,
            // passing the unit's x at height 2.6.
            SvVector from = *e->GetPositionRef();
            from.x -= 4.0f;
            from.y += 3.0f;
            hits += w.server->QueryRay(0, &from, &direction, 0x48, 0, 40.0f);
        }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_QueryRayFrame)->Unit(benchmark::kMicrosecond);

void BM_TestShape(benchmark::State& state) {
    // Called for its platform start, which has to come before the static shapes below are first
    // constructed.
    world();
    static KdCollisionSphere sphere;
    static KdCollisionCapsule capsule;
    static KdCollisionBox box;
    const SvVector c{0, 0, 0, 1}, p0{-1, 0, 0.5f, 1}, p1{1, 2, 0.5f, 1};
    sphere.Set(nullptr, -1, &c, 1, nullptr, 1.0f);
    capsule.Set(nullptr, -1, &p0, &p1, 1, nullptr, 0.5f);
    box.SetCentre(0.5f, 0, 0);
    box.SetRotation(0, 5000, 0);
    KdCollisionShape* shapes[3] = {&sphere, &capsule, &box};
    KdCollisionShape* a = shapes[state.range(0)];
    KdCollisionShape* b = shapes[state.range(1)];
    const SvVector offset{0.1f, 0, 0, 0};
    SvVector push;
    int hits = 0;
    for (auto _ : state)
        hits += a->TestShape(b, &offset, &push, 0x10001);
    benchmark::DoNotOptimize(hits);
}
// Runs all nine ordered pairs, so sphere against box (0, 2) and box against sphere (2, 0) are
// timed separately. Here one iteration is a single test.
BENCHMARK(BM_TestShape)->ArgsProduct({{0, 1, 2}, {0, 1, 2}})->ArgNames({"a", "b"});

}  // namespace

BENCHMARK_MAIN();
