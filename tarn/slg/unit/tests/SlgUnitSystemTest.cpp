// The unit table: generated ids, lookup through the buckets and the pending list, the 44-unit
// limit, unit order, detaching, deployment after loading, and draw levels.
#include <gtest/gtest.h>

#include <cstring>

#include "tarn/slg/ai/tests/AiGridFixture.h"
#include "tarn/slg/ai/tests/ScoutTestNetwork.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgDebug.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgCollisionServer.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/tests/SlgUnitTestSupport.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/sv/object/SvObjectManager.h"
#include "tarn/sv/object/SvPvs.h"
#include "tarn/yq/YqTag.h"
#include "tools/tarnfixtures/ModelBuilder.h"
#include "tools/tarnfixtures/PvsBuilder.h"

using namespace unittest;

namespace {

class SlgUnitSystemTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i)
            slg->battleInfo.influences[i].bound = 1;
        // The influence lists are made with the unit system, for the influences in use.
        SlgUnitSystem::Destroy();
        SlgUnitSystem::Create(root_);
    }
    // A soldier member of battle player `slot` commanding `influence`.
    BmMember* playerMember(int8_t slot, int8_t influence, int16_t memberId) {
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        BmSlgArmyPlayer& p = slg->players[slot];
        if (!p.IsInUse()) {
            p.Setup(slot, influence);
            slg->SetPlayer(slot, &p);
        }
        BmMember* m = p.GetMemberList().AddCharacter(0);
        EXPECT_NE(m, nullptr);
        if (m) {
            m->GetSave()->memberId = memberId;
            m->SetHp(100);
        }
        return m;
    }
    SlgUnitSystem* units() { return SlgUnitSystem::GetInstance(); }
};

TEST_F(SlgUnitSystemTest, GeneratedIdsAndLookup) {
    BmMember* m = playerMember(2, 1, 291);
    units()->SetSerial(4);
    SlgUnit* u = SlgCreateUnit(m, -1, 0, nullptr, nullptr, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->GetUnitId(), 0x21050123);
    EXPECT_EQ(*u->TagWord(), YqMakeTag("SECH"));
    EXPECT_EQ(m->GetBattleAreaIndex(), 0);
    // Pending: found, but in no bucket, array or list.
    EXPECT_EQ(SlgFindUnit(0x21050123), u);
    EXPECT_EQ(units()->GetCount(), 0);
    EXPECT_EQ(SlgGetInfluenceUnitCount(1), 0);
    EXPECT_EQ(SlgFindUnit(-5), nullptr);
    // An id given by the caller is used unchanged and the serial stays.
    SlgUnit* v = SlgCreateUnit(playerMember(2, 1, 292), 77, 1, nullptr, nullptr, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetUnitId(), 77);
    EXPECT_EQ(units()->GetSerial(), 5);
    EXPECT_EQ(units()->FindPendingUnit(2, 292), v);
    // A negative id is refused at attach with its error line.
    u->unitId = -3;
    EXPECT_EQ(units()->AttachUnit(u), 0);
    EXPECT_EQ(units()->GetCount(), 0);
}

TEST_F(SlgUnitSystemTest, FortyFourDeployedThenTheRestStaysPendingAndFound) {
    for (int i = 0; i < 44; ++i)
        ASSERT_NE(unit(), nullptr);
    EXPECT_EQ(units()->GetCount(), 44);
    BmMember* m = playerMember(1, 0, 500);
    SlgUnit* extra = SlgCreateUnit(m, -1, 0, nullptr, nullptr, 0);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(units()->AttachUnit(extra), 0);
    EXPECT_EQ(units()->GetCount(), 44);
    EXPECT_EQ(SlgFindUnit(extra->GetUnitId()), extra);
    // Every deployed unit is found through its bucket.
    for (int32_t i = 0; i < 44; ++i)
        EXPECT_EQ(SlgFindUnit(units()->GetUnit(i)->GetUnitId()), units()->GetUnit(i));
}

class Character6 : public Soldier {
  public:
    Character6(Task* parent, BmMember* m) : Soldier(parent, m, 6) {}
};

