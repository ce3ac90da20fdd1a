// Map entities and map collisions: binding to data objects and to each other, map variants,
// removal marks and purges, the env layer stack, the static collision's load machine, and the
// random pick.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "tarn/framework/EnvServer.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/framework/GameApplication.h"
#include "tarn/framework/KdEntity.h"
#include "tarn/framework/KdSystem.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapEntityBase.h"
#include "tarn/sv/SvMath.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvRenderAttr.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/sv/system/SvGraphicsState.h"

namespace {

// Gives the test entities a parent inside the task system and adds no behaviour of its own.
class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// Both bases have flags of their own, and so does Task, so the tests name the base in calls such
// as SlgMapEntity::GetFlags. The parameter block is a member, which lets a test choose the flags
// that Attach will see.
class MapThing : public KdEntity, public SlgMapEntity {
  public:
    // The parameter must be filled before Attach, which takes flags and the parameter byte from
    // it. The 9 reappears as the data object's GetParamByte.
    MapThing(Task* parent, int32_t flags, int32_t mapObjectId = 11) : KdEntity(parent) {
        param.flags = flags;
        param.mapObjectId = mapObjectId;
        param.param = 9;
        SetOwner(this, 1);
    }
    const SlgMapEntityParam* GetEntityParam() override { return &param; }
    void ExecAtPhaseBegin(uint8_t phase) override { lastPhase = phase; }
    SlgMapEntityParam param;
    // Wider than the phase byte, so -1 means that no phase has been seen and cannot be mistaken
    // for one of 0 to 255.
    int32_t lastPhase = -1;
};

class SlgMapEntityTest : public KdTestBase {
  protected:
    // The error dialog is cleared last, so that a test which expects code 0 or a given code sees
    // only what it raised itself.
    void SetUp() override {
        KdTestBase::SetUp();
        system_ = new TaskSystem(0);
        root_ = new Root(system_);
        data_ = new SlgMapDataServer();
        collisions_ = new SlgMapCollisionServer();
        entities_ = new SlgMapEntityServer();
        ErrorDialogClear();
    }
    // Entities go first, while the task system and all three servers still exist. The data server
    // is deleted last of the three because entities and collisions are bound to its objects. The
    // root is not deleted here, as it was handed to the task system.
    void TearDown() override {
        entities_->DestroyAllEntities();
        delete system_;
        delete entities_;
        delete collisions_;
        delete data_;
        BmGameInfoDestroy();
        KdTestBase::TearDown();
    }
    // Adds a data object and returns the server's own copy, or null if the server refused it. The
    // header is written only when an entity id is given, so objects added without one can be
    // looked up by instance id alone.
    SlgMapDataObject* add(int32_t id, int8_t area, bool disabled = false, int32_t entity = 0) {
        SlgMapDataObject o;
        o.instanceId = id;
        o.area = area;
        SlgMapDataObject* made = data_->Add(o);
        if (made && entity) {
            // Header: entity id at 12, scene code at 16.
            std::memcpy(made->record + 12, &entity, 4);
            // Area 3 gives scene code 13, which is the code the attach test passes together with
            // entity 55 and area 3.
            made->record[16] = uint8_t(area + 10);
        }
        if (made)
            made->SetDisabled(disabled);
        return made;
    }

