/*
 * Drives the battle's state machine through its request queue and checks which state object ends
 * up current, stored or gone. A request is built, sent, and takes effect when a later frame()
 * works through the queue, so the tests send first, run frames and then read the system's numbers
 * and pointers. Two file-level integers, read through hook functions, stand in for a running event
 * script and a busy interface; the first holds back queued requests, the second keeps END_PHASE
 * current. The last test starts from a prepared army instead and follows its backup from battle
 * start to the kill of the battle process.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "tarn/framework/BmGameInfo.h"
#include "tarn/framework/ErrorDialog.h"
#include "tarn/slg/core/tests/SlgTestSupport.h"

namespace {

using slgtest::BattleTest;
using slgtest::Mission;

// Nonzero means an event script is running. It reaches the system through the plain function
// below, because the query hook takes a function pointer.
int g_eventScript = 0;
int eventScript() {
    return g_eventScript;
}
// Answers the interface's busy query whatever argument it gets; END_PHASE does not move on while
// this is nonzero.
int g_busy = 0;
int busy(int32_t) {
    return g_busy;
}

class SlgSystemTest : public BattleTest {
  protected:
    void SetUp() override {
        // The two integers outlive a test, so a value left by one test would hold back states in
        // the next.
        BattleTest::SetUp();
        g_eventScript = 0;
        g_busy = 0;
    }
    // A battle whose BOOT has run through without a mission: BOOT stays current.
    void bootBare() {
        startBattle();
        // Without a mission BOOT has nothing to move on to, so later state changes come from the
        // requests a test sends.
        for (int i = 0; i < 40; ++i)
            frame();
        ASSERT_NE(g_pSlgSystem, nullptr);
        ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);
    }
    void holdEndPhase() {
        // Static, so that the table still exists after this helper returns and the frames run.
        static const SlgInterfaceHooks hooks = {nullptr, &busy, nullptr};
        g_busy = 1;
        SlgSetInterfaceHooks(&hooks);
    }
    // Send's result is ignored here; whether the change was taken shows only in the state after
    // the next frame().
    static void changeTo(int32_t state, bool forced = false) {
        SlgSysChangeState change(state);
        if (forced)
            change.SetForced();
        change.Send();
    }
};

TEST_F(SlgSystemTest, TheFactoryHoldsTwentyOneRowsInOrder) {
    // The order is the table's own, not numeric: 8 stands before 7, and 26 before 22. Rows are
    // compared by index, so moving a row fails the test even when its content is unchanged.
    const struct {
        int32_t number;
        const char* name;
    } rows[] = {{1, "BOOT"},
                {2, "SELECT_UNIT"},
                {3, "START_PHASE"},
                {4, "END_PHASE"},
                {5, "START_UNIT_ACTION"},
                {6, "END_UNIT_ACTION"},
                {8, "MOVE"},
                {7, "END_BATTLE"},
                {9, "ATTACK"},
                {10, "OCCUPY"},
                {11, "CLIMB_LADDER"},
                {12, "REPAIR"},
                {13, "DROP OUT"},
                {16, "DESTROY_MAPOBJECT"},
                {26, "REPAIR"},
                {22, "REINFORCE"},
                {23, "RIDE_ON_VEHICLE"},
                {24, "KATYUSHA"},
                {27, "INTERCEPT_CAMERA"},
                {28, "LIVE_CAMERA"},
                {29, "RESCUE"}};
    ASSERT_EQ(kSlgSysStateRows, 21);
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(kSlgSysStateTable[i].number, rows[i].number);
        EXPECT_STREQ(kSlgSysStateTable[i].name, rows[i].name);
        // Every state logs its start when made and its end when killed, under its own name.
        SlgSysState* s = nullptr;
        const std::string log = capture([&] {
            s = SlgSystem::CreateSysState(rows[i].number, root_, nullptr);
            ASSERT_NE(s, nullptr);
            s->Kill();
        });
        // OCCUPY without a message names no stronghold, says so and never starts.
        if (rows[i].number == 10)
            EXPECT_EQ(log, "[SLG][SysState] OCCUPY: map object -1 is no stronghold.\n");
        else
            EXPECT_EQ(log, std::string("[SLG][SysState] Start. State:") + rows[i].name + "\n" +
                               "[SLG][SysState] End. State:" + rows[i].name + "\n");
        system_->Cleanup();
    }
    // The rows cover 1 to 29 except for the eight gaps listed here; 0 and 30 lie just outside that
    // range.
    for (int32_t n : {0, 14, 15, 17, 18, 19, 20, 21, 25, 30})
        EXPECT_EQ(SlgSystem::CreateSysState(n, root_, nullptr), nullptr) << n;
    // 12 and 26 are two classes; both report 12 as their own number.
    SlgSysState* repair = SlgSystem::CreateSysState(12, root_, nullptr);
    SlgSysState* object = SlgSystem::CreateSysState(26, root_, nullptr);
    ASSERT_TRUE(repair && object);
    // Dereferencing makes typeid compare the dynamic types. The number cannot tell the two apart:
    // asking the factory for 26 gives a state that reports 12, and 12 fed back gives the other
    // class.
    EXPECT_NE(typeid(*repair), typeid(*object));
    EXPECT_EQ(repair->GetNumber(), 12);
    EXPECT_EQ(object->GetNumber(), 12);
    EXPECT_STREQ(object->GetName(), "REPAIR");
}

TEST_F(SlgSystemTest, AStateWithoutARowIsRetriedEveryFrame) {
    bootBare();
    changeTo(14);
    for (int i = 0; i < 5; ++i)
        frame();
    // BOOT is gone, nothing replaced it, and the request still waits.
    EXPECT_EQ(current(), nullptr);
    // The current number is already the requested one although no state object exists, so the
    // number alone does not prove that a state is running.
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 14);
    EXPECT_NE(g_pSlgSystem->GetActiveHead(), nullptr);
    // ints[7] is where the waiting change request carries its target state.
    EXPECT_EQ(g_pSlgSystem->GetActiveHead()->ints[7], 14);
}

TEST_F(SlgSystemTest, LowerPriorityChangesAreDroppedUnlessForcedOrAccepted) {
    bootBare();
    // END_PHASE has to stay current over several frames; if it left by itself, the final number
    // would say nothing about the filter.
    holdEndPhase();
    changeTo(4);
    frame();
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    changeTo(2);
    frame();
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    // The refused request has left the queue. It is not kept for a retry, unlike a change to a
    // state without a row.
    EXPECT_EQ(g_pSlgSystem->GetActiveHead(), nullptr);
    current()->SetAcceptAny(1);
    changeTo(2);
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 2);
    // Forced, and END_BATTLE always, pass the filter.
    changeTo(4);
    frame();
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    changeTo(3, true);
    frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 3);
}

TEST_F(SlgSystemTest, AForcedChangeSupersedesAnEarlierQueuedOne) {
    bootBare();
    holdEndPhase();
    // Both requests are queued before the frame runs. The log, not just the final number, shows
    // that START_UNIT_ACTION was never created, and the previous number is still BOOT's 1 rather
    // than 5.
    const std::string log = capture([&] {
        changeTo(5);
        changeTo(4, true);
        frame();
    });
    EXPECT_EQ(count(log, "Start. State:START_UNIT_ACTION"), 0);
    EXPECT_EQ(count(log, "Start. State:END_PHASE"), 1);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    EXPECT_EQ(g_pSlgSystem->GetPreviousNumber(), 1);
}

TEST_F(SlgSystemTest, StoreAndRestoreKeepOneLevel) {
    bootBare();
    SlgSysState* boot = current();
    // Store twice in one frame: the second is 1006 and changes nothing.
    ErrorDialogClear();
    SlgSysStoreStateAttack attack;
    attack.Send();
    SlgSysStoreStateOccupy occupy;
    occupy.Send();
    frame();
    EXPECT_EQ(ErrorDialogLastCode(), 1006);
    EXPECT_EQ(g_pSlgSystem->GetStoredState(), boot);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 9);
    // The whole mask is compared, so each suspend bit must be set; after the restore each must be
    // clear.
    EXPECT_EQ(boot->GetFlags() & SlgSysState::kSuspendBits, SlgSysState::kSuspendBits);
    // The stored state gives the control back: BOOT runs again, nothing is stored.
    frame();
    // This compares pointers: the suspended BOOT object itself resumes, and no new one is made.
    EXPECT_EQ(current(), boot);
    EXPECT_EQ(g_pSlgSystem->GetStoredState(), nullptr);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);
    EXPECT_EQ(boot->GetFlags() & SlgSysState::kSuspendBits, 0u);
    // Restore with nothing stored.
    SlgSysRestoreState restore;
    restore.Send();
    frame();
    EXPECT_EQ(ErrorDialogLastCode(), 1007);
    EXPECT_STREQ(ErrorDialogLastText(), "9 1");
}

TEST_F(SlgSystemTest, AChangeEmptiesTheStoreButEndBattleKeepsIt) {
    bootBare();
    // Both requests apply in one frame. The store suspends BOOT and starts ATTACK, then the change
    // ends both, which is why the log holds two End lines.
    std::string log = capture([&] {
        SlgSysStoreStateAttack attack;
        attack.Send();
        changeTo(2);
        frame();
    });
    EXPECT_EQ(count(log, "End. State:ATTACK"), 1);
    EXPECT_EQ(count(log, "End. State:BOOT"), 1);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 2);
    EXPECT_EQ(g_pSlgSystem->GetStoredState(), nullptr);

    // A computer phase's unit selection ends the phase; END_PHASE is held by the interface.
    holdEndPhase();
    frame();
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    SlgSysState* endPhase = current();
    // The same sequence with END_BATTLE as the target: END_PHASE is stored under ATTACK, and only
    // ATTACK ends.
    log = capture([&] {
        SlgSysStoreStateAttack attack;
        attack.Send();
        changeTo(7);
        frame();
    });
    EXPECT_EQ(count(log, "End. State:ATTACK"), 1);
    EXPECT_EQ(count(log, "End. State:END_PHASE"), 0);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 7);
    EXPECT_EQ(g_pSlgSystem->GetStoredState(), endPhase);
}

TEST_F(SlgSystemTest, AStoreTheFactoryCannotServeLeavesTheRunningState) {
    bootBare();
    SlgSysState* boot = current();
    ErrorDialogClear();
    // 14 has no row. A change to 14 removes the running state first, whereas this store leaves
    // BOOT current, stores nothing and reports no error.
    SlgSysStoreState bad(14);
    bad.Send();
    frame();
    frame();
    EXPECT_EQ(current(), boot);
    EXPECT_EQ(g_pSlgSystem->GetStoredState(), nullptr);
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);
    EXPECT_EQ(ErrorDialogReportCount(), 0);
}

TEST_F(SlgSystemTest, RequestsDuringAnEventScriptApplyInOrderAfterIt) {
    bootBare();
    holdEndPhase();
    SlgSetEventScriptQuery(&eventScript);
    g_eventScript = 1;
    // Being forced does not carry a change past a running script.
    changeTo(4, true);
    {
        // Posted for END_PHASE while BOOT runs: it waits until END_PHASE is current.
        SlgSysPostEndPhaseOrder order;
        order.SetInt(0, 1);
        order.SetInt(1, 7);
        order.SetByte(2, 1);
        // Send accepts the message although END_PHASE is not current yet; a posted message waits
        // for its addressee.
        ASSERT_EQ(order.Send(), 1);
    }
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(g_pSlgSystem->GetCurrentNumber(), 1);
    g_eventScript = 0;
    // One frame applies both in queue order: the change creates END_PHASE, then the order reaches
    // it.
    frame();
    ASSERT_EQ(g_pSlgSystem->GetCurrentNumber(), 4);
    // The cast relies on the number 4 asserted just above.
    auto* end = static_cast<SlgSysStateEndPhase*>(current());
    EXPECT_EQ(end->IsResultReceived(), 1);
    // Side 1 wins; the local side (none here) is not side 1, so the battle is lost.
    EXPECT_EQ(end->GetResult(), 0);
}

TEST_F(SlgSystemTest, RequestsAreSentOnlyWhenValid) {
    bootBare();
    SlgSysChangeStateStartPhase start;
    EXPECT_EQ(start.GetInt(0), -1);
    EXPECT_EQ(start.Send(), 0);
    SlgSysChangeStateStartPhase start255;
    // 255 is 0xFF, which reads back as a signed byte of -1, the same as an influence that was
    // never set.
    start255.SetByte(0, 255);
    EXPECT_EQ(start255.GetInt(0), -1);
    EXPECT_EQ(start255.Send(), 0);
    // Kind -1 is refused even with a reason. Kind 0 is refused with reason -1 but sent with 10,
    // while kinds 2 and 5 go out without a reason.
    const struct {
        int32_t kind, reason, sent;
    } ends[] = {{-1, 3, 0}, {0, -1, 0}, {1, -1, 0}, {2, -1, 1}, {5, -1, 1}, {0, 10, 1}};
    for (const auto& e : ends) {
        SlgSysChangeStateEndBattle end;
        end.SetInt(0, e.kind);
        end.SetInt(1, e.reason);
        EXPECT_EQ(end.CanSend(), e.sent) << e.kind << " " << e.reason;
    }
    for (int32_t addressee : {0, 30}) {
        SlgSysPostStateMessage post(addressee, 1);
        EXPECT_EQ(post.Send(), 0) << addressee;
    }
    SlgSysPostStateMessage post29(29, 1);
    EXPECT_EQ(post29.CanSend(), 1);
    // A command for a state that is not current is never sent.
    SlgReinforceCommand reinforce;
    reinforce.SetInt(0, 1);
    EXPECT_EQ(reinforce.Send(), 0);
    SlgSysStoreStateRescue rescue;
    EXPECT_EQ(rescue.CanSend(), 0);
    SlgSysEndUnitAction endAction;
    EXPECT_EQ(endAction.CanSend(), 0);
    SlgSysChangeStateReinforce area;
    // Area 4 is the highest accepted; 5 is refused.
    area.SetByte(0, 4);
    area.SetInt(1, 0);
    EXPECT_EQ(area.CanSend(), 1);
    area.SetByte(0, 5);
    EXPECT_EQ(area.CanSend(), 0);
}

}  // namespace

namespace {

class SlgSystemBackupTest : public slgtest::BattleTest {};

TEST_F(SlgSystemBackupTest, TheEndPutsTheMembersArmsAndTheSquadBack) {
    BmArmySave* army = BmGetArmyInfo()->GetArmySave();
    ASSERT_NE(army, nullptr);
    // The army is filled before the battle starts, because the squad backup already exists after
    // the first frame and must hold a count of 2.
    army->currentSquad = 1;
    army->squads[1].count = 2;
    // This is an index into army->members, not a member id; the member in slot 4 has id 77.
    army->squads[1].members[0] = 4;
    BmMemberSave& m = army->members[4];
    m.inUse = 1;
    m.kind = 0;
    m.memberId = 77;
    m.armsKind = 3;
    m.weapons[0] = 0x0812;
    startBattle();
    frame();
    ASSERT_EQ(g_pSlgSystem->HasSquadBackup(), 1);
    const int16_t weapons[5] = {0x0812, -1, -1, -1, -1};
    g_pSlgSystem->SaveMemberArms(77, 3, 3, weapons);
    ErrorDialogClear();
    // There is room for one member's arms. A second id is reported as 1100 and the backup of 77
    // stays.
    g_pSlgSystem->SaveMemberArms(78, 1, 1, weapons);
    EXPECT_EQ(ErrorDialogLastCode(), 1100);
    EXPECT_STREQ(ErrorDialogLastText(), "Id=[77],NewId=[78]");
    EXPECT_EQ(g_pSlgSystem->GetMemberBackupId(), 77);
    // A script changes the member's arms and the squad during the battle.
    m.armsKind = 9;
    m.weapons[0] = 0x0001;
    army->squads[1].count = 5;
    g_pSlgSystem->RequestSquadRestore();
    // The restore happens within Kill, so the values can be checked without another frame.
    process_->Kill();
    EXPECT_EQ(m.armsKind, 3);
    EXPECT_EQ(m.weapons[0], 0x0812);
    // The backup's -1 is a signed 16-bit value; the save's unsigned field shows it as 0xFFFF.
    EXPECT_EQ(m.weapons[1], 0xFFFF);
    EXPECT_EQ(army->squads[1].count, 2);
}

}  // namespace
