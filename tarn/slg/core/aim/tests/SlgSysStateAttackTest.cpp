// ATTACK: stored over MOVE in a battle system with real units, it aims through the aim
// controller, takes the pad's sticks and buttons, branches by weapon type and gives the control
// back to MOVE.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tarn/framework/BmSimpleFade.h"
#include "tarn/framework/KdCollisionActor.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmVehicleEachInfo.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/SlgAimTargetSearch.h"
#include "tarn/slg/battle/SlgAttackServer.h"
#include "tarn/slg/battle/SlgBallisticAttack.h"
#include "tarn/slg/battle/SlgCoopAttackCandidates.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/SlgDamageMessage.h"
#include "tarn/slg/battle/SlgPotentialManager.h"
#include "tarn/slg/core/SlgEventQueue.h"
#include "tarn/slg/core/SlgSystem.h"
#include "tarn/slg/core/aim/tests/SlgAimLinkScope.h"
#include "tarn/slg/core/aim/tests/SlgStateTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgMapEntity.h"
#include "tarn/slg/map/SlgMapMineManager.h"
#include "tarn/slg/map/SlgMapScene.h"
#include "tarn/slg/unit/SlgUnitClasses.h"
#include "tarn/slg/unit/SlgUnitLod.h"
#include "tarn/slg/unit/SlgUnitSystem.h"
#include "tarn/sv/system/SvGraphicsState.h"
#include "tarn/yq/YqTag.h"

namespace {

using namespace statetest;

class SlgSysStateAttackTest : public statetest::StateTestBase {};

TEST_F(SlgSysStateAttackTest, ARequestedTargetNeedsNoAim) {
    AISystem::Create()->SetActiveForce(0);
    attack(target_->GetUnitId());
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(battle_->GetCurrentNumber(), 9);
    EXPECT_EQ(s->GetFlags(), 0x148u);
    EXPECT_EQ(s->GetAttackerId(), shooter_->GetUnitId());
    EXPECT_EQ(s->GetTargetUnitId(), target_->GetUnitId());
    frame();
    EXPECT_EQ(s->GetAimControl(), nullptr);
    EXPECT_NE(shooter_->GetStateId(), 10019);
    const std::set<int32_t> steps = runOut();
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    EXPECT_TRUE(steps.count(20) || steps.count(21)) << "the shot was prepared";
    EXPECT_FALSE(steps.count(700));
}

TEST_F(SlgSysStateAttackTest, SticksTurnTheAimOutsideTheDeadZone) {
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetFlags(), 0x40u);
    untilInputFree(s);
    SlgAimControl* aim = s->GetAimControl();
    ASSERT_NE(aim, nullptr);
    ASSERT_EQ(s->GetFlags() & 0x40, 0u);
    EXPECT_EQ(shooter_->GetStateId(), 10019);
    const int32_t yaw = aim->yaw;
    // Both sticks inside 0.2: nothing turns.
    s->HandleInput(0.19f, -0.19f, 0.1f, 0.15f, 0);
    EXPECT_EQ(aim->yaw, yaw);
    // Stick 1 wins: full input turns 91 units; stick 2 alone turns 9.
    s->HandleInput(1.0f, 0.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(aim->yaw, (yaw - 91) & 0xffff);
    s->HandleInput(0.0f, 0.0f, 1.0f, 0.0f, 0);
    EXPECT_EQ(aim->yaw, (yaw - 100) & 0xffff);
}

TEST_F(SlgSysStateAttackTest, BackGivesUpEvenWithDecideAndRestoresMove) {
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    ASSERT_EQ(s->GetFlags() & 0x40, 0u);
    s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x10 | 0x20);
    EXPECT_EQ(s->GetFlags() & 0x18, 0x10u);
    EXPECT_EQ(shooter_->HasStatusBits(kSlgStatusAttacked), 0);
    const std::set<int32_t> steps = runOut();
    EXPECT_TRUE(steps.count(700) || steps.count(701));
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    bool cancelled = false;
    for (int32_t c : shooter_->codes)
        cancelled |= c == 1801;
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(manager_->aimActive, 0);
}

