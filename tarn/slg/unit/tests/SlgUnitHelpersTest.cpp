// Shared unit helpers (facing, weapon motions, ballistics, the climb angle rule) and the battle
// squad preparation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionCapsule.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"

#include "tarn/slg/unit/SlgSquadPrep.h"
#include "tarn/slg/unit/SlgUnitHelpers.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

// The yaw comes from row 2 of the matrix, its z axis, as an angle of 65536 to the turn: +z gives
// 0, +x a quarter turn of 16384, and -z 32768, so a half turn comes out positive.
TEST(SlgUnitHelpersTest, NodeYawOfItsZAxis) {
    SvMatrix m;
    SvMtxIdentity(&m);
    EXPECT_EQ(SlgGetNodeYaw(&m), 0);
    m.m[2][0] = 1.0f;
    m.m[2][2] = 0.0f;
    EXPECT_EQ(SlgGetNodeYaw(&m), 16384);
    m.m[2][0] = 0.0f;
    m.m[2][2] = -1.0f;
    EXPECT_EQ(SlgGetNodeYaw(&m), 32768);
}

TEST(SlgUnitHelpersTest, AimAndSecondMotionsByWeaponType) {
    struct Case {
        int32_t type, aim, second, upper;
    };
    // The last column is the return value of SlgGetSecondMotion, while the second motion itself
    // comes back through the pointer. Types 30 and 33 use 130 for both motions; type 31 aims with
    // 130 too but has its own second motion, 131.
    const Case cases[] = {{18, 110, 111, 0}, {21, 140, 141, 1}, {30, 130, 130, 0},
                          {33, 130, 130, 0}, {31, 130, 131, 0}, {32, 120, 121, 0},
                          {37, 150, 151, 1}, {0, 100, 101, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(SlgGetAimMotion(nullptr, c.type, 1), c.aim);
        // Starting from -1, which no row expects, shows up a call that returns the right value
        // without writing the motion.
        int32_t second = -1;
        EXPECT_EQ(SlgGetSecondMotion(&second, nullptr, c.type), c.upper);
        EXPECT_EQ(second, c.second);
    }
    // Types 30 and 33 answer 130 as is, whatever the posture adjustment does.
    SlgSetPostureMotionQuery([](SlgUnit*, int32_t motion) { return motion + 5; });
    EXPECT_EQ(SlgGetAimMotion(nullptr, 33, 0), 130);
    // A last argument of 0 lets the posture query change the motion, so 110 becomes 110 + 5 = 115;
    // with 1 the table's 110 comes back untouched.
    EXPECT_EQ(SlgGetAimMotion(nullptr, 18, 0), 115);
    EXPECT_EQ(SlgGetAimMotion(nullptr, 18, 1), 110);
    // The query is set through a free function and not on a unit, so it has to be cleared here;
    // left in place it would go on adding 5 to later lookups.
    SlgSetPostureMotionQuery(nullptr);
    EXPECT_EQ(SlgIsWeaponLaunchType(26), 1);
    EXPECT_EQ(SlgIsWeaponLaunchType(25), 0);
}

TEST(SlgUnitHelpersTest, Ballistics) {
    float v = 0.0f;
    // The numbers fit a gravity of 98: the speed that just reaches height 49 is the square root of
    // 2 * 98 * 49 = 9604, which is 98. A negative height has no such speed and answers 0.
    ASSERT_EQ(SlgGetLaunchSpeed(&v, 49.0f), 1);
    EXPECT_FLOAT_EQ(v, 98.0f);
    EXPECT_EQ(SlgGetLaunchSpeed(&v, -1.0f), 0);
    float t = 0.0f;
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 49.0f), 1);  // the top: D = 0
    EXPECT_FLOAT_EQ(t, 1.0f);
    // Two moments share a height on the way up and down, and the second argument picks one: at
    // height 0 a shot of speed 98 gives t = 0 with 0 and t = 2 with 1. At height 49 both fall
    // together at t = 1.
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(t, 0.0f);
    ASSERT_EQ(SlgGetTimeAtHeight(&t, 1, 98.0f, 0.0f), 1);
    EXPECT_FLOAT_EQ(t, 2.0f);
    // Here D = 98 * 98 - 2 * 98 * 50 = -196. A negative D means that the shot never reaches the
    // height, which is reported by the return value 0.
    EXPECT_EQ(SlgGetTimeAtHeight(&t, 0, 98.0f, 50.0f), 0);  // never that high
    SvMatrix shot;
    SvMtxIdentity(&shot);
    shot.m[3][0] = 1.0f;
    const SvVector vel = {2.0f, 98.0f, 0.0f, 0.0f};
    SvVector p, w;
    // The start point is the matrix's translation row. After one unit of time x = 1 + 2 = 3 and y
    // = 98 - 98 / 2 = 49, and the vertical speed has just fallen to 98 - 98 = 0.
    SlgGetBallisticPosition(&p, &shot, &vel, 1.0f);
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 49.0f);
    SlgGetBallisticVelocity(&w, &vel, 1.0f);
    EXPECT_FLOAT_EQ(w.y, 0.0f);
}

