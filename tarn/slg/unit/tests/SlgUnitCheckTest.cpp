#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/battle/SlgBulletAttack.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/SysStateMove.h"
#include "tarn/slg/core/network/NetworkPacket.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgPacket.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgMapCollision.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

using namespace unittest;

class SlgUnitCheckTest : public UnitTestBase {
  protected:
    // A unit whose actor is a sphere of radius 2 (shape flags 0x20) in collision group 0.
    template <class T = Soldier>
    T* solid(int8_t influence, float x, float y, float z) {
        T* u = unit<T>(influence);
        *u->GetPositionRef() = {x, y, z, 1.0f};
        u->MarkMatrixDirty();
        u->SetupCollision();
        u->height = 2.0f;  // aimed at y + 1
        KdCollisionActor* a = u->GetActor();
        a->AllocateNodes(1);
        const SvVector zero{0, 0, 0, 1};
        a->AddSphere(-1, &zero, KdCollisionShape::kBounding, nullptr, 2.0f, a->GetNode(0));
        a->AddSphere(-1, &zero, 0x20, nullptr, 2.0f, a->GetNode(0));
        a->SetGroup(0);
        collision_->UpdateCells(a);
        return u;
    }
    // A collision server whose group 0 lies on a flat field 640 by 640 at height -50.
    void withServer() {
        BmGameHeapsCreate();
        heaps_ = true;
        collision_ = new KdCollisionServer(root_, 4);
        const tarnfix::Bytes data = tarnfix::heightData(65, 65, 10.0f, 1.0f, -320, -50, -320,
                                                        std::vector<uint8_t>(65 * 65, 0));
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(data);
        field_ = std::make_unique<KdHeightField>(fieldData_->data(), uint32_t(fieldData_->size()));
        collision_->SetGroupField(0, field_.get());
    }
    void TearDown() override {
        UnitTestBase::TearDown();
        field_.reset();
        if (heaps_)
            BmGameHeapsDestroy();
    }
    bool heaps_ = false;
    KdCollisionServer* collision_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
};

TEST_F(SlgUnitCheckTest, ChecksRefuseWhatIsMissing) {
    Soldier* u = unit(0);
    Soldier* mate = unit(0);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->GetSlice()->activePhase = 0;
    BmSlgPlayer& p = slg->players[0];
    p.slot = 0;
    p.commandPoints = 10;
    slg->SetPlayer(0, &p);
    mate->SetHp(10);
    auto* memberless = new Soldier(root_, nullptr);
    memberless->influenceEntry = u->influenceEntry;
    const struct {
        const char* what;
        int answer;
        int expected;
    } cases[] = {
        {"a selectable unit", u->CanSelect(0, 0), 1},
        {"no player entry", u->CanSelect(3, 0), 0},
        {"no member", memberless->CanSelect(0, 0), 0},
        {"no member to move", memberless->CanMove(), 0},
        {"heal with no unit touched", u->CanHeal(nullptr), 0},
        {"heal a wounded mate", u->CanHeal(mate), 1},
        {"capture with no map object", u->CheckStrongholdCapture(nullptr), -1},
        {"stronghold without the map server", u->FindStrongholdAt(nullptr) != nullptr, 0},
        {"line of fire at no target", u->HasLineOfFire(nullptr, 0x80, 0, nullptr), 0},
        {"counter fire at no attacker", u->CanCounterAttack(nullptr), 0},
        {"evasion against no attacker", u->RollEvasion(nullptr), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;
}

TEST_F(SlgUnitCheckTest, InfinityActionIgnoresPlayerAndCostButNotTheBody) {
    Soldier* u = unit(0);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->GetSlice()->activePhase = 0;
    EXPECT_EQ(u->CanSelect(2, 0), 0);
    switchesOn().push_back("Infinity Action");
    EXPECT_EQ(u->CanSelect(2, 0), 1);
    u->SetHp(0);
    EXPECT_EQ(u->CanSelect(2, 0), 0);
    u->SetHp(10);
    setStatus(u, 0x4);
    EXPECT_EQ(u->CanSelect(2, 0), 0);
    setStatus(u, 0);
    slg->GetSlice()->activePhase = 1;
    EXPECT_EQ(u->CanSelect(2, 0), 0);
    // Attacking twice is allowed with the switch.
    setStatus(u, kSlgStatusAttacked);
    EXPECT_EQ(u->CanAttackNow(), 1);
    switchesOn().clear();
    EXPECT_EQ(u->CanAttackNow(), 0);
}

TEST_F(SlgUnitCheckTest, AnUnlimitedCountNeverBlocksAnAttack) {
    Soldier* u = unit(0);
    Soldier* foe = unit(1);
    const struct {
        int32_t weapon;
        int32_t spent;  // rounds used after a refill
        int allowed;
    } cases[] = {{44, 0, 1}, {44, 100, 1}, {45, 0, 1}, {45, 3, 1}, {45, 4, 0}, {45, 6, 0}};
    for (const auto& c : cases) {
        u->member->PutWeapon(0, c.weapon);
        u->member->SelectWeapon(0);
        u->member->RefillWeaponCounts();
        u->member->ConsumeWeaponCount(-1, -c.spent);
        if (c.weapon == 44) {
            EXPECT_EQ(u->member->GetWeaponCount(-1), -1);
        }
        EXPECT_EQ(u->CanAttackTarget(foe, 0x80, 0, nullptr, 0), c.allowed)
            << c.weapon << " after " << c.spent;
    }
    EXPECT_EQ(u->member->GetShotsPerAttack(-1), 3);
}

TEST_F(SlgUnitCheckTest, LineOfFireCountsTheUnitsOnTheRay) {
    withServer();
    Soldier* shooter = solid(0, 0, 0, 0);
    Soldier* target = solid(1, 0, 0, 40);
    shooter->member->PutWeapon(0, 45);
    shooter->member->SelectWeapon(0);
    shooter->member->RefillWeaponCounts();
    ASSERT_FLOAT_EQ(shooter->member->GetShootRangeMax(-1), 100.0f);
    shooter->muzzlePos[0] = {0, 1, 3, 1};
    // Without flags 0x8 and 0x10 any hit refuses, the target's own too.
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0, nullptr), 0);
    // Through units: the target itself counts.
    EXPECT_EQ(shooter->CanAttackTarget(target, 0x80, 0, nullptr, 0), 1);
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x8, nullptr), 1);
    Soldier* foe = solid(1, 0, 0, 20);
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x8, nullptr), 1);
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x10, nullptr), 0);
    foe->Kill();
    frame();
    Soldier* mate = solid(0, 0, 0, 20);
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x8, nullptr), 0);
    mate->Kill();
    frame();
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x8, nullptr), 1);
    // Out of range.
    *target->GetPositionRef() = {0, 0, shooter->member->GetShootRangeMax(-1) + 50.0f, 1};
    target->MarkMatrixDirty();
    EXPECT_EQ(shooter->HasLineOfFire(target, 0x80, 0x8, nullptr), 0);
}

