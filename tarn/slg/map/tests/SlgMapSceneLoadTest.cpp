// An area scene loaded through the resource server onto a stand-in scene: the status change
// to 0xcc00 builds the scene with the unit's layer, loads the entities' and collisions'
// resources, and the status 0 destroys the scene, the area's entities and its collisions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdScene.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/tests/BindedTestSupport.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

// The stand-in scene: it records how it was built.
struct Built {
    int builds = 0, destroyed = 0;
    uint32_t mask = 0;
    std::string root;
};
// Kept at file scope because the factory takes plain function pointers, which cannot carry the
// fixture along. SetUp resets it, so the counts read in a test belong to that test.
Built g_built;

class StandInScene : public KdScene {
  public:
    StandInScene() : KdScene(nullptr, 0) {}
    // The root is copied at build time, so the test can compare it without asking the scene, which
    // is deleted later on. Nothing is read from the resource itself, which is why an image of zero
    // bytes is enough here.
    void Build() override {
        ++g_built.builds;
        g_built.root = GetResourceRoot();
    }
};
KdScene* makeScene(const void*, uint32_t) {
    return new StandInScene();
}
// Pairs the delete with the new in makeScene, so a scene has to come back through the factory that
// made it. The count lets the test tell a scene that was destroyed from one whose pointer was
// merely dropped.
void endScene(KdScene* scene) {
    ++g_built.destroyed;
    delete scene;
}
const SlgMapSceneFactory kStandIn = {&makeScene, &endScene};

// Joins a framework entity and a map entity in one object. Both bases take part in name lookup, so
// the test spells out SlgMapEntity:: when it reads or sets the load flags.
class Tree : public KdEntity, public SlgMapEntity {
  public:
    explicit Tree(Task* parent) : KdEntity(parent) {
        param.mapObjectId = 1;
        SetOwner(this, 1);
    }
    // Hands out the address of the member, so the pointer is good for as long as the tree lives.
    const SlgMapEntityParam* GetEntityParam() override { return &param; }
    SlgMapEntityParam param;
};

class SlgMapSceneLoadTest : public BindedTestBase {
  protected:
    // The resource server has to be running before the pack is added, because its instance is used
    // without a null check. The fatal-failure assertion ends the set-up if the start goes wrong.
    void SetUp() override {
        BindedTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        new MessageServer(root);
        image_ = tarnfix::Bytes(64, 0);
        // The entry points into the buffer of image_, so image_ must not be resized or reassigned
        // while the pack is registered.
        entry_ = {"GROUND.QZE", uint32_t(image_.size()), nullptr, image_.data()};
        pack_ = {"map", nullptr, 1, {}, {}};
        RcsvResidentAdd(&pack_, &entry_);
        ResourceServer::GetInstance()->AddResidentPack(&pack_);
        SlgMapSetSceneFactory(&kStandIn);
        g_built = {};
    }
    // Undoes the set-up while the server still exists: the factory pointer and the pack are
    // process-wide registrations that would otherwise outlast the fixture they point into.
    void TearDown() override {
        SlgMapSetSceneFactory(nullptr);
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->RemoveResidentPack(&pack_);
        stopServer();
        BindedTestBase::TearDown();
    }
    // One frame by hand: file requests are advanced first, so the two task phases can see what has
    // arrived, and Cleanup closes the frame.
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
    // The index is the area number: slot 1 is the scene that StartArea(1, ...) turns into the
    // constant unit of area 1.
    setup.constantScene[1] = rs->CreateResource(kRcsvTypePackage, "tst+", "ground.qze");
    ASSERT_NE(setup.constantScene[1], 0u);
    auto* scene = new SlgMapScene(root, setup);
    ASSERT_TRUE(scene->Start());
    ASSERT_TRUE(scene->StartArea(1, 1, 0));
    SlgMapSceneUnit* unit = scene->GetConstantUnit(1);
    ASSERT_NE(unit, nullptr);

    // A tree of area 1 with its collision: both must report their resources.
    SlgMapDataObject o;
    // Id 77 ties the three together: the data object gives the area, and the tree and the
    // collision name the same id. The object is therefore added before either of them is made.
    o.instanceId = 77;
    o.area = 1;
    SlgMapDataServer::GetInstance()->Add(o);
    auto* tree = new Tree(root);
    ASSERT_TRUE(tree->Attach(77, 0, 11, 1, 16));
    new SlgMapCollisionStatic(77);