TEST(SlgUnitHelpersTest, ClimbAngleRule) {
    const SvVector segment = {1.0f, 0.0f, 0.0f, 0.0f};
    struct Case {
        float cosine;
        int ai;
        int32_t result;
    };
    // The rule refuses with 2 when the direction runs too much along the segment. The sign does
    // not matter, so 0.3 and -0.3 are both refused, while 0.2 passes; the limit lies between 0.2
    // and 0.3. With the AI flag set, 0.3 passes as well.
    const Case cases[] = {{0.3f, 0, 2}, {-0.3f, 0, 2}, {0.3f, 1, 0}, {0.2f, 0, 0}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cosine);
        // The z part brings the direction to unit length, so its x part is the cosine to the
        // segment: for 0.3, z is the square root of 0.91, about 0.954.
        const SvVector d = {c.cosine, 0.0f, std::sqrt(1.0f - c.cosine * c.cosine), 0.0f};
        EXPECT_EQ(SlgClimbAngleResult(&d, &segment, c.ai), c.result);
    }
}

}  // namespace

// ---- Obstacle probe ----

namespace {

// A behaviour whose climb motion (key 0x18) moves 8 back along its heading and 3 up, and whose
// vault (0x19) moves 8 back.
class ClimbBehaviour : public SlgBehaviour {
  public:
    int GetMotionDisplacement(int32_t key, SvVector* out) const override {
        if (key == 0x19) {  // the vault: 8 back along its heading
            *out = {0.0f, 0.0f, -8.0f, 0.0f};
            return 1;
        }
        // hasClimb switches off the climb motion alone, since the vault has been answered above. A
        // key without a motion returns 0 and leaves `out` unwritten.
        if (key != 0x18 || !hasClimb)
            return 0;
        *out = {0.0f, 3.0f, -8.0f, 0.0f};
        return 1;
    }
    bool hasClimb = true;
};

// Puts one soldier at the origin with a scripted behaviour, so that what a probe answers depends
// on the contacts, the height and the direction a test gives it.
class SlgObstacleProbeTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        BmGameHeapsCreate();
        soldier_ = unit();
        soldier_->behaviour = &behaviour_;
        *soldier_->GetPositionRef() = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    void TearDown() override {
        // The contact holds a bare pointer to the ledge and the soldier one to behaviour_, so both
        // are dropped before the ledge is freed and the fixture goes away.
        soldier_->ClearContacts(0);
        soldier_->behaviour = nullptr;
        ledge_.reset();
        AISystem::Destroy();
        // The system goes while the game heaps still exist, and its pointer is cleared so that the
        // base's teardown does not meet a dangling one.
        delete system_;
        system_ = nullptr;
        BmGameHeapsDestroy();
        UnitTestBase::TearDown();
    }
    // A ledge segment along x at z = `z`, its top at height 0, of radius 1 (kind 121).
    void ledge(float z) {
        // The old contact must go first: the next line frees the capsule it points to.
        soldier_->ClearContacts(0);
        ledge_ = std::make_unique<KdCollisionCapsule>();
        const SvVector a = {-20.0f, 0.0f, z, 1.0f}, b = {20.0f, 0.0f, z, 1.0f};
        const int32_t attributes[3] = {0, 121, 0};
        ledge_->Set(nullptr, -1, &a, &b, 0x41, attributes, 1.0f);
        soldier_->AddContact(0, 7, ledge_.get(), ledge_.get(), &a);
    }
    unittest::Soldier* soldier_ = nullptr;
    ClimbBehaviour behaviour_;
    std::unique_ptr<KdCollisionCapsule> ledge_;
};