TEST_F(SlgUnitCheckTest, EvasionChanceNeverExceedsAHundredTimesTheRate) {
    Soldier* u = unit(0);
    Soldier* foe = unit(1);
    *foe->GetPositionRef() = {0, 0, 10, 1};
    const float rate = 0.5f;  // float 18 of the convert table
    EXPECT_LE(u->GetEvasionChance(foe), 100.0f * rate);
    // The job record's front, side and rear evasion (x the arms kind's factor 1.0) to 500.
    auto* job = const_cast<uint8_t*>(u->member->Char().GetJobRecord());
    ASSERT_NE(job, nullptr);
    for (uint32_t d = 0; d < 3; ++d) {
        const int16_t v = 500;
        std::memcpy(job + 234 + 2 * d, &v, 2);
    }
    EXPECT_GT(u->member->GetBaseAvoidance(0), 100.0f);
    EXPECT_FLOAT_EQ(u->GetEvasionChance(foe), 100.0f * rate);
    int evaded = 0;
    for (int i = 0; i < 200; ++i)
        evaded += u->RollEvasion(foe);
    EXPECT_GT(evaded, 50);
    EXPECT_LT(evaded, 150);
    // Prone units and units that cannot evade never do.
    setStatus(u, kSlgStatusProne);
    EXPECT_EQ(u->RollEvasion(foe), 0);
    setStatus(u, kSlgStatusNoEvade);
    EXPECT_EQ(u->RollEvasion(foe), 0);
}

TEST_F(SlgUnitCheckTest, MapObjectChecksWalkTheTouchedObjects) {
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    maps->Add({3, 12, 0, -1});
    maps->Add({4, 7, 0x8100, -1});
    maps->Add({5, 7, 0x8000, -1});
    Soldier* u = unit(0);
    u->classNumber = 4;
    EXPECT_EQ(u->IsOnKind12Object(nullptr), 0);
    EXPECT_EQ(u->CheckObjectAction(nullptr), -1);
    for (int32_t id : {5, 3})
        u->AddContact(0, id, nullptr, nullptr, nullptr);
    EXPECT_EQ(u->IsOnKind12Object(nullptr), 1);
    EXPECT_EQ(u->CheckObjectAction(nullptr), -1);  // bit 8 missing on 5, kind 12 has none
    u->AddContact(0, 4, nullptr, nullptr, nullptr);
    EXPECT_EQ(u->CheckObjectAction(nullptr), 4);
    EXPECT_EQ(u->CheckObjectAction(maps->Find(5)), -1);
    u->classNumber = 3;
    EXPECT_EQ(u->CheckObjectAction(maps->Find(4)), -1);
    u->classNumber = 4;
    setStatus(u, 0x2);
    EXPECT_EQ(u->CheckObjectAction(maps->Find(4)), -1);
    EXPECT_EQ(u->IsOnKind12Object(maps->Find(3)), 0);
    Vehicle* v = unit<Vehicle>(0);
    EXPECT_EQ(v->IsOnKind12Object(maps->Find(3)), 0);
}