    TaskSystem* system_ = nullptr;
    Task* root_ = nullptr;
    SlgMapDataServer* data_ = nullptr;
    SlgMapCollisionServer* collisions_ = nullptr;
    SlgMapEntityServer* entities_ = nullptr;
};

TEST_F(SlgMapEntityTest, AttachFindsOrMakesItsDataObject) {
    // No object for the entity: one is made under the next id, with the parameter's
    // synchronised flag and byte.
    const int32_t next = SlgMapDataServer::GetNextInstanceId();
    // One flag ends on the data object and the other on the entity, so the checks below cover both
    // destinations.
    auto* made =
        new MapThing(root_, SlgMapEntityParam::kSynchronised | SlgMapEntityParam::kOverLayer);
    ASSERT_TRUE(made->Attach(0, 41, 12, 2, 16));
    ASSERT_NE(made->GetDataObject(), nullptr);
    EXPECT_EQ(made->GetInstanceId(), next);
    EXPECT_EQ(made->GetArea(), 2);
    EXPECT_TRUE(made->GetDataObject()->flags & SlgMapDataObject::kSynchronised);
    EXPECT_EQ(made->GetDataObject()->GetParamByte(), 9);
    EXPECT_TRUE(made->SlgMapEntity::GetFlags() & SlgMapEntity::kOverLayer);
    EXPECT_FALSE(made->SlgMapEntity::GetFlags() & SlgMapEntity::kLightmapLit);
    // Attach also enters the entity in the server's list, under the id of the object it has just
    // made.
    EXPECT_EQ(entities_->FindEntity(next), made);
    EXPECT_FALSE(made->Attach(0, 41, 12, 2, 16));  // bound already

    // A disabled object of the same entity, scene code and area is bound, not replaced.
    SlgMapDataObject* old = add(900, 3, true, 55);
    auto* found = new MapThing(root_, 0);
    // Instance id 0 makes the search go by entity 55, scene code 13 and area 3, which is the
    // header that add wrote for object 900.
    ASSERT_TRUE(found->Attach(0, 55, 13, 3, 16));
    EXPECT_EQ(found->GetDataObject(), old);

    // By instance id only enabled objects count: a disabled one gives a new object.
    add(901, 1, true);
    auto* fresh = new MapThing(root_, 0);
    // The entity id is 0 here, yet a non-zero instance id is enough for a new object to be made.
    ASSERT_TRUE(fresh->Attach(901, 0, 11, 1, 16));
    EXPECT_NE(fresh->GetInstanceId(), 901);
    // Only the first Attach used up a number. Reading the next id, adding 900 and 901 explicitly
    // and binding 900 all leave the counter alone.
    EXPECT_EQ(fresh->GetInstanceId(), next + 1);

    // Without ids nothing is found.
    auto* lost = new MapThing(root_, 0);
    EXPECT_FALSE(lost->Attach(0, 0, 11, 1, 16));
    // Kind -1 and instance id 0 are what an unbound entity answers, so a failed Attach leaves
    // nothing half bound.
    EXPECT_EQ(lost->GetKind(), -1);
    EXPECT_EQ(lost->GetInstanceId(), 0);
}

// The entity is never attached: the answer comes from its parameter flags and the current variant
// alone. Flag 0x400 excludes variant 2, and the other values from 0 to 6 must still show the
// entity.
TEST_F(SlgMapEntityTest, VariantFlagsHideAnEntityFromItsVariantOnly) {
    ASSERT_NE(BmGameInfo::Create(), nullptr);
    uint8_t detailed[512] = {};
    const int32_t noFlag = -1;
    // The buffer is zeroed, so the word at 20 has to be set to -1 explicitly. The variant itself
    // is read from the word at 16, which the loop rewrites.
    std::memcpy(detailed + 20, &noFlag, 4);
    BmGetBattleInfo()->detailedInfo = detailed;
    auto* e = new MapThing(root_, 0x400);
    for (int32_t v = 0; v <= 6; ++v) {
        std::memcpy(detailed + 16, &v, 4);
        ASSERT_EQ(BmGetBattleInfo()->GetMapVariant(), v);
        EXPECT_EQ(e->IsInMapVariant(), v != 2) << v;
    }
    // The buffer lives on this function's stack, so the battle info must let go of it before
    // TearDown destroys the game info.
    BmGetBattleInfo()->detailedInfo = nullptr;
}

TEST_F(SlgMapEntityTest, CollisionAndEntityBindWhicheverComesSecond) {
    add(10, 0);
    add(11, 1);
    add(12, 2, true);
    auto* c = new SlgMapCollisionStatic(10);
    auto* e = new MapThing(root_, 0);
    ASSERT_TRUE(e->Attach(10, 0, 10, 0, 16));
    EXPECT_EQ(e->GetCollision(), c);
    EXPECT_EQ(c->GetEntity(), e);

    // The reverse order: the entity is attached before its collision exists, and the collision's
    // constructor has to find it.
    auto* e2 = new MapThing(root_, 0);
    ASSERT_TRUE(e2->Attach(11, 0, 11, 1, 16));
    auto* c2 = new SlgMapCollisionStatic(11);
    EXPECT_EQ(c2->GetEntity(), e2);
    EXPECT_EQ(e2->GetCollision(), c2);

    // A disabled object: the collision stays unbound, in no list.
    auto* c3 = new SlgMapCollisionStatic(12);
    EXPECT_EQ(c3->GetInstanceId(), 0);
    EXPECT_EQ(collisions_->FindCollision(12), nullptr);
    EXPECT_EQ(collisions_->CountCollisions(-1, -1), 2);
    // The unbound collision is in no list, so DestroyAllCollisions would not reach it and the test
    // deletes it itself.
    delete c3;

    // Destroying a collision unbinds its entity.
    collisions_->DestroyCollision(c);
    EXPECT_EQ(e->GetCollision(), nullptr);
    // Area 7 holds no collision, so this must change nothing. The count falls from 2 to 1 only
    // through the single destroy above.
    collisions_->DestroyAreaCollisions(7);
    EXPECT_EQ(collisions_->CountCollisions(-1, -1), 1);
    collisions_->DestroyAllCollisions();
    EXPECT_EQ(collisions_->CountCollisions(-1, -1), 0);
    EXPECT_EQ(e2->GetCollision(), nullptr);
    // A second call on the empty list must be harmless.
    collisions_->DestroyAllCollisions();
    // 0 is the id of an unbound collision, so a search for it must find nothing.
    EXPECT_EQ(collisions_->FindCollision(0), nullptr);
}

// Update drives the machine from step 0 (idle) to step 10 (ready) while the request bit is set,
// and back to 0 once it is cleared. With no resource to wait for, one Update covers the whole way
// in either direction.
TEST_F(SlgMapEntityTest, TheStaticLoadMachineFollowsTheRequestBit) {
    add(20, 0);
    auto* c = new SlgMapCollisionStatic(20);
    c->Update();
    EXPECT_EQ(c->GetStep(), 0);  // not requested
    c->SetFlags(SlgMapCollision::kRequested);
    c->Update();  // resource id 0: built without shapes, ready
    EXPECT_TRUE(c->GetFlags() & SlgMapCollision::kReady);
    EXPECT_EQ(c->GetStep(), 10);
    // Without a collision world there is nothing to build, and nothing fails.
    EXPECT_FALSE(c->GetObjectFlags() & SlgMapCollisionStatic::kBuildFailed);
    // A further Update with the request still set must keep the collision ready and not start
    // over.
    c->Update();
    EXPECT_TRUE(c->GetFlags() & SlgMapCollision::kReady);
    c->ClearFlags(SlgMapCollision::kRequested);
    c->Update();
    EXPECT_FALSE(c->GetFlags() & SlgMapCollision::kReady);
    EXPECT_EQ(c->GetStep(), 0);
    // A resource that never loaded (no resource server) is reported, and still ready.
    c->SetResourceId(0x99);
    c->SetFlags(SlgMapCollision::kRequested);
    // Ready is set despite the failure, so code waiting for that flag does not wait for ever. The
    // failure shows only in the object flags and in the dialog code.
    c->Update();
    EXPECT_EQ(ErrorDialogLastCode(), 6040);
    EXPECT_TRUE(c->GetObjectFlags() & SlgMapCollisionStatic::kBuildFailed);
    EXPECT_TRUE(c->GetFlags() & SlgMapCollision::kReady);
    collisions_->DestroyAllCollisions();
}

TEST_F(SlgMapEntityTest, EnvLayersStopAtTheirEnds) {
    for (int32_t i = 0; i < 15; ++i)
        entities_->PushEnvLayer();
    // Fifteen is the greatest depth. The next push reports an error and leaves the depth at 15.
    EXPECT_EQ(entities_->GetLayerDepth(), 15);
    EXPECT_EQ(ErrorDialogLastCode(), 0);
    entities_->PushEnvLayer();  // the sixteenth
    EXPECT_EQ(ErrorDialogLastCode(), 6060);
    EXPECT_STREQ(ErrorDialogLastText(), "env layer over");
    EXPECT_EQ(entities_->GetLayerDepth(), 15);
    entities_->SetEnvLayer(0);
    EXPECT_EQ(entities_->GetLayer(), 0);
    entities_->PopEnvLayer();
    // The pop replaces the layer 0 set by hand with layer 1.
    EXPECT_EQ(entities_->GetLayer(), 1);
    // With the pop above these make fifteen, one for each push that took effect, so the next pop
    // is the one that finds the stack empty.
    for (int32_t i = 0; i < 14; ++i)
        entities_->PopEnvLayer();
    // Code 6060 is still stored from the overflow, and clearing it ensures that the code checked
    // next comes from the pop below.
    ErrorDialogClear();
    entities_->PopEnvLayer();
    EXPECT_EQ(ErrorDialogLastCode(), 6061);
    EXPECT_STREQ(ErrorDialogLastText(), "env layer under");
    EXPECT_EQ(entities_->GetLayerDepth(), 0);
}

TEST_F(SlgMapEntityTest, ListsCountsAndPurges) {
    MapThing* things[4];
    for (int32_t i = 0; i < 4; ++i) {
        // Objects 30 to 32 go to area 2 and object 33 to area 1.
        add(30 + i, int8_t(i < 3 ? 2 : 1));
        things[i] = new MapThing(root_, 0);
        // The area argument is 0, but the counts below find the entities in areas 2 and 1: for an
        // object found by id, the area comes from the data object.
        ASSERT_TRUE(things[i]->Attach(30 + i, 0, 0, 0, 16));
    }
    // The arguments are area and kind, and -1 in either place matches everything.
    EXPECT_EQ(entities_->CountEntities(2, -1), 3);
    EXPECT_EQ(entities_->CountEntities(-1, -1), 4);
    // Area 2 holds three entities, so the valid indexes are 0 to 2. An index past the end or below
    // zero gives null.
    EXPECT_EQ(entities_->GetEntityByIndex(3, 2, -1), nullptr);
    EXPECT_EQ(entities_->GetEntityByIndex(0, 2, -1), things[0]);
    EXPECT_EQ(entities_->GetEntityByIndex(-1, 2, -1), nullptr);
    // A kind filter walks the list (newest first); these objects have no type (-1).
    EXPECT_EQ(entities_->GetEntityByIndex(0, 2, -2), nullptr);
    EXPECT_EQ(entities_->FindEntity(0), nullptr);
    // The phase is narrowed to a byte on its way to the entity, so 0x1FF arrives as 0xFF.
    entities_->ExecAtPhaseBegin(0x1FF);
    EXPECT_EQ(things[3]->lastPhase, 0xFF);

    // Setting the flag on the entity alone does not tell the server, and the purge does nothing
    // until its own pending flag is set. MarkForRemoval sets both.
    things[1]->SlgMapEntity::SetFlags(SlgMapEntity::kMarkedForRemoval);  // no pending flag: kept
    entities_->PurgeMarkedEntities();
    EXPECT_EQ(entities_->CountEntities(-1, -1), 4);
    things[1]->MarkForRemoval();
    EXPECT_TRUE(entities_->GetFlags() & SlgMapEntityServer::kPurgePending);
    entities_->PurgeMarkedEntities();
    EXPECT_EQ(entities_->CountEntities(2, -1), 2);
    EXPECT_FALSE(entities_->GetFlags() & SlgMapEntityServer::kPurgePending);
    // The purge takes the entity out of the lists and kills its task, but does not delete it at
    // once, so the pointer can still be read here.
    EXPECT_TRUE(things[1]->Task::GetFlags() & Task::kKilled);
}

// The number picked is the smaller of the wanted count and the number of ids, and this is also the
// return value. Asking for 9 out of 5 gives 5, and an empty list gives 0.
TEST(SlgMapRandomPick, PicksDistinctIdsUpToTheCount) {
    const int32_t ids[5] = {5, 6, 7, 8, 9};
    int32_t picked[5];
    SvRandom r;
    SvRandomSeed(&r, 3, 3);
    EXPECT_EQ(SlgPickRandomIds(picked, ids, 5, 2, &r), 2);
    EXPECT_NE(picked[0], picked[1]);
    EXPECT_EQ(SlgPickRandomIds(picked, ids, 5, 9, &r), 5);
    // A set drops duplicates, so five entries left from five picks prove that no id was taken
    // twice.
    EXPECT_EQ(std::set<int32_t>(picked, picked + 5).size(), 5u);
    EXPECT_EQ(SlgPickRandomIds(picked, ids, 0, 2, &r), 0);
    // The r-th free entry in array order: from state 0 the first draw is 0.
    SvRandomInit(&r);
    EXPECT_EQ(SlgPickRandomIds(picked, ids, 5, 1, &r), 1);
    EXPECT_EQ(picked[0], 5);
}

}  // namespace