// The enemies' interception stops when the attack starts and starts again for the acting unit
// once the attack is over: after a give-up and after a shot.
TEST_F(SlgSysStateAttackTest, TheAttackStopsTheInterceptionAndStartsItAgainAtItsEnd) {
    SlgInterceptManager manager;
    for (bool shoot : {false, true}) {
        SCOPED_TRACE(shoot ? "shot" : "give-up");
        manager.Rebuild();
        ASSERT_EQ(manager.flags & SlgInterceptManager::kActive, SlgInterceptManager::kActive);
        attack(-1);
        SlgSysStateAttack* s = state();
        ASSERT_NE(s, nullptr);
        untilInputFree(s);
        EXPECT_EQ(manager.flags & SlgInterceptManager::kActive, 0u);
        s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, shoot ? 0x20 : 0x10);
        runOut();
        EXPECT_EQ(battle_->GetCurrentNumber(), 8);
        EXPECT_EQ(manager.flags & SlgInterceptManager::kActive, SlgInterceptManager::kActive);
    }
}

// The damage manager tells ATTACK at once when a hit leaves its aiming attacker without hit
// points; the aim is given up and MOVE comes back.
TEST_F(SlgSysStateAttackTest, AnAttackerKilledWhileAimingIsToldByTheDamageManager) {
    auto* damage = new SlgDamageManager(root_);
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    ASSERT_EQ(s->GetFlags() & 0x6, 0u);
    SlgDamageMessage m;
    m.Init();
    m.targetId = shooter_->GetUnitId();
    m.targetKind = 1;
    m.attackerId = target_->GetUnitId();
    m.attackerKind = 1;
    m.damage = 10;
    m.flags = SlgDamageMessage::kNotInterception;
    shooter_->SetHp(10);
    damage->PostDamageMessage(m);
    damage->ApplyAll();
    ASSERT_EQ(shooter_->GetHp(), 0);
    EXPECT_NE(s->GetFlags() & 0x6, 0u) << "told before the next frame";
    const std::set<int32_t> steps = runOut();
    EXPECT_TRUE(steps.count(700) || steps.count(701));
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

TEST_F(SlgSysStateAttackTest, DecideConfirmsAndMarksTheMember) {
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x20);
    EXPECT_EQ(s->GetFlags() & 0x8, 0x8u);
    EXPECT_NE(shooter_->HasStatusBits(kSlgStatusAttacked), 0);
    const std::set<int32_t> steps = runOut();
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    EXPECT_TRUE(steps.count(40) || steps.count(41));
    EXPECT_TRUE(steps.count(60) || steps.count(61)) << "mode 0 decides on a counter";
}

// The scripted events of an attack: 12 before the shot, 13 at its end or on giving up; the
// control goes back only once their scripts have run.
std::vector<std::array<int32_t, 3>> g_attackEvents;
int g_attackScript = 0;

TEST_F(SlgSysStateAttackTest, TheAttacksScriptedEventsRunBeforeTheShotAndBeforeTheEnd) {
    SlgEventQueue::Create();
    SlgSetBattleScriptEventHook([](int32_t event, int32_t a, int32_t b) {
        g_attackEvents.push_back({event, a, b});
        g_attackScript = 3;
        return 1;
    });
    // The script of an event runs for three frames.
    SlgSetEventScriptQuery([] { return g_attackScript > 0 ? g_attackScript-- > 0 : 0; });
    const int32_t id = shooter_->GetUnitId();
    for (uint32_t pad : {0x20u, 0x10u | 0x20u}) {
        SCOPED_TRACE(pad);
        g_attackEvents.clear();
        g_attackScript = 0;
        attack(-1);
        SlgSysStateAttack* s = state();
        ASSERT_NE(s, nullptr);
        untilInputFree(s);
        s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, pad);
        runOut();
        EXPECT_EQ(battle_->GetCurrentNumber(), 8);
        // Confirmed: 12 with the aim, then 13 at the end; given up: 12, then 13 at once.
        ASSERT_EQ(g_attackEvents.size(), 2u);
        EXPECT_EQ(g_attackEvents[0], (std::array<int32_t, 3>{12, id, -1}));
        EXPECT_EQ(g_attackEvents[1], (std::array<int32_t, 3>{13, id, -1}));
        EXPECT_EQ(g_attackScript, 0);
    }
    SlgSetBattleScriptEventHook(nullptr);
    SlgSetEventScriptQuery(nullptr);
    SlgEventQueue::Delete();
}

