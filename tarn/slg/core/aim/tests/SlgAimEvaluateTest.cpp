// The target evaluation through the battle collision server: the camera ray, the target line
// and the marker; undiscovered units of another side are looked through; the target switch.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/BmGameHeaps.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionServer.h"
#include "tarn/framework/KdHeightField.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/core/SlgSysRequest.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/SlgAim.h"
#include "tarn/slg/core/aim/tests/SlgAimLinkScope.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/object/SvCamera.h"
#include "tarn/sv/object/SvScreen.h"
#include "tarn/vok/CameraRig.h"
#include "tools/tarnfixtures/ChunkBuilder.h"
#include "tools/tarnfixtures/CollisionBuilder.h"

namespace {

using namespace unittest;

std::vector<int32_t>& markers() {
    static std::vector<int32_t> m;
    return m;
}
// The last shots-to-destroy and second preview readouts.
int32_t g_shots = -99, g_preview = -99;
void onMessage(int32_t id, int32_t value, int32_t, const SvVector*, const SvVector*) {
    if (id == kSlgAimMsgMarker)
        markers().push_back(value);
    if (id == 50)
        g_shots = value;
    if (id == 52)
        g_preview = value;
}
// The lob displays (57) sent.
std::vector<SlgAimArc>& arcs() {
    static std::vector<SlgAimArc> a;
    return a;
}
void onArc(const SlgAimArc& arc) {
    arcs().push_back(arc);
}
const SlgAimDisplayHooks kDisplay = {nullptr, nullptr, &onMessage, &onArc};

class SlgAimEvaluateTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        BmGameHeapsCreate();
        kd_ = new KdCollisionServer(root_, 6);
        // Flat ground 20 below the units' feet (the test units' muzzles are at their feet).
        fieldData_ = std::make_unique<tarnfix::GuestBuffer>(tarnfix::heightData(
            65, 65, 10.0f, 1.0f, -320, -20, -320, std::vector<uint8_t>(65 * 65, 0)));
        field_ = std::make_unique<KdHeightField>(fieldData_->data(),
                                                 static_cast<uint32_t>(fieldData_->size()));
        kd_->SetGroupField(0, field_.get());
        server_ = new SlgCollisionServer(root_);
        manager_ = new SlgTrajectoryManager(root_);
        SlgScoutServer::Create();
        markers().clear();
        arcs().clear();
        SlgSetAimDisplayHooks(&kDisplay);
        shooter_ = placed(0, 0.0f, 0.0f);
        shooter_->member->PutWeapon(0, 44);
        shooter_->member->SelectWeapon(0);
        BmWeaponEntry* entry = shooter_->GetWeapon(0x80);
        saved_ = entry->record;
        std::memcpy(record_, saved_, sizeof(record_));
        const float range = 500.0f, down = 30.0f, up = 30.0f;
        std::memcpy(record_ + 56, &range, 4);
        std::memcpy(record_ + 68, &down, 4);
        std::memcpy(record_ + 72, &up, 4);
        entry->record = record_;
        BmGetSlgGameInfo()->GetSlice()->actingUnitId = shooter_->GetUnitId();
        // The aim camera 10 behind a pivot 10 up (pose 0 standing): the aim ray runs level at
        // the units' aim height.
        float* gaze = BmGetSlgGameInfo()->gaze[0][0];
        gaze[0] = 0.0f;
        gaze[1] = 10.0f;
        gaze[2] = 10.0f;
    }
    void TearDown() override {
        shooter_->GetWeapon(0x80)->record = saved_;
        SlgSetAimDisplayHooks(nullptr);
        // The units free their actors into the collision heap: they go first.
        delete system_;
        system_ = nullptr;
        field_.reset();
        BmGameHeapsDestroy();
        UnitTestBase::TearDown();
    }
    // A soldier of `influence` at (x, 0, z) with a sphere of radius 3 around its aim height.
    Soldier* placed(int8_t influence, float x, float z) {
        Soldier* u = unit(influence);
        *u->GetPositionRef() = {x, 0.0f, z, 1.0f};
        u->MarkMatrixDirty();
        u->CreateActor();
        KdCollisionActor* a = u->GetActor();
        a->AllocateNodes(1);
        const SvVector at = {0.0f, 10.0f, 0.0f, 1.0f};
        a->AddSphere(-1, &at, KdCollisionShape::kBounding, nullptr, 4.0f, a->GetNode(0));
        a->AddSphere(-1, &at, 0x20, nullptr, 3.0f, a->GetNode(0));
        a->SetUserValue(0, 1);
        a->SetUserValue(1, u->GetUnitId());
        kd_->UpdateCells(a);
        return u;
    }
    SlgAimControl* aiming() {
        auto* aim = new SlgAimControl(root_, shooter_->GetUnitId());
        aim->Start(-1);
        aim->yaw = 0;
        aim->pitch = 0;
        aim->evaluateTarget = 1;
        return aim;
    }
    int32_t lastMarker(SlgAimControl* aim, int frames = 8) {
        markers().clear();
        for (int i = 0; i < frames; ++i) {
            aim->yaw = 0;
            frame();
        }
        return markers().empty() ? -99 : markers().back();
    }

    KdCollisionServer* kd_ = nullptr;
    SlgCollisionServer* server_ = nullptr;
    SlgTrajectoryManager* manager_ = nullptr;
    std::unique_ptr<tarnfix::GuestBuffer> fieldData_;
    std::unique_ptr<KdHeightField> field_;
    Soldier* shooter_ = nullptr;
    const uint8_t* saved_ = nullptr;
    alignas(4) uint8_t record_[128] = {};
};

