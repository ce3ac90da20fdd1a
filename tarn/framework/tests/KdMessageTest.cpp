/*
 * Runs messages through a live TaskSystem and MessageServer and checks return values, the handler
 * log and the server's use count. A KdMessage handle takes a message from the server's pool, Send
 * puts it in the target unit's queue, and ProcessMessages, called by hand, passes it to a handler.
 * Handlers write to g_handled, which SetUp empties. Finished messages are taken back in frame(),
 * so the tests run it before they expect a use count of zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tarn/framework/KdMessage.h"
#include "tarn/framework/MessageServer.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/framework/tests/KdTestSupport.h"

namespace {

std::vector<std::string> g_handled;

class RootTask : public Task {
  public:
    explicit RootTask(TaskSystem* s) : Task(s) {}
};

class BaseUnit : public KdUnit {
  public:
    explicit BaseUnit(Task* parent) : KdUnit(parent) { AddMessageMap(kMap); }
    int OnPing(KdMessageRecord* m) {
        g_handled.push_back("base:" + std::to_string(m->ints[0]));
        return 1;
    }
    int OnHold(KdMessageRecord* m) {
        g_handled.push_back("hold:" + std::to_string(m->ints[0]));
        // While release is 0 the handler answers zero, which keeps the message queued, and the
        // next pass calls it again.
        return release;
    }
    int release = 0;
    static const KdMessageMapEntry kMap[];
};

const KdMessageMapEntry BaseUnit::kMap[] = {
    {1, "PING", KdHandler(&BaseUnit::OnPing), "BaseUnit"},
    {2, "HOLD", KdHandler(&BaseUnit::OnHold), "BaseUnit"},
    {0, nullptr, nullptr, nullptr},
};

class DerivedUnit : public BaseUnit {
  public:
    // The base constructor has already added kMap, so kDerived is added second, and its row for id
    // 1 is expected to win over BaseUnit's PING row.
    explicit DerivedUnit(Task* parent) : BaseUnit(parent) { AddMessageMap(kDerived); }
    int OnPingDerived(KdMessageRecord*) {
        g_handled.push_back("derived");
        return 1;
    }
    static const KdMessageMapEntry kDerived[];
};

const KdMessageMapEntry DerivedUnit::kDerived[] = {
    {1, "PING", KdHandler(&DerivedUnit::OnPingDerived), "DerivedUnit"},
    {0, nullptr, nullptr, nullptr},
};

class KdMessageTest : public KdTestBase {
  protected:
    void SetUp() override {
        KdTestBase::SetUp();
        g_handled.clear();
        system_ = new TaskSystem(0);
        root_ = new RootTask(system_);
        server_ = new MessageServer(root_);
        ASSERT_EQ(g_pMessageServer, server_);
        ASSERT_TRUE(server_->GetStatus() & Task::kStatusReady);
    }
    void TearDown() override {
        // Only the system is deleted here; the null pointer checked next shows that the server
        // goes with it.
        delete system_;
        EXPECT_EQ(g_pMessageServer, nullptr);
        KdTestBase::TearDown();
    }
    // One frame of the server: phase 1 walk and cleanup.
    void frame() {
        system_->RunPhase1();
        system_->Cleanup();
    }
    // The handle m ends on return, so a sent message has to stay alive through the unit's queue
    // until ProcessMessages runs.
    int send(KdUnit* to, int32_t id, int32_t value) {
        KdMessage m(to, id);
        m.SetInt(0, value);
        return m.Send();
    }

    TaskSystem* system_ = nullptr;
    RootTask* root_ = nullptr;
    MessageServer* server_ = nullptr;
};

TEST_F(KdMessageTest, PoolOf64RefusesThe65thAndRecordsThePeak) {
    auto* unit = new BaseUnit(root_);
    std::vector<std::unique_ptr<KdMessage>> held;
    for (int i = 0; i < 64; ++i) {
        held.push_back(std::make_unique<KdMessage>(unit, 1));
        ASSERT_NE(held.back()->GetMessage(), nullptr) << i;
    }
    // The 64 handles in held keep their messages, so this one gets none, and its calls answer 0.
    KdMessage extra(unit, 1);
    EXPECT_EQ(extra.GetMessage(), nullptr);
    EXPECT_EQ(extra.SetInt(0, 5), 0);
    EXPECT_EQ(extra.GetInt(0), 0);
    EXPECT_EQ(extra.Send(), 0);
    EXPECT_EQ(server_->GetPeakCount(), 64);
    EXPECT_EQ(server_->GetUseCount(), 64);
}

TEST_F(KdMessageTest, DerivedMapWinsAndHandlersRunInArrivalOrder) {
    auto* derived = new DerivedUnit(root_);
    auto* base = new BaseUnit(root_);
    EXPECT_EQ(send(derived, 1, 0), 1);
    {
        KdMessage twice(base, 1);
        twice.SetInt(0, 7);
        EXPECT_EQ(twice.Send(), 1);
        EXPECT_EQ(twice.Send(), 0);  // already queued at the unit
    }
    derived->ProcessMessages();
    base->ProcessMessages();
    EXPECT_EQ(g_handled, (std::vector<std::string>{"derived", "base:7"}));
}

TEST_F(KdMessageTest, AHandlerAnsweringZeroHoldsBackLaterMessages) {
    auto* unit = new BaseUnit(root_);
    send(unit, 2, 1);  // held
    send(unit, 1, 2);
    // Both passes offer the held message again and stop there, so the id 1 message behind it is
    // not reached. With release at 1 a single pass handles the two of them.
    unit->ProcessMessages();
    unit->ProcessMessages();
    EXPECT_EQ(g_handled, (std::vector<std::string>{"hold:1", "hold:1"}));
    unit->release = 1;
    unit->ProcessMessages();
    EXPECT_EQ(g_handled, (std::vector<std::string>{"hold:1", "hold:1", "hold:1", "base:2"}));
    frame();
    EXPECT_EQ(server_->GetUseCount(), 0);
}

TEST_F(KdMessageTest, ParameterIndexIsTakenModulo256) {
    auto* unit = new BaseUnit(root_);
    KdMessage m(unit, 1);
    struct Case {
        int index;
        int result;
    } cases[] = {{0, 1}, {7, 1}, {8, 0}, {264, 0}, {256, 1}, {-1, 0}};
    for (const Case& c : cases) {
        // Index 0 first stores 40, then index 256 stores 296 in the same parameter; 264 becomes 8
        // and -1 becomes 255, both past the last parameter, 7. SetFloat follows on the same index,
        // so reading 296 back also shows that integers and floats are kept apart.
        EXPECT_EQ(m.SetInt(c.index, 40 + c.index), c.result) << c.index;
        EXPECT_EQ(m.SetFloat(c.index, 1.5f), c.result) << c.index;
    }
    EXPECT_EQ(m.GetInt(0), 40 + 256);  // index 256 wrote parameter 0
    EXPECT_EQ(m.GetInt(8), 0);
    EXPECT_EQ(m.GetFloat(7), 1.5f);
}

TEST_F(KdMessageTest, UnknownIdIsCancelledAndReturnsToThePool) {
    auto* unit = new BaseUnit(root_);
    {
        // kMap has no row for 99. Send still answers 1, but the message is flagged as cancelled
        // and does not enter the queue.
        KdMessage m(unit, 99);
        EXPECT_EQ(m.Send(), 1);
        uint32_t flags = m.GetMessage()->flags;
        EXPECT_TRUE(flags & kKdMsgNoHandler);
        EXPECT_TRUE(flags & kKdMsgCancelled);
        EXPECT_EQ(m.Send(), 0);
        EXPECT_EQ(unit->GetQueueHead(), nullptr);
    }
    frame();
    EXPECT_EQ(server_->GetUseCount(), 0);
}

TEST_F(KdMessageTest, DestroyedUnitGivesItsQueuedMessagesBack) {
    auto* unit = new BaseUnit(root_);
    for (int i = 0; i < 5; ++i)
        send(unit, 1, i);
    EXPECT_EQ(server_->GetUseCount(), 5);
    unit->RequestKill();
    frame();  // cleanup deletes the unit: its messages are cancelled
    frame();  // the server drops its references
    EXPECT_EQ(server_->GetUseCount(), 0);
    EXPECT_TRUE(g_handled.empty());
}

// Messages that are never sent used to keep the server's reference for ever; 64 of them
// stopped all messaging.
TEST_F(KdMessageTest, TenThousandSendsWithUnsentHandlesLeaveNoMessageBehind) {
    auto* a = new BaseUnit(root_);
    auto* b = new DerivedUnit(root_);
    int sent = 0;
    for (int i = 0; i < 10000; ++i) {
        KdUnit* to = (i & 1) ? static_cast<KdUnit*>(a) : b;
        // Every fifth message has an id without a handler, and every third is never sent. Of 10000
        // rounds 3334 are multiples of 3, which leaves 6666 sends. Draining every seventh round
        // keeps the messages in use far below 64.
        KdMessage m(to, (i % 5 == 0) ? 77 : 1);
        ASSERT_NE(m.GetMessage(), nullptr) << "pool exhausted at send " << i;
        m.SetInt(0, i);
        if (i % 3 != 0)
            sent += m.Send();
        if (i % 7 == 0) {
            a->ProcessMessages();
            b->ProcessMessages();
            frame();
        }
    }
    // The last drain inside the loop is at i = 9996, so the messages of the final three rounds are
    // still waiting here.
    a->ProcessMessages();
    b->ProcessMessages();
    frame();
    EXPECT_GT(sent, 6000);
    EXPECT_EQ(server_->GetUseCount(), 0);
    EXPECT_LE(server_->GetPeakCount(), 64);
}

TEST_F(KdMessageTest, SecondServerIsRefusedAndFails) {
    std::string log;
    MessageServer* second = nullptr;
    log = capture([&] { second = new MessageServer(root_); });
    EXPECT_NE(log.find("MessageServer is already running.\n"), std::string::npos);
    EXPECT_EQ(g_pMessageServer, server_);
    EXPECT_TRUE(second->GetStatus() & Task::kStatusError);
    EXPECT_TRUE(second->GetStatus() & Task::kStatusFinished);
}

}  // namespace