TEST_F(SlgUnitSystemTest, TheNthDeployedUnitOfACharacterInUnitOrder) {
    // Character 5 twice, character 6 once, and a vehicle; one more character 5 only pending.
    Soldier* first = unit();
    Soldier* other = unit<Character6>();
    unit<Vehicle>();
    Soldier* second = unit();
    auto* pending = new Soldier(root_, member(100));
    units()->AddPending(pending);
    ASSERT_EQ(units()->GetCount(), 4);
    // Unit order decides which of the two is the first.
    SlgUnit* order[2] = {nullptr, nullptr};
    for (int32_t i = 0, k = 0; i < units()->GetCount(); ++i)
        if (units()->GetUnit(i) == first || units()->GetUnit(i) == second)
            order[k++] = units()->GetUnit(i);
    ASSERT_TRUE(order[0] && order[1]);
    const struct {
        int32_t character, n;
        SlgUnit* found;
    } cases[] = {{5, 0, order[0]}, {5, 1, order[1]}, {5, 2, nullptr},
                 {6, 0, other},    {6, 1, nullptr},  {-1, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character * 10 + c.n);
        EXPECT_EQ(units()->FindCharacterUnit(c.character, c.n), c.found);
    }
    EXPECT_NE(pending, nullptr);
}

TEST_F(SlgUnitSystemTest, EqualKeysPutTheNewerFirstInTheArrayAndKeepTheirOrderInTheList) {
    SlgUnit* a = SlgCreateUnit(playerMember(0, 0, 10), -1, 1, nullptr, nullptr, 0);
    SlgUnit* b = SlgCreateUnit(playerMember(0, 0, 10), -1, 1, nullptr, nullptr, 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->member->GetUnitOrderKey(), b->member->GetUnitOrderKey());
    ASSERT_EQ(units()->AttachUnit(a), 1);
    ASSERT_EQ(units()->AttachUnit(b), 1);
    EXPECT_EQ(units()->GetUnit(0), b);
    EXPECT_EQ(units()->GetUnit(1), a);
    const SlgForceManager* list = units()->GetInfluenceList(0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTag(), YqMakeTag("SFOM"));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetUnit(0), a);
    EXPECT_EQ(list->GetUnit(1), b);
    EXPECT_EQ(units()->FindPlayerUnit(0, 10), a);
    // -1 counts the list of the active phase's influence.
    BmGetSlgGameInfo()->GetSlice()->activePhase = 0;
    EXPECT_EQ(SlgGetInfluenceUnitCount(-1), 2);
    EXPECT_EQ(units()->CountSideUnits(0), 2);
    EXPECT_EQ(units()->CountPlayerUnits(0), 2);
    EXPECT_EQ(units()->CountSideUnitsInArea(0, 0), 0);
    EXPECT_EQ(units()->CountSideUnitsInArea(0, 1), 2);
    EXPECT_EQ(units()->CountSideUnitsInArea(1, 1), 0);
}