TEST_F(SlgAimEvaluateTest, AnUndiscoveredEnemyIsLookedThrough) {
    Soldier* near = placed(1, 0.0f, 30.0f);
    Soldier* far = placed(1, 0.0f, 60.0f);
    SlgScoutServer::GetInstance()->SetDiscovered(far->GetUnitId(), 0, 1);
    SlgAimControl* aim = aiming();
    EXPECT_EQ(lastMarker(aim), kSlgMarkerOtherSide);
    EXPECT_EQ(aim->markedTargetId, far->GetUnitId());
    // Once the near one is discovered too, it blocks nothing: it is the target.
    SlgScoutServer::GetInstance()->SetDiscovered(near->GetUnitId(), 0, 1);
    EXPECT_EQ(lastMarker(aim), kSlgMarkerOtherSide);
    EXPECT_EQ(aim->markedTargetId, near->GetUnitId());
}

TEST_F(SlgAimEvaluateTest, TheDamagePreviewCountsTheShotsToDestroyTheTarget) {
    // Power 30 against persons (base value 1 of the weapon record), the target within the
    // proper range of 100.
    const int16_t power = 30;
    std::memcpy(record_ + 90, &power, 2);
    const float proper = 100.0f;
    std::memcpy(record_ + 60, &proper, 4);
    Soldier* enemy = placed(1, 0.0f, 40.0f);
    SlgScoutServer::GetInstance()->SetDiscovered(enemy->GetUnitId(), 0, 1);
    enemy->SetHp(100);
    SlgAimControl* aim = aiming();
    EXPECT_EQ(lastMarker(aim), kSlgMarkerOtherSide);
    ASSERT_EQ(aim->previewValid, 1);
    EXPECT_EQ(aim->previewTargetId, enemy->GetUnitId());
    EXPECT_EQ(aim->predictedDamage, 30);
    // 100 hit points at 30 a shot: 4 shots; the readout follows the target's hit points.
    EXPECT_EQ(aim->shotsToDestroy, 4);
    EXPECT_EQ(g_shots, 4);
    EXPECT_EQ(g_preview, aim->previewValue);
    enemy->SetHp(60);
    frame();
    EXPECT_EQ(g_shots, 2);
    // A weapon without a preview (type 18) shows none.
    const int32_t launcher = 18;
    std::memcpy(record_ + 16, &launcher, 4);
    SlgAimDamagePreview(aim, enemy, nullptr);
    EXPECT_EQ(aim->previewValid, 0);
    EXPECT_EQ(aim->shotsToDestroy, -1);
    frame();
    EXPECT_EQ(g_shots, -1);
    EXPECT_EQ(g_preview, -1);
}