TEST_F(SlgSysStateAttackTest, TheConfirmedShotIsAnAttackOfTheAttackServer) {
    auto* server = new SlgAttackServer(root_);
    // Three shots an attack (base value 5 of the weapon record).
    const int16_t shots = 3;
    std::memcpy(record_ + 98, &shots, 2);
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    SlgAimControl* aim = s->GetAimControl();
    ASSERT_NE(aim, nullptr);
    s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x20);
    // The shot: an attack object of the server, the soldier's ATTACK state asked for with it.
    for (int i = 0; i < 20 && shooter_->GetStateId() != 10011; ++i) {
        behaviour_.Advance();
        frame();
    }
    ASSERT_EQ(shooter_->GetStateId(), 10011);
    const int32_t id = s->GetAttackId();
    ASSERT_NE(id, -1);
    EXPECT_EQ(shooter_->attackParams[7], id);
    EXPECT_EQ(shooter_->attackParams[0], 3);   // the selected weapon's rounds
    EXPECT_EQ(shooter_->attackParams[1], 0);   // role: the attacker
    EXPECT_EQ(shooter_->attackParams[2], -1);  // no unit under the aim: the free aim
    const SlgAttack* a = server->FindAttack(id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->attackerId, shooter_->GetUnitId());
    EXPECT_EQ(a->count, 3);
    EXPECT_EQ(a->attackRecord.flags & 0x3u, 0x1u);  // along the camera's view
    // The attack aims along the line the aim confirmed.
    EXPECT_EQ(manager_->cameraPosition.x, aim->aimCamera.x);
    EXPECT_EQ(manager_->cameraPosition.z, aim->aimCamera.z);
    // ATTACK waits for the attack's end, then gives the control back to MOVE.
    EXPECT_EQ(runOut(10).count(41), 1u) << "still firing while the attack exists";
    EXPECT_NE(state(), nullptr);
    server->DestroyAttack(id);
    runOut();
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

