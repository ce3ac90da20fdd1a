// The sandbag wall over models loaded through the resource server and a scene record of its
// blocks: the model its data object's state picks, the break a soldier's touch requests (and a
// vehicle's does not), the fade to the broken model, a break out of sight, the repair, and the
// shape sets of the broken and intact wall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tarn/framework/KdCollisionActor.h"
#include "tarn/framework/KdCollisionShape.h"
#include "tarn/slg/battle/tests/DamageTestUnit.h"
#include "tarn/slg/map/EnMapSandbag.h"
#include "tarn/slg/map/SlgGimmickStateSandbag.h"
#include "tarn/slg/map/tests/MapGimmickFixture.h"

namespace {

using gimmicktest::withId;

constexpr int32_t kWall = 10;
constexpr int32_t kEntityId = 5;

damagetest::Unit g_soldier;
damagetest::Unit g_vehicle;

SlgDamageUnit* findUnit(int32_t id) {
    return id == 1 ? &g_soldier : id == 2 ? &g_vehicle : nullptr;
}

}  // namespace

class EnMapSandbagTest : public gimmicktest::Fixture {
  protected:
    void SetUp() override {
        Fixture::SetUp();
        intact_ = resource(kRcsvTypeModel, "intact.mdl", gimmicktest::model(0x11));
        broken_ = resource(kRcsvTypeModel, "broken.mdl", gimmicktest::model(0x22));
        texture_ = resource(kRcsvTypeTexture, "wall.tex", tarnfix::Bytes(64, 0));
        SlgMapDataObject* o = data_->CreateObject(kWall, -1, kEntityId, 0, 0, 16);
        ASSERT_NE(o, nullptr);
        o->kind = 2;
        g_soldier.character = 1;
        g_vehicle.character = 0;
        SlgDamageHooks hooks{};
        hooks.findUnit = &findUnit;
        SlgSetDamageHooks(hooks);
        breakable_ = withId(withId(std::vector<uint32_t>(28, 0), 64, intact_), 72, texture_);
        sandbag0_ = withId(std::vector<uint32_t>(4, 0), 0, broken_);
        sandbag1_ = {0, uint32_t(-1)};
    }
    void TearDown() override {
        SlgClearDamageHooks();
        Fixture::TearDown();
    }
    EnMapSandbag* build() {
        wall_ = Fixture::build<EnMapSandbag>(kEntityId, "EnMapSandbag",
                                             {{"SlgMapObjectBreakable", &breakable_},
                                              {"EnMapSandbag", &sandbag0_},
                                              {"EnMapSandbag", &sandbag1_}});
        return wall_;
    }
    void load() {
        for (int i = 0; i < 60 && wall_->GetDisplayStep() != EnMapSandbag::kIdle; ++i)
            step();
        ASSERT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kIdle);
    }
    uint16_t flags() { return data_->Find(kWall)->flags; }
    void touch(int32_t unitId) {
        KdCollisionActor other(nullptr);
        other.SetUserValue(0, 1);
        other.SetUserValue(1, unitId);
        KdCollisionHit hit{};
        hit.actor = &other;
        wall_->OnCollisionContact(&hit);
    }

    EnMapSandbag* wall_ = nullptr;
    uint64_t intact_ = 0, broken_ = 0, texture_ = 0;
    std::vector<uint32_t> breakable_, sandbag0_, sandbag1_;
};

TEST_F(EnMapSandbagTest, TheDataObjectsStatePicksTheModel) {
    build();
    EXPECT_EQ(*wall_->TagWord(), 0x45425347u);  // "GSBE"
    EXPECT_EQ(wall_->GetDataObject(), data_->Find(kWall));
    EXPECT_NE(collisions_->FindCollision(kWall), nullptr);
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(wall_->GetModel(), loaded(intact_));
    EXPECT_TRUE(wall_->SlgMapEntity::GetFlags() & SlgMapEntity::kLoaded);
    EXPECT_FALSE(wall_->Task::GetFlags() & Task::kSkipDraw);
    // Built again over a broken object: the broken model at once.
    data_->Find(kWall)->SetStateFlags(0x8000, true);
    kill(wall_);
    build();
    ASSERT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(wall_->GetModel(), loaded(broken_));
    EXPECT_EQ(wall_->GetAlpha(), 1.0f);
}