TEST_F(SlgObstacleProbeTest, ALedgeAheadIsClimbedWithinReachAndAtItsAngle) {
    // Result 0 goes with answer 1. The refusals are 1 for no ledge in reach, 2 for a wrong angle
    // or height, 5 for no climb motion and 7 for a ledge found but too far to start. At 5.5 the
    // ledge is inside the reach of 6 yet past the probe distance of 5, hence 7 with kind 2; 5.2 is
    // still accepted, so the tolerance lies between 0.2 and 0.5. At 8 it is out of reach, hence
    // kind 0.
    struct Case {
        const char* what;
        float z, cosine, height;
        bool ai, climb;
        int answer;
        int32_t result, kind;
    };
    // The soldier's reach: radius 5 plus the ledge's radius 1; the probe distance is 5.
    const Case cases[] = {
        {"straight at a ledge 4 ahead", 4.0f, 0.0f, 0.0f, false, true, 1, 0, 2},
        {"at cosine 0.3 to the ledge", 4.0f, 0.3f, 0.0f, false, true, 0, 2, 2},
        {"at cosine 0.3 while the AI thinks", 4.0f, 0.3f, 0.0f, true, true, 1, 0, 2},
        {"a ledge beyond the reach", 8.0f, 0.0f, 0.0f, false, true, 0, 1, 0},
        {"0.5 past the probe distance", 5.5f, 0.0f, 0.0f, false, true, 0, 7, 2},
        {"0.2 past the probe distance", 5.2f, 0.0f, 0.0f, false, true, 1, 0, 2},
        {"no climb motion", 4.0f, 0.0f, 0.0f, false, false, 0, 5, 2},
        {"standing above the ledge", 4.0f, 0.0f, 3.0f, false, true, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ledge(c.z);
        ASSERT_EQ(ledge_->GetAttribute(1), 121);
        soldier_->GetPositionRef()->y = c.height;
        behaviour_.hasClimb = c.climb;
        // The AI case needs a live AISystem with force 0 active. Destroying it at the start of
        // each round keeps one case's AI from waiving the angle rule in the next.
        AISystem::Destroy();
        if (c.ai)
            AISystem::Create()->SetActiveForce(0);
        const SvVector d = {c.cosine, 0.0f, std::sqrt(1.0f - c.cosine * c.cosine), 0.0f};
        SlgObstacleProbe probe;
        EXPECT_EQ(SlgUnitProbeObstacle(soldier_, &d, &probe), c.answer);
        EXPECT_EQ(probe.result, c.result);
        EXPECT_EQ(probe.kind, c.kind);
        EXPECT_FLOAT_EQ(probe.distance, 5.0f);
        EXPECT_EQ(probe.resetKind1, 1);  // nothing to vault over
        EXPECT_EQ(probe.resetKind2, c.result == 1 ? 1 : 0);
        // A refusal by angle or height (2) resets nothing for the ledge, as turning or moving can
        // still make it climbable. No ledge (1), no motion (5) and too far (7) reset everything.
        EXPECT_EQ(probe.resetAll, c.result == 1 || c.result == 5 || c.result == 7 ? 1 : 0);
        EXPECT_EQ(probe.blockedInReach, c.answer == 1 || c.result == 7 ? 1 : 0);
    }
    // The heading a quarter turn from the ledge toward the soldier (-z), the landing across it.
    ledge(4.0f);
    soldier_->GetPositionRef()->y = 0.0f;
    behaviour_.hasClimb = true;
    AISystem::Destroy();
    SlgObstacleProbe probe;
    // No direction is passed, and the ledge is still found. Heading 32768 faces -z, so the climb's
    // 8 back becomes 8 forward: the landing is z = 0 + 8 and y = 0 + 3. The contact distance of 4
    // runs to the ledge's segment, without taking off its radius of 1.
    ASSERT_EQ(SlgUnitProbeObstacle(soldier_, nullptr, &probe), 1);
    EXPECT_EQ(probe.vaultHeading, 32768);
    EXPECT_NEAR(probe.landing.x, 0.0f, 0.001f);
    EXPECT_FLOAT_EQ(probe.landing.y, 3.0f);
    EXPECT_NEAR(probe.landing.z, 8.0f, 0.001f);
    EXPECT_FLOAT_EQ(probe.contact.distance, 4.0f);
}

// A unit-based map entity: a collision object whose map entity link is bound to a map object.
class MapObjectUnit : public SlgCollisionObject, public SlgMapEntity {
  public:
    // The object owns its own map entity half, which joins the collision object a contact reports
    // to the map object that Attach binds.
    explicit MapObjectUnit(Task* parent) : SlgCollisionObject(parent) { SetOwner(this, 3); }
};

TEST_F(SlgObstacleProbeTest, AnEnabledKindTwoMapObjectAheadIsVaultedUnlessItsLandingIsTaken) {
    SlgMapDataServer* data = mapData();
    auto* entities = new SlgMapEntityServer();
    // Group 0 on a flat field 640 by 640 at height -50.
    auto* collision = new KdCollisionServer(root_, 4);
    // The 65 samples a side, 10 apart, span 64 * 10 = 640, from -320 to 320.
    tarnfix::GuestBuffer fieldData(tarnfix::heightData(65, 65, 10.0f, 1.0f, -320, -50, -320,
                                                       std::vector<uint8_t>(65 * 65, 0)));
    KdHeightField field(fieldData.data(), uint32_t(fieldData.size()));
    collision->SetGroupField(0, &field);
    // A map object of `kind` whose sphere of radius `radius` and flags `flags` stands at
    // `centre`.
    std::vector<MapObjectUnit*> made;
    // Adds the map data first, because Attach looks it up by id, and sets the disabled flag after
    // that. The shape returned is the one a contact can be made with; `made` keeps the unit for
    // the checks and the cleanup.
    auto object = [&](int32_t id, int32_t kind, bool disabled, SvVector centre, float radius,
                      uint32_t flags, int32_t contactKind) {
        SlgMapDataObject o;
        o.instanceId = id;
        o.kind = kind;
        o.area = 0;
        SlgMapDataObject* added = data->Add(o);
        EXPECT_NE(added, nullptr);
        auto* e = new MapObjectUnit(root_);
        EXPECT_TRUE(e->Attach(id, 0, 0, 0, 16));
        // A lambda that returns a value cannot use ASSERT_NE, so a failed Add is recorded above
        // and its pointer is tested again here.
        if (added)
            added->SetDisabled(disabled);
        e->CreateActor();
        KdCollisionActor* actor = e->GetActor();
        actor->AllocateNodes(1);
        const int32_t attributes[3] = {0, contactKind, 0};
        // The actor gets two spheres of the same size on one node: a bounding one without
        // attributes, and the one below that carries the flags and the contact kind.
        actor->AddSphere(-1, &centre, KdCollisionShape::kBounding, nullptr, radius,
                         actor->GetNode(0));
        KdCollisionShape* sphere =
            actor->AddSphere(-1, &centre, flags, attributes, radius, actor->GetNode(0));
        actor->SetGroup(0);
        collision->UpdateCells(actor);
        made.push_back(e);
        return sphere;
    };
    // The wall 4 ahead and 2 up, of radius 3, touched with contact kind 101; the vault's
    // landing is 8 beyond the soldier's position, 1 above the ground.
    const SvVector wallAt = {0.0f, 2.0f, 4.0f, 1.0f}, landingAt = {0.0f, 2.0f, 8.0f, 1.0f};
    struct Case {
        const char* what;
        int32_t wallKind;
        bool wallDisabled;
        float x;
        int32_t occupantKind;  // -1: nothing at the landing point
        int answer;
        int32_t kind, result;
    };
    // A disabled object and one of another kind both read as nothing there: kind 0, result 1. The
    // 45 degree case finds the object but refuses the angle with 2. At the landing point a kind-52
    // object does not block, while a kind-4 one turns the vault down with 8.
    const Case cases[] = {
        {"straight at a kind-2 object", 2, false, 0.0f, -1, 1, 1, 0},
        {"at 45 degrees to its face", 2, false, 1.0f, -1, 0, 1, 2},
        {"a disabled kind-2 object", 2, true, 0.0f, -1, 0, 0, 1},
        {"an object of another kind", 3, false, 0.0f, -1, 0, 0, 1},
        {"a mine at the landing point", 2, false, 0.0f, 52, 1, 1, 0},
        {"another object at the landing point", 2, false, 0.0f, 4, 0, 1, 8},
    };
    // Nothing in the loop removes the map data again, so each object takes a fresh id, starting at
    // 101.
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        soldier_->ClearContacts(0);
        KdCollisionShape* wall = object(++id, c.wallKind, c.wallDisabled, wallAt, 3.0f, 0x41, 101);
        soldier_->AddContact(0, id, wall, wall, &wallAt);
        // The occupant gets no contact, so the probe has to find it by a query at the landing
        // point. Its sphere of radius 1 about y = 2 reaches down to y = 1, the height of the
        // landing.
        if (c.occupantKind >= 0)
            object(++id, c.occupantKind, false, landingAt, 1.0f, 0x10000, 0);
        const SvVector d = {c.x, 0.0f, 1.0f, 0.0f};
        SlgObstacleProbe probe;
        EXPECT_EQ(SlgUnitProbeObstacle(soldier_, &d, &probe), c.answer);
        EXPECT_EQ(probe.kind, c.kind);
        EXPECT_EQ(probe.result, c.result);
        if (c.answer) {
            // The heading of the face's normal (toward the soldier); the landing 8 beyond it,
            // 1 above the ground.
            EXPECT_EQ(probe.vaultHeading, 32768);
            EXPECT_EQ(probe.resetKind1, 0);
            EXPECT_NEAR(probe.landing.z, 8.0f, 0.001f);
            EXPECT_FLOAT_EQ(probe.landing.y, 1.0f);
            // The wall's centre is 4 ahead and its radius is 3, so its surface is 4 - 3 = 1 away.
            EXPECT_FLOAT_EQ(probe.contact.distance, 1.0f);
            // The wall is made before the occupant, so it is the last entry without one and the
            // last but one with it.
            EXPECT_EQ(probe.contact.entity,
                      static_cast<KdEntity*>(made[made.size() - (c.occupantKind >= 0 ? 2 : 1)]));
        }
        // Each unit leaves its collision group and the entity server before it is killed. The
        // frame after the loop lets the kills take effect, so the next case starts with an empty
        // landing point.
        for (MapObjectUnit* e : made) {
            e->GetActor()->SetGroup(-1);
            entities->RemoveEntity(e);
            e->Kill();
        }
        made.clear();
        frame();
    }
    soldier_->ClearContacts(0);
    // The field and its buffer are locals of this test, so the server lets go of the field before
    // they end.
    collision->SetGroupField(0, nullptr);
    collision->Kill();
    frame();
    delete entities;
}

}  // namespace