    ASSERT_TRUE(scene->ChangeAreaStatus(1, 0xcc00));
    // The limit of 30 frames keeps a load that gets stuck from hanging the test; the IsBusy check
    // after the loop then reports it.
    for (int i = 0; i < 30 && scene->IsBusy(); ++i) {
        step();
        // The tree loads what it is asked for.
        if (tree->SlgMapEntity::GetFlags() & SlgMapEntity::kRequested)
            tree->SlgMapEntity::SetFlags(SlgMapEntity::kLoaded);
    }
    EXPECT_FALSE(scene->IsBusy());
    EXPECT_FALSE(scene->HasFailed());
    EXPECT_EQ(unit->GetStatus(), 0xcc00u);
    // Comparing with the whole mask asks for all of 0x0800, 0x1000, 0x2000 and 0x4000; a plain
    // non-zero test would pass with one stage done.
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
    // Exactly one destruction against the one build above: the scene is neither leaked nor ended
    // twice.
    EXPECT_EQ(g_built.destroyed, 1);
    EXPECT_EQ(unit->GetScene(), nullptr);
    EXPECT_EQ(SlgMapEntityServer::GetInstance()->CountEntities(1, -1), 0);
    EXPECT_EQ(SlgMapCollisionServer::GetInstance()->CountCollisions(1, -1), 0);
    // The package is released (disabling, then merely created).
    EXPECT_NE(rs->GetResourceStatus(setup.constantScene[1]), kRcsvStatusLoaded);
    // The scene was set up with the package's id, so it is killed and given a frame of cleanup
    // before that resource is destroyed.
    scene->Kill();
    step();
    rs->DestroyResource(setup.constantScene[1]);
}

}  // namespace

namespace {

// A ground collision over a field of 3 x 3 points (2 x 2 cells of 10 units) from (0, 5, 0) and
// its attribute maps, served from a resident pack.
class GroundFieldTest : public BindedTestBase {
  protected:
    void SetUp() override {
        BindedTestBase::SetUp();
        ASSERT_NO_FATAL_FAILURE(startServer());
        // Nine samples in three rows, scaled by 0.5 and raised by 5: sample 0 gives height 5,
        // sample 20 gives 15 and sample 40 gives 25.
        heights_ =
            tarnfix::heightData(3, 3, 10.0f, 0.5f, 0, 5, 0, {0, 10, 20, 10, 20, 30, 20, 30, 40});
        tarnfix::HeightAttributes a;
        a.width = 2;
        a.rows = 2;
        a.cellX = a.cellZ = 10.0f;
        // One value for each of the 2 x 2 cells, so this list holds four entries where the height
        // data holds nine points.
        a.map = {0x00010002, 0x00030004, 0x00050006, 0x00070008};
        a.mapSplit = {0};
        attributes_ = tarnfix::build(tarnfix::heightAttributeChunk(a));
        entries_[0] = {"HF.HFD", uint32_t(heights_.size()), nullptr, heights_.data()};
        entries_[1] = {"HFA.HFD", uint32_t(attributes_.size()), nullptr, attributes_.data()};
        pack_ = {"map", nullptr, 1, {}, {}};
        RcsvResidentAdd(&pack_, &entries_[0]);
        RcsvResidentAdd(&pack_, &entries_[1]);
        ResourceServer* rs = ResourceServer::GetInstance();
        rs->AddResidentPack(&pack_);
        world_ = new KdCollisionServer(root, 5);
        data_ = new SlgMapDataServer();
        collisions_ = new SlgMapCollisionServer();
        // Object 5 is what the collisions in these tests attach to. It stands in area 2, and the
        // tests look for the built field in collision group 2.
        SlgMapDataObject o;
        o.instanceId = 5;
        o.area = 2;
        data_->Add(o);
        // The last error is kept outside the fixture; clearing it keeps an earlier code from being
        // read as the result of this test.
        ErrorDialogClear();
    }
    // The collisions go first, while their server and the data server still exist; then the two
    // servers, and the resource server last.
    void TearDown() override {
        collisions_->DestroyAllCollisions();
        delete collisions_;
        delete data_;
        if (ResourceServer* rs = ResourceServer::GetInstance())
            rs->RemoveResidentPack(&pack_);
        stopServer();
        BindedTestBase::TearDown();
    }
    // The entity's block with the two field ids at 96 and 104.
    void setIds(EnMapGroundHightfieldCollision* c, uint64_t a, uint64_t b) {
        // The second id starts at 104 and takes 8 bytes, which makes 112 the smallest block that
        // holds both. All other bytes stay zero.
        uint8_t block[112] = {};
        std::memcpy(block + 96, &a, 8);
        std::memcpy(block + 104, &b, 8);
        c->SetBlock(block, sizeof block);
    }
    // Runs a frame and then the collision's own Update, so the update sees the resource state that
    // this frame produced.
    void step(EnMapGroundHightfieldCollision* c) {
        YqFsUpdate();
        system_->RunPhase1();
        system_->RunPhase2();
        system_->Cleanup();
        c->Update();
    }