TEST_F(SlgUnitCheckTest, ASoldierRidesWithTheSelectedUnitWhenNearAndInSight) {
    // A grid of 10 by 1 cells of 10: sight is blocked only through cell 2.
    aitest::makeGridSystem(root_, aitest::gridLayer(10, 1));
    auto* battle = new SlgSystem(root_, 0);
    Vehicle* carrier = unit<Vehicle>();
    carrier->radius = 5.0f;
    *carrier->GetPositionRef() = {5, 0, 5, 1};
    carrier->headMarker = {5, 10, 5, 1};
    battle->SetSelectedUnit(carrier);
    struct Case {
        const char* what;
        float x;
        int8_t influence;
        bool blocked;
        int expected;
    };
    // The cooperation range is 40 between the bodies (radius 5 each): a gap of 40 at x = 55.
    const Case cases[] = {
        {"near", 25, 0, false, 1},
        {"at the range", 55, 0, false, 1},
        {"beyond the range", 56, 0, false, 0},
        {"another side", 25, 1, false, 0},
        {"out of sight", 35, 0, true, 0},
    };
    for (const Case& c : cases) {
        aitest::gridCell(2, 0)->flags = c.blocked ? kAICellBlocked : 0;
        Soldier* u = unit(c.influence);
        *u->GetPositionRef() = {c.x, 0, 5, 1};
        EXPECT_EQ(u->CanRideWithSelected(), c.expected) << c.what;
        u->Kill();
    }
    // A vehicle never rides; without a body value the selected unit takes nobody.
    Vehicle* v = unit<Vehicle>();
    *v->GetPositionRef() = {25, 0, 5, 1};
    EXPECT_EQ(v->CanRideWithSelected(), 0);
    Soldier* rider = unit();
    *rider->GetPositionRef() = {25, 0, 5, 1};
    carrier->SetHp(0);
    EXPECT_EQ(rider->CanRideWithSelected(), 0);
    battle->SetSelectedUnit(nullptr);
    carrier->SetHp(100);
    EXPECT_EQ(rider->CanRideWithSelected(), 0);
    battle->Kill();
    frame();
    AISystem::Destroy();
}

TEST_F(SlgUnitCheckTest, AUnitContactGoesOnceTheBodiesNoLongerTouch) {
    withServer();
    Soldier* u = solid(0, 0, 0, 0);
    Soldier* other = solid(0, 3, 0, 0);
    // Body spheres (flag 8) of radius 2 on both: 3 apart they touch.
    for (Soldier* s : {u, other}) {
        KdCollisionActor* a = s->GetActor();
        const SvVector zero{0, 0, 0, 1};
        a->AddSphere(-1, &zero, 0x8, nullptr, 2.0f, a->GetNode(0));
        collision_->UpdateCells(a);
    }
    u->OnContactWith(other, nullptr);
    u->AddContact(1, other->GetUnitId(), other->GetActor(), nullptr, nullptr);
    ASSERT_NE(u->GetContacts(1), nullptr);
    u->PruneContacts(1);
    ASSERT_NE(u->GetContacts(1), nullptr);
    EXPECT_EQ(u->GetContacts(1)->id, other->GetUnitId());
    // 10 apart they do not: the node goes.
    *other->GetPositionRef() = {10, 0, 0, 1};
    other->MarkMatrixDirty();
    collision_->UpdateCells(other->GetActor());
    u->PruneContacts(1);
    EXPECT_EQ(u->GetContacts(1), nullptr);
    // With the other actor disabled there is no test to make: the node stays.
    u->AddContact(1, other->GetUnitId(), other->GetActor(), nullptr, nullptr);
    other->DisableCollision();
    u->PruneContacts(1);
    EXPECT_NE(u->GetContacts(1), nullptr);
}

