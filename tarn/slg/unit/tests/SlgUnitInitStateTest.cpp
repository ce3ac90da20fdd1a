/*
 * Drives units through the INIT state and checks what it loads, owns and leaves behind. A test
 * sets up a unit, requests the state and runs a frame, in which the state picks the file names and
 * creates the resources; running on until the unit settles takes it through loading to completion.
 * Whatever the names depend on, such as class number, influence or squad build, therefore has to
 * be set before that first frame. The later tests cover vehicle parts, collision data and the
 * crouch asked for through the request's message.
 */
#include <gtest/gtest.h>
#include <strings.h>

#include <string>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/framework/KdMlxResource.h"
#include "tarn/framework/ResourceServer.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/gameinfo/BmVehicleParts.h"
#include "tarn/slg/battle/BmBhv.h"
#include "tarn/slg/battle/BmBhvMotUnit.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/unit/BmVehiclePartsModel.h"
#include "tarn/slg/unit/SlgUnitBehaviour.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tools/tarnfixtures/CollisionBuilder.h"
#include "tools/tarnfixtures/MlxBuilder.h"

using namespace unittest;

namespace {

// A vehicle unit of its own class, as the unit system makes them.
class InitVehicle : public SlgVehicle {
  public:
    InitVehicle(Task* parent, BmMember* m, int32_t vehicleId)
        : SlgVehicle(parent, m), vehicleLink(this, vehicleId, 0) {
        // The link is a member of the vehicle itself, so it can be set once the members are built,
        // and each test vehicle brings its own vehicle id.
        link = &vehicleLink;
    }
    BmUnitVehicleLink vehicleLink;
};

class SlgUnitInitStateTest : public UnitTestBase {
  protected:
    // The file name of a unit's resource id ("" for none).
    static std::string fileOf(uint64_t id) {
        // Id 0, an unknown id and a resource without a file name all give "", so a test can expect
        // "" where no file should be chosen.
        const RcsvUnit* r = id ? ResourceServer::GetInstance()->FindResource(id) : nullptr;
        return r && r->fileName ? r->fileName : "";
    }
    // Case is ignored because resource names may come back in capitals, as they do in the load
    // messages checked below.
    static bool same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }
    static SlgUnitStateInit* init(SlgUnit* u) {
        // Gives null when the unit is in another state, so a test checks the pointer before it
        // reads the phase.
        return dynamic_cast<SlgUnitStateInit*>(u->GetUnitState());
    }
};

TEST_F(SlgUnitInitStateTest, TheSoldiersFileNamesFollowItsClassModelAndInfluence) {
    // The behaviour file shares its stem with the motion set. An influence record of 1 makes the
    // unit an enemy, which adds the palette for class 1 but not for class 5; the class 5 names are
    // the same on both sides.
    const struct {
        int32_t classNumber;
        int32_t influenceRecord;
        const char* motion;
        const char* behaviour;
        const char* palette;
    } cases[] = {
        {5, 0, "tnIaB51_mot.mlx", "tnIaB51.bhv", ""},
        {1, 1, "tnDaB01_mot.mlx", "tnDaB01.bhv", "tnEnemyPalette.mlx"},
        {4, 0, "tnGaB01_mot.mlx", "tnGaB01.bhv", ""},
        // An enemy of class 5 takes no palette.
        {5, 1, "tnIaB51_mot.mlx", "tnIaB51.bhv", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motion);
        Soldier* u = unit(1);
        u->classNumber = c.classNumber;
        u->influenceEntry->phaseValue = c.influenceRecord;
        // The class and influence are set before the request, because the names are chosen on
        // entering the state, and that happens in the next frame.
        u->RequestChangeState(kSlgUnitStateInit);
        frame();
        ASSERT_EQ(u->GetStateId(), kSlgUnitStateInit);
        EXPECT_TRUE(same(fileOf(u->resourceIds[1]), c.motion)) << fileOf(u->resourceIds[1]);
        EXPECT_TRUE(same(fileOf(u->resourceIds[2]), c.behaviour)) << fileOf(u->resourceIds[2]);
        EXPECT_TRUE(same(fileOf(u->resourceIds[4]), c.palette)) << fileOf(u->resourceIds[4]);
        // The unit owns a palette just when INIT made one; an empty slot is not marked as owned.
        EXPECT_EQ(u->resourceIdOwned[4], c.palette[0] ? 1 : 0);
        EXPECT_EQ(ResourceServer::GetInstance()->GetResourceType(u->resourceIds[2]), 12);
        EXPECT_EQ(ResourceServer::GetInstance()->GetResourceType(u->resourceIds[1]), 8);
        u->Kill();
        frame();
    }
}

