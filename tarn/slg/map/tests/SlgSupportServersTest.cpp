/*
 * Exercises the helpers around a battle: the queue of condition records, squad slots and the
 * sorted unit list, event triggers, the order manager and the camera view of a falling unit. Calls
 * to the interface, scripts, network and camera leave through tables of hooks, and the tests fill
 * these with functions that write into static lists. Lists and hooks outlive a test, so the lists
 * are cleared before they are read and the hooks are taken out at the end. Orders come in two
 * ways, through Select and Execute or as packets through Receive, and both meet in the same record
 * of used orders, which ResetPhase empties.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tarn/framework/TaskSystem.h"
#include "tarn/gameinfo/BmOrderBits.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmSlgPlayer.h"
#include "tarn/slg/battle/CamSys.h"
#include "tarn/slg/battle/SlgActionCamera.h"
#include "tarn/slg/battle/tests/DamageTestSupport.h"
#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/map/SlgConditionServer.h"
#include "tarn/slg/map/SlgEventTriggers.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgMoribundDirector.h"
#include "tarn/slg/map/SlgOrderManager.h"
#include "tarn/sv/SvGraphicsSystem.h"

using damagetest::DamageTestBase;

namespace {

class Root : public Task {
  public:
    explicit Root(TaskSystem* s) : Task(s) {}
};

// The interface shows each notice for two of its checks.
struct Shown {
    static inline std::vector<int32_t> notices;
    static inline int32_t busy = 0;
    static inline std::vector<std::pair<int32_t, int32_t>> effects;
};
// The first hook says whether a notice is still up and counts down with each question: after a
// notice sets 2 it answers 1, 1 and then 0. Below zero it keeps answering 0 until the next notice.
// The entries are filled by position, so the null ones must stay in place.
const SlgConditionShowHooks kShow = {
    [] { return Shown::busy-- > 0 ? 1 : 0; },
    [](int32_t state) {
        Shown::notices.push_back(state);
        Shown::busy = 2;
    },
    [](int32_t unitId, int32_t kind) { Shown::effects.emplace_back(unitId, kind); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// kApplyOnRemove makes a record take effect even if it is removed before its first update, which
// the RemoveAll check relies on. The tests pass the new record straight to the server and do not
// delete it.
SlgAbnormalStateRecord* record(int32_t state) {
    auto* r = new SlgAbnormalStateRecord(state);
    r->showEffect = 1;
    r->flags |= SlgConditionRecord::kApplyOnRemove;
    return r;
}

struct Events {
    static inline std::vector<int32_t> started;
    static inline int32_t mode = -1;
};
// The start hook answers 1, which the triggers pass on as an event that has started. Entries go by
// position here too: start is the fourth and mode the eighth.
const SlgEventScriptHooks kEvents = {
    nullptr,
    nullptr,
    nullptr,
    [](int32_t event, int32_t, int32_t) {
        Events::started.push_back(event);
        return 1;
    },
    nullptr,
    nullptr,
    nullptr,
    [](int32_t mode) { Events::mode = mode; },
    nullptr,
};

}  // namespace

class SlgSupportServersTest : public DamageTestBase {
  protected:
    // The hooks are in place before the server is made, and the lists are emptied because the
    // previous test leaves its entries in them.
    void SetUp() override {
        DamageTestBase::SetUp();
        Shown::notices.clear();
        Shown::effects.clear();
        Shown::busy = 0;
        SlgSetConditionShowHooks(&kShow);
        server_ = SlgConditionServer::Create();
    }
    // The server goes while the hooks are still set, so records it drops on the way out can still
    // reach them.
    void TearDown() override {
        SlgConditionServer::Destroy();
        SlgSetConditionShowHooks(nullptr);
        SlgSetEventScriptHooks(nullptr);
        DamageTestBase::TearDown();
    }
    SlgConditionServer* server_ = nullptr;
};

TEST_F(SlgSupportServersTest, TheSecondRecordWaitsForTheFirstsNotice) {
    auto& a = add(1, soldier());
    auto& b = add(2, soldier());
    server_->Add(record(3), 1, -1);
    server_->Add(record(4), 2, -1);
    // Both records are applied in this one update. Notice 3 sets the wait to 2, and the second
    // record's question brings it to 1; the next update brings it to 0, and the third is told the
    // interface is free and shows 4.
    server_->Update();
    // The first is applied and shown and goes; the second is applied and waits on the notice.
    EXPECT_TRUE(a.conditions.count(3));
    EXPECT_TRUE(b.conditions.count(4));
    EXPECT_EQ(Shown::notices, (std::vector<int32_t>{3}));
    EXPECT_EQ(server_->GetCount(), 1);
    server_->Update();
    EXPECT_EQ(Shown::notices.size(), 1u);
    server_->Update();
    EXPECT_EQ(Shown::notices, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(server_->GetCount(), 0);
    // The effects follow the order of the units, one for each record. The second argument of the
    // hook is 1 for both.
    EXPECT_EQ(Shown::effects, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}}));
}

TEST_F(SlgSupportServersTest, StateTwentyFiveAndTheStatesItHides) {
    auto& u = add(1, soldier());
    // The state is put into the unit directly, without a record, so that no notice of its own gets
    // into the list.
    u.conditions.insert(25);
    server_->Add(record(0), 1, -1);
    server_->Update();
    // The unit holds 25: state 0 shows nothing and the record finishes.
    EXPECT_TRUE(Shown::notices.empty());
    EXPECT_EQ(server_->GetCount(), 0);
    // A record for 25 shows 0, then 8 in its second step.
    add(2, soldier());
    server_->Add(record(25), 2, -1);
    // Ends as soon as the record is gone. The limit of six updates leaves room for two notices
    // with their waits and stops a record that never finishes.
    for (int i = 0; i < 6 && server_->GetCount(); ++i)
        server_->Update();
    EXPECT_EQ(Shown::notices, (std::vector<int32_t>{0, 8}));
    // A record whose unit is gone is dropped; one removed before its update is applied.
    server_->Add(record(5), 9, -1);
    server_->Update();
    EXPECT_EQ(server_->GetCount(), 0);
    auto& c = add(3, soldier());
    server_->Add(record(6), 3, -1);
    // No update has run for this record, so state 6 can only come from its removal. The result is
    // the number of records removed, here 1.
    EXPECT_EQ(server_->RemoveAll(), 1);
    EXPECT_TRUE(c.conditions.count(6));
}

TEST_F(SlgSupportServersTest, SquadSlotsAndTheUnitOrder) {
    // In a fresh manager the values 101 to 109 take the slots 1 to 9 in turn, which is why the
    // slot equals v in the loop.
    SlgForceManager force(nullptr, 0);
    for (int32_t v = 1; v <= 9; ++v)
        EXPECT_EQ(force.AssignSquadSlot(0, 100 + v), v);
    EXPECT_EQ(force.AssignSquadSlot(0, 200), -1);  // slot 0 is free but never handed out
    EXPECT_EQ(force.AssignSquadSlot(0, 105), 5);   // a value already held keeps its slot
    force.ClearSquadValue(0, 103);
    // Value 103 held slot 3, so the new value takes the gap it left.
    EXPECT_EQ(force.AssignSquadSlot(0, 300), 3);
    // The first argument is the group: 5 and -1 lie outside the table and are refused, not wrapped
    // or clamped.
    EXPECT_EQ(force.AssignSquadSlot(5, 1), -1);
    EXPECT_EQ(force.AssignSquadSlot(-1, 1), -1);
    // Equal keys keep the order they were added in.
    SlgCollisionObject* units[4] = {
        reinterpret_cast<SlgCollisionObject*>(0x10), reinterpret_cast<SlgCollisionObject*>(0x20),
        reinterpret_cast<SlgCollisionObject*>(0x30), reinterpret_cast<SlgCollisionObject*>(0x40)};
    EXPECT_EQ(force.AddUnit(units[0], 5, 0, 1), 1);
    EXPECT_EQ(force.AddUnit(units[1], 5, 0, 2), 1);
    EXPECT_EQ(force.AddUnit(units[2], 3, 0, 3), 1);
    EXPECT_EQ(force.AddUnit(units[3], 5, 0, 4), 1);
    EXPECT_EQ(force.AddUnit(units[3], 5, 0, 4), 0);
    // The keys 5, 5, 3 and 5 sort the third unit to the front, and the three with key 5 follow as
    // they were added. The repeated add above returned 0 and left no second entry.
    EXPECT_EQ(force.GetUnit(0), units[2]);
    EXPECT_EQ(force.GetUnit(1), units[0]);
    EXPECT_EQ(force.GetUnit(2), units[1]);
    EXPECT_EQ(force.GetUnit(3), units[3]);
    // FindUnit looks for the id given as the last argument of AddUnit, GetUnit for a position.
    // Both happen to give units[1] for 2, one by id and the other as the third entry.
    EXPECT_EQ(force.FindUnit(2), units[1]);
    EXPECT_EQ(force.RemoveUnit(units[0]), 1);
    EXPECT_EQ(force.RemoveUnit(units[0]), 0);
    // The entries behind the removed one move up, so a position held across a removal no longer
    // names the same unit.
    EXPECT_EQ(force.GetUnit(1), units[1]);
}

TEST_F(SlgSupportServersTest, EventsOutsideOneToSixteenStartNothing) {
    SlgSetEventScriptHooks(&kEvents);
    Events::started.clear();
    SlgEventTriggers triggers;
    EXPECT_EQ(triggers.Raise(0, 1, 2), 0);
    EXPECT_EQ(triggers.Raise(17, 1, 2), 0);
    EXPECT_TRUE(Events::started.empty());
    // 16 is the last valid event; 0 and 17 above lie just outside either end. The 1 is the start
    // hook's answer.
    EXPECT_EQ(triggers.Raise(16, 1, 2), 1);
    EXPECT_EQ(Events::mode, 2);
    // Keyed lists: one node per value, equal keys in order; list 0 raises event 5, list 1 event 4.
    triggers.Insert(0, 11, 7);
    triggers.Insert(0, 12, 3);
    triggers.Insert(0, 13, 7);
    triggers.Insert(0, 11, 1);
    // The arguments are list, value and key. The second insert of 11 is dropped whole: with its
    // new key 1 it would stand first, but it stays behind 12 with its old key 7.
    EXPECT_EQ(triggers.CountList(0), 3);
    EXPECT_EQ(triggers.GetListValue(0, 0), 12);
    EXPECT_EQ(triggers.GetListValue(0, 1), 11);
    EXPECT_EQ(triggers.GetListValue(0, 2), 13);
    Events::started.clear();
    EXPECT_EQ(triggers.RaiseFromList0(), 1);
    // List 1 is empty, so nothing is raised and event 4 does not appear below.
    EXPECT_EQ(triggers.RaiseFromList1(), 0);
    EXPECT_EQ(Events::started, (std::vector<int32_t>{5}));
    // -1 in place of a value empties the whole list.
    triggers.Remove(0, -1);
    EXPECT_EQ(triggers.CountList(0), 0);
    EXPECT_EQ(triggers.IsScriptReady(), 1);
    // Pending events are raised from the head until one starts.
    triggers.QueueEvent(0, 0, 0);
    triggers.QueueEvent(3, 0, 0);
    triggers.QueueEvent(4, 0, 0);
    Events::started.clear();
    // Event 0 is outside the range and starts nothing, so the search goes on to 3. That one starts
    // and ends the search, and 4 is not raised in this call.
    EXPECT_EQ(triggers.RaisePending(), 1);
    EXPECT_EQ(Events::started, (std::vector<int32_t>{3}));
}

// ---- Orders ----

class SlgOrderManagerTest : public DamageTestBase {
  protected:
    // In each row the 16-bit value at 20 is the exclusion mask and the byte at 22 the cost, so
    // order 2 has mask 0x3 and costs 2. Order 4 gets no mask and costs nothing.
    void SetUp() override {
        DamageTestBase::SetUp();
        // Orders 1-3 (cost 4, 2, 3) with exclusion masks 0x1, 0x3 and 0x4; order 4 of effect
        // type 13 (no unit needed).
        load(
            {R("BmQzOrderInfo", 32).i32(0, 1).i32(4, 2).i16(8, 0x5).i32(16, 1).i16(20, 1).i8(22, 4),
             R("BmQzOrderInfo", 32).i32(0, 2).i32(4, 2).i16(8, 0x5).i32(16, 1).i16(20, 3).i8(22, 2),
             R("BmQzOrderInfo", 32).i32(0, 3).i32(4, 2).i16(8, 0x5).i32(16, 1).i16(20, 4).i8(22, 3),
             R("BmQzOrderInfo", 32).i32(0, 4).i32(4, 2).i32(16, 13).i8(22, 0)});
        system_ = new TaskSystem(0);
        manager_ = new SlgOrderManager(new Root(system_));
        BmSlgGameInfo* slg = BmGetSlgGameInfo();
        // GetPlayerAt finds the player through this pointer. The game info is shared, so TearDown
        // sets it back to null.
        slg->activePlayers[0] = &slg->players[0];
        player_ = slg->GetPlayerAt(0);
        ASSERT_NE(player_, nullptr);
        player_->slot = 0;
        player_->commandPoints = 10;
    }
    void TearDown() override {
        delete system_;
        BmGetSlgGameInfo()->activePlayers[0] = nullptr;
        DamageTestBase::TearDown();
    }
    // Selects an order and carries it out as player 0. Execute works on the current selection, so
    // Select has to come first, and the points must cover the cost.
    void give(int32_t order) {
        manager_->Select(order, 0, 0, 255, -1, 0, 0);
        EXPECT_EQ(manager_->Execute(true), 1);
    }
    TaskSystem* system_ = nullptr;
    SlgOrderManager* manager_ = nullptr;
    BmSlgPlayer* player_ = nullptr;
};

TEST_F(SlgOrderManagerTest, AnOrderSharingAnExclusionBitIsRefused) {
    ASSERT_NE(BmGetOrder(1), nullptr);
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 0), 1);
    give(1);
    // The player starts with 10 points and order 1 costs 4.
    EXPECT_EQ(player_->commandPoints, 6);
    EXPECT_EQ(manager_->CanUse(BmGetOrder(1), 0), 0);  // used this phase
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 0), 0);  // 0x3 shares 0x1
    EXPECT_EQ(manager_->CanUse(BmGetOrder(3), 0), 1);  // 0x4 shares nothing
    // Resetting frees the used orders but gives no points back: order 2 is usable again because
    // the remaining 6 points cover its cost of 2.
    manager_->ResetPhase();
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 0), 1);
    // Unaffordable, or a player that does not exist.
    player_->commandPoints = 1;
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 0), 0);
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 3), 0);
}

struct SentReply {
    int32_t member;
    SlgNetCmdOrderReply reply;
};
std::vector<SentReply> g_toMember;

TEST_F(SlgOrderManagerTest, TheLeaderAnswersTheRequestingMemberNamedInTheRequest) {
    NetworkSetSendHooks(nullptr, nullptr, [](int32_t member, SlgNetCmdHeader* packet) {
        SentReply r{member, {}};
        // Copies a full reply from a pointer to its header. This holds only while the packets sent
        // through this hook are order replies; another type would need a look at the header first.
        std::memcpy(&r.reply, packet, sizeof r.reply);
        g_toMember.push_back(r);
    });
    g_toMember.clear();
    SlgNetCmdOrderRequest request;
    request.Init()->order = 99;  // no such order
    request.side = 0;
    // The sender is set to 1 on purpose, so that an answer to the sender could not be mistaken for
    // one to the requesting member 2.
    request.header.sender = 1;
    // Only member 2 can be answered. 7 and -1 name no valid member and must produce no packet at
    // all, hence the single reply below.
    for (int32_t member : {2, 7, -1}) {
        request.requestingMember = member;
        manager_->Receive(&request.header);
    }
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
    ASSERT_EQ(g_toMember.size(), 1u);
    EXPECT_EQ(g_toMember[0].member, 2);
    EXPECT_EQ(g_toMember[0].reply.header.category, 12);
    EXPECT_EQ(g_toMember[0].reply.header.id, 2);
    EXPECT_EQ(g_toMember[0].reply.order, 99);
    EXPECT_EQ(g_toMember[0].reply.result, 3);
    EXPECT_EQ(g_toMember[0].reply.requestingMember, 2);
}

TEST_F(SlgOrderManagerTest, TheLeaderCarriesOutARequestOnceAndUsesTheOrderUp) {
    // Influence 0 of side 1.
    BmInfluenceInfo* influence = BmGetInfluenceInfo(0);
    ASSERT_NE(influence, nullptr);
    uint8_t phase[48] = {};
    phase[34] = 1;
    phase[35] = 1;
    influence->Bind(phase);
    // The request carries its side as an 8-bit value, so the constant has that type and fits the
    // table without narrowing.
    const int8_t side = 1;
    NetworkSetSendHooks(nullptr, nullptr, [](int32_t member, SlgNetCmdHeader* packet) {
        SentReply r{member, {}};
        std::memcpy(&r.reply, packet, sizeof r.reply);
        g_toMember.push_back(r);
    });
    g_toMember.clear();
    struct Case {
        int32_t order;
        int8_t side;
        int32_t result;
    };
    // Order 4 needs no unit: the first request is carried out and uses it (and what it
    // excludes) up, the second is refused; order 1 finds no unit to act on; a side no
    // influence holds has no target.
    const Case cases[] = {{4, side, 2}, {4, side, 3}, {1, side, 3}, {4, 0, 3}};
    // The cases share one manager and build on each other: the second is refused only because the
    // first has used order 4 up, so their order matters.
    for (const Case& c : cases) {
        SlgNetCmdOrderRequest request;
        request.Init()->order = c.order;
        request.side = c.side;
        request.requestingMember = 1;
        manager_->Receive(&request.header);
    }
    NetworkSetSendHooks(nullptr, nullptr, nullptr);
    ASSERT_EQ(g_toMember.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g_toMember[i].member, 1) << i;
        EXPECT_EQ(g_toMember[i].reply.order, cases[i].order) << i;
        EXPECT_EQ(g_toMember[i].reply.result, cases[i].result) << i;
    }
    // Only the order that was carried out is marked. The refused request for order 1 left no trace
    // and could be made again.
    EXPECT_EQ(manager_->usedOrders, BmOrderBit(4));
    manager_->ResetPhase();
    EXPECT_EQ(manager_->ExecuteOrder(4, side, nullptr, 255), 1);
    // phase is a local array, so the influence lets go of it before the test returns.
    influence->Unbind();
}

TEST_F(SlgOrderManagerTest, AnotherPlayersOrderAndTheLeadersAnswersReachTheManager) {
    SlgOrderHooks hooks = {};
    hooks.myPlayerNo = [] { return int32_t{0}; };
    SlgSetOrderHooks(&hooks);
    // 12/3: player 1's order 1 is used up here with the orders it excludes; the own player's,
    // or an order the table does not hold, changes nothing.
    struct Given {
        int32_t order;
        int8_t player;
        uint64_t used;
    };
    // The packets add to the same set of used orders, so the two that must change nothing come
    // first, while it is still empty.
    for (const Given& g : {Given{1, 0, 0}, Given{99, 1, 0}, Given{1, 1, BmOrderBit(1)}}) {
        SlgNetCmdOrderExecuted executed;
        executed.Init()->order = g.order;
        executed.player = g.player;
        manager_->Receive(&executed.header);
        EXPECT_EQ(manager_->usedOrders, g.used) << g.order << " " << int{g.player};
    }
    EXPECT_EQ(manager_->CanUse(BmGetOrder(2), 0), 0);  // 0x3 shares 0x1
    // 12/1: the refused order is free again and the selection of it goes.
    manager_->Select(1, 0, 0, 255, -1, 0, 0);
    SlgNetCmdOrderCancel cancel;
    cancel.Init()->order = 1;
    manager_->Receive(&cancel.header);
    EXPECT_EQ(manager_->usedOrders, 0u);
    // -1 stands for no selection.
    EXPECT_EQ(manager_->orderNo, -1);
    // 12/2: the answer for the selected order reaches the requesting member only.
    manager_->Select(3, 0, 0, 255, -1, 0, 0);
    SlgNetCmdOrderReply reply;
    reply.Init()->order = 3;
    reply.result = 3;
    // The reply has to fit in two ways. The first one names another member and the second another
    // order, and both leave answer at 0; only the third, for member 0 and order 3, gets through.
    reply.requestingMember = 1;
    manager_->Receive(&reply.header);
    EXPECT_EQ(manager_->answer, 0);
    reply.requestingMember = 0;
    reply.order = 2;
    manager_->Receive(&reply.header);
    EXPECT_EQ(manager_->answer, 0);
    reply.order = 3;
    manager_->Receive(&reply.header);
    EXPECT_EQ(manager_->answer, 3);
    // 12/5 keeps nothing and says so once.
    SlgNetCmdOrderNotify notify;
    notify.Init()->order = 3;
    const std::string log = capture([&] {
        manager_->Receive(&notify.header);
        manager_->Receive(&notify.header);
    });
    EXPECT_EQ(count(log, "[SLG][Order] Order 3 applied: the notice is not kept."), 1) << log;
    // The manager holds the address of a local table, so it is taken out before that table goes
    // out of scope.
    SlgSetOrderHooks(nullptr);
}

TEST_F(SlgOrderManagerTest, CommandPointsStayWithinZeroToTwenty) {
    player_->commandPoints = 3;
    // Order 1 costs 4, which would leave -1; PayCost does not refuse, it stops at 0. Whether the
    // points suffice has to be checked before it is called.
    manager_->PayCost(BmGetOrder(1), 0);
    EXPECT_EQ(player_->commandPoints, 0);
    player_->commandPoints = 25;
    // 25 less 2 is 23, which is brought down to 20: the upper limit applies even when points are
    // being paid.
    manager_->PayCost(BmGetOrder(2), 0);
    EXPECT_EQ(player_->commandPoints, 20);
    // Sending refuses what the points cannot pay.
    player_->commandPoints = 3;
    manager_->Select(1, 0, 0, 255, -1, 0, 0);
    EXPECT_EQ(manager_->Execute(true), 0);
    EXPECT_EQ(player_->commandPoints, 3);
}

TEST_F(SlgOrderManagerTest, HasTargetWithoutOrderOrInfluence) {
    EXPECT_EQ(manager_->HasTarget(-1, 0, 0, nullptr), 0);
    EXPECT_EQ(manager_->HasTarget(4, -1, 0, nullptr), 0);
    EXPECT_EQ(manager_->HasTarget(39, 0, 0, nullptr), 0);  // not in the table
    EXPECT_EQ(manager_->HasTarget(4, 0, 0, nullptr), 0);   // the local player is unknown here
    // Only the seventh hook is set, the one that names the local player. With player 0 known, the
    // same call that returned 0 above finds a target.
    const SlgOrderHooks hooks = {nullptr, nullptr, nullptr,          nullptr,
                                 nullptr, nullptr, [] { return 0; }, nullptr};
    SlgSetOrderHooks(&hooks);
    EXPECT_EQ(manager_->HasTarget(4, 0, 0, nullptr), 1);  // type 13 needs no unit
    // An area order finds no target when no member stands in the area.
    EXPECT_EQ(manager_->HasTarget(1, 0, 3, nullptr), 0);
    SlgSetOrderHooks(nullptr);
}

// ---- Moribund director ----

namespace {
struct Voices {
    static inline std::vector<std::pair<int32_t, int32_t>> played;
};
}  // namespace

TEST_F(SlgSupportServersTest, TheFallOfTheActingUnitIsShownForOneHundredFiftyFrames) {
    // The director and the cameras hang under this system and go with it at the end of the test.
    auto system = std::make_unique<TaskSystem>(0);
    auto* director = new SlgMoribundDirector(new Root(system.get()));
    EXPECT_EQ(SlgMoribundDirector::GetInstance(), director);
    SlgMoribundDirector::SetVoiceHook(
        [](int32_t id, int32_t situation) { Voices::played.emplace_back(id, situation); });
    Voices::played.clear();
    auto& other = add(1, soldier());
    auto& acting = add(2, soldier(), 10, 0, 0);
    acting.acting = 1;
    const SvVector blow = {0.0f, 0.0f, 3.0f, 0.0f};
    // Unit 1 is alive and not acting, so the request is dropped and the view stays free for the
    // next one.
    director->Request(1, &blow);  // not the acting unit
    EXPECT_EQ(director->active, 0);
    (void)other;
    acting.hp = 0;
    director->Request(2, &blow);
    ASSERT_EQ(director->active, 1);
    // The blow is 3 units long along z and is kept as a direction of length 1, so the camera's
    // distance does not depend on how hard the blow was.
    EXPECT_FLOAT_EQ(director->direction.z, 1.0f);
    // The view runs under the battle camera system at a frame step of 2.
    CamSysHooks hooks;
    hooks.frameStep = [] { return 2.0f; };
    CamSysSetHooks(&hooks);
    // Made before the first Phase2Begin, because the view hangs its camera under the battle camera
    // system, as the parent check below confirms.
    auto* cameras = new CamSys(director->GetParent(), nullptr, nullptr);
    director->Phase2Begin();
    SlgActionCamera* camera = SlgActionCamera::GetInstance();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetParent(), cameras);
    EXPECT_EQ(camera->cameraKind, 2);
    EXPECT_EQ(camera->kind, 6);
    // 20 units from the unit against the blow, 25 above it.
    EXPECT_FLOAT_EQ(camera->eye.x - camera->target.x, 0.0f);
    EXPECT_FLOAT_EQ(camera->eye.y - camera->target.y, 25.0f);
    // The blow points along +z, so the eye stands at -20 on that axis and the camera looks the way
    // the blow went.
    EXPECT_FLOAT_EQ(camera->eye.z - camera->target.z, -20.0f);
    // Starts at 1 to count the Phase2Begin above, which already belonged to the view.
    int32_t frames = 1;
    while (director->active && frames < 400) {
        // The camera is fetched anew in each round because it disappears when the view ends.
        if (SlgActionCamera* c = SlgActionCamera::GetInstance())
            c->Update();
        director->Phase2Begin();
        ++frames;
    }
    EXPECT_EQ(director->active, 0);
    EXPECT_EQ(SlgActionCamera::GetInstance(), nullptr);
    // The voice is played once for the whole view and not in each update.
    EXPECT_EQ(Voices::played.size(), 1u);
    EXPECT_EQ(Voices::played[0].second, 41);
    // With a step of 2 the 150 frames take about 75 updates. The tolerance of 4 frames allows two
    // updates more or less at the ends.
    EXPECT_NEAR(frames * 2.0f, 150.0f, 4.0f);
    EXPECT_EQ(cameras->mode, 2);  // given back
    // The hooks are a local that is destroyed before the task system, so they are taken out while
    // both still exist.
    CamSysSetHooks(nullptr);
    SlgMoribundDirector::SetVoiceHook(nullptr);
}
