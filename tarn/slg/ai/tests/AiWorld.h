/*
 * Puts an in-memory battle behind the hook tables of the AI system, the scouting server and the
 * field grid, so a test fills plain structs and reads back what the AI asked for. The hook lambdas
 * capture nothing and reach the current fixture's data through one global pointer, which therefore
 * has to be set while they are in use. Queries answer from the stored units and strongholds;
 * commands append a line to a call log or change the stored data. SetUp builds from the base rig
 * up to the AI system, which TearDown deletes first.
 */
#pragma once
// The battle the AI tests play on: fake units, strongholds and a battle system behind the AI's
// hooks, the game information with two influences (0 the player's, 1 the computer's) and
// their players, the scouting server with its offline network, and the AI system with its
// grid built from the fixture builder.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/GameInfo.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgScoutServer.h"
#include "tarn/slg/ai/tests/AiTestSupport.h"
#include "tarn/slg/ai/tests/ScoutTestNetwork.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/sv/SvMath.h"
#include "tools/tarnfixtures/GrdBuilder.h"

namespace aitest {

struct FakeUnit : AISystemUnit {
    int canAttack = 1;
    int canRepair = 1;
    int canOccupy = 1;
    int selectable = 1;
    int32_t standsOn = -1;
    std::vector<SvVector> movePoints;
    // -1 stands for no heading posted yet; any other value makes turnComplete report 1, so a turn
    // ends at once.
    int32_t heading = -1;
};

// Units and strongholds sit in std::map so that references from unit() stay valid while a test
// adds more, and so that the walks run in ascending id.
struct World {
    std::map<int32_t, FakeUnit> units;
    std::map<int32_t, AISystemStronghold> forts;
    int32_t state = 2;
    int32_t shownArea = 0;
    int32_t moving = 0;
    int moveEnded = 0;
    int occupyGranted = 1;
    int pending = 0;
    int32_t serial = 0;
    int32_t selected = -1;
    std::vector<std::string> calls;
    std::vector<int32_t> started;
    int32_t nextKind = 0;
};

inline World* g_world = nullptr;

// Null for an unknown id. Several hooks use the result unchecked, so they may be called only for
// ids present in units.
inline FakeUnit* fake(int32_t id) {
    auto it = g_world->units.find(id);
    return it == g_world->units.end() ? nullptr : &it->second;
}

class AiWorldTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        g_world = &world_;
        BmGameInfoInstall();
        // A failed ASSERT returns from SetUp here; gtest then skips the test body but still runs
        // TearDown, where ai_ is null and the delete does nothing.
        ASSERT_EQ(BmGameInfoInit(), 1);
        slg_ = BmGetSlgGameInfo();
        for (int8_t i = 0; i < 2; ++i) {
            BmInfluenceInfo& inf = slg_->battleInfo.influences[i];
            inf.number = i;
            // Influence, side and player share one number in this world; discover() relies on the
            // sides being 0 and 1.
            inf.side = i;
            inf.bound = 1;
            inf.phase[22] = uint8_t(i);
            inf.phase[34] = i == 0 ? 1 : 0;
            inf.phase[35] = uint8_t(i);
            slg_->players[i].Setup(i, i);
            slg_->SetPlayer(i, &slg_->players[i]);
            slg_->players[i].commandPoints = 10;
        }
        installHooks();
        // Fixed seeds restart the random sequence for this test, so counts over random choices do
        // not depend on the tests run before.
        SvSetRandSeedA(0x1234567);
        SvSetRandSeedB(0x7654321);
        scouttest::g_sent.clear();
        NetworkSetSendHooks(&scouttest::offlineSend, &scouttest::offlineSend, nullptr);
        scout_ = SlgScoutServer::Create();
        scout_->ActivateInfluence(0);
        scout_->ActivateInfluence(1);
        ai_ = new AISystem(root_);
    }
    // ai_ goes first because root_, its parent, is deleted in AiTest::TearDown. g_world is cleared
    // after the AI and scout hooks are taken out, and the base class drops the grid's unit query
    // before it deletes anything.
    void TearDown() override {
        delete ai_;
        SlgScoutServer::Destroy();
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        SlgScoutSetUnitHooks(nullptr);
        AISystemSetHooks(nullptr);
        AISystemSetUnitHooks(nullptr);
        BmGameInfoTerm();
        g_world = nullptr;
        AiTest::TearDown();
    }

    // A unit of an influence (its side the same) at a point, alive, discovered by the other
    // side.
    FakeUnit& unit(int32_t id, int32_t influence, float x, float z, int character = 1) {
        // The map adds the unit or returns the one already there; a second call for an id rewrites
        // the fields below and keeps the rest, such as posture and movePoints.
        FakeUnit& u = world_.units[id];
        u.influence = influence;
        u.side = influence;
        u.area = 0;
        u.hp = u.maxHp = 100;
        u.x = x;
        u.z = z;
        u.character = character;
        u.vehicle = !character;
        u.player = influence;
        u.radius = 2.0f;
        u.actionCounterMax = 10;
        u.actionPoints = 100.0f;
        // Copied once: changing x and z later, as startAppearance does, leaves the weapon point
        // where it was.
        u.weaponPoint[0] = x;
        u.weaponPoint[2] = z;
        // A rifle (kind 1, class 1): good against people.
        u.weapons[0] = {1, 30, 1, 0, 200.0f, 0.0f, 0.0f, 50.0f, 0.0f};
        discover(id);
        return u;
    }
    // 1 - side is the opposing side: a unit of side 0 becomes known to side 1. The unit has to
    // exist, since the map lookup would add an empty one for an unknown id.
    void discover(int32_t id, int on = 1) {
        scout_->SetDiscovered(id, 1 - world_.units[id].side, on);
    }
    // Builds the AI system's grid from a layer (area 0).
    void aiGrid(const tarnfix::GrdLayer& layer) {
        tarnfix::GrdFile f;
        f.layers[0] = layer;
        gridBytes_ = tarnfix::grdFile(f);
        FieldEval* g = ai_->GetGrid();
        ASSERT_TRUE(g->TakeData(gridBytes_.data(), uint32_t(gridBytes_.size())));
        g->SetArea(0);
        g->Setup();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            system_->RunPhase2();
    }
    static bool has(const std::string& log, const std::string& text) {
        return log.find(text) != std::string::npos;
    }

    World world_;
    BmSlgGameInfo* slg_ = nullptr;
    SlgScoutServer* scout_ = nullptr;
    AISystem* ai_ = nullptr;
    tarnfix::Bytes gridBytes_;

  private:
    static void installHooks() {
        AISystemUnitHooks u;
        u.forEachUnit = [](void (*fn)(int32_t, const SvVector*, void*), void* user) {
            // The ids are copied first and looked up again one by one, so the callback may create
            // or remove units: a removed one is skipped, a new one is not visited in this walk.
            std::vector<int32_t> ids;
            for (auto& [id, f] : g_world->units)
                ids.push_back(id);
            for (int32_t id : ids)
                if (FakeUnit* f = fake(id)) {
                    const SvVector p{f->x, f->y, f->z, 1.0f};
                    fn(id, &p, user);
                }
        };
        u.unitInfo = [](int32_t id, AISystemUnit* out) {
            FakeUnit* f = fake(id);
            if (f)
                *out = *f;
            return f ? 1 : 0;
        };
        // 1 needs two different numbers, neither negative: (0, 1) gives 1, while (1, 1) and (-1,
        // 0) give 2.
        u.relation = [](int32_t a, int32_t b) { return a >= 0 && b >= 0 && a != b ? 1 : 2; };
        u.canSelect = [](int32_t id, int32_t) { return fake(id)->selectable; };
        u.canAttack = [](int32_t id, int32_t, int32_t, int32_t mode) {
            return mode == 16 ? fake(id)->canAttack : 0;
        };
        u.posture = [](int32_t id, int32_t op) {
            FakeUnit* f = fake(id);
            switch (op) {
                case kAIPostureCanCrouch:
                    return 1;
                case kAIPostureCrouch:
                    // The bit stays in the stored unit, so later unitInfo calls report it; nothing
                    // in these hooks clears it.
                    f->posture |= 0x8;
                    return 1;
                default:
                    return 0;
            }
        };
        u.canOccupy = [](int32_t id, int32_t) { return fake(id)->canOccupy; };
        u.canRepair = [](int32_t id, int32_t) { return fake(id)->canRepair; };
        u.strongholdAt = [](int32_t id) { return fake(id)->standsOn; };
        u.addMovePoint = [](int32_t id, const SvVector* p, int32_t) {
            fake(id)->movePoints.push_back(*p);
            return 1;
        };
        u.clearMovePoints = [](int32_t id) {
            if (FakeUnit* f = fake(id))
                f->movePoints.clear();
        };
        u.postHeading = [](int32_t id, int32_t h) { fake(id)->heading = h; };
        u.turnComplete = [](int32_t id) { return fake(id)->heading != -1 ? 1 : 0; };
        // Unlike forEachUnit this hands out pointers into the map while walking it, so the
        // callback must not erase the stronghold it is given.
        u.forEachStronghold = [](void (*fn)(const AISystemStronghold*, void*), void* user) {
            for (auto& [id, s] : g_world->forts)
                fn(&s, user);
        };
        u.findStronghold = [](int32_t id, AISystemStronghold* out) {
            auto it = g_world->forts.find(id);
            if (it == g_world->forts.end())
                return 0;
            *out = it->second;
            return 1;
        };
        u.canDeploy = [](int32_t, int32_t) { return 1; };
        // Counts up before returning and wraps in eight bits: the first serial is 1, and 255 is
        // followed by 0.
        u.nextSerial = [] { return g_world->serial = (g_world->serial + 1) & 0xFF; };
        u.nextReinforcement = [](int32_t, int32_t* c, int32_t* v) {
            *c = g_world->nextKind == 0 ? 0 : -1;
            *v = g_world->nextKind == 1 ? 0 : -1;
            return g_world->nextKind;
        };
        u.reserveMember = [](int32_t, int32_t, int32_t, int32_t* typeId) {
            *typeId = 0x123;
            return 1;
        };
        // A created unit has no position, weapon or discovery set, unlike one from unit();
        // startAppearance gives it x and z.
        u.createUnit = [](int32_t id, int32_t area, int32_t player, int32_t, int32_t) {
            FakeUnit& f = g_world->units[id];
            f.influence = f.side = player;
            f.area = area;
            f.hp = f.maxHp = 100;
            f.player = player;
            f.character = 1;
            g_world->calls.push_back("create");
            return 1;
        };
        u.startAppearance = [](int32_t id, const SvVector* p, int32_t) {
            fake(id)->x = p->x;
            fake(id)->z = p->z;
            g_world->calls.push_back("appear");
        };
        u.appearanceDone = [](int32_t) { return 1; };
        u.putIntoPlay = [](int32_t) { g_world->calls.push_back("play"); };
        u.pendingCount = [] { return g_world->pending; };
        AISystemSetUnitHooks(&u);

        AISystemHooks b;
        b.battleState = [] { return g_world->state; };
        b.armsBusy = [] { return 0; };
        b.armsSelectArea = [](int32_t area) {
            g_world->calls.push_back("area " + std::to_string(area));
            g_world->shownArea = area;
        };
        b.shownArea = [] { return g_world->shownArea; };
        b.selectedUnit = [] { return g_world->selected; };
        b.startUnitAction = [](int32_t id, int) {
            g_world->started.push_back(id);
            g_world->selected = id;
        };
        b.hasMovingUnit = [] { return g_world->moving; };
        // Only logged: state keeps the test's value, so battleState does not follow the request.
        b.changeState = [](int32_t s, int32_t, int32_t) {
            g_world->calls.push_back("state " + std::to_string(s));
        };
        b.pushState = [](int32_t s, int32_t p0, int32_t) {
            g_world->calls.push_back("push " + std::to_string(s) + " " + std::to_string(p0));
        };
        b.requestMove = [] { g_world->calls.push_back("move"); };
        b.runMove = [] { g_world->calls.push_back("run"); };
        b.moveEnded = [] { return g_world->moveEnded; };
        b.requestOccupy = [](int32_t id, int32_t, int32_t) {
            g_world->calls.push_back("occupy " + std::to_string(id));
            return g_world->occupyGranted;
        };
        b.movePending = [] { return g_world->pending; };
        b.sendUnitState = [](int32_t id, int32_t st, int32_t player) {
            g_world->calls.push_back("unit state " + std::to_string(id) + " " + std::to_string(st) +
                                     " " + std::to_string(player));
        };
        b.postInterface5 = [](int32_t m, const int32_t v[5]) {
            g_world->calls.push_back("post " + std::to_string(m) + " " + std::to_string(v[0]));
        };
        AISystemSetHooks(&b);

        SlgScoutUnitHooks s;
        s.exists = [](int32_t id) { return fake(id) ? 1 : 0; };
        s.getSide = [](int32_t id) { return fake(id)->side; };
        s.getArea = [](int32_t id) { return fake(id)->area; };
        s.getHp = [](int32_t id) { return fake(id)->hp; };
        // Unlike relation above, a negative side still counts as different: (-1, 0) gives 1 here.
        s.sideRelation = [](int32_t a, int32_t b) { return a != b ? 1 : 0; };
        SlgScoutSetUnitHooks(&s);
        FieldEvalSetUnitQuery([](int32_t id, FieldEvalUnit* out) {
            FakeUnit* f = fake(id);
            if (!f)
                return 0;
            out->vehicle = f->vehicle;
            out->area = f->area;
            out->sizeCells = f->sizeCells;
            out->x = f->x;
            out->y = f->y;
            out->z = f->z;
            return 1;
        });
    }
};

}  // namespace aitest