TEST_F(SlgUnitInitStateTest, AnIdTheLinkSetStaysAndIsNotOwned) {
    Soldier* u = unit();
    const uint64_t preset = RcsvCreateResource(8, "/data/resource/unit/", "tnCaB01_mot.mlx");
    // An id already in its slot when INIT starts is kept. The owned flag stays 0 for it, while the
    // ids INIT creates in slots 0, 2 and 3 get 1.
    u->resourceIds[1] = preset;
    u->RequestChangeState(kSlgUnitStateInit);
    frame();
    EXPECT_EQ(u->resourceIds[1], preset);
    EXPECT_EQ(u->resourceIdOwned[1], 0);
    EXPECT_EQ(u->resourceIdOwned[0], 1);
    EXPECT_EQ(u->resourceIdOwned[2], 1);
    EXPECT_EQ(u->resourceIdOwned[3], 1);
    // No palette for a unit that is not an enemy.
    EXPECT_EQ(u->resourceIds[4], 0u);
    EXPECT_EQ(u->resourceIdOwned[4], 0);
    // The killed unit destroys only what it owns.
    u->Kill();
    frame();
    EXPECT_NE(ResourceServer::GetInstance()->FindResource(preset), nullptr);
    // The preset outlived the unit, so the test that made it destroys it.
    ResourceServer::GetInstance()->DestroyResource(preset);
}

TEST_F(SlgUnitInitStateTest, TheLowModelIsCreatedOncePerUnitAndShared) {
    Soldier* a = unit();
    Soldier* b = unit();
    a->RequestChangeState(kSlgUnitStateInit);
    b->RequestChangeState(kSlgUnitStateInit);
    frame();
    ASSERT_NE(a->lowModelId, 0u);
    EXPECT_EQ(a->lowModelId, b->lowModelId);
    EXPECT_TRUE(same(fileOf(a->lowModelId), "tnCharSLow.mlx"));
    ResourceServer* rs = ResourceServer::GetInstance();
    // One resource serves both units, and each holds one reference to it.
    EXPECT_EQ(rs->FindResource(a->lowModelId)->refCount, 2);
    // INIT again on the same unit makes no second one.
    a->RequestChangeState(kSlgUnitStateInit);
    frame();
    EXPECT_EQ(rs->FindResource(a->lowModelId)->refCount, 2);
    // The id is copied because the unit is gone after the kill and its frame. Its reference goes
    // with it, 2 - 1 = 1, and the model stays for the other unit.
    const uint64_t low = a->lowModelId;
    a->Kill();
    frame();
    ASSERT_NE(rs->FindResource(low), nullptr);
    EXPECT_EQ(rs->FindResource(low)->refCount, 1);
}