TEST_F(SlgUnitCheckTest, ATouchedAreaShapeOfAMapObjectBecomesItsContact) {
    withServer();
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    ASSERT_NE(maps->Add({77, 4, 0, 1}), nullptr);  // a stronghold of side 1
    Soldier* u = unit();
    // The map object's actor (owner kind 2, instance 77) with its stronghold area shape.
    auto* object = new KdCollisionActor(nullptr);
    object->SetUserValue(0, 2);
    object->SetUserValue(1, 77);
    object->AllocateNodes(1);
    const SvVector zero{0, 0, 0, 1};
    const int32_t area[3] = {0, 1000, 0};
    KdCollisionShape* shape = object->AddSphere(-1, &zero, 0x40, area, 5.0f, object->GetNode(0));
    KdCollisionHit hit{{0, 0, 0, 0}, nullptr, object, shape, 0};
    EXPECT_EQ(u->FindStrongholdAt(nullptr), nullptr);
    u->OnTouch(1000, &hit);
    u->OnTouch(1000, &hit);
    u->OnContact(0, 0, &hit);
    ASSERT_NE(u->GetContacts(0), nullptr);
    EXPECT_EQ(u->GetContacts(0)->next, nullptr);  // one node for the one shape
    EXPECT_EQ(u->GetContacts(0)->id, 77);
    EXPECT_EQ(u->GetContacts(0)->attributes[1], 1000);
    EXPECT_EQ(u->FindStrongholdAt(nullptr), maps->Find(77));
    // A shape whose actor is no map object's adds nothing.
    u->ClearContacts(0);
    object->SetUserValue(0, 1);
    u->OnTouch(1000, &hit);
    EXPECT_EQ(u->GetContacts(0), nullptr);
    delete object;
}

// The battle-area packets (2/56) sent to the others, by their area.
std::vector<int32_t> g_areaPackets;
void recordAreaPacket(SlgNetCmdHeader* packet) {
    if (NetworkPacket::GetCategory(packet) == 2 && NetworkPacket::GetId(packet) == 56)
        g_areaPackets.push_back(static_cast<int8_t>(reinterpret_cast<uint8_t*>(packet)[8]));
}

TEST_F(SlgUnitCheckTest, AnAreaSwitchTakesTheAreasUnitsInAndTheOthersOut) {
    withServer();
    SlgUnitLink();
    auto* battle = new SlgSystem(root_, 0);
    AISystem* ai = AISystem::Create(root_);
    ASSERT_NE(ai, nullptr);
    Soldier* here = solid(0, 0, 0, 0);
    Soldier* there = solid(1, 30, 0, 0);
    there->member->SetBattleAreaIndex(1);
    there->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
    here->unitFlags2 |= SlgUnit::kOtherArea;
    here->GetActor()->ClearFlags(KdCollisionActor::kEnabled);
    // While the AI acts the leader (every machine offline) tells the others of the switch.
    ai->SetActiveForce(1);
    g_areaPackets.clear();
    NetworkSetSendHooks(nullptr, &recordAreaPacket, nullptr);
    SlgBattleAreaManager* areas = loadMap();
    ASSERT_NE(areas, nullptr);
    areas->RequestArea(0);
    for (int i = 0; i < 60 && (areas->GetCurrentArea() != 0 || areas->IsSwitching()); ++i)
        frame();
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
    ASSERT_EQ(areas->GetCurrentArea(), 0);
    EXPECT_EQ(here->unitFlags2 & SlgUnit::kOtherArea, 0u);
    EXPECT_TRUE(here->GetActor()->IsEnabled());
    EXPECT_EQ(there->unitFlags2 & SlgUnit::kOtherArea, SlgUnit::kOtherArea);
    EXPECT_FALSE(there->GetActor()->IsEnabled());
    EXPECT_EQ(ai->GetCurrentArea(), 0);
    EXPECT_EQ(g_areaPackets, std::vector<int32_t>{0});
    battle->Kill();
}

TEST_F(SlgUnitCheckTest, AMapObjectContactGoesOnceTheUnitLeavesItsShape) {
    withServer();
    auto* battle = new SlgSystem(root_, 0);
    // A loaded map gives the battle-area manager, idle once the first area is current.
    SlgBattleAreaManager* areas = loadMap();
    ASSERT_NE(areas, nullptr);
    SlgMapDataServer* maps = SlgMapDataServer::GetInstance();
    ASSERT_NE(maps, nullptr);
    ASSERT_NE(maps->Add({4077, 4, 0, 1}), nullptr);  // a stronghold of side 1
    auto* object = new SlgMapCollision;
    ASSERT_TRUE(object->Attach(4077));
    // Its stronghold area: a sphere of radius 5 at the origin.
    KdCollisionActor* a = object->GetActor();
    a->AllocateNodes(1);
    const SvVector zero{0, 0, 0, 1};
    const int32_t area[3] = {0, 1000, 0};
    KdCollisionShape* shape = a->AddSphere(-1, &zero, 0x40, area, 5.0f, a->GetNode(0));
    KdCollisionHit hit{{0, 0, 0, 0}, nullptr, a, shape, 0};
    // The unit's body: a sphere of radius 2 (flag 8).
    Soldier* u = solid(0, 3, 0, 0);
    u->GetActor()->AddSphere(-1, &zero, 0x8, nullptr, 2.0f, u->GetActor()->GetNode(0));
    collision_->UpdateCells(u->GetActor());
    ASSERT_TRUE(u->IsInCurrentBattleArea());
    const auto moveTo = [this, u](float x) {
        *u->GetPositionRef() = {x, 0, 0, 1};
        u->MarkMatrixDirty();
        collision_->UpdateCells(u->GetActor());
    };
    u->OnTouch(1000, &hit);
    u->PruneContacts(0);
    EXPECT_EQ(u->FindStrongholdAt(nullptr), maps->Find(4077));  // still inside
    moveTo(20.0f);
    u->PruneContacts(0);
    EXPECT_EQ(u->GetContacts(0), nullptr);
    EXPECT_EQ(u->FindStrongholdAt(nullptr), nullptr);
    // With the object's actor disabled there is no test to make: the node stays.
    u->OnTouch(1000, &hit);
    a->ClearFlags(KdCollisionActor::kEnabled);
    u->PruneContacts(0);
    EXPECT_NE(u->GetContacts(0), nullptr);
    a->SetFlags(KdCollisionActor::kEnabled);
    // A shape that went with its object's actor is never read: the node goes.
    moveTo(3.0f);
    u->PruneContacts(0);
    ASSERT_NE(u->GetContacts(0), nullptr);
    delete object;
    u->PruneContacts(0);
    EXPECT_EQ(u->GetContacts(0), nullptr);
    // While an area switch is asked the node keeps its id and forgets its shape.
    u->AddContact(0, 4077, &hit, nullptr, nullptr);
    areas->RequestArea(1);
    u->PruneContacts(0);
    ASSERT_NE(u->GetContacts(0), nullptr);
    EXPECT_EQ(u->GetContacts(0)->shape, nullptr);
    battle->Kill();
    frame();
    SlgMapEnd();
}

