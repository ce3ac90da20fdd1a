/*
 * Runs the damage manager inside a task system, with the network send functions replaced by local
 * ones that record what goes out. Tests post messages or add requests, then read the result from
 * the units' hit points, the queue count and the static lists in Sent and Calls. A damage packet
 * given to sendToAll is posted straight back to the manager, so a shot goes from request to task,
 * packet, queue and unit within one process. Queued messages wait for ApplyAll or for frame(), and
 * delayed messages and tasks need frame() to advance.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/slg/battle/SlgDamageManager.h"
#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/sv/SvGraphicsSystem.h"

using damagetest::DamageTestBase;
using damagetest::units;

namespace {

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// What the network sends: packets to all machines (handed back to the damage manager, as the
// offline receive handler does) and to the others.
struct Sent {
    static inline std::vector<SlgDamageMessage> all;
    static inline int32_t toOthers = 0;
    // The reasons of the loss packets (2/36).
    static inline std::vector<int32_t> losses;
    static inline std::vector<int32_t> lossSides;
};

void sendToAll(SlgNetCmdHeader* p) {
    if (p->category == 2 && p->id == 36) {
        // As the receivers read it: a loss (result 0) for a reason, of a side.
        SlgNetCmdBattleResult r;
        std::memcpy(&r, p, sizeof r);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.value, -1);
        Sent::losses.push_back(r.reason);
        Sent::lossSides.push_back(r.side);
    }
    if (p->category == 2 && p->id == 25) {
        SlgDamagePacket packet;
        std::memcpy(&packet, p, sizeof packet);
        Sent::all.push_back(packet.message);
        // The packet is recorded even when there is no manager to take it; only the posting
        // depends on the instance.
        if (SlgDamageManager* m = SlgDamageManager::GetInstance())
            m->PostDamageMessage(packet.message);
    }
}
void sendToOthers(SlgNetCmdHeader*) {
    ++Sent::toOthers;
}

// Init runs before the assignments so that it cannot overwrite them. Neither kDelayed nor a delay
// is set, so the message waits in the queue until it is applied. The attacker defaults to 1,
// matching the unit 1 that the tests add.
SlgDamageMessage damageTo(int32_t target, int32_t damage, int32_t attacker = 1) {
    SlgDamageMessage m;
    m.Init();
    m.targetId = target;
    m.targetKind = 1;
    m.attackerId = attacker;
    m.attackerKind = 1;
    m.damage = damage;
    m.flags = SlgDamageMessage::kNotInterception;
    return m;
}

struct Calls {
    static inline std::vector<std::pair<int32_t, int32_t>> seen;
};
// minus is the change in hit points, so damage of 100 arrives as -100 and damage of 0 as 0.
void record(int32_t unitId, int32_t minus, void*) {
    Calls::seen.emplace_back(unitId, minus);
}

}  // namespace

class SlgDamageManagerTest : public DamageTestBase {
  protected:
    void SetUp() override {
        DamageTestBase::SetUp();
        // The frame interval is global to the process; it is kept here and put back in TearDown so
        // that other tests are not affected.
        interval_ = SvGetFrameIntervalInt();
        SvSetFrameInterval(2);
        system_ = new TaskSystem(0);
        manager_ = new SlgDamageManager(new Root(system_));
        Sent::all.clear();
        Sent::toOthers = 0;
        Sent::losses.clear();
        Calls::seen.clear();
        NetworkSetSendHooks(sendToAll, sendToOthers, nullptr);
    }
    void TearDown() override {
        // Unhooked before the system is deleted, so nothing done during the deletion can reach the
        // recorders.
        NetworkSetSendHooks(nullptr, nullptr, nullptr);
        delete system_;
        SvSetFrameInterval(interval_);
        DamageTestBase::TearDown();
    }
    // One update as the tests count it: phases 1, 2 and 4 in that order, then Cleanup. Phase 3 is
    // not run.
    void frame() {
        system_->RunPhase1();
        system_->RunPhase2();
        system_->RunPhase4();
        system_->Cleanup();
    }
    TaskSystem* system_ = nullptr;
    SlgDamageManager* manager_ = nullptr;
    int interval_ = 2;
};

TEST_F(SlgDamageManagerTest, ADelayOfHalfASecondAppliesOnTheSixteenthUpdate) {
    add(1, soldier());
    auto& target = add(2, soldier());
    SlgDamageMessage m = damageTo(2, 10);
    m.flags |= SlgDamageMessage::kDelayed;
    m.delay = 0.5f;
    manager_->PostDamageMessage(m);
    int32_t updates = 0;
    while (target.hp == 100 && updates < 40) {
        frame();
        ++updates;
    }
    EXPECT_EQ(updates, 16);
    EXPECT_EQ(target.hp, 90);
    EXPECT_EQ(manager_->GetQueuedCount(), 0);
    // Delayed with no delay left: applied at once.
    m.delay = 0.0f;
    manager_->PostDamageMessage(m);
    EXPECT_EQ(target.hp, 80);
}

TEST_F(SlgDamageManagerTest, TheQueueHoldsFortyFourAndDropsTheRest) {
    add(1, soldier());
    auto& target = add(2, soldier());
    // With 1000 points the unit outlives all the messages, so the points lost equal the number of
    // messages applied: 45 posted, 44 kept, 956 left.
    target.maxHp = target.hp = 1000;
    for (int i = 0; i < 45; ++i)
        manager_->PostDamageMessage(damageTo(2, 1));
    EXPECT_EQ(manager_->GetQueuedCount(), 44);
    manager_->ApplyAll();
    EXPECT_EQ(target.hp, 1000 - 44);
    EXPECT_EQ(manager_->GetQueuedCount(), 0);
}

TEST_F(SlgDamageManagerTest, AUnitDeadOfTheFirstMessageTakesNoSecond) {
    add(1, soldier());
    auto& target = add(2, soldier());
    manager_->SetDamageCallback(record, nullptr);
    // 100 is exactly the unit's health, so this message kills it. The 30 behind it is then passed
    // over: no second notice, and a single callback call with -100.
    manager_->PostDamageMessage(damageTo(2, 100));
    manager_->PostDamageMessage(damageTo(2, 30));
    manager_->ApplyAll();
    EXPECT_EQ(target.hp, 0);
    ASSERT_EQ(target.notices.size(), 1u);
    EXPECT_EQ(target.lastDown, 1);
    EXPECT_EQ(Calls::seen, (std::vector<std::pair<int32_t, int32_t>>{{2, -100}}));
}

TEST_F(SlgDamageManagerTest, NoDamageOnAProtectedUnitStillCallsTheCallback) {
    add(1, soldier());
    auto& target = add(2, soldier());
    auto& other = add(3, soldier());
    target.protectedUnit = 1;
    manager_->SetDamageCallback(record, nullptr);
    // Both messages carry no damage. Unit 2 is protected and still reports a change of 0; unit 3
    // is not, and gets neither a call nor a notice.
    manager_->PostDamageMessage(damageTo(2, 0));
    manager_->PostDamageMessage(damageTo(3, 0));
    manager_->ApplyAll();
    EXPECT_EQ(Calls::seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
    EXPECT_TRUE(other.notices.empty());
    manager_->ClearDamageCallback();
    manager_->PostDamageMessage(damageTo(2, 0));
    manager_->ApplyAll();
    EXPECT_EQ(Calls::seen.size(), 1u);
}

// The first damage kills unit 2, whose removal purges its messages while the queue is walked.
TEST_F(SlgDamageManagerTest, AKillDuringTheWalkLeavesTheWalkIntact) {
    add(1, soldier());
    add(2, soldier());
    auto& third = add(3, soldier());
    manager_->SetDamageCallback(
        [](int32_t unitId, int32_t, void*) {
            SlgDamageUnit* u = SlgDamageFindUnit(unitId);
            if (unitId == 2 && u && u->GetHp() == 0) {
                SlgDamageManager::GetInstance()->RemoveMessagesFor(2);
                units().erase(2);
            }
        },
        nullptr);
    // The 100 kills unit 2, and its two messages of 5 are purged from before and between those of
    // unit 3. Unit 3 must still take 7 and 8: 100 - 15 = 85.
    manager_->PostDamageMessage(damageTo(2, 100));
    manager_->PostDamageMessage(damageTo(2, 5));
    manager_->PostDamageMessage(damageTo(3, 7));
    manager_->PostDamageMessage(damageTo(2, 5));
    manager_->PostDamageMessage(damageTo(3, 8));
    manager_->ApplyAll();
    EXPECT_EQ(third.hp, 85);
    EXPECT_EQ(manager_->GetQueuedCount(), 0);
    // The same during the update's walk of delayed messages.
    add(4, soldier());
    manager_->SetDamageCallback(
        [](int32_t unitId, int32_t, void*) {
            SlgDamageManager::GetInstance()->RemoveMessagesFor(unitId);
            units().erase(unitId);
        },
        nullptr);
    // The order matters: the first message for 4 purges the last one, which the walk has not
    // reached, while the one for 3 lies between them and must still be applied.
    for (int32_t target : {4, 3, 4}) {
        SlgDamageMessage m = damageTo(target, 1);
        m.flags |= SlgDamageMessage::kDelayed;
        m.delay = 0.01f;
        manager_->PostDamageMessage(m);
    }
    frame();
    frame();
    EXPECT_EQ(third.hp, 84);
    EXPECT_EQ(manager_->GetQueuedCount(), 0);
}

TEST_F(SlgDamageManagerTest, OfflineEachDamageAppliesExactlyOnce) {
    add(1, soldier(), 0, 0, 0);
    auto& target = add(2, soldier(), 0, 0, 150);
    SlgSetLineOfFireHooks(damagetest::lineOfFire());
    damagetest::hits() = {hitOn(2, 1001, 0, 0, 150)};
    SlgDamageRequest r = shot();
    // kSend makes the result go out as a packet. It comes back through sendToAll, and that posted
    // message is what lowers the health.
    r.flags |= SlgDamageRequest::kSend;
    const int32_t serial = manager_->AddDamageTask(r);
    EXPECT_NE(serial, 0);
    frame();  // the request is queued
    frame();  // the result is in: calculated and sent
    ASSERT_EQ(Sent::all.size(), 1u);
    EXPECT_EQ(Sent::all[0].damage, 17);
    EXPECT_EQ(target.hp, 83);
    EXPECT_EQ(Sent::toOthers, 0);
    // Further frames must not apply the hit again: a second one would leave 66 instead of 83.
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(target.hp, 83);
    EXPECT_EQ(manager_->GetTaskHead(), nullptr);
    EXPECT_EQ(damagetest::LineOfFire::released, 1);
    // A shot by a "Point" weapon skips its own firer.
    EXPECT_EQ(damagetest::LineOfFire::skipped, (std::vector<int32_t>{1}));
}

TEST_F(SlgDamageManagerTest, TasksAndTheirSerials) {
    add(1, soldier());
    add(2, soldier());
    SlgDamageRequest invalid;
    EXPECT_EQ(manager_->AddDamageTask(invalid), 0);
    manager_->SetNextSerial(INT_MAX);
    EXPECT_EQ(manager_->AddDamageTask(shot()), INT_MAX);
    // The serial wraps from INT_MAX to INT_MIN. 0 is skipped after -1, because 0 is the return
    // value for a refused request.
    EXPECT_EQ(manager_->AddDamageTask(shot()), INT_MIN);
    manager_->SetNextSerial(-1);
    EXPECT_EQ(manager_->AddDamageTask(shot()), -1);
    EXPECT_EQ(manager_->AddDamageTask(shot()), 1);
    // Newest first; removal by serial, unknown serials ignored.
    EXPECT_EQ(manager_->GetTaskHead()->serial, 1);
    // -1 sits in the middle of the list, whose order is 1, -1, INT_MIN, INT_MAX, so the removal
    // has to join its neighbours.
    manager_->RemoveDamageTask(-1);
    manager_->RemoveDamageTask(12345);
    EXPECT_EQ(manager_->FindDamageTask(-1), nullptr);
    EXPECT_NE(manager_->FindDamageTask(INT_MIN), nullptr);
    // A request that cannot be queued is asked again on the next step.
    SlgSetLineOfFireHooks(damagetest::lineOfFire());
    damagetest::LineOfFire::refuse = true;
    frame();
    SlgDamageTask* t = manager_->FindDamageTask(1);
    ASSERT_NE(t, nullptr);
    // A refused task stays in state 0 with kRefused set, which lets the next frame ask again; once
    // accepted it moves to state 1.
    EXPECT_EQ(t->state, 0);
    EXPECT_TRUE(t->flags & SlgDamageTask::kRefused);
    damagetest::LineOfFire::refuse = false;
    frame();
    EXPECT_EQ(t->state, 1);
}

// A damage checks the mission's loss rules for the taker's side, except in a mission of kind 4.
TEST_F(SlgDamageManagerTest, AMissionOfKindFourSkipsTheLossRules) {
    add(1, soldier());
    auto& target = add(2, soldier());
    SlgDamageHooks h = SlgGetDamageHooks();
    h.influenceHasUnits = [](int32_t) -> int { return 0; };
    SlgSetDamageHooks(h);
    // Rule 3 (no units left) in the first of the five rules, the others empty.
    std::vector<uint8_t> detail(512, 0xFF);
    // The four bytes from 252 become 3, 0, 0, 0, while the rest stay 0xFF and count as empty
    // rules.
    std::memset(detail.data() + 252, 0, 4);
    detail[252] = 3;
    uint8_t missionRecord[16] = {};
    BmMissionEntry mission;
    mission.record = missionRecord;
    BmBattleInfo& info = BmGetSlgGameInfo()->battleInfo;
    // The battle info holds plain pointers to these locals, so they must be set back to null
    // before the test returns.
    info.detailedInfo = detail.data();
    info.missionEntry = &mission;
    struct Case {
        uint8_t kind;
        std::vector<int32_t> losses;
    };
    for (const Case& c : {Case{0, {3}}, Case{4, {}}, Case{5, {3}}}) {
        SCOPED_TRACE(int(c.kind));
        missionRecord[0] = c.kind;
        Sent::losses.clear();
        Sent::lossSides.clear();
        manager_->PostDamageMessage(damageTo(2, 10));
        manager_->ApplyAll();
        EXPECT_EQ(Sent::losses, c.losses);
        // The side is the taker's influence.
        for (int32_t side : Sent::lossSides)
            EXPECT_EQ(side, static_cast<int8_t>(target.member->GetInfluence()));
    }
    // Three cases of 10 points each: kind 4 skips the loss rules but not the damage.
    EXPECT_EQ(target.hp, 70);
    info.detailedInfo = nullptr;
    info.missionEntry = nullptr;
}