TEST_F(EnMapSandbagTest, ASoldiersTouchRequestsOneBreakAndAVehiclesNone) {
    build();
    ASSERT_NO_FATAL_FAILURE(load());
    touch(2);
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kIdle);
    EXPECT_EQ(gimmicks_->GetCount(), 0);
    touch(1);
    // The break began inside the touch: its area is shown, so the fade starts.
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kBreakShown);
    EXPECT_EQ(gimmicks_->GetCount(), 1);
    touch(1);
    EXPECT_EQ(gimmicks_->GetCount(), 1);
    // The intact wall fades to half over 30 frame units, then shows the broken model whole; the
    // collision changes once 12 have gone by. No dust effect plays here: the fade still ends.
    float last = 1.0f;
    int frames = 0;
    while (wall_->GetDisplayStep() != EnMapSandbag::kIdle && frames < 40) {
        step();
        ++frames;
        if (wall_->GetModel() == loaded(intact_)) {
            EXPECT_LE(wall_->GetAlpha(), last);
            EXPECT_GE(wall_->GetAlpha(), 0.5f);
            last = wall_->GetAlpha();
        }
    }
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kIdle);
    // Two units a frame from 0: alpha is first below half at 32 units, the 17th frame.
    EXPECT_EQ(frames, 17);
    EXPECT_LT(last, 1.0f);
    EXPECT_EQ(wall_->GetModel(), loaded(broken_));
    EXPECT_EQ(wall_->GetAlpha(), 1.0f);
    EXPECT_EQ(flags() & 0x8100, 0x8100);
    EXPECT_EQ(gimmicks_->GetCount(), 0);
}

TEST_F(EnMapSandbagTest, ABreakOutOfSightEndsAtOnceAndARepairRestoresTheWall) {
    build();
    ASSERT_NO_FATAL_FAILURE(load());
    entities_->SetArea(1);
    ASSERT_TRUE(gimmicks_->SendGimmickBreak(kWall));
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kBreakEnd);
    step();
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kIdle);
    EXPECT_EQ(wall_->GetModel(), loaded(intact_));
    EXPECT_EQ(wall_->GetAlpha(), 1.0f);
    for (int i = 0; i < 6; ++i)
        step();
    EXPECT_EQ(flags() & 0x8100, 0x8100);
    // Repaired where it is seen: the intact model once more than 20 frame units went by.
    entities_->SetArea(0);
    EXPECT_EQ(gimmicks_->StartGimmickRepair(kWall), 1);
    EXPECT_EQ(flags() & 0x8100, 0);
    EXPECT_EQ(wall_->GetDisplayStep(), EnMapSandbag::kRepairShown);
    int frames = 0;
    while (wall_->GetDisplayStep() != EnMapSandbag::kIdle && frames < 40) {
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(wall_->GetModel(), loaded(intact_));
}

TEST_F(EnMapSandbagTest, AWallOfAStrongholdNotInTheBattleIsNeverPlaced) {
    sandbag1_ = {1, 3};
    data_->Find(kWall)->SetParamByte(7);
    build();
    EXPECT_TRUE(wall_->SlgMapEntity::GetFlags() & SlgMapEntity::kMarkedForRemoval);
    EXPECT_EQ(data_->Find(kWall)->GetParamByte(), 0);
    EXPECT_EQ(collisions_->FindCollision(kWall), nullptr);
}

TEST_F(EnMapSandbagTest, ShapeSetsOfTheBrokenAndTheIntactWall) {
    KdCollisionActor actor(nullptr);
    actor.AllocateNodes(1);
    const SvVector centre{0.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        uint32_t flags;
        int32_t attribute;
        bool onBroken, onIntact;
    };
    const Case cases[] = {
        {0x8, 0, false, true},  {0x8 | 0x40, 102, false, true}, {0x40, 102, true, false},
        {0x40, 7, false, true}, {0x0, 102, true, true},
    };
    std::vector<KdCollisionShape*> shapes;
    for (const Case& c : cases) {
        const int32_t attributes[3] = {0, c.attribute, 0};
        shapes.push_back(actor.AddSphere(-1, &centre, c.flags | KdCollisionShape::kEnabled,
                                         attributes, 1.0f, actor.GetNode(0)));
    }
    for (bool broken : {true, false}) {
        SlgSandbagApplyShapes(&actor, broken);
        for (size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NE(shapes[i], nullptr);
            EXPECT_EQ(shapes[i]->IsEnabled() != 0, broken ? cases[i].onBroken : cases[i].onIntact);
        }
    }
}

TEST_F(EnMapSandbagTest, TheGimmickTypeNamesMakeTheirEntities) {
    SlgMapRegisterGimmickEntities();
    SlgMapRegisterGimmickEntities();  // the map scene calls it at every start
    for (const char* name : {"EnMapSandbag", "EnMapTower", "EnMapBuildObject", "EnMapBreakable",
                             "EnMapTopple", "EnMapPresetMine", "EnMapWarpPoint",
                             "EnMapGroundHightfield", "EnMapEventBoot", "EnMapGrass"}) {
        SCOPED_TRACE(name);
        KdEntity* e = KdEntityCreateByName(root, name, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_NE(dynamic_cast<SlgMapEntity*>(e), nullptr);
        built_.push_back(e);
    }
    EXPECT_EQ(KdEntityCreateByName(root, "EnMapNothing", 1), nullptr);
}
