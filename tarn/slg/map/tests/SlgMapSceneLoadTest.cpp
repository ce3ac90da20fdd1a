// An area scene loaded through the resource server onto a stand-in scene: the status change
// to 0xcc00 builds the scene with the unit's layer, loads the entities' and collisions'
// resources, and the status 0 destroys the scene, the area's entities and its collisions.
#include <gtest/gtest.h>

#include <string>

#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapScene.h"

namespace {

// The stand-in scene: it records how it was built.
struct Built {
    int builds = 0, destroyed = 0;
    uint32_t mask = 0;
    std::string root;
};
Built g_built;

class StandInScene : public KdScene {
  public:
    StandInScene() : KdScene(nullptr, 0) {}
    void Build() override {
        ++g_built.builds;
        g_built.root = GetResourceRoot();
    }
};
KdScene* makeScene(const void*, uint32_t) {
    return new StandInScene();
}
void endScene(KdScene* scene) {
    ++g_built.destroyed;
    delete scene;
}
const SlgMapSceneFactory kStandIn = {&makeScene, &endScene};

class Tree : public KdEntity, public SlgMapEntity {
  public:
    explicit Tree(Task* parent) : KdEntity(parent) {
        param.mapObjectId = 1;
        SetOwner(this, 1);
    }
    const SlgMapEntityParam* GetEntityParam() override { return &param; }
    SlgMapEntityParam param;
};

class SlgMapSceneLoadTest : public BindedTestBase {
  protected:
    void SetUp() override {
        BindedTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        new MessageServer(root);
        image_ = tarnfix::Bytes(64, 0);
        entry_ = {"GROUND.QZE", uint32_t(image_.size()), nullptr, image_.data()};
        pack_ = {"map", nullptr, 1, {}, {}};
        RcsvResidentAdd(&pack_, &entry_);
        ResourceServer::GetInstance()->AddResidentPack(&pack_);
        SlgMapSetSceneFactory(&kStandIn);
        g_built = {};
    }
    void TearDown() override {
        SlgMapSetSceneFactory(nullptr);
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->RemoveResidentPack(&pack_);
        stopServer();
        BindedTestBase::TearDown();
    }
    void step() {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->Cleanup();
    }

    tarnfix::Bytes image_;
    RcsvResidentEntry entry_{};
    RcsvResidentPack pack_{};
};

TEST_F(SlgMapSceneLoadTest, AnAreaLoadsItsStagesAndUnloadsThemAgain) {
    ResourceServer* rs = ResourceServer::GetInstance();
    SlgMapSceneSetup setup;
    setup.constantScene[1] = rs->CreateResource(kRcsvTypePackage, "tst+", "ground.qze");
    ASSERT_NE(setup.constantScene[1], 0u);
    auto* scene = new SlgMapScene(root, setup);
    ASSERT_TRUE(scene->Start());
    ASSERT_TRUE(scene->StartArea(1, 1, 0));
    SlgMapSceneUnit* unit = scene->GetConstantUnit(1);
    ASSERT_NE(unit, nullptr);

    // A tree of area 1 with its collision: both must report their resources.
    SlgMapDataObject o;
    o.instanceId = 77;
    o.area = 1;
    SlgMapDataServer::GetInstance()->Add(o);
    auto* tree = new Tree(root);
    ASSERT_TRUE(tree->Attach(77, 0, 11, 1, 16));
    new SlgMapCollisionStatic(77);

    ASSERT_TRUE(scene->ChangeAreaStatus(1, 0xcc00));
    for (int i = 0; i < 30 && scene->IsBusy(); ++i) {
        step();
        // The tree loads what it is asked for.
        if (tree->SlgMapEntity::GetFlags() & SlgMapEntity::kRequested)
            tree->SlgMapEntity::SetFlags(SlgMapEntity::kLoaded);
    }
    EXPECT_FALSE(scene->IsBusy());
    EXPECT_FALSE(scene->HasFailed());
    EXPECT_EQ(unit->GetStatus(), 0xcc00u);
    EXPECT_EQ(unit->GetUnitFlags() & 0x7800u, 0x7800u);  // all four stages done
    EXPECT_EQ(unit->GetLoadedLayers(), 1u);
    EXPECT_EQ(g_built.builds, 1);
    EXPECT_EQ(g_built.root, "./data/resource/qz");
    ASSERT_NE(unit->GetScene(), nullptr);
    EXPECT_EQ(scene->GetAreaScene(1), unit->GetScene());
    EXPECT_NE(unit->GetEntityRoot(), nullptr);

    // Status 0: the scene goes, with the area's entities and collisions.
    ASSERT_TRUE(scene->ChangeAreaStatus(1, 0));
    for (int i = 0; i < 10 && scene->IsBusy(); ++i)
        step();
    EXPECT_EQ(unit->GetStatus(), 0u);
    EXPECT_EQ(g_built.destroyed, 1);
    EXPECT_EQ(unit->GetScene(), nullptr);
    EXPECT_EQ(SlgMapEntityServer::GetInstance()->CountEntities(1, -1), 0);
    EXPECT_EQ(SlgMapCollisionServer::GetInstance()->CountCollisions(1, -1), 0);
    // The package is released (disabling, then merely created).
    EXPECT_NE(rs->GetResourceStatus(setup.constantScene[1]), kRcsvStatusLoaded);
    scene->Kill();
    step();
    rs->DestroyResource(setup.constantScene[1]);
}

}  // namespace