namespace {

// A plain map entity base whose scene data gives no parameters.
class Scenery : public SlgMapEntityOnEntity {
  public:
    explicit Scenery(Task* parent) : SlgMapEntityOnEntity(parent) {}
};

// An entity is in the shown area only if the server is in close-up and its area equals the
// entity's. The steps try each condition without the other, then both together.
TEST_F(SlgMapEntityTest, BasesDrawOnlyTheCloseUpOfTheirArea) {
    add(60, 2);
    auto* e = new Scenery(root_);
    EXPECT_EQ(*e->TagWord(), 0x4D4F454Eu);  // "MOEN"
    EXPECT_EQ(e->GetOwner(), e);
    EXPECT_EQ(e->GetOwnerTask(), nullptr);  // kind 1 gives no task
    EXPECT_EQ(e->GetEntityParam(), nullptr);
    // Attach must also work when GetEntityParam returns null, as it does for this class.
    ASSERT_TRUE(e->Attach(60, 0, 12, 2, 16));
    entities_->SetArea(1);
    EXPECT_FALSE(SlgMapEntityBaseOps::IsInShownArea(e));
    entities_->SetFlags(SlgMapEntityServer::kCloseUp);
    EXPECT_FALSE(SlgMapEntityBaseOps::IsInShownArea(e));
    entities_->SetArea(2);
    EXPECT_TRUE(SlgMapEntityBaseOps::IsInShownArea(e));
    entities_->SetArea(7);  // ignored
    EXPECT_EQ(entities_->GetArea(), 2);
    // The area still matches, so the false below is due to the missing close-up flag alone.
    entities_->ClearFlags(SlgMapEntityServer::kCloseUp);
    EXPECT_FALSE(SlgMapEntityBaseOps::IsInShownArea(e));
    // Not loaded and without a model it is never drawn.
    entities_->SetFlags(SlgMapEntityServer::kCloseUp);
    EXPECT_FALSE(SlgMapEntityBaseOps::CanDraw(e, e));
}

// Two rules are checked. The record flag needs bit 0x8 set and bit 0x8000 clear. Activity needs a
// non-zero parameter byte and bit 0x8000 clear, and does not depend on 0x8. For example, flags 0x8
// with parameter 0 give flag 1 but activity 0.
TEST_F(SlgMapEntityTest, MapObjectsAnswerFromTheirDataObject) {
    SlgMapDataObject* o = add(61, 0);
    auto* m = new SlgMapObjectEntity(root_);
    EXPECT_EQ(*m->TagWord(), 0x4D4F424Au);  // "MOBJ"
    EXPECT_EQ(m->GetCollisionKind(), 2);
    EXPECT_EQ(m->GetOwnerTask(), m);
    EXPECT_EQ(m->IsActive(), 0);  // no data object
    ASSERT_TRUE(m->Attach(61, 0, 10, 0, 16));
    struct Case {
        uint16_t flags;
        uint8_t param;
        int32_t cover, active;
    };
    const Case cases[] = {{0x8, 1, 1, 1}, {0x8 | 0x8000, 1, 0, 0}, {0, 1, 0, 1}, {0x8, 0, 1, 0}};
    for (const Case& c : cases) {
        // SetStateFlags changes only the bits it is given, so all are cleared first. Otherwise the
        // 0x8000 of the second case would still be set in the third.
        o->SetStateFlags(0xFFFF, false);
        o->SetStateFlags(c.flags, true);
        o->SetParamByte(c.param);
        EXPECT_EQ(m->GetRecordFlag8(), c.cover) << c.flags;
        EXPECT_EQ(m->IsActive(), c.active) << c.flags;
        EXPECT_EQ(m->IsDamageable(), c.active != 0);
    }
    EXPECT_EQ(m->GetHp(), 0);
    EXPECT_EQ(m->GetMaxHp(), 0);
}

}  // namespace