    tarnfix::Bytes heights_, attributes_;
    RcsvResidentEntry entries_[2]{};
    RcsvResidentPack pack_{};
    KdCollisionServer* world_ = nullptr;
    SlgMapDataServer* data_ = nullptr;
    SlgMapCollisionServer* collisions_ = nullptr;
};

// Two rounds over the same collision and the same resource ids: the second shows that giving up
// the field leaves nothing behind that stops it from being built again.
TEST_F(GroundFieldTest, AnAreaToggledOffAndOnRebuildsItsField) {
    ResourceServer* rs = ResourceServer::GetInstance();
    auto* c = new EnMapGroundHightfieldCollision(5);
    EXPECT_TRUE(c->GetFlags() & EnMapGroundHightfieldCollision::kWaiting);
    const uint64_t a = rs->CreateResource(kRcsvTypePackage, "tst+", "hf.hfd");
    const uint64_t b = rs->CreateResource(kRcsvTypePackage, "tst+", "hfa.hfd");
    setIds(c, a, b);
    c->Update();
    EXPECT_EQ(c->GetStep(), 0);  // the area is not active
    for (int round = 0; round < 2; ++round) {
        c->SetFlags(SlgMapCollision::kRequested);
        std::vector<int32_t> steps;
        for (int i = 0; i < 40 && c->GetStep() != 10; ++i) {
            step(c);
            // Only changes are noted, and the empty check comes first because back() needs an
            // element. Each round begins at step 0, so the loop runs at least once and front()
            // below is valid.
            if (steps.empty() || steps.back() != c->GetStep())
                steps.push_back(c->GetStep());
        }
        EXPECT_EQ(steps.front(), 1) << round;
        EXPECT_EQ(steps.back(), 10) << round;
        EXPECT_TRUE(c->GetFlags() & SlgMapCollision::kReady);
        EXPECT_EQ(ErrorDialogLastCode(), 0);
        ASSERT_NE(c->GetField(), nullptr);
        EXPECT_EQ(world_->GetGroupField(2), c->GetField());
        // Height at the middle point (sample 20 x 0.5 over 5), attribute of the first cell.
        EXPECT_FLOAT_EQ(c->GetField()->GetHeight(10.0f, 10.0f, nullptr, nullptr), 15.0f);
        // The point (2, 2) lies in the first cell, which spans 0 to 10 on both axes. Only a
        // non-zero attribute is asked for, not a particular value.
        EXPECT_NE(c->GetField()->GetCellAttribute(2.0f, 2.0f), 0);
        // The area goes inactive: the field leaves the world and the resources are given up.
        c->ClearFlags(SlgMapCollision::kRequested);
        // A single update has to take the collision from step 10 back to 0; no frame is run in
        // between.
        c->Update();
        EXPECT_EQ(c->GetStep(), 0);
        EXPECT_FALSE(c->GetFlags() & SlgMapCollision::kReady);
        EXPECT_EQ(c->GetField(), nullptr);
        EXPECT_EQ(world_->GetGroupField(2), nullptr);
        EXPECT_FALSE(c->GetObjectFlags() & EnMapGroundHightfieldCollision::kResourcesEnabled);
    }
    collisions_->DestroyCollision(c);
    rs->DestroyResource(a);
    rs->DestroyResource(b);
}

TEST_F(GroundFieldTest, WrongOrMissingFieldsAreReportedAndBuildNothing) {
    ResourceServer* rs = ResourceServer::GetInstance();
    const uint64_t field = rs->CreateResource(kRcsvTypePackage, "tst+", "hf.hfd");
    const uint64_t notPackage = rs->CreateResource(kRcsvTypeSprite, "tst+", "hfa.hfd");
    // In order: the second id missing, both missing, an id of the sprite type instead of a
    // package, and an id this test never created. A missing id gives the same code in either of
    // the first two cases.
    const struct {
        uint64_t a, b;
        int32_t code;
    } cases[] = {{field, 0, 5011}, {0, 0, 5011}, {field, notPackage, 6042}, {field, 0x7777, 6040}};
    for (const auto& k : cases) {
        ErrorDialogClear();
        auto* c = new EnMapGroundHightfieldCollision(5);
        setIds(c, k.a, k.b);
        c->SetFlags(SlgMapCollision::kRequested);
        // Step 10 is reached on failure as well as on success, so it only says that the work is
        // over. The kFailed flag and the null field below tell the two apart.
        for (int i = 0; i < 40 && c->GetStep() != 10; ++i)
            step(c);
        EXPECT_EQ(c->GetStep(), 10);
        EXPECT_EQ(ErrorDialogLastCode(), k.code) << k.b;
        EXPECT_STREQ(ErrorDialogLastText(), "_collisionGroundHightfield");
        EXPECT_TRUE(c->GetObjectFlags() & EnMapGroundHightfieldCollision::kFailed);
        EXPECT_EQ(c->GetField(), nullptr);
        EXPECT_EQ(world_->GetGroupField(2), nullptr);
        // The next case makes a new collision for the same id 5, so this one is destroyed first.
        collisions_->DestroyCollision(c);
    }
    rs->DestroyResource(field);
    rs->DestroyResource(notPackage);
}

}  // namespace