TEST_F(SlgAimEvaluateTest, OwnSideUnitsAndEmptyAim) {
    SlgAimControl* aim = aiming();
    EXPECT_EQ(lastMarker(aim), kSlgMarkerNone) << "nothing under the aim";
    Soldier* friendUnit = placed(0, 0.0f, 40.0f);
    EXPECT_EQ(lastMarker(aim), kSlgMarkerOwnSide);
    EXPECT_EQ(aim->markedTargetId, friendUnit->GetUnitId());
    // The muzzle line stays within 30 units.
    EXPECT_EQ(aim->lineValid, 1);
    SvVector d = {aim->lineEnd.x - aim->muzzlePoint.x, aim->lineEnd.y - aim->muzzlePoint.y,
                  aim->lineEnd.z - aim->muzzlePoint.z, 0.0f};
    EXPECT_LE(SvVec3Length(&d), 30.0f + 1e-3f);
}

TEST_F(SlgAimEvaluateTest, SwitchTakesDiscoveredEnemiesOnly) {
    Soldier* left = placed(1, -40.0f, 40.0f);
    Soldier* right = placed(1, 40.0f, 40.0f);
    Soldier* hidden = placed(1, 10.0f, 40.0f);
    (void)hidden;
    SlgScoutServer::GetInstance()->SetDiscovered(left->GetUnitId(), 0, 1);
    SlgScoutServer::GetInstance()->SetDiscovered(right->GetUnitId(), 0, 1);
    SlgAimControl* aim = aiming();
    SlgUnit* found[8];
    EXPECT_EQ(SlgGetSwitchCandidates(aim, found, 8), 2);
    ASSERT_EQ(SlgSwitchTarget(aim, 0), 1);
    const int32_t first = aim->lockedTarget;
    EXPECT_TRUE(first == left->GetUnitId() || first == right->GetUnitId());
    EXPECT_EQ(aim->inputEnabled, 0);
    EXPECT_NE(aim->flags & SlgAimControl::kSwitching, 0);
    // The same target again is no switch.
    aim->yaw = aim->aimYawStart + aim->aimYawDelta;
    EXPECT_EQ(SlgSwitchTarget(aim, 0), 1) << "the other one is taken";
    EXPECT_NE(aim->lockedTarget, first);
}