namespace {

// Attach copies the substitution flag from the parameter to the entity, and ResolveResourceId is
// then asked with and without scene information.
TEST_F(SlgMapEntityTest, ResourceIdsAreSubstitutedOnlyWhenTheEntityAsks) {
    add(70, 0);
    add(71, 0);
    auto* plain = new MapThing(root_, 0);
    auto* asks = new MapThing(root_, SlgMapEntityParam::kSubstituteIds);
    ASSERT_TRUE(plain->Attach(70, 0, 10, 0, 16));
    ASSERT_TRUE(asks->Attach(71, 0, 10, 0, 16));
    EXPECT_FALSE(plain->SlgMapEntity::GetFlags() & SlgMapEntity::kSubstituteIds);
    EXPECT_TRUE(asks->SlgMapEntity::GetFlags() & SlgMapEntity::kSubstituteIds);
    // Without the map scene information (or a substitute) the id stays; 0 stays 0.
    EXPECT_EQ(asks->ResolveResourceId(0x1234), 0x1234u);
    // Nothing but its construction connects this object to the entities. It holds no substitutes,
    // so the lookup must fall back to the id passed in.
    BmMapSceneInfo info;
    EXPECT_EQ(asks->ResolveResourceId(0x1234), 0x1234u);
    EXPECT_EQ(asks->ResolveResourceId(0), 0u);
    EXPECT_EQ(plain->ResolveResourceId(0x1234), 0x1234u);
}

}  // namespace