// Each attack kind of a weapon type is made by the attack server with the shot's values.
TEST_F(SlgSysStateAttackTest, EveryAttackKindOfAWeaponIsMadeByTheAttackServer) {
    // The attacks stay as made: the server does not run them.
    struct HeldServer : SlgAttackServer {
        using SlgAttackServer::SlgAttackServer;
        void Phase2Begin() override {}
    };
    auto* server = new HeldServer(root_);
    AISystem::Create()->SetActiveForce(0);
    // Ahead and below the muzzle, as a lob's target is.
    *target_->GetPositionRef() = {0.0f, -5.0f, 50.0f, 1.0f};
    target_->MarkMatrixDirty();
    const int16_t shots = 3;
    std::memcpy(record_ + 98, &shots, 2);
    const float apex = 30.0f;
    std::memcpy(record_ + 48, &apex, 4);
    const int32_t lifetime = 90;
    std::memcpy(record_ + 20, &lifetime, 4);
    // The explosive mark (weapon-type flag 4), for the area kind's slot.
    const int16_t explosive = 4;
    std::memcpy(record_ + 84, &explosive, 2);
    // A lob the player's aim confirmed: the computer's own arc replaces it.
    manager_->trajectory.velocity = {1.0f, -2.0f, 3.0f, 1.0f};
    manager_->trajectory.lifetime = 77;
    struct Case {
        int32_t type;
        uint32_t tag;
        int32_t count;
    };
    const Case cases[] = {
        {14, YqMakeTag("ATKF"), 1}, {22, YqMakeTag("ATKF"), 1}, {20, YqMakeTag("ATKT"), 1},
        {27, YqMakeTag("ATKT"), 1}, {28, YqMakeTag("ATKE"), 1}, {29, YqMakeTag("ATKE"), 1},
        {18, YqMakeTag("ATKH"), 3}, {11, YqMakeTag("ATKH"), 3}, {0, YqMakeTag("ATKB"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        weaponType(c.type);
        attack(target_->GetUnitId());
        SlgSysStateAttack* s = state();
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 20 && state() && s->GetAttackId() == -1; ++i) {
            behaviour_.Advance();
            frame();
        }
        ASSERT_EQ(state(), s);
        const int32_t id = s->GetAttackId();
        ASSERT_NE(id, -1);
        EXPECT_EQ(shooter_->attackParams[7], id);
        const SlgAttack* a = server->FindAttack(id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->tag, c.tag);
        EXPECT_EQ(a->count, c.count);
        EXPECT_EQ(a->attackerId, shooter_->GetUnitId());
        if (const auto* h = dynamic_cast<const SlgBallisticAttack*>(a)) {
            // An arc of its own toward the target: forward and up, the weapon's 90 ticks.
            EXPECT_GT(h->launchVelocity.z, 0.0f);
            EXPECT_GT(h->launchVelocity.y, 0.0f);
            EXPECT_EQ(h->flightDuration, 90);
        }
        if (c.tag == YqMakeTag("ATKE")) {
            EXPECT_EQ(a->targetPoint.z, 50.0f) << "round the target unit";
        }
        server->DestroyAttack(id);
        runOut();
        EXPECT_EQ(battle_->GetCurrentNumber(), 8);
        freshBattle();
    }
}

// No attack can be made: no request reaches the unit and ATTACK still gives the control back.
TEST_F(SlgSysStateAttackTest, AnAttackThatCannotBeMadeFiresNothing) {
    new SlgAttackServer(root_);
    AISystem::Create()->SetActiveForce(0);
    struct Case {
        int32_t type;
        float targetZ;
    };
    // An area kind without an explosive slot; a computer's lob at a target on top of it (no arc).
    const Case cases[] = {{28, 50.0f}, {18, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        weaponType(c.type);
        *target_->GetPositionRef() = {0.0f, 0.0f, c.targetZ, 1.0f};
        target_->MarkMatrixDirty();
        attack(target_->GetUnitId());
        ASSERT_NE(state(), nullptr);
        const std::set<int32_t> steps = runOut();
        EXPECT_TRUE(steps.count(40) || steps.count(41));
        EXPECT_NE(shooter_->GetStateId(), 10011);
        EXPECT_EQ(battle_->GetCurrentNumber(), 8);
        freshBattle();
    }
}

TEST_F(SlgSysStateAttackTest, WeaponTypesBranchToSupportAndMines) {
    AISystem::Create()->SetActiveForce(0);
    struct Case {
        int32_t type, road;
    };
    const Case cases[] = {{33, 810}, {30, 800}, {31, 800}, {32, 800}, {29, 20}, {34, 20}};
    for (const Case& c : cases) {
        weaponType(c.type);
        attack(target_->GetUnitId());
        ASSERT_NE(state(), nullptr) << c.type;
        const std::set<int32_t> steps = runOut();
        EXPECT_TRUE(steps.count(c.road) || steps.count(c.road + 1)) << c.type;
        for (int32_t other : {800, 810, 20}) {
            if (other != c.road) {
                EXPECT_FALSE(steps.count(other) || steps.count(other + 1))
                    << c.type << " " << other;
            }
        }
        EXPECT_EQ(battle_->GetCurrentNumber(), 8) << c.type;
        freshBattle();
    }
}

TEST_F(SlgSysStateAttackTest, TheMineActionLaysAMineOfTheUnitsSideAtThePlacementPoint) {
    AISystem::Create()->SetActiveForce(0);
    SlgMapDataServer::Create();
    auto* mines = new SlgMapMineManager(root_);
    mines->CreateMineObjects();
    manager_->placementPoint = {12.0f, 1.0f, -7.0f, 1.0f};
    // The soldier stands in area 2.
    shooter_->CreateActor();
    shooter_->GetActor()->SetGroup(2);
    weaponType(33);
    attack(target_->GetUnitId());
    ASSERT_NE(state(), nullptr);
    const std::set<int32_t> steps = runOut();
    EXPECT_TRUE(steps.count(810) || steps.count(811));
    const int32_t side = shooter_->GetSide();
    const int32_t area = 2;
    ASSERT_GE(side, 0);
    EXPECT_EQ(mines->CountLaid(side), 1);
    // Type 1 takes the first slot of the area's group.
    const SlgMapDataObject* o = mines->GetRecord(side, 16 * area);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetStateWord() & 0x1, 0x1);
    EXPECT_EQ(o->area, area);
    float at[3];
    o->GetPosition(at);
    EXPECT_FLOAT_EQ(at[0], 12.0f);
    EXPECT_FLOAT_EQ(at[1], 1.0f);
    EXPECT_FLOAT_EQ(at[2], -7.0f);
    int32_t type;
    std::memcpy(&type, o->GetPayload() + 32, 4);
    EXPECT_EQ(type, 1);
    mines->Kill();
}

TEST_F(SlgSysStateAttackTest, NoCounterDecisionInModeOne) {
    AISystem::Create()->SetActiveForce(0);
    attack(target_->GetUnitId(), 1);
    ASSERT_NE(state(), nullptr);
    const std::set<int32_t> steps = runOut();
    EXPECT_TRUE(steps.count(15) || steps.count(20) || steps.count(21));
    EXPECT_FALSE(steps.count(60) || steps.count(61));
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

// An action-button attack: with a bond between the attacker (character 5) and the partner the
// shot carries code 2 and the attacker calls the partner by name; a pair without a call line
// says so and gives the plain line; without a bond the code is 1.
TEST_F(SlgSysStateAttackTest, AnActionButtonAttackWithABondCarriesCodeTwo) {
    new SlgAttackServer(root_);
    AISystem::Create()->SetActiveForce(0);
    BmGetGameInfo()->SetCharacterBond(5, 3, 1);
    BmGetGameInfo()->SetCharacterBond(5, 4, 1);
    struct Case {
        int32_t partner, code;
        bool noCallLine;
    };
    const Case cases[] = {{-1, 1, false}, {6, 1, false}, {3, 2, false}, {4, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        SlgSysStoreStateAttack request;
        request.SetInt(0, target_->GetUnitId());
        request.SetInt(2, 1);
        request.SetInt(4, c.partner);
        request.Send();
        testing::internal::CaptureStdout();
        frame();
        SlgSysStateAttack* s = state();
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 30 && state() &&
                        (s->GetAttackId() == -1 || shooter_->attackParams[7] != s->GetAttackId());
             ++i) {
            behaviour_.Advance();
            frame();
        }
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(state(), s);
        ASSERT_NE(s->GetAttackId(), -1);
        ASSERT_EQ(shooter_->attackParams[7], s->GetAttackId());
        EXPECT_EQ(shooter_->attackParams[5], c.code);
        EXPECT_EQ(out.find("Failed to find such as CharacterId.") != std::string::npos,
                  c.noCallLine);
        runOut(200);
        freshBattle();
    }
}

// The cooperation list's units fire with the attacker at its target (role 2, code 2 for a
// bonded entry, 1 otherwise); a unit out of the battle is skipped.
TEST_F(SlgSysStateAttackTest, CooperatingUnitsFireWithTheAttacker) {
    struct HeldServer : SlgAttackServer {
        using SlgAttackServer::SlgAttackServer;
        void Phase2Begin() override {}
    };
    auto* server = new HeldServer(root_);
    Shooter* bonded = unit<Shooter>(0);
    Shooter* down = unit<Shooter>(0);
    Shooter* plain = unit<Shooter>(0);
    for (Shooter* u : {bonded, down, plain}) {
        u->member->PutWeapon(0, 44);
        u->member->SelectWeapon(0);
    }
    down->SetStatusBits(kSlgStatusOutOfBattle);
    // Weapon 44 is the units' cooperation weapon (weapon-type flag 4).
    const int16_t cooperation = 4;
    std::memcpy(record_ + 84, &cooperation, 2);
    SlgCoopAttackCandidates list;
    list.AddCandidate(bonded->GetUnitId(), 5.0f, 1);
    list.AddCandidate(down->GetUnitId(), 6.0f, 0);
    list.AddCandidate(plain->GetUnitId(), 7.0f, 0);
    AISystem::Create()->SetActiveForce(0);
    attack(target_->GetUnitId());
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 20 && state() && s->GetAttackId() == -1; ++i) {
        behaviour_.Advance();
        frame();
    }
    ASSERT_EQ(state(), s);
    ASSERT_NE(s->GetAttackId(), -1);
    frame();
    struct Row {
        Shooter* unit;
        int32_t index, code;
    };
    for (const Row& r : {Row{bonded, 0, 2}, Row{plain, 2, 1}}) {
        SCOPED_TRACE(r.index);
        EXPECT_EQ(s->GetCoopUnit(r.index), r.unit->GetUnitId());
        const int32_t id = s->GetCoopAttack(r.index);
        ASSERT_NE(id, -1);
        ASSERT_NE(server->FindAttack(id), nullptr);
        EXPECT_EQ(server->FindAttack(id)->attackerId, r.unit->GetUnitId());
        EXPECT_EQ(r.unit->attackParams[7], id);
        EXPECT_EQ(r.unit->attackParams[1], 2);  // role: cooperating
        EXPECT_EQ(r.unit->attackParams[2], target_->GetUnitId());
        EXPECT_EQ(r.unit->attackParams[5], r.code);
    }
    EXPECT_EQ(s->GetCoopUnit(1), -1);
    EXPECT_EQ(s->GetCoopAttack(1), -1);
    // The firing waits for the helpers' attacks too.
    server->DestroyAttack(s->GetAttackId());
    server->DestroyAttack(s->GetCoopAttack(0));
    runOut(10);
    EXPECT_EQ(state(), s) << "one helper's attack is still under way";
    server->DestroyAttack(s->GetCoopAttack(2));
    runOut();
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
}

std::vector<std::vector<uint8_t>> g_toOthers;
void keepToOthers(SlgNetCmdHeader* packet) {
    const auto* b = reinterpret_cast<const uint8_t*>(packet);
    g_toOthers.emplace_back(b, b + packet->size);
}

// The computer's shot at a unit: the others' cameras get the camera packet (category 2, id 52,
// 96 bytes) with the unit and its aim point, and the action camera watches the unit.
TEST_F(SlgSysStateAttackTest, TheComputersShotSendsTheCameraPacket) {
    auto* server = new SlgAttackServer(root_);
    CamSysCreate(root_);
    const CamSysHooks saved = CamSysGetHooks();
    SlgUnitCameraLink();
    // The battle system's close-up placement: 30 behind the point looked at.
    CamSysHooks hooks = CamSysGetHooks();
    hooks.closeUp = [](int32_t, const SvVector* look, SvVector* eye, SvVector* target) {
        *target = *look;
        *eye = {look->x, look->y, look->z - 30.0f, 1.0f};
        return 1;
    };
    CamSysSetHooks(&hooks);
    *target_->GetPositionRef() = {0.0f, 0.0f, 40.0f, 1.0f};
    target_->MarkMatrixDirty();
    AISystem::Create()->SetActiveForce(0);
    g_toOthers.clear();
    NetworkSetSendHooks(nullptr, &keepToOthers, nullptr);
    attack(target_->GetUnitId());
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 20 && state() && s->GetAttackId() == -1; ++i) {
        behaviour_.Advance();
        frame();
    }
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
    const std::vector<uint8_t>* camera = nullptr;
    for (const auto& p : g_toOthers)
        if (p[4] == 2 && p[5] == 52)
            camera = &p;
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->size(), 96u);
    auto word = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, camera->data() + at, 4);
        return v;
    };
    auto real = [&](size_t at) {
        float v;
        std::memcpy(&v, camera->data() + at, 4);
        return v;
    };
    EXPECT_EQ(word(16), 2);
    EXPECT_EQ(word(20), 3);
    EXPECT_EQ(real(44), 1.0f);   // rotation (0, 0, 0, 1)
    EXPECT_EQ(real(56), 40.0f);  // the aim point is on the target
    EXPECT_EQ(word(64), target_->GetUnitId());
    EXPECT_EQ(word(68), 0);
    EXPECT_EQ(word(80), 1);
    EXPECT_EQ(word(84), 0);
    SlgActionCamera* action = SlgActionCamera::GetInstance();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->closeUpUnit, target_->GetUnitId());
    EXPECT_EQ(action->cameraKind, 3);
    EXPECT_EQ(action->target.z, 40.0f);
    EXPECT_EQ(action->eye.z, 10.0f);
    // The attack's end ends the action camera.
    server->DestroyAttack(s->GetAttackId());
    runOut();
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    EXPECT_EQ(SlgActionCamera::GetInstance(), nullptr);
    CamSysSetHooks(&saved);
}

