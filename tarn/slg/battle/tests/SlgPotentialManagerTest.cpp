/*
 * Checks which potential the manager fires for a timing, and when it switches one off again. A
 * test loads a member with potential records, sets the state that the hooks in PotentialWorld
 * report, starts the manager and then calls Trigger, ActivateById, Deactivate or Phase1Begin. The
 * member's potential mask and the packets, voices and gauge amounts collected by the hooks show
 * the outcome. State that the manager compares against its start, such as remaining move and
 * status bits, has to be set before start() is called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmArmyInfo.h"
#include "tarn/gameinfo/BmBattleInfo.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmMember.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/tests/GameInfoTestSupport.h"
#include "tarn/slg/battle/SlgDamageUnit.h"
#include "tarn/slg/battle/SlgPotentialManager.h"

namespace {

// A potential record: id, timing, condition, release code, rate (1.5 always passes the roll), once
// flag, effect code and category (the table's polarity).
struct Pot {
    int32_t id, timing, condition, release;
    float rate;
    int32_t once, effect, category;
};

// Builds a 44-byte record by byte offset. The order differs from Pot: the category is written at
// 4, before the timing.
tarnfix::QzeRecord potential(const Pot& p) {
    return tarnfix::QzeRecordBuilder("BmQzPotentialInfo", 44)
        .i32(0, p.id)
        .i32(4, p.category)
        .i32(12, p.timing)
        .i32(16, p.condition)
        .i32(20, p.release)
        .f32(24, p.rate)
        .i32(28, p.once)
        .i32(40, p.effect);
}

// The acting unit 7 with the test's member, its position, status word and the aim target.
struct PotentialWorld {
    // All static, so values last from one test to the next until SetUp resets them, and from one
    // case to the next within a test.
    static inline BmMember* member = nullptr;
    static inline int canAct = 1;
    static inline int blocking = 0;
    static inline int forced = 0;
    static inline uint32_t status = 0;
    static inline SvVector at = {};
    static inline SvVector aim = {};
    static inline int hasAim = 0;
    static inline int32_t state = 0;
    static inline int32_t counter = 0;
    static inline int playerFlag = 0;
    static inline std::vector<std::tuple<int32_t, int32_t, int>> sent;
    static inline std::vector<int32_t> voices, gauges;

    static int describe(SlgPotentialUnit* out) {
        out->unitId = 7;
        out->charId = 5;
        out->member = member;
        out->canAct = canAct;
        // The fields are filled in either case; without a member the return of 0 reports that
        // there is no such unit.
        return member != nullptr;
    }
    static SlgPotentialHooks hooks() {
        SlgPotentialHooks h;
        h.acting = &describe;
        h.unit = [](int32_t id, SlgPotentialUnit* out) { return id == 7 ? describe(out) : 0; };
        h.send = [](int32_t id, int32_t potential, int on) {
            sent.emplace_back(id, potential, on);
        };
        h.interfaceBlocking = [] { return blocking; };
        h.voice = [](int32_t, int32_t sound) { voices.push_back(sound); };
        h.addActionGauge = [](int32_t, int32_t amount) { gauges.push_back(amount); };
        h.unitStatus = [](int32_t) { return status; };
        h.setUnitStatus = [](int32_t, uint32_t bits, int on) {
            status = on ? status | bits : status & ~bits;
        };
        h.battleState = [] { return state; };
        h.battleCounter = [] { return counter; };
        h.playerFlag = [] { return playerFlag; };
        h.position = [](int32_t, SvVector* out) {
            *out = at;
            return 1;
        };
        h.aimTarget = [](SvVector* out) {
            *out = aim;
            return hasAim;
        };
        return h;
    }
};

class PotentialTest : public GameInfoTestBase {
  protected:
    void SetUp() override {
        GameInfoTestBase::SetUp();
        PotentialWorld::member = nullptr;
        PotentialWorld::canAct = 1;
        PotentialWorld::blocking = PotentialWorld::forced = 0;
        PotentialWorld::status = 0;
        PotentialWorld::at = PotentialWorld::aim = {};
        PotentialWorld::hasAim = 0;
        PotentialWorld::state = 0;
        PotentialWorld::counter = 0;
        PotentialWorld::playerFlag = 0;
        PotentialWorld::sent.clear();
        PotentialWorld::voices.clear();
        PotentialWorld::gauges.clear();
        const SlgPotentialHooks h = PotentialWorld::hooks();
        SlgPotentialSetHooks(&h);
        SlgDamageHooks d{};
        d.debugValue = [](const char* name) {
            return std::strcmp(name, "Always Invoke Potential") == 0 ? PotentialWorld::forced : 0;
        };
        SlgSetDamageHooks(d);
        system_ = new TaskSystem(0);
    }
    void TearDown() override {
        delete system_;
        SlgPotentialSetHooks(nullptr);
        GameInfoTestBase::TearDown();
    }
    // Loads the soldier with up to four potentials in its character slots (member slots 4..7).
    BmMember* soldier(const std::vector<Pot>& pots) {
        std::vector<tarnfix::QzeRecord> records = soldierRecords(-1);
        for (const Pot& p : pots)
            records.push_back(potential(p));
        // The records must be in place before a slot is given a potential id.
        load(records);
        BmMember* m = BmGetArmyInfo()->GetMemberList().AddCharacter(0);
        EXPECT_NE(m, nullptr);
        // Character slot i is member slot 4 + i, and so bit 4 + i of the potential mask: the first
        // entry is 0x10, the fourth 0x80.
        for (size_t i = 0; i < pots.size(); ++i)
            EXPECT_EQ(m->Char().SetPotentialSlot(static_cast<int32_t>(i), pots[i].id), 1);
        PotentialWorld::member = m;
        return m;
    }
    SlgPotentialManager* start() {
        manager_ = new SlgPotentialManager(new Task(system_));
        manager_->Start();
        EXPECT_EQ(manager_->IsStarted(), 1);
        return manager_;
    }
    TaskSystem* system_ = nullptr;
    SlgPotentialManager* manager_ = nullptr;
};

}  // namespace

TEST_F(PotentialTest, ATimingFiresTheFirstPotentialThatPassesAndOncePotentialsOnlyOnce) {
    BmMember* m = soldier({{90, 19, -1, 0, 1.5f, 1, 24, 0},
                           {91, 19, -1, 0, 1.5f, 0, 24, 1},
                           {92, 3, -1, 0, 1.5f, 0, 24, 0}});
    SlgPotentialManager* pm = start();
    // 90 and 91 share timing 19; slot order decides, so 90 goes first. Its once flag then takes it
    // out of the choice.
    ASSERT_EQ(pm->Trigger(19, 0), 1);
    ASSERT_NE(pm->GetLastFired(), nullptr);
    EXPECT_EQ(pm->GetLastFired()->id, 90);
    EXPECT_EQ(m->GetPotentialMask(), 0x10);
    EXPECT_EQ(m->HasPotential(24), 1);
    // The once-potential is skipped now: the next of the timing fires.
    ASSERT_EQ(pm->Trigger(19, 0), 1);
    EXPECT_EQ(pm->GetLastFired()->id, 91);
    EXPECT_EQ(m->GetPotentialMask(), 0x30);
    EXPECT_EQ(pm->GetFired(), 0x30u);
    EXPECT_EQ(PotentialWorld::voices, (std::vector<int32_t>{301001, 301002}));
    using S = std::tuple<int32_t, int32_t, int>;
    EXPECT_EQ(PotentialWorld::sent, (std::vector<S>{{7, 90, 1}, {7, 91, 1}}));
    EXPECT_EQ(pm->Trigger(20, 0), 0);
    // Stop switches every enabled potential off, and a stopped manager fires nothing.
    pm->Stop();
    EXPECT_EQ(pm->IsStarted(), 0);
    EXPECT_EQ(m->GetPotentialMask(), 0);
    EXPECT_EQ(PotentialWorld::sent,
              (std::vector<S>{{7, 90, 1}, {7, 91, 1}, {7, 90, 0}, {7, 91, 0}}));
    // 92 has timing 3 and would pass its roll, so the 0 comes from the manager being stopped.
    EXPECT_EQ(pm->Trigger(3, 0), 0);
    EXPECT_EQ(pm->GetLastFired(), nullptr);
}

TEST_F(PotentialTest, TriggersAreRefusedWithoutAnActingUnitThatCanActOrBehindABlockingScreen) {
    soldier({{90, 19, -1, 0, 1.5f, 0, 24, 0}});
    SlgPotentialManager* pm = start();
    PotentialWorld::blocking = 1;
    // One obstacle is set at a time and lifted before the next, so each refusal has a single
    // cause.
    EXPECT_EQ(pm->Trigger(19, 0), 0);
    PotentialWorld::blocking = 0;
    PotentialWorld::canAct = 0;
    EXPECT_EQ(pm->Trigger(19, 0), 0);
    PotentialWorld::canAct = 1;
    PotentialWorld::member = nullptr;
    EXPECT_EQ(pm->Trigger(19, 0), 0);
    EXPECT_TRUE(PotentialWorld::sent.empty());
}

TEST_F(PotentialTest, TheSwitchOffGameRuleKeepsTheManagerStopped) {
    soldier({{90, 19, -1, 0, 1.5f, 0, 24, 0}});
    // The bit must be set before Start, which reads it. start() is not used because it expects the
    // manager to be running afterwards.
    g_pBmGameInfo->slg.battleInfo.suppressMask = 0x2;
    manager_ = new SlgPotentialManager(new Task(system_));
    manager_->Start();
    EXPECT_EQ(manager_->IsStarted(), 0);
    EXPECT_EQ(manager_->Trigger(19, 0), 0);
    EXPECT_EQ(manager_->ActivateById(7, 90), 0);
}

TEST_F(PotentialTest, HealthConditionsGoFirstInAscendingOrder) {
    // Slot order would fire 90 first; conditions 6..8 go ahead, 6 (down) before 8 (half).
    BmMember* m = soldier({{90, 6, -1, 0, 1.5f, 0, 24, 0},
                           {91, 6, 8, 0, 1.5f, 0, 24, 0},
                           {92, 6, 6, 0, 1.5f, 1, 24, 0}});
    m->SetHp(m->GetMaxHp());
    ASSERT_GT(m->GetMaxHp(), 0);
    SlgPotentialManager* pm = start();
    // At 0 points both condition 6 (down) and condition 8 (half) hold, so the order of conditions
    // alone decides between 92 and 91.
    m->SetHp(0);
    ASSERT_EQ(pm->Trigger(6, 0), 1);
    EXPECT_EQ(pm->GetLastFired()->id, 92);
    // The damage timing sends no packet; the once-potential of condition 6 leaves 8.
    EXPECT_TRUE(PotentialWorld::sent.empty());
    // 92 is spent, and 91 with condition 8 still goes ahead of 90, which has no condition but an
    // earlier slot.
    EXPECT_EQ(pm->Trigger(6, 0), 1);
    EXPECT_EQ(pm->GetLastFired()->id, 91);
}

TEST_F(PotentialTest, TheRollFailsAtRateZeroUnlessTheDebugOptionForcesIt) {
    soldier({{90, 19, -1, 0, 0.0f, 0, 24, 0}});
    SlgPotentialManager* pm = start();
    EXPECT_EQ(pm->Trigger(19, 0), 0);
    PotentialWorld::forced = 1;
    EXPECT_EQ(pm->Trigger(19, 0), 1);
}

TEST_F(PotentialTest, TheTriggerValueSatisfiesItsConditions) {
    // Condition 12 takes the value 0x2, 13 takes 0x4, 72 takes 0x10 and 73 takes 0x8; the two
    // cases that do not fire pass another condition's value.
    struct Case {
        int32_t condition, value, fires;
    } cases[] = {{12, 0x2, 1},  {12, 0x4, 0}, {13, 0x4, 1},
                 {72, 0x10, 1}, {73, 0x8, 1}, {73, 0x10, 0}};
    for (const Case& c : cases) {
        // The manager was built on the system being deleted, so the pointer is dropped and a new
        // pair is made. This keeps the firings of one case out of the next.
        manager_ = nullptr;
        delete system_;
        system_ = new TaskSystem(0);
        soldier({{90, 8, c.condition, 0, 1.5f, 0, 24, 0}});
        SlgPotentialManager* pm = start();
        EXPECT_EQ(pm->Trigger(8, c.value), c.fires) << c.condition << " " << c.value;
    }
}

TEST_F(PotentialTest, ActivateByIdFiresWithoutARollAndLogsAPotentialNotCarried) {
    // A rate of 0 fails every ordinary roll, so the firing of 90 below shows that ActivateById
    // makes none.
    BmMember* m = soldier({{90, 19, -1, 0, 0.0f, 1, 24, 0}});
    SlgPotentialManager* pm = start();
    testing::internal::CaptureStdout();
    // 95 is not among the member's potentials; the message goes to stdout, so the capture has to
    // start before this call.
    EXPECT_EQ(pm->ActivateById(7, 95), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[SlgPotentialManager]: error not equip potential! [char_id = 5][ "
                       "potential_id = 95]"),
              std::string::npos)
        << out;
    EXPECT_EQ(pm->ActivateById(7, 90), 1);
    EXPECT_EQ(m->GetPotentialMask(), 0x10);
    // Fired and marked once: refused.
    EXPECT_EQ(pm->ActivateById(7, 90), 0);
    EXPECT_EQ(pm->ActivateById(8, 90), 0);
}

TEST_F(PotentialTest, EffectFortyOneIsRefusedWhileEffectThreeIsOn) {
    BmMember* m = soldier({{90, 19, -1, 0, 1.5f, 0, 3, 0}, {91, 19, -1, 0, 1.5f, 0, 41, 0}});
    SlgPotentialManager* pm = start();
    ASSERT_EQ(pm->ActivateById(7, 90), 1);
    // Both carry no condition and a passing rate, so the refusal comes from effect 3 being on; the
    // mask keeps only 0x10.
    EXPECT_EQ(pm->ActivateById(7, 91), 0);
    EXPECT_EQ(m->GetPotentialMask(), 0x10);
}

TEST_F(PotentialTest, DeactivateSwitchesOffByReleaseCode) {
    // Release codes 1, 3, 4 and 2 (with condition 9: full health).
    BmMember* m = soldier({{90, 19, -1, 1, 1.5f, 0, 24, 0},
                           {91, 19, -1, 3, 1.5f, 0, 24, 0},
                           {92, 19, -1, 4, 1.5f, 0, 24, 0},
                           {93, 19, 9, 2, 1.5f, 0, 24, 0}});
    m->SetHp(m->GetMaxHp());
    SlgPotentialManager* pm = start();
    // This step must come before the activations, because it also releases code 1 and would switch
    // 90 off again.
    pm->Phase1Begin();  // full health: condition 9 holds
    for (int32_t id = 90; id <= 93; ++id)
        ASSERT_EQ(pm->ActivateById(7, id), 1) << id;
    PotentialWorld::sent.clear();
    EXPECT_EQ(pm->Deactivate(5), 1);  // 3 and 4 count as 5
    // All four on make 0xF0; 91 and 92 take away 0x20 and 0x40, which leaves 0x90.
    EXPECT_EQ(m->GetPotentialMask(), 0x90);
    EXPECT_EQ(pm->Deactivate(2), 0);  // its condition still holds
    // One point below full is enough to end condition 9, so code 2 can now release 93.
    m->SetHp(m->GetMaxHp() - 1);
    // The frame step releases code 1, refreshes the conditions and releases code 2.
    pm->Phase1Begin();
    EXPECT_EQ(m->GetPotentialMask(), 0);
    using S = std::tuple<int32_t, int32_t, int>;
    EXPECT_EQ(PotentialWorld::sent,
              (std::vector<S>{{7, 91, 0}, {7, 92, 0}, {7, 90, 0}, {7, 93, 0}}));
    // By id, without the packet.
    ASSERT_EQ(pm->ActivateById(7, 91), 1);
    PotentialWorld::sent.clear();
    EXPECT_EQ(pm->DeactivateById(7, 91, 0), 1);
    EXPECT_EQ(m->GetPotentialMask(), 0);
    EXPECT_TRUE(PotentialWorld::sent.empty());
}

TEST_F(PotentialTest, EffectCodesChangeTheMembersValues) {
    struct Case {
        int32_t effect;
        float move;       // the remaining move after it (it starts at -1)
        int32_t gauge;    // the action gauge request (0: none)
        uint32_t status;  // the unit record's status word after it
    } cases[] = {
        {0, 0.0f, 0, 0},   {2, -1.0f, 100, 0},          {3, -1.0f, 50, 0},
        {4, -1.0f, -1, 0}, {22, -1.0f, 0, 0x40000100u},
    };
    // Each case moves one value: effect 0 sets the move to 0, effects 2 to 4 request gauge amounts
    // of 100, 50 and -1, and 22 sets two status bits.
    for (const Case& c : cases) {
        delete system_;
        system_ = new TaskSystem(0);
        // SetUp runs once for the whole loop, so the records are emptied by hand for each case.
        PotentialWorld::gauges.clear();
        PotentialWorld::status = 0;
        BmMember* m = soldier({{90, 19, -1, 0, 1.5f, 0, c.effect, 0}});
        m->SetRemainingMove(-1.0f);
        SlgPotentialManager* pm = start();
        ASSERT_EQ(pm->Trigger(19, 0), 1) << c.effect;
        EXPECT_FLOAT_EQ(m->GetRemainingMove(), c.move) << c.effect;
        EXPECT_EQ(PotentialWorld::gauges,
                  c.gauge ? std::vector<int32_t>{c.gauge} : std::vector<int32_t>{})
            << c.effect;
        EXPECT_EQ(PotentialWorld::status, c.status) << c.effect;
    }
}

TEST_F(PotentialTest, EffectOneGivesTheMoveRangeWithinTheMoveBase) {
    BmMember* m = soldier({{90, 19, -1, 0, 1.5f, 0, 1, 0}});
    SlgPotentialManager* pm = start();
    m->SetRemainingMove(0.0f);
    ASSERT_EQ(pm->Trigger(19, 0), 1);
    // The inner max keeps the upper bound at 0 or more, since std::clamp is undefined when the low
    // bound exceeds the high one.
    const float expected = std::clamp(m->GetMoveRange(), 0.0f, std::max(0.0f, m->GetMoveBase()));
    EXPECT_FLOAT_EQ(m->GetRemainingMove(), expected);
    EXPECT_GE(m->GetRemainingMove(), 0.0f);
    EXPECT_LE(m->GetRemainingMove(), std::max(0.0f, m->GetMoveBase()));
}

TEST_F(PotentialTest, TheMoveGaugeCrossingHalfTriggersTimingFive) {
    // 0.6 of the start is still above half; exactly half holds.
    BmMember* m = soldier({{90, 5, 3, 0, 1.5f, 0, 24, 0}});
    // The move at the start counts as the full gauge, so it must be set before start(): 6 of 10
    // does not fire below, 5 of 10 does.
    m->SetRemainingMove(10.0f);
    SlgPotentialManager* pm = start();
    m->SetRemainingMove(6.0f);
    pm->Phase1Begin();
    EXPECT_EQ(pm->GetLastFired(), nullptr);
    m->SetRemainingMove(5.0f);
    pm->Phase1Begin();
    ASSERT_NE(pm->GetLastFired(), nullptr);
    EXPECT_EQ(pm->GetLastFired()->id, 90);
}

TEST_F(PotentialTest, AStatusBitRisingTriggersTimingTwo) {
    soldier({{90, 2, 26, 0, 1.5f, 0, 24, 0}, {91, 2, 27, 0, 1.5f, 0, 24, 0}});
    PotentialWorld::status = 0x8;  // already set at the start: no rise
    SlgPotentialManager* pm = start();
    pm->Phase1Begin();
    EXPECT_EQ(pm->GetLastFired(), nullptr);
    // 0x28 keeps 0x8 and adds 0x20. Only 0x20 rises, so 91 with condition 27 fires although 90
    // sits in the earlier slot.
    PotentialWorld::status = 0x28;
    pm->Phase1Begin();
    ASSERT_NE(pm->GetLastFired(), nullptr);
    EXPECT_EQ(pm->GetLastFired()->id, 91);
}

TEST_F(PotentialTest, TheAimDistanceConditionsHaveInclusiveEdges) {
    // The unit stands at the origin, so aim.x is the distance: 68 holds up to 25, 69 up to 50 and
    // 70 from 500. 67 looks at height, holding with the target 1.5 above and not with it 1 below.
    struct Case {
        int32_t condition;
        SvVector aim;
        int fires;
    } cases[] = {
        {68, {25.0f, 0.0f, 0.0f, 1.0f}, 1},  {68, {25.5f, 0.0f, 0.0f, 1.0f}, 0},
        {69, {50.0f, 0.0f, 0.0f, 1.0f}, 1},  {69, {51.0f, 0.0f, 0.0f, 1.0f}, 0},
        {70, {500.0f, 0.0f, 0.0f, 1.0f}, 1}, {70, {499.0f, 0.0f, 0.0f, 1.0f}, 0},
        {67, {0.0f, 1.5f, 0.0f, 1.0f}, 1},   {67, {0.0f, -1.0f, 0.0f, 1.0f}, 0},
    };
    for (const Case& c : cases) {
        delete system_;
        system_ = new TaskSystem(0);
        soldier({{90, 9, c.condition, 0, 1.5f, 0, 24, 0}});
        PotentialWorld::aim = c.aim;
        PotentialWorld::hasAim = 1;
        SlgPotentialManager* pm = start();
        // The conditions are worked out in the frame step, so it has to run before the trigger.
        pm->Phase1Begin();
        EXPECT_EQ(pm->Trigger(9, 0), c.fires) << c.condition << " " << c.aim.x << " " << c.aim.y;
    }
}

TEST_F(PotentialTest, TheFirstTimingZeroTriesTheStartTimingsOnce) {
    soldier({{90, 4, -1, 0, 1.5f, 1, 24, 0}, {91, 4, -1, 0, 1.5f, 1, 24, 0}});
    SlgPotentialManager* pm = start();
    ASSERT_EQ(pm->Trigger(0, 0), 1);
    EXPECT_EQ(pm->GetLastFired()->id, 90);
    // 91 also has timing 4 and has not fired, yet the second timing 0 returns 0: the start timings
    // are tried once only.
    EXPECT_EQ(pm->Trigger(0, 0), 0);
    EXPECT_EQ(pm->GetLastFired()->id, 90);
}

TEST_F(PotentialTest, MovingInTheMoveStateTriggersTimingTwelve) {
    soldier({{90, 12, -1, 0, 1.5f, 0, 24, 0}});
    PotentialWorld::state = 8;
    SlgPotentialManager* pm = start();
    // 0.05 from the start is too little to count as moving; 0.2 is enough.
    PotentialWorld::at = {0.05f, 0.0f, 0.0f, 1.0f};
    pm->Phase1Begin();
    EXPECT_EQ(pm->GetLastFired(), nullptr);
    PotentialWorld::at = {0.2f, 0.0f, 0.0f, 1.0f};
    pm->Phase1Begin();
    ASSERT_NE(pm->GetLastFired(), nullptr);
    EXPECT_EQ(pm->GetLastFired()->id, 90);
}

TEST_F(PotentialTest, ConditionsDecidedOnceAtTheStartOrByTheirFlags) {
    // Condition 74 holds with everything at 0. Condition 0 holds at counter 2 but not 3, condition
    // 1 at 4 but not 3, condition 5 while playerFlag is 0, and condition 4 after RaiseEvent4.
    struct Case {
        int32_t condition, counter, playerFlag, event4, fires;
    } cases[] = {
        {74, 0, 0, 0, 1}, {0, 2, 0, 0, 1}, {0, 3, 0, 0, 0}, {1, 4, 0, 0, 1}, {1, 3, 0, 0, 0},
        {5, 0, 0, 0, 1},  {5, 0, 1, 0, 0}, {4, 0, 0, 0, 0}, {4, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        delete system_;
        system_ = new TaskSystem(0);
        soldier({{90, 10, c.condition, 0, 1.5f, 0, 24, 0}});
        // The counter and the flag must be in place before start(), since some of these conditions
        // are decided there and not again.
        PotentialWorld::counter = c.counter;
        PotentialWorld::playerFlag = c.playerFlag;
        SlgPotentialManager* pm = start();
        if (c.event4)
            pm->RaiseEvent4();
        pm->Phase1Begin();
        EXPECT_EQ(pm->Trigger(10, 0), c.fires) << c.condition << " " << c.counter;
    }
}

TEST_F(PotentialTest, WeaponEffectsChangeTheSlotCounts) {
    // Weapon 40 holds 6; the selected slot 0 starts at 4.
    struct Case {
        int32_t effect, count;
    } cases[] = {{39, 5}, {40, 6}, {41, 0}};
    // From 4, effect 39 adds one, 40 fills up to the 6 the weapon holds, and 41 empties the slot.
    for (const Case& c : cases) {
        delete system_;
        system_ = new TaskSystem(0);
        BmMember* m = soldier({{90, 19, -1, 0, 1.5f, 0, c.effect, 0}});
        m->PutWeapon(0, 40);
        // The effects act on the selected slot, so the weapon has to be selected before the
        // trigger.
        ASSERT_EQ(m->SelectWeapon(0), 1);
        ASSERT_EQ(m->RefillWeaponCount(0), 6);
        // A negative amount lowers the count: 6 - 2 = 4, which leaves room to see it go up as well
        // as down.
        m->ConsumeWeaponCount(0, -2);
        ASSERT_EQ(m->GetWeaponCount(0), 4);
        SlgPotentialManager* pm = start();
        ASSERT_EQ(pm->Trigger(19, 0), 1) << c.effect;
        EXPECT_EQ(m->GetWeaponCount(0), c.count) << c.effect;
    }
}