namespace {

// Moving the data object must carry the entity and the collision over to the new area's lists,
// since the later destroy calls look for them by area.
TEST_F(SlgMapEntityTest, EntitiesAndCollisionsMoveWithTheirObjectAndKeepItFromPurges) {
    add(80, 1);
    auto* e = new MapThing(root_, 0);
    ASSERT_TRUE(e->Attach(80, 0, 11, 1, 16));
    auto* c = new SlgMapCollisionStatic(80);
    ASSERT_TRUE(data_->MoveObjectToArea(80, 4));
    EXPECT_EQ(entities_->CountEntities(1, -1), 0);
    EXPECT_EQ(entities_->CountEntities(4, -1), 1);
    EXPECT_EQ(collisions_->CountCollisions(1, -1), 0);
    // A null start asks for the first match in the area.
    EXPECT_EQ(collisions_->GetNextCollision(nullptr, 4, -1), c);
    EXPECT_EQ(entities_->GetNextEntity(nullptr, 4, -1), e);
    // Destroying the area's entities and collisions finds them in their new area.
    data_->Find(80)->SetDisabled(true);
    // This object is disabled like 80 but nothing is bound to it, so the first purge removes it
    // and must spare 80.
    add(81, 4, true);
    data_->PurgeDisabledObjects();
    EXPECT_NE(data_->Find(80), nullptr);  // still held
    EXPECT_EQ(data_->Find(81), nullptr);
    collisions_->DestroyAreaCollisions(4);
    entities_->DestroyAreaEntities(4);
    EXPECT_EQ(collisions_->CountCollisions(-1, -1), 0);
    EXPECT_EQ(entities_->CountEntities(-1, -1), 0);
    // With entity and collision gone nothing holds object 80 any longer, and the same purge now
    // removes it.
    data_->PurgeDisabledObjects();
    EXPECT_EQ(data_->Find(80), nullptr);
}

}  // namespace