TEST_F(SlgUnitCheckTest, AUnitIsUnawareOfHiddenUndiscoveredOrRearFoes) {
    SlgScoutServer* scout = SlgScoutServer::Create();
    Soldier* watcher = unit(0);  // at the origin, facing +z
    Soldier* foe = unit(1);
    Soldier* mate = unit(0);
    ASSERT_NE(watcher->GetSide(), foe->GetSide());
    const auto place = [](SlgUnit* u, float z) {
        *u->GetPositionRef() = {0, 0, z, 1};
        u->MarkMatrixDirty();
    };
    const struct Case {
        const char* what;
        float z;
        bool hidden;
        bool discovered;
        int unaware;
    } cases[] = {
        {"seen in front", 10, false, true, 0},
        {"hidden in front", 10, true, true, 1},
        {"undiscovered in front", 10, false, false, 1},
        {"discovered behind", -10, false, true, 1},
    };
    for (const Case& c : cases) {
        place(foe, c.z);
        setStatus(foe, c.hidden ? kSlgStatusHidden : 0);
        scout->SetDiscovered(foe->GetUnitId(), watcher->GetSide(), c.discovered ? 1 : 0);
        EXPECT_EQ(watcher->IsUnawareOf(foe), c.unaware) << c.what;
        // Only a soldier's rear counts for the rear test.
        EXPECT_EQ(watcher->IsRearOf(foe->GetPositionRef(), watcher), c.z < 0 ? 1 : 0) << c.what;
    }
    // A friend, no target, or a watcher without body is never unaware.
    place(mate, -10);
    setStatus(mate, kSlgStatusHidden);
    EXPECT_EQ(watcher->IsUnawareOf(mate), 0);
    EXPECT_EQ(watcher->IsUnawareOf(nullptr), 0);
    watcher->SetHp(0);
    EXPECT_EQ(watcher->IsUnawareOf(foe), 0);
    Vehicle* tank = unit<Vehicle>(0);
    EXPECT_EQ(tank->IsUnawareOf(foe), 0);
    EXPECT_EQ(watcher->IsRearOf(foe->GetPositionRef(), tank), 0);
    EXPECT_EQ(watcher->IsRearOf(foe->GetPositionRef(), nullptr), 0);
}

TEST_F(SlgUnitCheckTest, RepairAndAidServeTouchingNeighboursOnly) {
    Soldier* u = unit(0);
    Vehicle* tank = unit<Vehicle>(0);
    Soldier* mate = unit(0);
    Soldier* foe = unit(1);
    Vehicle* foeTank = unit<Vehicle>(1);
    ASSERT_GT(tank->GetMaxHp(), 1);
    tank->SetHp(1);
    foeTank->SetHp(1);
    const auto repair = [&](const char* what, int expected) {
        EXPECT_EQ(u->CanRepair(tank), expected) << what;
    };
    repair("a damaged friendly vehicle", 1);
    EXPECT_EQ(u->CanRepair(foeTank), 0);  // not friendly
    EXPECT_EQ(u->CanRepair(mate), 0);     // not a vehicle
    EXPECT_EQ(tank->CanRepair(tank), 0);  // itself
    setStatus(u, 0x100u);                 // has attacked
    repair("after attacking", 0);
    switchesOn().push_back("Infinity Action");
    repair("after attacking with Infinity Action", 1);
    switchesOn().clear();
    setStatus(u, 0x2u);
    repair("out of the battle", 0);
    setStatus(u, 0);
    tank->SetHp(tank->GetMaxHp());
    repair("an undamaged vehicle", 0);
    tank->SetHp(1);
    // Aid: a neighbour of the same battle phase not yet served.
    EXPECT_EQ(u->CanAidNeighbour(mate), 1);
    EXPECT_EQ(u->CanAidNeighbour(foe), 0);  // another battle phase
    setStatus(mate, 0x4000000u);            // served this phase
    EXPECT_EQ(u->CanAidNeighbour(mate), 0);
    setStatus(mate, 0x4u);
    EXPECT_EQ(u->CanAidNeighbour(mate), 0);  // out of the battle
    setStatus(mate, 0);
    // With no unit named, only the units touched answer.
    EXPECT_EQ(u->CanRepair(nullptr), 0);
    EXPECT_EQ(u->CanAidNeighbour(nullptr), 0);
    u->OnContactWith(tank, nullptr);
    EXPECT_EQ(u->CanRepair(nullptr), 1);
    EXPECT_EQ(u->CanAidNeighbour(nullptr), 1);
}