TEST_F(SlgAimEvaluateTest, ALobLandsWhereItsArcMeetsTheGround) {
    // Weapon type 11 (lobbed), 120 ticks of flight, apex 30, ranges 20..100.
    const int32_t type = 11, lifetime = 120;
    const float apex = 30.0f, low = 20.0f, high = 100.0f;
    std::memcpy(record_ + 16, &type, 4);
    std::memcpy(record_ + 20, &lifetime, 4);
    std::memcpy(record_ + 48, &apex, 4);
    std::memcpy(record_ + 52, &low, 4);
    std::memcpy(record_ + 56, &high, 4);
    auto* aim = new SlgAimControl(root_, shooter_->GetUnitId());
    aim->Start(-1);
    EXPECT_EQ(aim->attackKind, 2);
    aim->yaw = 0;
    EXPECT_FLOAT_EQ(aim->distance, 60.0f);
    for (int i = 0; i < 8 && aim->canFire == 0; ++i)
        frame();
    // The launch estimate is the muzzle moved 60 along the aim, at the unit's height.
    EXPECT_NEAR(aim->launchEstimate.z, 60.0f, 1e-3f);
    EXPECT_NEAR(aim->launchEstimate.y, 0.0f, 1e-3f);
    ASSERT_EQ(aim->canFire, 1);
    // The arc passes the unit's height at 60 and meets the ground 20 lower a little farther.
    EXPECT_NEAR(aim->hitPoint.y, -20.0f, 0.5f);
    EXPECT_GT(aim->hitPoint.z, 60.0f);
    EXPECT_LT(aim->hitPoint.z, 80.0f);
    for (int i = 0; i < 4 && aim->lobStage != 0; ++i)
        frame();
    EXPECT_NEAR(aim->landingPoint.z, aim->hitPoint.z, 1e-3f) << "the camera sees the landing";
    // Every lob frame shows the arc: the unit's position, the apex height, the muzzle (at the
    // test unit's feet), the launch estimate and, in the frame its hit came in, the hit point.
    ASSERT_FALSE(arcs().empty());
    int hits = 0;
    for (const SlgAimArc& a : arcs()) {
        EXPECT_FLOAT_EQ(a.apexHeight, 30.0f);
        EXPECT_FLOAT_EQ(a.position.y, 0.0f);
        EXPECT_NEAR(a.muzzle.z, 0.0f, 1e-3f);
        EXPECT_NEAR(a.launch.z, 60.0f, 1e-3f);
        if (a.hitValid) {
            ++hits;
            EXPECT_NEAR(a.hit.z, aim->hitPoint.z, 1e-3f);
        } else {
            EXPECT_EQ(a.hit.x, 0.0f);
            EXPECT_EQ(a.hit.z, 0.0f);
            EXPECT_EQ(a.hit.w, 1.0f);
        }
    }
    EXPECT_EQ(hits, 1);
    // Confirm hands the arc over.
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = shooter_->GetUnitId();
    ASSERT_EQ(aim->Confirm(1), 1);
    EXPECT_FLOAT_EQ(manager_->trajectory.velocity.z, aim->confirmedTrajectory.velocity.z);
    EXPECT_GT(manager_->trajectory.velocity.z, 0.0f);
    EXPECT_NEAR(manager_->hitPoint.z, aim->hitPoint.z, 1e-3f);
}