TEST_F(SlgUnitInitStateTest, TheStateWaitsForItsFilesThenCompletesWithoutAskingForStay) {
    Soldier* u = unit();
    u->RequestChangeState(kSlgUnitStateInit);
    frame();
    SlgUnitStateInit* s = init(u);
    ASSERT_NE(s, nullptr);
    // Phase 2 is the wait for the files and phase 6 the finished state. Status bit 0x80000000 is
    // set while loading and must be clear at the end.
    EXPECT_EQ(s->phase, 2);
    EXPECT_FALSE(u->IsStateCompleted());
    EXPECT_NE(u->GetStatus() & 0x80000000u, 0u);  // still loading
    const int frames = settle(u);
    // More than one frame shows that the unit really waited; the upper limit of 200 catches a wait
    // that does not end.
    EXPECT_GT(frames, 1);
    EXPECT_LT(frames, 200);
    // The same state object is still current, so the unit went through its phases without a change
    // of state.
    EXPECT_EQ(init(u), s);
    EXPECT_EQ(s->phase, 6);
    EXPECT_EQ(u->GetStatus() & 0x80000000u, 0u);
    // The containers went to their slots and the arms were made.
    ResourceServer* rs = ResourceServer::GetInstance();
    // The container slots are not in the order of the ids: id 1, the motion set, goes to slot 0,
    // id 0 to slot 1, id 3 to slot 2 and the low model to slot 3. Slot 4 stays null because this
    // unit has no palette.
    EXPECT_EQ(u->resources[0], rs->GetResource(u->resourceIds[1]));
    EXPECT_EQ(u->resources[1], rs->GetResource(u->resourceIds[0]));
    EXPECT_EQ(u->resources[2], rs->GetResource(u->resourceIds[3]));
    EXPECT_EQ(u->resources[3], rs->GetResource(u->lowModelId));
    EXPECT_NE(u->resources[1], nullptr);
    EXPECT_EQ(u->resources[4], nullptr);
    EXPECT_NE(u->arms, nullptr);
    EXPECT_NE(u->GetActor(), nullptr);
    // The behaviour is made from the behaviour file.
    ASSERT_NE(u->ownBehaviour, nullptr);
    EXPECT_EQ(u->behaviour, static_cast<SlgBehaviour*>(u->ownBehaviour));
    EXPECT_EQ(GetBhvManager()->count, 1);
    // Its aim node is the head node.
    ASSERT_NE(u->behaviour->GetBhvUnit(), nullptr);
    EXPECT_EQ(u->behaviour->GetBhvUnit()->custom.nodeId, 0x323001);
    frame();
    // One more frame leaves the unit in INIT: completion by itself asks for no other state, so
    // whoever started it has to request the next one.
    EXPECT_EQ(u->GetStateId(), kSlgUnitStateInit);
}

TEST_F(SlgUnitInitStateTest, AFailedFileIsReportedOnceByNameAndTheUnitKeepsWaiting) {
    Soldier* u = unit();
    u->classNumber = 2;  // its body, motion set and behaviour are not there
    u->RequestChangeState(kSlgUnitStateInit);
    const std::string log = capture([&] {
        // The run goes on long after the files have failed, so a message repeated per frame would
        // push the counts above 1.
        for (int i = 0; i < 150; ++i)
            frame();
    });
    EXPECT_EQ(count(log, "INIT: resource failed to load: TNEAB01_MOT.MLX"), 1) << log;
    EXPECT_EQ(count(log, "INIT: resource failed to load: TNEAB01.BHV"), 1) << log;
    EXPECT_EQ(count(log, "INIT: resource failed to load: TNEAB51.MLX"), 1) << log;
    // The total of 3 shows that nothing else failed. The unit stays in phase 2 with its loading
    // bit set, since a missing file does not let it complete.
    EXPECT_EQ(count(log, "INIT: resource failed to load:"), 3) << log;
    ASSERT_NE(init(u), nullptr);
    EXPECT_EQ(init(u)->phase, 2);
    EXPECT_FALSE(u->IsStateCompleted());
    EXPECT_NE(u->GetStatus() & 0x80000000u, 0u);
}

TEST_F(SlgUnitInitStateTest, AVehicleBuildsItsPartsAndDropsTheMissingOnes) {
    load({vehicleRecord(1, -1)});
    const struct {
        int32_t vehicleId;
        int fromBuild;  // vehicle 1 without flag 0x40: the member's build, or the defaults
        const char* body;
    } cases[] = {{1, 1, "tv_01_m.mlx"}, {3, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicleId);
        BmMember* m = vehicleMember();
        auto* v = new InitVehicle(root_, m, c.vehicleId);
        // The unit is created directly here, so the test fills in the influence and the unit id,
        // with a new serial number per vehicle.
        v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
        v->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
        v->RequestChangeState(kSlgUnitStateInit);
        frame();
        BmVehiclePartsModel* parts = v->GetPartsModel();
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(parts->fromPartsRecord, c.fromBuild);
        // An empty expected name means that part 0 has no file for this vehicle.
        EXPECT_TRUE(same(fileOf(parts->GetResourceId(0)), c.body))
            << fileOf(parts->GetResourceId(0));
        // No part file is on the test's disc: each is dropped and the vehicle is ready.
        capture([&] { EXPECT_LT(settle(v), 200); });
        EXPECT_EQ(init(v)->phase, 6);
        EXPECT_EQ(v->GetStatus() & 0x80000000u, 0u);
        EXPECT_EQ(v->resources[0], nullptr);
        v->Kill();
        frame();
    }
}

