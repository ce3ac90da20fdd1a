// The collision object's defaults: visibility by its hidden and concealed bits, the kill hook
// run once, influence lookups outside the battle's two influences, the ground drop without a
// source; and the landform of a position through the AI grid.
#include <gtest/gtest.h>

#include <memory>

#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdStart.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapDataServer.h"

namespace {

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

class Influenced : public SlgCollisionObject {
  public:
    Influenced(Task* parent, int32_t influence)
        : SlgCollisionObject(parent), influence_(influence) {}
    int32_t GetInfluence() const override { return influence_; }

  private:
    int32_t influence_;
};

class Numbered : public SlgCollisionObject {
  public:
    Numbered(Task* parent, int32_t id) : SlgCollisionObject(parent), id_(id) {}
    int32_t GetUnitId() const override { return id_; }

  private:
    int32_t id_;
};

int32_t queuedFor(const SlgDamageManager* damage, int32_t target) {
    int32_t n = 0;
    for (int32_t i = 0; i < damage->GetQueuedCount(); ++i)
        n += damage->GetQueued(i)->targetId == target ? 1 : 0;
    return n;
}

class SlgCollisionObjectTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Root(system_);
    }
    void TearDown() override {
        delete system_;
        KdTestBase::TearDown();
    }
    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
};

TEST_F(SlgCollisionObjectTest, HiddenOrConcealedIsNotVisible) {
    auto* o = new SlgCollisionObject(root_);
    EXPECT_EQ(o->IsVisible(), 1);
    EXPECT_TRUE(o->GetFlags() & Task::kSkipDraw);  // takes no part in the walks yet
    o->SetVisible(true);
    EXPECT_FALSE(o->GetFlags() & Task::kSkipDraw);
    o->Conceal();
    EXPECT_EQ(o->IsVisible(), 0);
    o->Conceal();  // concealed already: unchanged
    EXPECT_EQ(o->GetHiddenFlags(), SlgCollisionObject::kConcealed);
    o->SetVisible(false);
    EXPECT_EQ(o->IsVisible(), 0);
    EXPECT_TRUE(o->GetFlags() & Task::kSkipDraw);
    o->Reveal();
    EXPECT_EQ(o->IsVisible(), 0);  // still hidden
    o->SetVisible(true);
    EXPECT_EQ(o->IsVisible(), 1);
    o->Reveal();  // not concealed: unchanged
    EXPECT_EQ(o->GetHiddenFlags(), 0u);
    // The unit's no-draw flag hides it too.
    o->flags |= SlgCollisionObject::kNoDraw;
    EXPECT_EQ(o->IsVisible(), 0);
}

TEST_F(SlgCollisionObjectTest, KillDropsTheQueuedDamageOfTheObjectOnce) {
    auto* lone = new Numbered(root_, 5);
    lone->Kill();  // no damage manager: nothing to drop
    auto* damage = new SlgDamageManager(root_);
    SlgDamageMessage m{};
    for (int32_t target : {5, 6, 5, 7}) {
        m.targetId = target;
        damage->PostDamageMessage(m);
    }
    ASSERT_EQ(damage->GetQueuedCount(), 4);
    auto* o = new Numbered(root_, 5);
    o->Kill();
    EXPECT_EQ(queuedFor(damage, 5), 0);
    EXPECT_EQ(damage->GetQueued(0)->targetId, 6);  // the others keep their order
    EXPECT_EQ(damage->GetQueued(1)->targetId, 7);
    m.targetId = 5;
    damage->PostDamageMessage(m);
    o->Kill();  // killed already: not purged again
    EXPECT_EQ(queuedFor(damage, 5), 1);
    // A map object names no unit: nothing of the queue goes.
    auto* map = new SlgCollisionObject(root_);
    map->Kill();
    EXPECT_EQ(damage->GetQueuedCount(), 3);
}

TEST_F(SlgCollisionObjectTest, InfluenceLookupsAndDefaults) {
    for (int32_t influence : {-1, 2, 5}) {
        auto* o = new Influenced(root_, influence);
        EXPECT_EQ(o->GetInfluenceInfo(), nullptr) << influence;
        EXPECT_EQ(o->GetUnitGroup(), nullptr);
    }
    auto* o = new SlgCollisionObject(root_);
    EXPECT_EQ(o->GetCollisionKind(), 0);
    EXPECT_EQ(o->GetSide(), -1);
    EXPECT_EQ(o->IsActive(), 0);
    o->GetRotationRef()->y = 0x4000;
    EXPECT_EQ(o->GetHeading(), 0x4000);
    // Without a source nothing is written.
    EXPECT_EQ(SlgPutOnGround(0, nullptr, nullptr, nullptr), 0);
    SvVector out = {1, 2, 3, 0};
    const SvVector from = {4, 5, 6, 1};
    SlgPutOnGround(0, &out, nullptr, &from);  // no collision world: its own height
    EXPECT_FLOAT_EQ(out.x, 4);
    EXPECT_FLOAT_EQ(out.y, 5);
    EXPECT_FLOAT_EQ(out.z, 6);
    EXPECT_FLOAT_EQ(out.w, 1);
}

TEST(SlgMapLandform, CodesMapToTheLandformIndexes) {
    const int32_t expected[] = {3, 1, 4, 0, 2, 5, 8, 8, -1, 9, 7, 8, 8};
    for (int32_t code = 0; code <= 12; ++code)
        EXPECT_EQ(SlgGetLandformIndex(code), expected[code]) << code;
    EXPECT_EQ(SlgGetLandformIndex(-1), -1);
    EXPECT_EQ(SlgGetLandformIndex(13), -1);

    const SvVector p = {15.0f, 0.0f, 5.0f, 1.0f};
    EXPECT_EQ(AISystem::GetLandformCodeAt(&p), -1);  // no grid
    kdtest::startHost(3);
    auto tasks = std::make_unique<TaskSystem>();
    auto* root = new Task(tasks.get());
    aitest::makeGridSystem(root, aitest::gridLayer(4, 4));
    EXPECT_EQ(AISystem::GetLandformCodeAt(&p), -1);  // no landform query
    static int32_t code = 6;
    AISystemSetLandformQuery([](const SvVector*) { return code; });
    EXPECT_EQ(AISystem::GetLandformCodeAt(&p), 6);
    EXPECT_EQ(SlgGetLandformAt(&p, 0), 8);  // gravel
    EXPECT_EQ(SlgMapGetLandformAttribute(0, 15.0f, 5.0f), 8);
    code = 13;  // not a landform code
    EXPECT_EQ(AISystem::GetLandformCodeAt(&p), -1);
    code = 6;
    const SvVector outside = {-5.0f, 0.0f, 5.0f, 1.0f};
    EXPECT_EQ(AISystem::GetLandformCodeAt(&outside), -1);  // off the grid
    AISystemSetLandformQuery(nullptr);
    AISystem::Destroy();
    delete root;
    tasks.reset();
    YqSetDefaultHeap(nullptr);
    KdSystemDestroyHeap();
}

}  // namespace