TEST_F(SlgUnitSystemTest, DetachingPendingFocusedAndDeployedUnits) {
    SlgUnit* deployed = SlgCreateUnit(playerMember(0, 0, 11), -1, 0, nullptr, nullptr, 0);
    SlgUnit* pending = SlgCreateUnit(playerMember(0, 0, 12), -1, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(deployed && pending);
    ASSERT_EQ(units()->AttachUnit(deployed), 1);
    units()->SetFocusUnitId(999);
    EXPECT_EQ(units()->DetachUnit(999), 1);  // not found: answered 1, the focus goes
    EXPECT_EQ(units()->GetFocusUnitId(), -1);
    EXPECT_EQ(units()->DetachUnit(pending->GetUnitId()), 1);
    EXPECT_EQ(SlgFindUnit(pending->GetUnitId()), nullptr);
    EXPECT_EQ(units()->GetCount(), 1);
    EXPECT_EQ(SlgFindUnit(deployed->GetUnitId()), deployed);
    EXPECT_EQ(units()->DetachUnit(deployed->GetUnitId()), 1);
    EXPECT_EQ(units()->GetCount(), 0);
    EXPECT_EQ(SlgGetInfluenceUnitCount(0), 0);
    EXPECT_EQ(SlgFindUnit(deployed->GetUnitId()), nullptr);
}

TEST_F(SlgUnitSystemTest, DeployAllPendingWaitsForTheCreationPassAndEveryLoad) {
    SlgUnit* a = SlgCreateUnit(playerMember(0, 0, 21), -1, 0, nullptr, nullptr, 0);
    SlgUnit* b = SlgCreateUnit(playerMember(0, 0, 22), -1, 0, nullptr, nullptr, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(units()->DeployAllPending(), 0);  // no creation pass yet
    units()->SetStatusBits(SlgUnitSystem::kCreationPassDone, 1);
    ASSERT_NE(a->GetStatus() & SlgUnitSystem::kUnitLoading, 0u);
    EXPECT_EQ(units()->DeployAllPending(), 0);
    a->EndLoading();
    EXPECT_EQ(units()->DeployAllPending(), 0);  // b still loads
    EXPECT_EQ(units()->GetCount(), 0);
    // Their INIT states end once their files are loaded: nothing loads any more.
    for (int i = 0; i < 200 && (b->GetStatus() & SlgUnitSystem::kUnitLoading); ++i)
        frame();
    EXPECT_EQ(units()->DeployAllPending(), 1);
    EXPECT_EQ(units()->GetCount(), 2);
    EXPECT_EQ(units()->GetPendingHead(), nullptr);
    EXPECT_NE(a->GetStatus() & Task::kStatusReady, 0u);
}

}  // namespace

namespace {

int g_onScreen = 1;
int viewTest(const SvVector*, float) {
    return g_onScreen;
}
void eyeAtOrigin(SvVector* out) {
    *out = {0.0f, 0.0f, 0.0f, 1.0f};
}

class SlgUnitLodTest : public UnitTestBase {
  protected:
    void SetUp() override {
        UnitTestBase::SetUp();
        g_onScreen = 1;
        SlgSetUnitViewTest(viewTest);
        SlgSetUnitEyeQuery(eyeAtOrigin);
        BmGetSlgGameInfo()->currentBattleArea = 0;
    }
    void TearDown() override {
        SlgSetUnitViewTest(nullptr);
        SlgSetUnitEyeQuery(nullptr);
        UnitTestBase::TearDown();
    }
    SlgUnit* at(float z) {
        SlgUnit* u = unit();
        *u->GetPositionRef() = {0.0f, 0.0f, z, 1.0f};
        return u;
    }
};

const SvPvsHandle* g_areaPvs = nullptr;
const SvPvsHandle* areaPvs(int32_t area) {
    return area == 0 ? g_areaPvs : nullptr;
}

TEST_F(SlgUnitLodTest, OnScreenCharactersHiddenFromTheCamerasCellAreCulled) {
    // One view cell around the origin sees target cell 0 (x -100..0) of two (x -100..100).
    tarnfix::PvsFile f;
    f.viewSize[0] = f.viewSize[1] = f.viewSize[2] = 1000.0f;
    f.targetCount[0] = 2;
    f.targetSize[0] = f.targetSize[1] = f.targetSize[2] = 100.0f;
    f.cells = {{false, {}, true, {0x1}}};
    tarnfix::GuestBuffer file(tarnfix::pvsFile(f));
    SvPvsHandle pvs;
    ASSERT_EQ(pvs.Load(file.as<SvChunkHeader>()), 1);
    g_areaPvs = &pvs;
    SlgSetAreaPvsQuery(areaPvs);
    SlgUnit* seen = unit();
    *seen->GetPositionRef() = {-50.0f, 0.0f, 0.0f, 1.0f};
    SlgUnit* hidden = unit();
    *hidden->GetPositionRef() = {50.0f, 0.0f, 0.0f, 1.0f};
    SlgUnit* tank = unit<Vehicle>();
    *tank->GetPositionRef() = {50.0f, 0.0f, 0.0f, 1.0f};
    SlgUnitLodManager* lod = SlgUnitLodManager::GetInstance();
    lod->Update();
    EXPECT_EQ(seen->unitFlags & SlgUnit::kCulled, 0u);
    EXPECT_NE(hidden->unitFlags & SlgUnit::kCulled, 0u);
    EXPECT_EQ(tank->unitFlags & SlgUnit::kCulled, 0u);
    for (int32_t i = 0; i < lod->GetCount(); ++i)
        EXPECT_EQ(lod->GetEntry(i).onScreen, lod->GetEntry(i).unit == hidden ? 0 : 1);
    // A camera in no view cell leaves the marks as they are; without a set nothing is culled.
    SlgSetUnitEyeQuery([](SvVector* out) { *out = {5000.0f, 0.0f, 0.0f, 1.0f}; });
    lod->Update();
    EXPECT_NE(hidden->unitFlags & SlgUnit::kCulled, 0u);
    SlgSetAreaPvsQuery(nullptr);
    lod->Update();
    EXPECT_EQ(hidden->unitFlags & SlgUnit::kCulled, 0u);
}

// A level change reaches the soldier's body: its model object takes the level, clamped to the
// levels its model has, and keeps the model INIT bound (the display set holds none of its own);
// its second part takes levels 0 to 2 only.
TEST_F(SlgUnitLodTest, ALevelChangeSetsTheSoldiersBodyLevel) {
    SvObjectManager::ClearInstance();
    ASSERT_EQ(SvObjectManager::Create(nullptr), 1);
    std::vector<tarnfix::LodSpec> lods(4);
    for (int16_t i = 0; i < 4; ++i) {
        lods[size_t(i)].nodes.push_back(tarnfix::NodeSpec{});
        lods[size_t(i)].level = i;
    }
    tarnfix::GuestBuffer four(tarnfix::build(tarnfix::hmdl(lods), false));
    lods.pop_back();
    tarnfix::GuestBuffer three(tarnfix::build(tarnfix::hmdl(lods), false));
    tarnfix::GuestBuffer one(tarnfix::build(tarnfix::hmdl({lods[0]}), false));
    auto* soldier = unit<SlgEnCharacter>();
    auto* plain = unit<SlgEnCharacter>();
    SvModel* body = new SvModel(three.as<SvChunkHeader>(), 0);
    ASSERT_EQ(body->data.lodCount, 3);
    ASSERT_EQ(soldier->SetModel(body), 1);
    ASSERT_EQ(plain->SetModel(new SvModel(one.as<SvChunkHeader>(), 0)), 1);
    soldier->characterLink.SetSecondPart(new SvModel(four.as<SvChunkHeader>(), 0), nullptr);
    SvModelObject* second = soldier->characterLink.GetSecondInstance();
    const struct {
        float z;
        int32_t drawLevel, modelLevel, secondLevel;
    } cases[] = {{150.0f, 1, 1, 1}, {200.0f, 2, 2, 2}, {300.0f, 3, 2, 2}, {50.0f, 0, 0, 0}};
    SlgUnitLodManager* lod = SlgUnitLodManager::GetInstance();
    for (const auto& c : cases) {
        *soldier->GetPositionRef() = *plain->GetPositionRef() = {0.0f, 0.0f, c.z, 1.0f};
        lod->Update();
        EXPECT_EQ(soldier->drawLevel, c.drawLevel) << c.z;
        EXPECT_EQ(soldier->GetModelObject()->Level(), c.modelLevel) << c.z;
        EXPECT_EQ(soldier->GetModel(), body) << c.z;
        EXPECT_EQ(second->Level(), c.secondLevel) << c.z;
        EXPECT_EQ(plain->GetModelObject()->Level(), 0) << c.z;  // a model of one level
    }
    soldier->Kill();
    plain->Kill();
    frame();
    SvObjectManager::Update();
    SvObjectManager::Destroy();
}

TEST_F(SlgUnitLodTest, LevelsByDistanceScreenAndActingUnit) {
    SlgUnitLodManager* lod = SlgUnitLodManager::GetInstance();
    ASSERT_NE(lod, nullptr);
    EXPECT_FLOAT_EQ(lod->GetSquaredKeys()[0], 10000.0f);
    EXPECT_FLOAT_EQ(lod->GetSquaredKeys()[1], 25600.0f);
    EXPECT_FLOAT_EQ(lod->GetSquaredKeys()[2], 52900.0f);
    struct Case {
        float z;
        int32_t level;
        bool low;
    };
    // Exactly at the level-0 distance: level 1; beyond the suspend range (160): low.
    const Case cases[] = {{99.0f, 0, false}, {100.0f, 1, false}, {159.0f, 1, false},
                          {161.0f, 2, true}, {229.0f, 2, true},  {231.0f, 3, true}};
    SlgUnit* units[6];
    for (int i = 0; i < 6; ++i)
        units[i] = at(cases[i].z);
    units[1]->drawLevel = 1;
    units[1]->unitFlags &= ~SlgUnit::kPumpForced;
    lod->Update();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(cases[i].z);
        EXPECT_EQ(units[i]->drawLevel, cases[i].level);
        EXPECT_EQ((units[i]->unitFlags2 & SlgUnit::kLowDrawLevel) != 0, cases[i].low);
        EXPECT_EQ(units[i]->unitFlags & SlgUnit::kCulled, 0u);
    }
    // A level already held is not given again.
    EXPECT_EQ(units[1]->unitFlags & SlgUnit::kPumpForced, 0u);
    EXPECT_NE(units[5]->unitFlags & SlgUnit::kPumpForced, 0u);
    EXPECT_EQ(lod->GetLevelCount(2), 2);

    // The acting unit on screen: never 2 or 3.
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = units[5]->GetUnitId();
    lod->Update();
    EXPECT_EQ(units[5]->drawLevel, 0);
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = -1;

    // Off screen: level 3, the low mark and the culled mark.
    g_onScreen = 0;
    lod->Update();
    for (SlgUnit* u : units) {
        EXPECT_EQ(u->drawLevel, 3);
        EXPECT_NE(u->unitFlags2 & SlgUnit::kLowDrawLevel, 0u);
        EXPECT_NE(u->unitFlags & SlgUnit::kCulled, 0u);
    }
    // Forced low marks the near unit without changing its level.
    g_onScreen = 1;
    SlgGetUnitLodSettings().forceLow = 1;
    lod->Update();
    SlgGetUnitLodSettings().forceLow = 0;
    EXPECT_EQ(units[0]->drawLevel, 0);
    EXPECT_NE(units[0]->unitFlags2 & SlgUnit::kLowDrawLevel, 0u);
    EXPECT_EQ(units[0]->unitFlags & SlgUnit::kCulled, 0u);
}

}  // namespace