TEST_F(SlgUnitInitStateTest, ACustomVehicleTakesItsPartsFromTheSquadsBuild) {
    // Fixed vehicle 9 (vehicle 1) runs on the current squad's build: its table gives the
    // shoulder (entry 2), the armor (entry 3) and the sticker (entry 6); the rest stay default.
    BmMember* m = squadVehicle();
    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_NE(build, nullptr);
    // With all seven entries at -1 the build asks for defaults, so the three set below are the
    // ones that can change a part.
    for (int32_t type = 0; type < 7; ++type)
        build->SetPart(type, -1);
    build->SetPart(2, 32);
    build->SetPart(3, 20);
    build->SetPart(6, 5);
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->Vehicle().GetCustom(), nullptr);
    auto* v = new InitVehicle(root_, m, 1);
    v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    v->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
    v->RequestChangeState(kSlgUnitStateInit);
    frame();
    const BmVehiclePartsModel* parts = v->GetPartsModel();
    ASSERT_NE(parts, nullptr);
    // Comparing five letters checks the family of the part and leaves open which number the
    // build's entry leads to.
    EXPECT_EQ(strncasecmp(fileOf(parts->GetResourceId(2)).c_str(), "tv_am", 5), 0)
        << fileOf(parts->GetResourceId(2));
    EXPECT_EQ(strncasecmp(fileOf(parts->GetResourceId(3)).c_str(), "tv_sd", 5), 0)
        << fileOf(parts->GetResourceId(3));
    EXPECT_EQ(parts->GetResourceId(4), 0u);  // backpack 41: none
    // The model's part indices are not the build's entry numbers: the sticker, entry 6, comes out
    // at index 12, where its value 5 gives the 005 in the file name.
    EXPECT_TRUE(same(fileOf(parts->GetResourceId(12)), "tv_stk005_m.mlx"))
        << fileOf(parts->GetResourceId(12));
    capture([&] { settle(v); });
    v->Kill();
    frame();
}

TEST_F(SlgUnitInitStateTest, ACrouchRequestCrouchesAndAnUnitWithoutFilesIsReadyAtOnce) {
    // A unit that is neither a soldier nor a vehicle of its own class loads nothing.
    Vehicle* v = unit<Vehicle>();
    KdMessageRecord* m = v->RequestChangeState(kSlgUnitStateInit);
    ASSERT_NE(m, nullptr);
    // The request returns its message record before it is delivered, so the crouch can still be
    // written into it; the state reads it on entering, in a later frame.
    m->ints[1] = 1;
    EXPECT_EQ(settle(v), 3);
    EXPECT_TRUE(v->IsCrouching());
    EXPECT_EQ(v->resourceIds[1], 0u);
    EXPECT_EQ(v->lowModelId, 0u);
}

TEST_F(SlgUnitInitStateTest, ASoldiersCollisionIsItemTwoOfItsBodyNotOfItsModelContainer) {
    BmGameHeapsCreate();
    // Collision data of one moving-body capsule of radius r.
    const auto rays = [](float r) {
        return tarnfix::mclChunk({tarnfix::mclSphere("BSPH", 0, 0, 6, 0, 10),
                                  tarnfix::mclCapsule("UNMV", 0, 0, 1, 0, 0, 12, 0, r)});
    };
    tarnfix::Chunk none;
    // Empty chunks fill the places before the collision data, because an item is found by its
    // index in the file.
    none.tag = "NONE";
    none.own = tarnfix::Bytes(16, 0);
    // The body holds a capsule of radius 3 at item 2; the model container one of radius 7 at
    // item 4, where the unit base looks.
    files_.add("tnCaB51.mlx", tarnfix::build(tarnfix::mlxFile({none, none, rays(3.0f)})));
    files_.add("tnAaH06.mlx",
               tarnfix::build(tarnfix::mlxFile({none, none, none, none, rays(7.0f)})));
    auto* u = unit<SlgEnCharacter>();
    EXPECT_EQ(u->GetItemIndexB(), 2);
    ASSERT_NE(u->RequestChangeState(kSlgUnitStateInit), nullptr);
    ASSERT_LT(settle(u), 200);
    EXPECT_EQ(u->GetModelContainer(), u->resources[1]);
    ASSERT_NE(u->bodyShape, nullptr);
    // A radius of 3 can only come from the body file; reading the model container's item 4 would
    // have given 7.
    EXPECT_FLOAT_EQ(u->radius, 3.0f);
    // With fewer than two resource slots there is no container.
    u->resourceCount = 1;
    EXPECT_EQ(u->GetModelContainer(), nullptr);
    u->resourceCount = 6;
    u->Kill();
    frame();
    BmGameHeapsDestroy();
}

