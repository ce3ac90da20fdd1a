// The action camera's worst eye search: every candidate's sphere is free and its capsule toward
// the target hits, in both searches (72 x 2 x 2 = 288 shape queries). It must stay under a
// quarter of a frame at 30 frames a second (8.3 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/bench/BenchHost.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/yq/YqLog.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

void WorstEyeSearch(benchmark::State& state) {
    battlebench::startHost();
    BmGameHeapsCreate();
    SvObjectManager::ClearInstance();
    SvObjectManager::Create(nullptr);
    YqLogSetPrintLevel(0);
    YqLogSetOutputLevel(0);
    {
        auto system = std::make_unique<TaskSystem>(0);
        auto* root = new Task(system.get());
        auto* server = new KdCollisionServer(root, 6);
        tarnfix::GuestBuffer data(tarnfix::heightData(65, 65, 10.0f, 1.0f, 0, 0, 0,
                                                      std::vector<uint8_t>(size_t(65 * 65), 0)));
        KdHeightField field(data.data(), uint32_t(data.size()));
        server->SetGroupField(0, &field);
        // A round wall of radius 32 about the target: the probe spheres 44.7 and 37.4 away stay
        // clear of it, the capsules reaching toward the target do not.
        auto* wall = new KdCollisionEntity(root);
        wall->CreateActor();
        *wall->GetPositionRef() = {300.0f, 0.0f, 300.0f, 1.0f};
        wall->MarkMatrixDirty();
        KdCollisionActor* a = wall->GetActor();
        a->AllocateNodes(1);
        const SvVector zero = {0.0f, 0.0f, 0.0f, 1.0f};
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, 32.0f, a->GetNode(0));
        a->AddSphere(-1, &zero, 0x20, nullptr, 32.0f, a->GetNode(0));
        server->UpdateCells(a);
        auto* cameras = new CamSys(root, nullptr, nullptr);
        SlgActionCamera* cam = SlgActionCamera::Start(cameras);
        const SvVector eye = {300.0f, 20.0f, 340.0f, 1.0f}, target = {300.0f, 0.0f, 300.0f, 1.0f};
        for (auto _ : state) {
            cam->CheckCameraPlace(&eye, &target, 0);
            benchmark::DoNotOptimize(cam->eye);
        }
        state.counters["eyeY"] = cam->eye.y;
        SlgActionCamera::End();
        server->ClearField(&field);
    }
    SvObjectManager::Update();
    SvObjectManager::Destroy();
    BmGameHeapsDestroy();
}
BENCHMARK(WorstEyeSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