namespace {

TEST_F(SlgUnitSystemTest, SelectingEndingAndPhases) {
    SlgUnit* a = SlgCreateUnit(playerMember(0, 0, 31), -1, 0, nullptr, nullptr, 0);
    SlgUnit* b = SlgCreateUnit(playerMember(0, 0, 32), -1, 1, nullptr, nullptr, 0);
    ASSERT_TRUE(a && b);
    units()->AttachUnit(a);
    units()->AttachUnit(b);
    BmSlgPlayer* p = BmGetSlgGameInfo()->GetPlayerAt(0);
    ASSERT_NE(p, nullptr);
    p->memberId = 0;  // the own handheld's player
    EXPECT_EQ(units()->SelectUnit(3, a->GetUnitId()), 0);
    EXPECT_EQ(units()->SelectUnit(0, 12345), 0);
    // The points stay within 0..20 whatever the cost.
    struct Case {
        int32_t before, after;
    };
    for (const Case& c : {Case{25, 20}, Case{-4, 0}, Case{7, 7}}) {
        p->commandPoints = c.before;
        ASSERT_EQ(units()->SelectUnit(0, a->GetUnitId()), 1);
        EXPECT_EQ(p->commandPoints, c.after);
    }
    EXPECT_EQ(units()->GetActingUnit(), a);
    EXPECT_TRUE(a->IsActingUnit());
    units()->EndUnitOperation(-1);
    EXPECT_EQ(units()->GetActingUnit(), nullptr);
    EXPECT_EQ(BmGetSlgGameInfo()->GetSlice()->actingUnitId, -1);
    // Acted flags clear every frame; the next influence is the other one's list.
    a->unitFlags |= SlgUnit::kActed;
    units()->ClearActedFlags();
    EXPECT_EQ(a->unitFlags & SlgUnit::kActed, 0u);
    EXPECT_EQ(units()->GetNextInfluence(0), 1);
    EXPECT_EQ(units()->GetNextInfluence(1), 0);
    EXPECT_EQ(units()->GetNextInfluence(2), -1);
    EXPECT_EQ(units()->BeginInfluencePhase(1), 1);
    // Area 0's units: mode 0 registers only the always visible.
    a->member->GetSave()->status |= kSlgStatusAlwaysVisible;
    units()->ShowAreaUnits(0x80, 0);
    EXPECT_EQ(a->IsRegistered(), 1);
    EXPECT_EQ(b->IsRegistered(), 0);
    // A registered unit is shown and takes part in the draw walk; the others neither.
    constexpr uint32_t kDrawSkip = 0x8000;
    EXPECT_EQ(a->GetHiddenFlags() & 0x2u, 0u);
    EXPECT_EQ(a->GetFlags() & kDrawSkip, 0u);
    EXPECT_EQ(b->GetHiddenFlags() & 0x2u, 0x2u);
    EXPECT_EQ(b->GetFlags() & kDrawSkip, kDrawSkip);
    units()->ShowAreaUnits(1, 1);
    EXPECT_EQ(b->IsRegistered(), 1);
    EXPECT_EQ(b->GetHiddenFlags() & 0x2u, 0u);
    EXPECT_EQ(b->GetFlags() & kDrawSkip, 0u);
    // The camera's return (mode 0) and close-up (mode 1) switch the current area's units.
    SlgUnitCameraLink();
    ASSERT_NE(CamSysGetHooks().areaUnitDisplay, nullptr);
    BmGetSlgGameInfo()->currentBattleArea = 1;
    CamSysGetHooks().areaUnitDisplay(0);
    EXPECT_EQ(b->IsRegistered(), 0);
    EXPECT_EQ(a->IsRegistered(), 1);
    CamSysGetHooks().areaUnitDisplay(1);
    EXPECT_EQ(b->IsRegistered(), 1);
    CamSysSetHooks(nullptr);
}

}  // namespace

