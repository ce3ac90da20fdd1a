#include <gtest/gtest.h>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/battle/SlgBattleAreaManager.h"
#include "tarn/slg/core/SlgSystem.h"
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
    SlgAiGrid* grid = SlgAiGrid::Create(10, 1, 10.0f, 0.0f, 0.0f);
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
        grid->GetCellAt(2, 0)->blocksSight = c.blocked;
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
    SlgAiGrid::Destroy();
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

TEST_F(SlgUnitCheckTest, AMapObjectContactGoesOnceTheUnitLeavesItsShape) {
    withServer();
    auto* battle = new SlgSystem(root_, 0);
    // A loaded map gives the battle-area manager, idle once the first area is current.
    SlgMapStartLoad(-1);
    for (int i = 0; i < 60 && !SlgMapIsLoaded(); ++i)
        frame();
    SlgBattleAreaManager* areas = SlgMapGetAreaManager();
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
    scout->CreateMarker(foe->GetUnitId());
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