TEST_F(SlgAimEvaluateTest, PlacementNeedsRoomSightAndAnOpenCell) {
    SlgSystem* battle = new SlgSystem(root_, 0);
    SlgSysChangeStateMove move;
    move.Send();
    struct Case {
        const char* what;
        bool grid;
        uint16_t cellFlags;
        int32_t placed;
        int32_t marker;
    };
    const Case cases[] = {
        {"no grid: no cell", false, 0, 0, kSlgMarkerNone},
        {"an open cell in sight", true, 0, 0, kSlgMarkerOtherSide},
        {"a cell refusing objects (0x100)", true, 0x100, 0, kSlgMarkerNone},
        {"a cell refusing objects (0x4000)", true, 0x4000, 0, kSlgMarkerNone},
        {"seven placed: room for one more", true, 0, 7, kSlgMarkerOtherSide},
        {"eight placed: the side is full", true, 0, 8, kSlgMarkerNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AISystem::Destroy();
        if (c.grid) {
            aitest::makeGridSystem(root_, aitest::gridLayer(64, 64, -320.0f, -320.0f), 0x1);
            for (int32_t x = 0; x < 64; ++x)
                for (int32_t z = 0; z < 64; ++z)
                    aitest::gridCell(x, z)->flags = c.cellFlags;
        }
        battle->AddPlacedObject(0, c.placed - battle->GetPlacedObjectCount(0));
        SlgAimControl* aim = aiming();
        aim->attackKind = 7;
        EXPECT_EQ(lastMarker(aim), c.marker);
        EXPECT_EQ(aim->canFire, c.marker == kSlgMarkerOtherSide ? 1 : 0);
        aim->Kill();
    }
    AISystem::Destroy();
}

TEST_F(SlgAimEvaluateTest, TheHealersTargetIsTheOneTheControlObjectHolds) {
    Soldier* friendUnit = placed(0, 0.0f, 30.0f);
    struct Case {
        int32_t held;
        int32_t marker, canFire;
    };
    const Case cases[] = {
        {-1, kSlgMarkerNone, 0},
        {friendUnit->GetUnitId(), kSlgMarkerOwnSide, 1},
        {shooter_->GetUnitId(), kSlgMarkerNone, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        SlgAimControl* aim = aiming();
        aim->attackKind = 5;
        aim->controlTarget = c.held;
        EXPECT_EQ(lastMarker(aim), c.marker);
        EXPECT_EQ(aim->canFire, c.canFire);
        aim->Kill();
    }
}

TEST_F(SlgAimEvaluateTest, AHealerOrRepairerConfirmsOnlyTheRightWoundedUnit) {
    Soldier* wounded = placed(0, 0.0f, 30.0f);
    Soldier* healthy = placed(0, 10.0f, 30.0f);
    Soldier* enemy = placed(1, -10.0f, 30.0f);
    Vehicle* damaged = unit<Vehicle>(0);
    wounded->member->SetHp(1);
    enemy->member->SetHp(1);
    damaged->member->SetHp(1);
    healthy->member->SetHp(healthy->GetMaxHp());
    ASSERT_LT(wounded->GetHp(), wounded->GetMaxHp());
    ASSERT_LT(damaged->GetHp(), damaged->GetMaxHp());
    struct Case {
        int32_t type;
        SlgUnit* held;
        int confirmed;
    };
    const Case cases[] = {
        {32, wounded, 1}, {32, healthy, 0}, {32, enemy, 0},   {32, damaged, 0},
        {32, nullptr, 0}, {31, damaged, 1}, {31, wounded, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << (c.held ? c.held->GetUnitId() : -1));
        std::memcpy(record_ + 16, &c.type, 4);
        SlgAimControl* aim = aiming();
        ASSERT_EQ(aim->attackKind, 5);
        aim->controlTarget = c.held ? c.held->GetUnitId() : -1;
        aim->canFire = 1;
        EXPECT_EQ(aim->Confirm(1), c.confirmed);
        aim->Kill();
    }
}

}  // namespace

// The aim target search over the hooks the aim link installs: the camera's aim line finds the
// discovered soldier of the other side; an undiscovered one, or one of the own side, is no
// target.
TEST_F(SlgAimEvaluateTest, TheInstalledSearchHooksFindTheDiscoveredEnemyOnTheAimLine) {
    const aimtest::ScopedAimLink link;
    SvCamera camera;
    SvScreen screen;
    CamSys* cams = new CamSys(root_, &camera, &screen);
    cams->rig->SetNow(&cams->rig->eye, {0.0f, 10.0f, -10.0f, 1.0f});
    cams->rig->SetNow(&cams->rig->target, {0.0f, 10.0f, 60.0f, 1.0f});
    auto* search = new SlgAimTargetSearch(root_);
    auto run = [&] {
        search->Restart();
        for (int i = 0; i < 20 && !(search->searchFlags & SlgAimTargetSearch::kResultReady); ++i)
            frame();
        EXPECT_TRUE(search->searchFlags & SlgAimTargetSearch::kResultReady);
    };
    Soldier* friendNear = placed(0, 0.0f, 20.0f);
    Soldier* enemy = placed(1, 0.0f, 50.0f);
    run();
    EXPECT_EQ(search->kind, 0);  // the own soldier is no target, the enemy is not discovered
    EXPECT_EQ(search->targetUnit, -1);
    SlgScoutServer::GetInstance()->SetDiscovered(enemy->GetUnitId(), 0, 1);
    run();
    EXPECT_EQ(search->kind, 1);
    EXPECT_EQ(search->targetUnit, enemy->GetUnitId());
    EXPECT_NEAR(search->hitPoint.z, 47.0f, 0.5f);  // the near side of its 3-unit sphere
    EXPECT_EQ(search->aimingUnit, shooter_->GetUnitId());
    (void)friendNear;
    search->Kill();
    cams->Kill();
}