namespace {

TEST_F(SlgUnitSystemTest, AnActionStartsThePotentialsAndItsEndSwitchesThemOff) {
    // Potential 90 of effect 24: timing 19, no condition, a rate the roll always passes.
    load({tarnfix::QzeRecordBuilder("BmQzPotentialInfo", 44)
              .i32(0, 90)
              .i32(12, 19)
              .i32(16, -1)
              .f32(24, 1.5f)
              .i32(40, 24)});
    SlgUnit* a = SlgCreateUnit(playerMember(0, 0, 31), -1, 0, nullptr, nullptr, 0);
    ASSERT_NE(a, nullptr);
    units()->AttachUnit(a);
    BmGetSlgGameInfo()->GetPlayerAt(0)->memberId = 0;
    ASSERT_EQ(a->member->Char().SetPotentialSlot(0, 90), 1);
    SlgUnitPotentialLink();
    auto* potentials = new SlgPotentialManager(root_);
    EXPECT_EQ(potentials->IsStarted(), 0);
    ASSERT_EQ(units()->SelectUnit(0, a->GetUnitId()), 1);
    EXPECT_EQ(potentials->IsStarted(), 1);
    EXPECT_EQ(potentials->Trigger(19, 0), 1);
    EXPECT_EQ(a->member->HasPotential(24), 1);
    units()->EndUnitOperation(-1);
    EXPECT_EQ(potentials->IsStarted(), 0);
    EXPECT_EQ(a->member->HasPotential(24), 0);
    SlgPotentialSetHooks(nullptr);
}

}  // namespace