TEST_F(SlgSysStateAttackTest, AGrantedSecondAttackOffersNoCounter) {
    // Potential 77 of effect 24 in the soldier's first character slot: timing 19, no
    // condition, a rate the roll always passes, once only (the second decision fires nothing).
    load({tarnfix::QzeRecordBuilder("BmQzPotentialInfo", 44)
              .i32(0, 77)
              .i32(12, 19)
              .i32(16, -1)
              .f32(24, 1.5f)
              .i32(28, 1)
              .i32(40, 24)});
    ASSERT_EQ(shooter_->member->Char().SetPotentialSlot(0, 77), 1);
    const aimtest::ScopedPotentialLink link;
    auto* potentials = new SlgPotentialManager(root_);
    potentials->Start();
    ASSERT_EQ(potentials->IsStarted(), 1);
    AISystem::Create()->SetActiveForce(0);
    attack(target_->GetUnitId());
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    bool decided = false, aimedAgain = false;
    for (int i = 0; i < 80 && state() && !aimedAgain; ++i) {
        decided |= s->GetSequencerStep() == 61;
        aimedAgain = decided && s->GetSequencerStep() == 11;
        if (decided) {
            EXPECT_EQ(s->GetCounterFlag(), 0);
        }
        behaviour_.Advance();
        frame();
    }
    EXPECT_TRUE(aimedAgain) << "the decision went back to aiming";
    EXPECT_EQ(s->GetReattackFlag(), 1);
    EXPECT_EQ(s->GetCounterFlag(), 0);
    EXPECT_EQ(shooter_->member->HasPotential(24), 1);
    ASSERT_NE(potentials->GetLastFired(), nullptr);
    EXPECT_EQ(potentials->GetLastFired()->id, 77);
}