// The draw phase's set-up and end over the environment server's four roots.
class SlgMapEntityDrawTest : public SlgMapEntityTest {
  protected:
    // The environments are made only after the object manager and the frame memory exist, because
    // they use both. Root 1 is the source view and root 0 is the environment the entity server
    // takes over.
    void SetUp() override {
        SlgMapEntityTest::SetUp();
        kdtest::setEnvConfig();
        SvObjectManager::ClearInstance();
        ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
        // The frame's work memory takes the environments' copied attribute blocks.
        SvFrameWorkInit(work_, sizeof work_);
        envs_ = new EnvServer(root_);
        view_ = envs_->GetRoot(1);
        over_ = envs_->GetRoot(0);
        // Area 0's clips: near 5 and far 900.
        info_ = new BmMapSceneInfo();
        // The clips are the fifth and sixth floats of the record. The projection later reports
        // them negated, as -5 and -900.
        const float record[6] = {0, 0, 0, 0, 5.0f, 900.0f};
        info_->SetAreaParam(reinterpret_cast<const uint8_t*>(record), 0);
    }
    // The base tear-down deletes the task system, and with it the environments under the root, so
    // the object manager and the frame memory must outlast it.
    void TearDown() override {
        delete info_;
        SlgMapEntityTest::TearDown();
        SvObjectManager::Destroy();
        SvFrameWorkInit(nullptr, 0);
    }
    alignas(64) uint8_t work_[4096] = {};
    EnvServer* envs_ = nullptr;
    KdEnv* view_ = nullptr;
    KdEnv* over_ = nullptr;
    BmMapSceneInfo* info_ = nullptr;
};