namespace {

TEST_F(SlgUnitSystemTest, FogOfWarShowsOwnSideDownAndDiscoveredUnits) {
    // The test's units: influence 0 is side 0, influence 1 side 1.
    SlgUnit* own = unit(0);
    SlgUnit* seen = unit(1);
    SlgUnit* unseen = unit(1);
    SlgUnit* down = unit(1, 0);
    SlgScoutServer* scout = SlgScoutServer::Create();
    scout->SetDiscovered(seen->GetUnitId(), 0, 1);
    ASSERT_EQ(BmGetInfluenceGroup(0)->GetSide(), 0);
    for (SlgUnit* u : {own, seen, unseen, down})
        u->Hide();
    units()->ApplyFogOfWar(0);
    EXPECT_EQ(own->GetHiddenFlags() & SlgCollisionObject::kHidden4, 0u);
    EXPECT_EQ(seen->GetHiddenFlags() & SlgCollisionObject::kHidden4, 0u);
    EXPECT_EQ(down->GetHiddenFlags() & SlgCollisionObject::kHidden4, 0u);
    EXPECT_NE(unseen->GetHiddenFlags() & SlgCollisionObject::kHidden4, 0u);
}

}  // namespace

namespace {

class SlgUnitScoutingTest : public unittest::UnitTestBase {};

TEST_F(SlgUnitScoutingTest, BoundInfluencesScoutTheirSidesUntilTheSystemEnds) {
    SlgScoutServer* scout = SlgScoutServer::Create();
    BmSlgGameInfo* slg = BmGetSlgGameInfo();
    slg->battleInfo.influences[0].bound = 1;
    slg->battleInfo.influences[1].bound = 0;
    SlgUnitSystem::GetInstance()->StartScouting();
    EXPECT_EQ(scout->IsSideActive(0), 1);
    EXPECT_EQ(scout->IsSideActive(1), 0) << "influence 1 is not bound";
    slg->battleInfo.influences[1].bound = 1;
    SlgUnitSystem::GetInstance()->StartScouting();
    EXPECT_EQ(scout->IsSideActive(1), 1);
    SlgUnitSystem::Destroy();
    EXPECT_EQ(scout->IsSideActive(0), 0);
    EXPECT_EQ(scout->IsSideActive(1), 0);
    SlgUnitSystem::Create();
}

TEST_F(SlgUnitSystemTest, AScoutStartsCheckingOnceItsUnitStays) {
    SlgUnitLink();
    SlgScoutServer* scout = SlgScoutServer::Create();
    SlgUnit* u = unit(0);
    ASSERT_NE(scout->EntryUnit(u->GetUnitId()), 0);
    SlgScoutUnit* s = scout->GetInfluence(0)->FindScout(u->GetUnitId());
    ASSERT_NE(s, nullptr);
    ASSERT_NE(u->GetStateId(), 10002);
    s->TryCheckSight(0);
    EXPECT_EQ(s->GetFlags() & 0x20000000u, 0u) << "not staying yet";
    settle(u);
    u->RequestChangeState(10002);
    for (int i = 0; i < 20 && u->GetStateId() != 10002; ++i)
        frame();
    ASSERT_EQ(u->GetStateId(), 10002);
    s->TryCheckSight(0);
    EXPECT_NE(s->GetFlags() & 0x20000000u, 0u);
}

}  // namespace

