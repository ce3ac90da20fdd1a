// The battle collision server: the per-frame budget shared by queue weight, polylines, finish
// modes, hit order, exclusion of a unit's actor, and the results' lifetime.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionEntity.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/CollisionFixture.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

// Unit ids the test's actors stand for.
std::vector<std::pair<int32_t, KdCollisionActor*>>& unitActors() {
    static std::vector<std::pair<int32_t, KdCollisionActor*>> actors;
    return actors;
}
KdCollisionActor* actorOf(int32_t id) {
    for (auto& [unit, actor] : unitActors())
        if (unit == id)
            return actor;
    return nullptr;
}
int exists(int32_t id) {
    return actorOf(id) != nullptr;
}
const SlgCollisionUnitHooks kHooks = {&actorOf, nullptr, &exists};

class SlgCollisionServerTest : public CollisionTest {
  protected:
    void SetUp() override {
        CollisionTest::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Task(system_);
        kd_ = new KdCollisionServer(root_, 6);
        server_ = new SlgCollisionServer(root_);
        // A flat ground of 64 x 64 cells of 10 units at height 0; the test rays run 10 above it.
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(
            tarnfix::heightData(65, 65, 10.0f, 1.0f, 0, 0, 0, std::vector<uint8_t>(65 * 65, 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(),
                                                 static_cast<uint32_t>(fieldData_->size()));
        kd_->SetGroupField(0, field_.get());
        unitActors().clear();
        SlgSetCollisionUnitHooks(&kHooks);
    }
    void TearDown() override {
        SlgSetCollisionUnitHooks(nullptr);
        unitActors().clear();
        delete system_;
        field_.reset();
        EXPECT_EQ(SlgCollisionServer::GetInstance(), nullptr);
        CollisionTest::TearDown();
    }
    // A sphere of radius r at (x, y, z) in group 0 standing for unit `id` (owner kind 1).
    KdCollisionEntity* unit(int32_t id, float x, float y, float z, float r = 1.0f) {
        auto* e = new KdCollisionEntity(root_);
        e->CreateActor();
        *e->GetPositionRef() = vec(x, y + 10.0f, z);
        e->MarkMatrixDirty();
        KdCollisionActor* a = e->GetActor();
        a->AllocateNodes(1);
        const SvVector zero = vec(0, 0, 0);
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, r + 1.0f, a->GetNode(0));
        a->AddSphere(-1, &zero, 0x20, nullptr, r, a->GetNode(0));
        a->SetUserValue(0, 1);
        a->SetUserValue(1, id);
        kd_->UpdateCells(a);
        unitActors().push_back({id, a});
        return e;
    }
    // A ray along +x from (0, 0, z) of `length`.
    int32_t ray(int32_t queue, float z = 0.0f, float length = 100.0f, int keepAll = 0) {
        const SvVector from = vec(0, 10, z), along = {1.0f, 0.0f, 0.0f, 0.0f};
        return server_->AddRequest(&from, &along, 0, 0x20, queue, keepAll, length);
    }
    void frame() {
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    KdCollisionServer* kd_ = nullptr;
    SlgCollisionServer* server_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
};

TEST_F(SlgCollisionServerTest, QuotasFollowTheWeights) {
    EXPECT_EQ(server_->GetBudget(), 6);
    const int32_t quotas[4] = {2, 2, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(server_->GetQuota(i), quotas[i]) << i;
    server_->SetBudget(10);
    // 10 x (2, 2, 1, 1) / 6 truncated is 3, 3, 1, 1; the rest goes to queues 0 and 1.
    const int32_t ten[4] = {4, 4, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(server_->GetQuota(i), ten[i]) << i;
    server_->SetBudget(-1);
    EXPECT_EQ(server_->GetBudget(), 6);
    EXPECT_EQ(server_->AddRequest(nullptr, nullptr, 0, 0, 0, 0, 1.0f), 0);
    const SvVector v = vec(0, 0, 0);
    EXPECT_EQ(server_->AddRequest(&v, &v, 0, 0, 4, 0, 1.0f), 0);
    EXPECT_EQ(server_->AddRequest(&v, &v, 0, 0, -1, 0, 1.0f), 0);
}

TEST_F(SlgCollisionServerTest, AFrameCastsTwoTwoOneOne) {
    // Three single-segment requests in each queue: one frame casts 2, 2, 1 and 1 of them.
    std::vector<int32_t> ids[4];
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i < 3; ++i)
            ids[q].push_back(ray(q));
    // Ids start at 1 and follow the order of the requests.
    EXPECT_EQ(ids[0][0], 1);
    EXPECT_EQ(ids[3][2], 12);
    frame();
    const int32_t casts[4] = {2, 2, 1, 1};
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(server_->GetCastCount(q), casts[q]) << q;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(server_->GetResult(ids[q][i]) != nullptr, i < casts[q]) << q << " " << i;
    }
    EXPECT_EQ(server_->GetRequestCount(), 6);
    EXPECT_EQ(server_->GetResultCount(), 6);
}

TEST_F(SlgCollisionServerTest, APolylineWaitsForItsQueueUnlessModeSeven) {
    for (int32_t mode : {0, 7}) {
        // The other queues stay busy, so queue 3 gets one turn a frame.
        for (int q = 0; q < 3; ++q)
            for (int i = 0; i < 12; ++i)
                ray(q);
        const int32_t id = ray(3);
        server_->SetRequestValue(id, mode, 3);
        const SvVector from = vec(0, 10, 0), along = {1.0f, 0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i)
            server_->AddSegment(id, &from, &along, 10.0f);
        const int32_t before = server_->GetCastCount(3);
        int frames = 0;
        while (!server_->GetResult(id) && frames < 10) {
            frame();
            ++frames;
        }
        EXPECT_EQ(server_->GetCastCount(3) - before, 4) << mode;
        EXPECT_EQ(frames, mode == 7 ? 1 : 4) << mode;
        // Four segments without hit: four no-hit records.
        int records = 0;
        for (const SlgCollisionHitRecord* h = &server_->GetResult(id)->record; h; h = h->next) {
            EXPECT_EQ(h->valid, 0);
            EXPECT_EQ(h->segment, 0);
            ++records;
        }
        EXPECT_EQ(records, 4) << mode;
        EXPECT_EQ(server_->ReleaseResult(id), 1);
        EXPECT_EQ(server_->ReleaseResult(id), 0);
        for (int q = 0; q < 3; ++q)
            while (server_->GetRequestCount() > 0)
                frame();
    }
}

TEST_F(SlgCollisionServerTest, FinishModesEndAPolylineEarly) {
    unit(7, 50, 0, 0);
    struct Case {
        int32_t mode;
        int clearFirst;  // the first segment misses
        int32_t records;
    };
    // Segment 0 along z = 30 misses, segments 1 and 2 along z = 0 hit unit 7.
    const Case cases[] = {{1, 1, 2}, {2, 1, 1}, {3, 1, 2}, {0, 1, 3}, {5, 1, 2}};
    for (const Case& c : cases) {
        const int32_t id = ray(0, 30.0f);
        server_->SetRequestValue(id, c.mode, 0);
        SlgCollisionHitListItem target;
        target.targetId = 7;
        server_->SetHitList(id, &target, 0);
        const SvVector from = vec(0, 10, 0), along = {1.0f, 0.0f, 0.0f, 0.0f};
        server_->AddSegment(id, &from, &along, 100.0f);
        server_->AddSegment(id, &from, &along, 100.0f);
        server_->SetRequestValue(id, c.mode == 0 ? 7 : c.mode, 0);
        for (int i = 0; i < 4 && !server_->GetResult(id); ++i)
            frame();
        const SlgCollisionResult* r = server_->GetResult(id);
        ASSERT_NE(r, nullptr) << c.mode;
        int records = 0;
        for (const SlgCollisionHitRecord* h = &r->record; h; h = h->next)
            ++records;
        EXPECT_EQ(records, c.records) << c.mode;
        server_->ReleaseResult(id);
    }
}

TEST_F(SlgCollisionServerTest, HitsAreOrderedByDistanceAndTheShooterIsExcluded) {
    unit(1, 5, 0, 0);
    unit(2, 30, 0, 0);
    unit(3, 60, 0, 0);
    // All hits along the full length: nearest first, the others by distance.
    const int32_t all = ray(0, 0.0f, 100.0f, 1);
    frame();
    const SlgCollisionResult* r = server_->GetResult(all);
    ASSERT_NE(r, nullptr);
    std::vector<int32_t> order;
    for (const SlgCollisionHitRecord* h = &r->record; h; h = h->next) {
        EXPECT_EQ(h->valid, 1);
        order.push_back(h->unitId);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_NEAR(r->record.distance, 4.0f, 0.01f);
    EXPECT_EQ(r->record.material, 0) << "the shape's attribute";
    // A shot that excludes its shooter (unit 1) never reports it; its actor is enabled again.
    const int32_t shot = ray(0, 0.0f, 100.0f, 0);
    server_->SetRequestValue(shot, 3, 0);
    SlgCollisionHitListItem shooter;
    shooter.ignoreUnitId = 1;
    ASSERT_EQ(server_->SetHitList(shot, &shooter, 0), 1);
    frame();
    r = server_->GetResult(shot);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->record.unitId, 2);
    EXPECT_TRUE(actorOf(1)->IsEnabled());
    // Cancel removes a queued request; results stay until released.
    const int32_t late = ray(0);
    EXPECT_EQ(server_->CancelRequest(late, 2), 1);
    EXPECT_EQ(server_->CancelRequest(late, 2), 0);
    EXPECT_EQ(server_->GetResult(0), nullptr);
    EXPECT_EQ(server_->SetHitList(0, &shooter, 0), 0);
    EXPECT_EQ(server_->ReleaseResult(all), 1);
    // Giving up on a finished request drops its result (it is no longer queued: 0).
    EXPECT_EQ(server_->CancelRequest(shot, 0), 0);
    EXPECT_EQ(server_->GetResult(shot), nullptr);
    EXPECT_EQ(server_->ReleaseResult(shot), 0);
    EXPECT_EQ(server_->GetResultCount(), 0);
}

}  // namespace