// ---- Battle squad preparation ----

namespace {

class SlgSquadPrepTest : public unittest::UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        load({vehicleRecord(1, -1)});
        army_ = BmGetArmyInfo();
        squad_ = army_->GetCurrentSquad();
        ASSERT_NE(squad_, nullptr);
        // A fixed seed makes the random picks the same on every run.
        SvSetRandSeedB(7);
    }
    bool inSquad(const BmMember* m) const {
        for (int32_t k = 0; k < squad_->GetCount(); ++k)
            if (squad_->GetMemberId(k) == m->GetMemberId())
                return true;
        return false;
    }
    BmArmyInfo* army_ = nullptr;
    BmSquad* squad_ = nullptr;
};

// Eight soldiers and one vehicle: with fixed participants the first soldier, the vehicle and seven
// random soldiers make 9. The second call gives 8 without the vehicle, which shows that a call
// builds the squad anew and does not add to the last one.
TEST_F(SlgSquadPrepTest, AnArmyFillsItsSquadUpToItsSize) {
    std::vector<BmMember*> soldiers;
    for (int i = 0; i < 8; ++i)
        soldiers.push_back(member());
    BmMember* custom = army_->GetMemberList().AddVehicle(1);
    ASSERT_NE(custom, nullptr);
    // Fixed participants name the first soldier's character five times: it takes one place.
    for (int32_t& slot : BmGetSlgGameInfo()->battleInfo.characterSlots)
        slot = soldiers[0]->GetCharId();
    BmPrepareBattleSquad(1);
    EXPECT_EQ(squad_->GetCount(), 9);
    EXPECT_TRUE(inSquad(soldiers[0]));
    EXPECT_TRUE(inSquad(custom));
    // Without fixed ones, outside the network mission kind, only random soldiers join.
    BmPrepareBattleSquad(0);
    EXPECT_EQ(squad_->GetCount(), 8);
    EXPECT_FALSE(inSquad(custom));
    for (const BmMember* s : soldiers)
        EXPECT_TRUE(inSquad(s));
}