TEST_F(SlgSysStateAttackTest, AVehicleAimTurnsItsTurret) {
    BmGetVehicle(3)->turnLimitB = 300;
    auto* tank = new SlgEnTurretVehicle(root_, vehicleMember());
    tank->influenceEntry = &BmGetSlgGameInfo()->battleInfo.influences[0];
    tank->member->SetBattleAreaIndex(0);
    tank->unitId = SlgMakeUnitId(0, 0, 40, tank->member->GetMemberId());
    SlgUnitSystem::GetInstance()->AttachUnit(tank);
    tank->member->PutWeapon(0, 44);
    tank->member->SelectWeapon(0);
    BmGetSlgGameInfo()->GetSlice()->actingUnitId = tank->GetUnitId();
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    ASSERT_EQ(s->GetFlags() & 0x40, 0u);
    EXPECT_EQ(tank->GetStateId(), 10019);
    SlgAimControl* aim = s->GetAimControl();
    ASSERT_NE(aim, nullptr);
    for (int i = 0; i < 10; ++i)
        s->HandleInput(1.0f, 0.0f, 0.0f, 0.0f, 0);
    frame();
    frame();
    EXPECT_EQ(tank->turretYawTarget, aim->yaw & 0xffff);
    EXPECT_EQ(aim->yaw & 0xffff, (0x10000 - 910) & 0xffff);
    // The shot waits for the turret: confirmed only once it is aligned.
    EXPECT_FALSE(tank->IsTurretAligned(0.0f));
    EXPECT_EQ(aim->CanConfirm(), 0);
    for (int i = 0; i < 10 && !tank->IsTurretAligned(0.0f); ++i)
        frame();
    EXPECT_TRUE(tank->IsTurretAligned(0.0f));
    EXPECT_EQ(aim->CanConfirm(), 1);
}