namespace {

// A gimmick's collision: the spot it offers (query 6), its platform or state answers (8, 5).
class FakeGimmick : public SlgMapCollision {
  public:
    const SvVector* Query6(const SvVector*) override { return hasSpot ? &spot : nullptr; }
    int32_t Query8() override { return occupied; }
    int32_t Query5() override { return clear; }
    SvVector spot = {55.0f, 0.0f, 55.0f, 1.0f};
    bool hasSpot = true;
    int32_t occupied = 0;
    int32_t clear = 1;
};

}  // namespace

TEST_F(SlgUnitCheckTest, GimmickContactsAnswerByAttributeRankAndAFreeSpot) {
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    maps->Add({21, 7, 0, -1});
    auto* collisions = new SlgMapCollisionServer;
    auto* gimmick = new FakeGimmick;
    ASSERT_TRUE(gimmick->Attach(21));
    // A grid of 10 by 10 cells of 10 at height 0 in area 3: the spot lies in cell (5, 5).
    aitest::makeGridSystem(root_, aitest::gridLayer(10, 10));
    SlgAiGridSetArea(3);
    Soldier* u = unit(0);
    struct Case {
        const char* what;
        int32_t attribute;
        int32_t progress;
        float spotY;
        bool blocked;  // the 3 x 3 cells around the spot
        int32_t classNumber;
        int32_t expected;
        int32_t progressAfter;
    };
    const Case cases[] = {
        {"warp lower end, free spot", 200, 0, 0.0f, false, 0, 7, 0},
        {"warp upper end, free spot", 201, 2, 0.0f, false, 0, 9, 2},
        {"platform, free spot", 301, 0, 0.0f, false, 0, 9, 0},
        {"spot exactly 5 above the cells", 200, 0, 5.0f, false, 0, 7, 0},
        {"spot 6 above the cells", 201, 0, 6.0f, false, 0, 8, 3},
        {"cells around the spot blocked", 200, 1, 0.0f, true, 0, 6, 3},
        {"rank past 2", 200, 3, 0.0f, false, 0, -1, 3},
        {"ladder foot, platform free", 300, 0, 0.0f, false, 0, 7, 3},
        {"ladder foot past rank 2", 300, 3, 0.0f, false, 0, -1, 3},
        {"destroyable, class 4", 501, 4, 0.0f, false, 4, 11, 5},
        {"destroyable, class 3", 501, 0, 0.0f, false, 3, -1, 0},
        {"destroyable past rank 4", 501, 5, 0.0f, false, 4, -1, 5},
        {"no gimmick attribute", 1000, 0, 0.0f, false, 4, -1, 0},
    };
    SlgUnitContact contact{};
    contact.id = 21;
    for (const Case& c : cases) {
        gimmick->spot.y = c.spotY;
        for (int32_t z = 4; z <= 6; ++z)
            for (int32_t x = 4; x <= 6; ++x)
                aitest::setCellFlags(x, z, c.blocked ? kAICellWall : 0);
        u->classNumber = c.classNumber;
        contact.attributes[1] = c.attribute;
        int32_t progress = c.progress;
        EXPECT_EQ(u->CheckGimmickAction(&contact, &progress), c.expected) << c.what;
        EXPECT_EQ(progress, c.progressAfter) << c.what;
        EXPECT_EQ(SlgAiGridGetArea(), 3) << c.what;
    }
    int32_t progress = 0;
    // Without a spot the contact is shown only; an occupied platform shows the foot only.
    contact.attributes[1] = 200;
    gimmick->hasSpot = false;
    EXPECT_EQ(u->CheckGimmickAction(&contact, &progress), 6);
    contact.attributes[1] = 300;
    gimmick->occupied = 1;
    progress = 0;
    EXPECT_EQ(u->CheckGimmickAction(&contact, &progress), 6);
    // Climbing needs a soldier in the battle and the object's collision.
    Vehicle* v = unit<Vehicle>(0);
    progress = 0;
    EXPECT_EQ(v->CheckGimmickAction(&contact, &progress), -1);
    contact.attributes[1] = 201;
    contact.id = 22;
    EXPECT_EQ(u->CheckGimmickAction(&contact, &progress), -1);
    // Without a contact the touched objects are walked: the first that applies answers.
    gimmick->hasSpot = true;
    gimmick->spot.y = 0.0f;
    u->AddContact(0, 21, nullptr, nullptr, nullptr);
    u->AddContact(0, 21, &contact, nullptr, nullptr);
    u->contacts[0]->attributes[1] = 1000;
    u->contacts[0]->next->attributes[1] = 201;
    progress = 0;
    EXPECT_EQ(u->CheckGimmickAction(nullptr, &progress), 9);
    setStatus(u, 0x2);
    EXPECT_EQ(u->CheckGimmickAction(nullptr, &progress), -1);
    setStatus(u, 0);
    // The repair action asks the collision's state test: not clear is shown only (3).
    maps->Add({24, 7, 0x8100, -1});
    auto* wall = new FakeGimmick;
    ASSERT_TRUE(wall->Attach(24));
    u->classNumber = 4;
    EXPECT_EQ(u->CheckObjectAction(maps->Find(24)), 4);
    wall->clear = 0;
    EXPECT_EQ(u->CheckObjectAction(maps->Find(24)), 3);
    delete wall;
    delete gimmick;
    delete collisions;
    AISystem::Destroy();
}