TEST_F(SlgUnitInitStateTest, ASoldierDeployedCrouchingStaysDownOnlyInAMarkedArea) {
    BmGetSlgGameInfo()->currentBattleArea = 0;
    auto* battle = new SlgSystem(root_, 0);
    SlgBattleAreaManager* areas = loadMap();
    ASSERT_NE(areas, nullptr);
    SlgMapDataServer* data = mapData();
    SlgMapDataObject object;
    object.instanceId = 9071;
    object.area = 0;
    // The object is the map data behind the trigger below, whose user value 1 carries the same id,
    // 9071.
    ASSERT_NE(data->Add(object), nullptr);
    // Group 0 on a flat field 640 by 640 at height 0.
    BmGameHeapsCreate();
    auto* collision = new KdCollisionServer(root_, 4);
    tarnfix::GuestBuffer fieldData(
        tarnfix::heightData(65, 65, 10.0f, 1.0f, -320, 0, -320, std::vector<uint8_t>(65 * 65, 0)));
    KdHeightField field(fieldData.data(), uint32_t(fieldData.size()));
    collision->SetGroupField(0, &field);
    // The object's mission area: a trigger sphere of radius 40 about the origin.
    KdCollisionActor area(nullptr);
    area.SetUserValue(0, 2);
    area.SetUserValue(1, 9071);
    area.AllocateNodes(1);
    const SvVector centre{0.0f, 0.0f, 0.0f, 1.0f};
    const int32_t attributes[3] = {0, 100, 0};
    area.AddSphere(-1, &centre, KdCollisionShape::kBounding, nullptr, 40.0f, area.GetNode(0));
    area.AddSphere(-1, &centre, KdCollisionShape::kEnabled | 0x40, attributes, 40.0f,
                   area.GetNode(0));
    collision->UpdateCells(&area);
    // At x = 200 the body of radius 5 reaches no nearer than 195 to the origin, far outside the
    // trigger's 40 but still on the field, which ends at 320. The crouch is refused there unless
    // the guard is off.
    const struct {
        const char* what;
        float x;
        bool switching;  // an area switch asked for: the guard is off
        bool crouching;
    } cases[] = {
        {"in the marked area", 0.0f, false, true},
        {"outside it", 200.0f, false, false},
        {"outside it, the guard off", 200.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The area request is not taken back inside the loop, so the case that makes it has to
        // come last.
        if (c.switching)
            areas->RequestArea(1);
        Soldier* u = unit();
        setStatus(u, 0x1);
        *u->GetPositionRef() = {c.x, 0.0f, 0.0f, 1.0f};
        // The position was written through a reference, which the unit cannot notice, so its
        // matrix is marked for rebuilding by hand.
        u->MarkMatrixDirty();
        // Its body: a sphere of radius 5 on its feet (the test files carry no collision).
        u->CreateActor();
        KdCollisionActor* body = u->GetActor();
        body->AllocateNodes(1);
        // With its centre at height 5 and a radius of 5 the sphere just touches the ground at 0.
        const SvVector feet{0.0f, 5.0f, 0.0f, 1.0f};
        body->AddSphere(-1, &feet, KdCollisionShape::kBounding, nullptr, 5.0f, body->GetNode(0));
        body->AddSphere(-1, &feet, KdCollisionShape::kEnabled | 0x8, nullptr, 5.0f,
                        body->GetNode(0));
        KdMessageRecord* m = u->RequestChangeState(kSlgUnitStateInit);
        ASSERT_NE(m, nullptr);
        m->ints[1] = 1;
        ASSERT_LT(settle(u), 200);
        EXPECT_EQ(u->IsCrouching(), c.crouching);
        u->Kill();
        frame();
    }
    area.SetGroup(-1);
    // The field goes before the server, as its data are locals of this test. The map and the
    // battle end next, a frame lets the kills take effect, and the heaps are destroyed last.
    collision->SetGroupField(0, nullptr);
    collision->Kill();
    SlgMapEnd();
    battle->Kill();
    frame();
    BmGameHeapsDestroy();
}

}  // namespace