TEST_F(SlgMapEntityDrawTest, TheSetUpFollowsTheViewsScreenAndCameraAndTheEndPopsItsBlocks) {
    entities_->SetArea(0);
    // The area puts environment 0 on the server's own screen.
    EXPECT_EQ(over_->GetScreenMode(), 3);
    EXPECT_EQ(over_->ownScreen, entities_->GetScreen());
    SvScreen* source = envs_->GetScreen(1);
    ASSERT_NE(source, nullptr);
    // The four numbers are corners, not an origin and a size: the bottom edge reads back as 250,
    // not 20 + 250 = 270.
    SvViewport::SetRect(&source->viewport, 10.0f, 20.0f, 400.0f, 250.0f);
    SvCamera own;
    // Environment 1's camera mode and what environment 0 takes: its own camera for mode 3,
    // nothing for mode 1 (environment 0 keeps mode 0), mode 2 otherwise.
    const struct {
        int32_t viewMode;
        float fov;  // 0: an orthographic source
        int32_t overMode;
        bool ownCamera;
    } cases[] = {{3, 0.7f, 3, true}, {1, 0.0f, 0, false}, {0, 0.9f, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewMode);
        view_->cameraMode = view_->pendingCameraMode = c.viewMode;
        view_->ownCamera = &own;
        // Environment 0 is reset for each case. Without this the mode 3 and the camera of the
        // first case could remain and spoil the second, which expects mode 0 and no camera.
        over_->cameraMode = over_->pendingCameraMode = 0;
        over_->ownCamera = nullptr;
        SvProjection::SetType(&source->projection, c.fov == 0.0f ? 1 : 0);
        SvProjection::SetFov(&source->projection, c.fov);
        entities_->BeginDraw();
        EXPECT_EQ(SvGetCurrentEnv(), view_);
        EXPECT_EQ(over_->GetCameraMode(), c.overMode);
        EXPECT_EQ(over_->ownCamera, c.ownCamera ? &own : nullptr);
        // The server's own screen takes viewport, projection type and field of view from the
        // source screen, but near and far from the current area's parameters.
        const SvScreen* screen = entities_->GetScreen();
        float x0, y0, x1, y1;
        SvViewport::GetRect(&screen->viewport, &x0, &y0, &x1, &y1);
        EXPECT_EQ(x0, 10.0f);
        EXPECT_EQ(y1, 250.0f);
        EXPECT_EQ(SvProjection::GetType(&screen->projection), c.fov == 0.0f ? 1u : 0u);
        EXPECT_FLOAT_EQ(SvProjection::GetFov(&screen->projection), c.fov);
        EXPECT_EQ(SvProjection::GetNear(&screen->projection), -5.0f);
        EXPECT_EQ(SvProjection::GetFar(&screen->projection), -900.0f);
        // Both environments draw the map in layer 31 until the end.
        EXPECT_EQ(view_->attr->sortWord, 31);
        EXPECT_EQ(over_->attr->sortWord, 31);
        entities_->EndDraw();
        EXPECT_EQ(view_->attr->sortWord, 127);
        EXPECT_EQ(over_->attr->sortWord, 127);
    }
    // Gone, the server leaves environment 0 on the shared screen.
    delete entities_;
    // TearDown still uses this pointer, so a new server has to replace the deleted one. No area is
    // set on it, so it leaves environment 0 on the shared screen.
    entities_ = new SlgMapEntityServer();
    EXPECT_EQ(over_->GetScreenMode(), 2);
    EXPECT_EQ(over_->ownScreen, nullptr);
}

// Bit 0x8000 of the model flags decides whether the distances may be replaced. 0x4087 has other
// bits set but not that one, so its model must keep all three values.
TEST(SlgMapEntityLod, TheDistanceTableGoesIntoModelsThatAllowIt) {
    BmSceneSettingsSetup();
    for (const uint32_t flags : {0x8000u, 0x4087u}) {
        SCOPED_TRACE(flags);
        SvModelData data{};
        data.flags = flags;
        // 7 differs from every value in the table, so an untouched distance can be told from a
        // written one.
        data.lodDistance[0] = data.lodDistance[1] = data.lodDistance[2] = 7.0f;
        SlgMapEntity::ApplyLodDistances(&data);
        const bool allowed = flags & 0x8000u;
        EXPECT_EQ(data.lodDistance[0], allowed ? -100.0f : 7.0f);
        EXPECT_EQ(data.lodDistance[1], allowed ? -250.0f : 7.0f);
        EXPECT_EQ(data.lodDistance[2], allowed ? -400.0f : 7.0f);
    }
    // A null model must be accepted without effect.
    SlgMapEntity::ApplyLodDistances(nullptr);
    BmSceneSettingsClear();
}