TEST_F(SlgUnitCheckTest, AVehicleOfACustomBuildOfModelKindFourUsesFlaggedGimmicks) {
    // Fixed vehicle 9 (vehicle 1) runs on the squad's build; body part 5 is of model kind 4,
    // body part 6 of kind 3.
    BmMember* m = squadVehicle({R("BmQzVehiclePartsTypeInfo", 4).i32(0, 0),
                                R("BmQzVehiclePartsTypeInfo", 4).i32(0, 1),
                                R("BmQzVehiclePartsBodyInfo", 72).i16(4, 5).i32(16, 4),
                                R("BmQzVehiclePartsBodyInfo", 72).i16(4, 6).i32(16, 3)});
    ASSERT_NE(m, nullptr);
    BmVehicleBuild* build = BmGetSquadBuild(-1);
    ASSERT_NE(build, nullptr);
    build->SetPart(0, 5);
    ASSERT_NE(m->Vehicle().GetCustom(), nullptr);
    auto* v = new Vehicle(root_, m, 1);
    v->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    m->SetBattleAreaIndex(0);
    v->unitId = SlgMakeUnitId(0, 0, ++serial_, m->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(v);
    SlgMapDataServer* maps = SlgMapDataServer::Create();
    maps->Add({31, 7, 0x40, -1});
    maps->Add({32, 7, 0, -1});
    const SlgMapDataObject* flagged = maps->Find(31);
    const struct {
        const SlgMapDataObject* object;
        int32_t attribute;
        int expected;
    } cases[] = {{flagged, 800, 1}, {flagged, 810, 1}, {flagged, 801, 0}, {maps->Find(32), 800, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(v->CanUseVehicleGimmick(c.object, c.attribute), c.expected) << c.attribute;
    // Without an object each touched object is tried with its contact's attribute.
    EXPECT_EQ(v->CanUseVehicleGimmick(nullptr, 0), 0);
    v->AddContact(0, 32, nullptr, nullptr, nullptr);
    v->AddContact(0, 31, &cases, nullptr, nullptr);
    v->contacts[0]->attributes[1] = 810;
    EXPECT_EQ(v->CanUseVehicleGimmick(nullptr, 0), 1);
    // Another model kind, another build, a soldier or a plain vehicle never can.
    build->SetPart(0, 6);
    EXPECT_EQ(v->CanUseVehicleGimmick(flagged, 800), 0);
    build->SetPart(0, 5);
    EXPECT_EQ(v->CanUseVehicleGimmick(flagged, 800), 1);
    EXPECT_EQ(unit<Vehicle>(0)->CanUseVehicleGimmick(flagged, 800), 0);
    EXPECT_EQ(unit(0)->CanUseVehicleGimmick(flagged, 800), 0);
}

TEST_F(SlgUnitCheckTest, ACoverPartnerIsTheNearestRunningAttackWithinTheWeaponsArc) {
    // Weapon 46: the interception flag, depression 10 and elevation 45 degrees.
    load({R("BmQzWeaponInfo", 128)
              .i32(16, 0)
              .f32(56, 100.0f)
              .f32(68, 10.0f)
              .f32(72, 45.0f)
              .i16(82, 46)
              .i16(84, 4)
              .i8(121, -1)
              .i8(122, 0x7F)});
    auto* attacks = new SlgAttackServer(root_);
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    // Influence 0 keeps a unit list.
    SlgUnitSystem::Destroy();
    slg->battleInfo.influences[0].bound = 1;
    SlgUnitSystem::Create();
    slg->players[0].Setup(0, 0);  // the partners' operator
    const auto armed = [this](int8_t influence, float x) {
        Soldier* s = unit(influence);
        *s->GetPositionRef() = {x, 0.0f, 0.0f, 1.0f};
        s->member->PutWeapon(0, 46);
        s->member->SelectWeapon(0);
        s->GetUnitList()->Add(s, 0, -1, s->member->GetMemberId());
        return s;
    };
    Soldier* u = armed(0, 0.0f);
    u->height = 2.0f;
    // A running attack of `partner` at `target` (a unit id) or at the point.
    const auto attackOf = [](SlgUnit* partner, int32_t target, const SvVector& point) {
        SlgAttackRecord r;
        r.Init();
        r.flags = SlgAttackParam::kAttackerUnit;
        r.attackerId = partner->unitId;
        r.spare[0] = target;
        std::memcpy(r.targetPoint, &point, sizeof r.targetPoint);
        return new SlgBulletAttack(SlgBulletAttackParam{}, &r);
    };
    Soldier* near = armed(0, 30.0f);
    near->operatorPlayer = &slg->players[0];
    // The point is seen 30 degrees up from the unit: within the arc.
    const float d = 100.0f;
    SlgAttack* running = attackOf(near, -1, {d, d * std::tan(30.0f / 57.29578f), 0.0f, 1.0f});
    SlgCoverTarget out;
    int32_t value = 99;
    EXPECT_EQ(u->FindCoverPartner(&out, &value), 16);
    EXPECT_EQ(value, 5);  // the partner's character id
    EXPECT_EQ(out.kind, 0);
    EXPECT_FLOAT_EQ(out.position.x, d);
    const struct {
        const char* what;
        float degrees;
        int32_t expected;
    } arcs[] = {{"above the elevation", 50.0f, -1},
                {"at 40 up", 40.0f, 16},
                {"at 5 down", -5.0f, 16},
                {"below the depression", -15.0f, -1}};
    for (const auto& c : arcs) {
        running->targetPoint = {d, d * std::tan(c.degrees / 57.29578f), 0.0f, 1.0f};
        EXPECT_EQ(u->FindCoverPartner(&out, &value), c.expected) << c.what;
        EXPECT_EQ(value, c.expected == 16 ? 5 : -1) << c.what;
    }
    running->targetPoint = {d, 0.0f, 0.0f, 1.0f};
    // A partner's attack on this unit, or a unit that already covers, answers 15 at once.
    delete running;
    running = attackOf(near, u->unitId, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(u->FindCoverPartner(&out, &value), 15);
    EXPECT_EQ(out.kind, 1);
    EXPECT_EQ(out.unitId, u->unitId);
    EXPECT_FLOAT_EQ(out.position.y, 1.0f);  // its aim point
    delete running;
    running = attackOf(near, -1, {d, 0.0f, 0.0f, 1.0f});
    setStatus(u, kSlgStatusCover);
    EXPECT_EQ(u->FindCoverPartner(&out, &value), 15);
    setStatus(u, 0);
    // What keeps a partner out: an attack that has ended, no operator, distance past 50.
    running->flags |= SlgAttack::kEndSent;
    EXPECT_EQ(u->FindCoverPartner(&out, &value), -1);
    running->flags &= ~SlgAttack::kEndSent;
    near->operatorPlayer = nullptr;
    EXPECT_EQ(u->FindCoverPartner(&out, &value), -1);
    near->operatorPlayer = &slg->players[0];
    *near->GetPositionRef() = {51.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(u->FindCoverPartner(&out, &value), -1);
    // Of two partners the nearer wins.
    *near->GetPositionRef() = {40.0f, 0.0f, 0.0f, 1.0f};
    Soldier* nearer = armed(0, 0.0f);
    *nearer->GetPositionRef() = {0.0f, 0.0f, 20.0f, 1.0f};
    nearer->operatorPlayer = &slg->players[0];
    SlgAttack* second = attackOf(nearer, -1, {0.0f, 10.0f, 100.0f, 1.0f});
    EXPECT_EQ(u->FindCoverPartner(&out, &value), 16);
    EXPECT_FLOAT_EQ(out.position.z, 100.0f);
    // The unit's own class and weapon: class 2, or no interception weapon, never covers.
    u->classNumber = 2;
    EXPECT_EQ(u->FindCoverPartner(&out, &value), -1);
    u->classNumber = 0;
    u->member->PutWeapon(0, 44);
    EXPECT_EQ(u->FindCoverPartner(&out, &value), -1);
    delete second;
    delete running;
    attacks->Kill();
    frame();
}