namespace {

class SlgUnitSightTest : public SlgUnitSystemTest {
  protected:
    void TearDown() override {
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgScoutSetSightHooks(nullptr);
        SlgScoutSetUnitHooks(nullptr);
        SlgUnitSystemTest::TearDown();
    }
    // Soldier a of side 0 and b of side 1, 40 apart in the shown area, registered as they
    // enter the battle.
    void enter() {
        SlgUnitLink();
        NetworkSetSendHooks(&scouttest::offlineSend, &scouttest::offlineSend, nullptr);
        scout = SlgScoutServer::Create(root_);
        collision = new SlgCollisionServer(root_);
        a = unit(0);
        b = unit(1);
        *b->GetPositionRef() = {40.0f, 0.0f, 0.0f, 1.0f};
        b->MarkMatrixDirty();
        for (SlgUnit* u : {a, b}) {
            settle(u);
            u->EnterBattle();
            EXPECT_NE(u->scoutSerial, 0) << "registered as it enters";
        }
        for (int i = 0; i < 20 && (a->GetStateId() != 10002 || b->GetStateId() != 10002); ++i)
            frame();
        ASSERT_EQ(a->GetStateId(), 10002);
        ASSERT_EQ(b->GetStateId(), 10002);
        BmGetSlgGameInfo()->currentBattleArea = 0;
    }
    // The two then see each other through the collision server's rays.
    void seeEachOther() {
        enter();
        scout->UpdateSight(0);
        EXPECT_EQ(scout->GetInfluence(0)->FindScout(a->GetUnitId())->CountPending(), 1);
        EXPECT_EQ(collision->GetRequestCount(), 2) << "one ray each way";
        for (int i = 0; i < 3; ++i) {
            frame();
            scout->UpdateSight(0);
        }
        EXPECT_EQ(scout->IsSeeing(a->GetUnitId(), b->GetUnitId()), 1);
        EXPECT_EQ(scout->IsSeeing(b->GetUnitId(), a->GetUnitId()), 1);
    }
    SlgScoutServer* scout = nullptr;
    SlgCollisionServer* collision = nullptr;
    SlgUnit* a = nullptr;
    SlgUnit* b = nullptr;
};

// Two soldiers of the two sides in the shown area: once in the battle their scouts ask the
// collision server, see each other when nothing stands between, and go when they leave.
TEST_F(SlgUnitSightTest, SoldiersInTheBattleSeeEachOtherThroughTheCollisionRays) {
    seeEachOther();
    EXPECT_EQ(SlgScoutIsUnitDiscovered(b->GetUnitId(), 0), 1);
    EXPECT_EQ(b->scoutState, 0x10u) << "discovered";
    EXPECT_EQ(collision->GetRequestCount() + collision->GetResultCount(), 0) << "all released";
    // Leaving the battle removes the scout: side 1 no longer has a's sighting.
    const int32_t aId = a->GetUnitId();
    a->ReleaseScoutMarker();
    EXPECT_EQ(scout->HasScout(aId), 0);
    EXPECT_EQ(scout->IsSeeing(b->GetUnitId(), aId), 0);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(b->GetUnitId(), 0), 0);
    EXPECT_EQ(b->scoutState, 0x4u) << "lost, where it stands";
    EXPECT_EQ(b->lastSeenPosition.x, 40.0f);
}

