#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/KdAction.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"

namespace {

// A second base before KdAction, so that handlers are called through an adjusted pointer.
struct Other {
    virtual ~Other() = default;
    int pad = 7;
};

class Machine : public Other, public KdAction {
  public:
    explicit Machine(const KdActionRow* table) : KdAction(table) {}
    std::vector<std::string> trace;
    int endAfter = -1;     // A ends itself at this step
    int callFromA = -1;    // A calls this id once
    int changeFromA = -1;  // A ends, then changes to this id once
    bool bEndsAtOnce = true;

    void A() {
        trace.push_back(std::string(1, 'A').append(std::to_string(Step())));
        if (callFromA >= 0) {
            CallAction(callFromA);
            callFromA = -1;
        } else if (changeFromA >= 0) {
            EndAction();
            ChangeAction(changeFromA);
            changeFromA = -1;
        } else if (Step() == endAfter) {
            EndAction();
        }
        ++Step();
    }
    void B() {
        trace.push_back(std::string(1, 'B').append(std::to_string(Step())));
        if (bEndsAtOnce)
            EndAction();
        ++Step();
    }
    virtual void C() { trace.push_back("C"); }
    void Late() { trace.push_back("Late"); }
};

class Derived : public Machine {
  public:
    using Machine::Machine;
    void C() override { trace.push_back("C'"); }
};

const KdActionRow kTable[] = {
    {nullptr, 1, KD_ACTION_HANDLER(Machine, A)},
    {nullptr, 16, KD_ACTION_HANDLER(Machine, B)},
    {nullptr, 3, KD_ACTION_HANDLER(Machine, C)},
    {nullptr, 3, KD_ACTION_HANDLER(Machine, Late)},
    {nullptr, -1, nullptr},
};

class KdActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        YqLogInit();
        YqSetDefaultHeap(&heap_);
    }
    void TearDown() override { YqSetDefaultHeap(nullptr); }
    ~KdActionTest() override { sceKernelFreePartitionMemory(block_); }

    static constexpr uint32_t kSize = 0x10000;
    SceUID block_ =
        sceKernelAllocPartitionMemory(kPartitionUser, "action", PSP_SMEM_Low, kSize, nullptr);
    YqHeap heap_{sceKernelGetBlockHeadAddr(block_), kSize, 16};
    using Trace = std::vector<std::string>;

    uint32_t used() {
        YqHeapStats st{};
        YqHeapGetStats(&heap_, &st);
        return st.usedCount;
    }
};

TEST_F(KdActionTest, LookupBucketsDuplicatesAndUnknownIds) {
    Derived m(kTable);
    EXPECT_EQ(m.ChangeAction(3), 1);  // the later row with id 3 wins
    m.Update();
    EXPECT_EQ(m.trace, (Trace{"Late"}));
    EXPECT_EQ(m.ChangeAction(16), 1);  // shares bucket 1 with id 1
    EXPECT_EQ(m.ChangeAction(1), 1);
    EXPECT_EQ(m.ChangeAction(99), 0);  // unknown: the earlier request stays
    m.Update();
    EXPECT_EQ(m.trace.back(), "A0");

    const KdActionRow empty[] = {{nullptr, -1, nullptr}};
    EXPECT_EQ(m.SetActionTable(empty), 1);
    EXPECT_EQ(m.ChangeAction(1), 0);
    EXPECT_EQ(m.Update(), 0);
}

TEST_F(KdActionTest, VirtualHandlerRunsTheOverride) {
    const KdActionRow table[] = {{nullptr, 3, KD_ACTION_HANDLER(Machine, C)},
                                 {nullptr, -1, nullptr}};
    Derived m(table);
    m.ChangeAction(3);
    m.Update();
    EXPECT_EQ(m.trace, (Trace{"C'"}));
}

TEST_F(KdActionTest, CallPushesAndResumesTheCaller) {
    const uint32_t before = used();
    {
        Machine m(kTable);
        m.ChangeAction(1);
        m.callFromA = 16;
        EXPECT_EQ(m.Update(), 1);  // A0 runs and calls B; B first runs next update
        EXPECT_EQ(m.GetCallDepth(), 1);
        EXPECT_EQ(m.Update(), 1);  // B ends in its first run: popped in the same update
        EXPECT_EQ(m.GetCallDepth(), 0);
        EXPECT_EQ(m.Update(), 1);  // the caller resumes at its next step
        EXPECT_EQ(m.trace, (Trace{"A0", "B0", "A1"}));

        // A sub-action still on the stack when the owner goes away is freed.
        m.callFromA = 16;
        m.bEndsAtOnce = false;
        m.Update();
        m.Update();
        EXPECT_EQ(m.GetCallDepth(), 1);
    }
    EXPECT_EQ(used(), before);
}

TEST_F(KdActionTest, EndThenChangeOrCallKeepsRunning) {
    Machine m(kTable);
    m.ChangeAction(1);
    m.changeFromA = 3;
    EXPECT_EQ(m.Update(), 1);  // ended, then changed: the record restarts under C
    EXPECT_EQ(m.GetActionId(), 3);
    m.Update();
    EXPECT_EQ(m.trace, (Trace{"A0", "Late"}));

    // A change while a sub-action is current replaces the sub-action; the caller resumes.
    Machine n(kTable);
    n.bEndsAtOnce = false;
    n.ChangeAction(1);
    n.callFromA = 16;
    n.Update();  // A0 calls B
    n.Update();  // B0
    n.ChangeAction(1);
    n.endAfter = 0;
    n.Update();  // the sub-record restarts with A at step 0, which ends itself
    EXPECT_EQ(n.GetCallDepth(), 0);
    n.endAfter = -1;
    n.Update();  // the base A resumes at step 1
    EXPECT_EQ(n.trace, (Trace{"A0", "B0", "A0", "A1"}));
}

TEST_F(KdActionTest, EndedBaseRestartsOnlyOnAChange) {
    Machine m(kTable);
    EXPECT_EQ(m.Update(), 0);  // nothing requested yet
    m.ChangeAction(1);
    m.endAfter = 0;
    EXPECT_EQ(m.Update(), 0);
    EXPECT_EQ(m.Update(), 0);  // nothing is called while ended
    EXPECT_EQ(m.trace, (Trace{"A0"}));
    m.endAfter = -1;
    m.ChangeAction(1);
    EXPECT_EQ(m.Update(), 1);
    EXPECT_EQ(m.trace, (Trace{"A0", "A0"}));  // step 0 again
}

TEST_F(KdActionTest, ChangeAndCallInOneFrameAppliesTheChange) {
    Machine m(kTable);
    m.ChangeAction(1);
    m.Update();
    m.CallAction(16);
    m.ChangeAction(3);  // the later request names the row
    m.Update();
    EXPECT_EQ(m.GetCallDepth(), 0);
    EXPECT_EQ(m.trace, (Trace{"A0", "Late"}));
}

}  // namespace