std::vector<std::pair<int32_t, int32_t>>& scopeMessages() {
    static std::vector<std::pair<int32_t, int32_t>> m;
    return m;
}
void onScopeMessage(int32_t id, int32_t value, int32_t, const SvVector*, const SvVector*) {
    if (id == 56)
        scopeMessages().push_back({id, value});
}
const SlgAimDisplayHooks kScopeDisplay = {nullptr, nullptr, &onScopeMessage, nullptr};

TEST_F(SlgSysStateAttackTest, TheScopeOpensAndClosesBehindAFadeToBlack) {
    auto* fade = new BmSimpleFade(root_, 0, 0);
    // An entity of the map scene that notes the sniper mode's begin (1) and end (0).
    struct Watch : SlgMapEntity {
        void ExecAtSniperTmodeBegin() override { events.push_back(1); }
        void ExecAtSniperTmodeEnd() override { events.push_back(0); }
        std::vector<int> events;
    } watch;
    auto* scene = new SlgMapScene(root_, SlgMapSceneSetup{});
    ASSERT_TRUE(scene->Start());
    ASSERT_NE(SlgMapEntityServer::GetInstance(), nullptr);
    SlgMapEntityServer::GetInstance()->AddEntity(&watch);
    scopeMessages().clear();
    SlgSetAimDisplayHooks(&kScopeDisplay);
    SvGetRenderOptions().bias = 0.25f;
    weaponType(2);  // a scoped rifle: attack kind 1
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    SlgAimControl* aim = s->GetAimControl();
    ASSERT_NE(aim, nullptr);
    ASSERT_EQ(aim->attackKind, 1);
    EXPECT_EQ(SlgUnitLodManager::GetInstance()->forceLevel1, 1);
    // The fade goes to black first; the scope opens once it is there, then the fade clears.
    EXPECT_EQ(aim->scopeOpen, 0);
    uint32_t darkest = 0;
    for (int i = 0; i < 40 && !aim->scopeOpen; ++i) {
        frame();
        darkest = std::max(darkest, fade->GetColour() >> 24);
    }
    ASSERT_EQ(aim->scopeOpen, 1);
    EXPECT_EQ(darkest, 0xFFu);
    EXPECT_EQ(aim->viewport[0], 170.0f);
    EXPECT_EQ(aim->viewport[1], 70.0f);
    EXPECT_EQ(aim->viewport[2], 310.0f);
    EXPECT_EQ(aim->viewport[3], 202.0f);
    EXPECT_FLOAT_EQ(SvGetRenderOptions().bias, 0.005f);
    // Giving up closes it behind another fade and gives MOVE back.
    for (int i = 0; i < 20 && !fade->IsDone(); ++i)
        frame();
    s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x10);
    runOut(80);
    EXPECT_EQ(battle_->GetCurrentNumber(), 8);
    EXPECT_FLOAT_EQ(SvGetRenderOptions().bias, 0.25f);
    EXPECT_EQ(scopeMessages(), (std::vector<std::pair<int32_t, int32_t>>{{56, 1}, {56, 0}}));
    // The map scene's entities were told the sniper mode began (10019) and ended (10020).
    EXPECT_EQ(watch.events, (std::vector<int>{1, 0}));
    EXPECT_EQ(SlgUnitLodManager::GetInstance()->forceLevel1, 0);
    SlgSetAimDisplayHooks(nullptr);
    SvGetRenderOptions().bias = 0.0f;
    SlgMapEntityServer::GetInstance()->RemoveEntity(&watch);
    scene->Kill();
    frame();
}