TEST_F(SlgSquadPrepTest, TheMissionsFixedVehicleJoinsWhenItsSlotIsUsed) {
    BmMember* soldier = member();
    BmMember* fixed = vehicleMember();  // vehicle 3
    BmMember* custom = army_->GetMemberList().AddVehicle(1);
    ASSERT_NE(custom, nullptr);
    BmBattleInfo& battle = BmGetSlgGameInfo()->battleInfo;
    // The slots are emptied with -1 so that the soldier's character is the single fixed one.
    for (int32_t& slot : battle.characterSlots)
        slot = -1;
    battle.characterSlots[0] = soldier->GetCharId();
    const struct {
        const char* what;
        int32_t slot, vehicleId;
        bool joins;
    } cases[] = {
        {"a used slot", 0, 3, true},
        {"an unused slot", -1, 3, false},
        {"no vehicle", 2, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        battle.fixedVehicleSlot = c.slot;
        battle.fixedVehicleId = c.vehicleId;
        BmPrepareBattleSquad(1);
        // The soldier and the custom vehicle make 2, and the mission's vehicle is the third. It
        // needs both a slot other than -1 and a vehicle id other than -1.
        EXPECT_EQ(squad_->GetCount(), c.joins ? 3 : 2);
        EXPECT_TRUE(inSquad(soldier));
        EXPECT_TRUE(inSquad(custom));
        // The random members are soldiers: without its slot the vehicle stays out.
        EXPECT_EQ(inSquad(fixed), c.joins);
    }
    // The battle info outlives this test, so the fixed vehicle is taken out again.
    battle.fixedVehicleSlot = battle.fixedVehicleId = -1;
}

TEST_F(SlgSquadPrepTest, PlacementEntriesOfTheSelectorJoinInTheNetworkMissionKindOrWithFixed) {
    BmMember* soldier = member();
    BmMember* custom = army_->GetMemberList().AddVehicle(1);
    ASSERT_NE(custom, nullptr);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    for (int32_t& slot : slg->battleInfo.characterSlots)
        slot = -1;
    // One placement entry naming the customisable vehicle (1..77) with selector `selector`.
    auto entry = [&](int8_t selector) {
        // The record is reset as a whole before its fields are set, so nothing of the last case's
        // entry stays behind.
        slg->sortieCount = 1;
        slg->sortieRecords[0] = BmSortieRecord{};
        slg->sortieRecords[0].characterId = 0;
        slg->sortieRecords[0].vehicleId = 1;
        slg->sortieRecords[0].influence = selector;
    };
    uint8_t networkKind[64] = {4};
    BmMissionEntry mission;
    // withFixed is 0 in all three cases, so the custom vehicle has no way in but the placement
    // entry.
    const struct {
        const char* what;
        int32_t withFixed;
        bool networkMission;
        int8_t selector;
        bool joins;
    } cases[] = {
        {"the network mission kind reads selector 1", 0, true, 1, true},
        {"the network mission kind skips selector 0", 0, true, 0, false},
        {"another mission kind reads none", 0, false, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        entry(c.selector);
        // The mission kind is read from the record; without a record the mission counts as another
        // kind, and the entry is passed over even with selector 1.
        mission.record = c.networkMission ? networkKind : nullptr;
        slg->battleInfo.missionEntry = &mission;
        BmPrepareBattleSquad(c.withFixed);
        EXPECT_EQ(inSquad(custom), c.joins);
        EXPECT_TRUE(inSquad(soldier)) << "a random soldier";
    }
    // `mission` and `networkKind` are locals, so the game info must not keep pointing at them.
    slg->battleInfo.missionEntry = nullptr;
    slg->sortieCount = 0;
}

}  // namespace