// A unit entering the battle with the area flag is revealed to the hostile side alone, through
// a see packet: held, so that a second entry sends nothing more.
TEST_F(SlgUnitSightTest, AUnitEnteringWithTheAreaFlagIsRevealedToTheHostileSide) {
    enter();
    SlgUnit* c = unit(1);
    *c->GetPositionRef() = {-40.0f, 0.0f, 0.0f, 1.0f};
    c->MarkMatrixDirty();
    settle(c);
    c->unitFlags |= SlgUnit::kAreaFlag;
    scouttest::g_sent.clear();
    c->EnterBattle();
    ASSERT_EQ(scouttest::g_sent.size(), 1u) << "one see packet, for side 0";
    // Category 4, id 2: the seen unit at 8, no seer (-1) at 12, seer side 0 at 32, seen side 1.
    const std::vector<uint8_t>& see = scouttest::g_sent[0];
    ASSERT_GE(see.size(), 34u);
    int32_t seen = 0, seer = 0;
    std::memcpy(&seen, see.data() + 8, 4);
    std::memcpy(&seer, see.data() + 12, 4);
    EXPECT_EQ(seen, c->GetUnitId());
    EXPECT_EQ(seer, -1);
    EXPECT_EQ(see[32], 0);
    EXPECT_EQ(see[33], 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(c->GetUnitId(), 0), 1);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(c->GetUnitId(), 1), 0);
    EXPECT_EQ(scout->GetInfluence(0)->FindDiscovered(c->GetUnitId())->hold, 1);
    c->EnterBattle();
    EXPECT_EQ(scouttest::g_sent.size(), 1u) << "held already";
}

// The battle debug menu's "Scout Check Only AI GRID" answers every sight test with the AI
// grid's line of sight, without a ray: open cells see, a cell that blocks sight between does not.
TEST_F(SlgUnitSightTest, TheGridOnlySwitchTestsSightOnTheAiGridAlone) {
    SlgSetDebugReader([](const char* group, const char* name) {
        return DebugValue::Int(std::strcmp(group, "Special Param") == 0 &&
                                       std::strcmp(name, "Scout Check Only AI GRID") == 0
                                   ? 1
                                   : 0);
    });
    for (const bool blocked : {false, true}) {
        // Cells of 10 from x = -5: a stands in cell 0, b in cell 4.
        aitest::makeGridSystem(root_, aitest::gridLayer(10, 1, -5.0f, -5.0f));
        aitest::gridCell(2, 0)->flags = blocked ? kAICellBlocked : 0;
        enter();
        for (int i = 0; i < 4; ++i) {
            scout->UpdateSight(0);
            frame();
        }
        EXPECT_EQ(collision->GetRequestCount(), 0) << "no ray";
        EXPECT_EQ(scout->IsSeeing(a->GetUnitId(), b->GetUnitId()), blocked ? 0 : 1) << blocked;
        EXPECT_EQ(scout->IsSeeing(b->GetUnitId(), a->GetUnitId()), blocked ? 0 : 1) << blocked;
        for (SlgUnit* u : {a, b})
            u->Kill();
        scout->Kill();
        collision->Kill();
        frame();
        AISystem::Destroy();
    }
    SlgSetDebugReader(nullptr);
}

// A soldier that falls is no longer watched by the other side's scouts. Without immediate loss
// that side keeps it discovered until its phase ends.
TEST_F(SlgUnitSightTest, AFallingSoldierDropsOutOfTheEnemysSight) {
    seeEachOther();
    scout->SetImmediateLoss(0, 0);
    b->RequestChangeState(kSlgUnitStateMoribund);
    for (int i = 0; i < 3 && b->GetStateId() != kSlgUnitStateMoribund; ++i)
        frame();
    ASSERT_EQ(b->GetStateId(), kSlgUnitStateMoribund);
    EXPECT_EQ(scout->IsSeeing(a->GetUnitId(), b->GetUnitId()), 0);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(b->GetUnitId(), 0), 1) << "held";
    scout->EndPhase(0);
    EXPECT_EQ(SlgScoutIsUnitDiscovered(b->GetUnitId(), 0), 0);
}

}  // namespace