// The target lock: the decided shot searches once more, waits for that result, fires at the
// unit the lock holds and gives the lock back when the attack ends.
TEST_F(SlgSysStateAttackTest, TheShotWaitsForTheTargetLockAndFiresAtItsUnit) {
    auto* lock = new SlgAimTargetSearch(root_);
    lock->kind = 1;
    lock->targetUnit = shooter_->GetUnitId();
    lock->searchFlags = 0x20000000;
    attack(-1);
    SlgSysStateAttack* s = state();
    ASSERT_NE(s, nullptr);
    untilInputFree(s);
    s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x20);
    for (int i = 0; i < 5 && lock->searchFlags != 0x10000000u; ++i)
        frame();
    // The old result is gone; a new search is asked for.
    EXPECT_EQ(lock->targetUnit, -1);
    ASSERT_EQ(lock->searchFlags, 0x10000000u);
    lock->state = 21;  // its ray in flight
    for (int i = 0; i < 10; ++i) {
        behaviour_.Advance();
        frame();
    }
    ASSERT_EQ(state(), s);
    EXPECT_LT(s->GetSequencerStep(), 20) << "no shot before the lock is ready";
    lock->kind = 1;
    lock->targetUnit = target_->GetUnitId();
    lock->searchFlags |= 0x20000000;
    for (int i = 0; i < 5 && s->GetSequencerStep() < 20; ++i) {
        behaviour_.Advance();
        frame();
    }
    ASSERT_EQ(state(), s);
    EXPECT_GE(s->GetSequencerStep(), 20);
    EXPECT_EQ(s->GetTargetUnitId(), target_->GetUnitId());
    // Held, then taken back: stopped, not requested, idle, the result kept.
    EXPECT_EQ(lock->searchFlags & 0x70000000u, 0x60000000u);
    EXPECT_EQ(lock->state, 0);
    EXPECT_EQ(lock->targetUnit, target_->GetUnitId());
    runOut(300);
    ASSERT_EQ(battle_->GetCurrentNumber(), 8);
    // Given back: searching again from the start.
    EXPECT_EQ(lock->searchFlags & 0x70000000u, 0x10000000u);
    EXPECT_EQ(lock->state, 10);
}

// Frames from the restart of the lock to the prepared shot (sequencer step 20) when the search
// is left in `stateAfterRestart` without a result; -1 when ATTACK ended otherwise.
class SlgAttackLockWaitTest : public SlgSysStateAttackTest,
                              public ::testing::WithParamInterface<std::array<int, 3>> {
  protected:
    int framesToShot(int32_t stateAfterRestart) {
        auto* lock = new SlgAimTargetSearch(root_);
        attack(-1);
        SlgSysStateAttack* s = state();
        if (!s)
            return -1;
        untilInputFree(s);
        lock->searchFlags = 0x20000000;  // an earlier result
        s->HandleInput(0.0f, 0.0f, 0.0f, 0.0f, 0x20);
        for (int i = 0; i < 5 && lock->searchFlags != 0x10000000u; ++i)
            frame();
        if (lock->searchFlags != 0x10000000u)
            return -1;
        lock->state = stateAfterRestart;
        int frames = 0;
        for (; frames < 60 && state() == s && s->GetSequencerStep() < 20; ++frames) {
            behaviour_.Advance();
            frame();
        }
        if (state() != s)
            return -1;
        // Without a result the aim's own lock names the target: none here.
        EXPECT_EQ(s->GetTargetUnitId(), -1);
        runOut(300);
        EXPECT_EQ(battle_->GetCurrentNumber(), 8);
        return frames;
    }
};

// {search state, fewest frames, most frames}: 10 cannot prepare (nothing to wait for); 21 has a
// ray that is never answered (the wait gives up after 30 frames).
TEST_P(SlgAttackLockWaitTest, ALockWithoutAResultHoldsTheShotHalfASecondAtMost) {
    const int frames = framesToShot(GetParam()[0]);
    EXPECT_GE(frames, GetParam()[1]);
    EXPECT_LE(frames, GetParam()[2]);
}
INSTANTIATE_TEST_SUITE_P(States, SlgAttackLockWaitTest,
                         ::testing::Values(std::array<int, 3>{10, 0, 3},
                                           std::array<int, 3>{21, 30, 33}));

}  // namespace
