/*
 * Runs small task trees through the phase walks, Cleanup and system destruction, and compares the
 * calls they make with an expected order. The tasks append their name and a short suffix to one
 * shared trace, so a single list shows how calls of different tasks interleave. take() hands over
 * that trace and empties it, so an expectation covers what happened since the take before it.
 * Tasks are made with plain new and belong to their TaskSystem, which deletes them in Cleanup or
 * its destructor; only inert tasks are deleted by a test itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/mem/MemoryBlocks.h"
#include "tarn/framework/Task.h"
#include "tarn/framework/TaskSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

namespace {

// Kept outside the tasks because destructors write to it too, when the task can no longer be asked
// for anything.
std::vector<std::string> g_trace;

// A task that records its walk calls; it enables the phases given to it.
class TraceTask : public Task {
  public:
    // New tasks start with their skip bits set, so a phase runs only when its bit is passed in
    // enable and cleared here. Passing 0 leaves a task out of the walks, and its destructor is
    // then all it traces.
    TraceTask(TaskSystem* s, std::string name, uint32_t enable = kAll) : Task(s), name_(name) {
        ClearFlags(enable);
    }
    TraceTask(Task* p, std::string name, uint32_t enable = kAll) : Task(p), name_(name) {
        ClearFlags(enable);
    }
    ~TraceTask() override { g_trace.push_back(name_ + "~"); }

    static constexpr uint32_t kAll = kSkipPhase1 | kSkipPhase2 | kSkipPhase4 | kSkipDraw;

    // The name is recorded before the hook runs, so whatever the hook causes appears after this
    // entry.
    void Phase1Begin() override { call("1b", onPhase1); }
    void Phase1End() override { g_trace.push_back(name_ + ".1e"); }
    void Phase2Begin() override { call("2b", onPhase2); }
    void Phase2End() override { g_trace.push_back(name_ + ".2e"); }
    void Phase4Begin() override { g_trace.push_back(name_ + ".4b"); }
    void Phase4End() override { g_trace.push_back(name_ + ".4e"); }
    void DrawBegin() override {
        // Read before the ClearFlags call, so it shows the bit as the draw walk left it and not
        // the result of the task's own attempt to change it.
        drawBitSeen = (GetFlags() & kSkipDraw) != 0;
        ClearFlags(kSkipDraw);  // cannot change its own bit 15
        g_trace.push_back(name_ + ".db");
    }
    void DrawEnd() override { g_trace.push_back(name_ + ".de"); }
    // Asked by Cleanup for killed tasks; a 0 here holds back the whole killed subtree, not just
    // this task.
    int CanDelete() override { return canDelete; }

    void setDescend(uint32_t bits) { SetFlags(bits); }

    std::function<void()> onPhase1, onPhase2;
    int canDelete = 1;
    bool drawBitSeen = false;

  private:
    void call(const char* what, const std::function<void()>& hook) {
        g_trace.push_back(name_ + "." + what);
        // Calling an empty std::function throws, and tasks without a hook are the usual case.
        if (hook)
            hook();
    }
    std::string name_;
};

// gtest builds a new fixture for each test, so each starts with a fresh block and an empty heap.
class TaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        YqLogInit();
        YqSetDefaultHeap(&heap_);
        // The trace is a global and would otherwise carry entries of the test before, such as
        // those of a system destroyed at the end of its body.
        g_trace.clear();
    }
    // Runs before the fixture's destructor, so the default heap is unset before its block is
    // freed.
    void TearDown() override { YqSetDefaultHeap(nullptr); }

    static constexpr uint32_t kSize = 0x20000;
    // Must stay declared above heap_: members are initialised in declaration order and heap_ needs
    // the address of this block.
    SceUID block_ =
        sceKernelAllocPartitionMemory(kPartitionUser, "tasks", PSP_SMEM_Low, kSize, nullptr);
    YqHeap heap_{sceKernelGetBlockHeadAddr(block_), kSize, 16};

    ~TaskTest() override { sceKernelFreePartitionMemory(block_); }

    std::vector<std::string> take() {
        std::vector<std::string> t;
        t.swap(g_trace);
        return t;
    }
    using Trace = std::vector<std::string>;
};

// The walk is depth first: a1 begins and ends inside A, and R ends last, after its three children.
TEST_F(TaskTest, WalksVisitChildrenInOrderBetweenBeginAndEnd) {
    TaskSystem sys;
    auto* root = new TraceTask(&sys, "R");
    auto* a = new TraceTask(root, "A");
    new TraceTask(a, "a1");
    new TraceTask(root, "B");
    new TraceTask(root, "C");
    sys.RunPhase1();
    EXPECT_EQ(take(), (Trace{"R.1b", "A.1b", "a1.1b", "a1.1e", "A.1e", "B.1b", "B.1e", "C.1b",
                             "C.1e", "R.1e"}));
    // Tasks are counted, not calls: five tasks give ten trace entries.
    EXPECT_EQ(sys.GetVisitCount(), 5);
    EXPECT_EQ(sys.GetCurrentPhase(), 0);
    sys.RunDraw();
    EXPECT_EQ(take().size(), 10u);
    EXPECT_TRUE(a->drawBitSeen);  // bit 15 is held while drawing
    EXPECT_EQ(a->GetFlags() & Task::kSkipDraw, 0u);
    EXPECT_EQ(sys.GetTaskCount(), 5);
}

// A skip bit silences the task's own calls but not its children, so c runs in phases 1 and 4
// although P does not. The descend bit is the reverse: F still runs in phase 1 while f is left
// out, and the other phases reach f as usual.
TEST_F(TaskTest, SkipAndDescendBitsAreSeparate) {
    TaskSystem sys;
    auto* only2 = new TraceTask(&sys, "P", Task::kSkipPhase2);
    new TraceTask(only2, "c");
    auto* flat = new TraceTask(&sys, "F");
    flat->setDescend(Task::kNoDescendPhase1);
    new TraceTask(flat, "f");
    sys.RunPhase1();
    EXPECT_EQ(take(), (Trace{"c.1b", "c.1e", "F.1b", "F.1e"}));
    sys.RunPhase2();
    EXPECT_EQ(take(), (Trace{"P.2b", "c.2b", "c.2e", "P.2e", "F.2b", "f.2b", "f.2e", "F.2e"}));
    sys.RunPhase4();
    EXPECT_EQ(take(), (Trace{"c.4b", "c.4e", "F.4b", "f.4b", "f.4e", "F.4e"}));
}

TEST_F(TaskTest, KilledTasksLeaveTheWalk) {
    TaskSystem sys;
    auto* a = new TraceTask(&sys, "A", Task::kSkipPhase1);
    auto* b = new TraceTask(&sys, "B", Task::kSkipPhase1);
    new TraceTask(b, "b1", Task::kSkipPhase1);
    auto* c = new TraceTask(&sys, "C", Task::kSkipPhase1);
    new TraceTask(c, "c1", Task::kSkipPhase1);
    a->onPhase1 = [b] { b->Kill(); };  // a later sibling killed: skipped whole
    c->onPhase1 = [c] { c->Kill(); };  // killed in its own Begin: no children, no End
    sys.RunPhase1();
    EXPECT_EQ(take(), (Trace{"A.1b", "A.1e", "C.1b"}));
    // Kill only marks; b and b1 stay readable until Cleanup deletes them.
    EXPECT_TRUE(b->GetFirstChild()->GetFlags() & Task::kKilled);  // kill reaches the subtree
    sys.Cleanup();
    EXPECT_EQ(take(), (Trace{"B~", "b1~", "C~", "c1~"}));  // a subtree goes parent first
    EXPECT_EQ(sys.GetTaskCount(), 1);
    EXPECT_EQ(sys.GetRoot(), a);
    // Both later siblings are gone, so the sibling link of a must have been repaired past them.
    EXPECT_EQ(a->GetNextSibling(), nullptr);
}

// The grandchild alone refuses at first, and that keeps P and c alive as well. No phase is
// enabled, so an entry in the trace can only be a deletion.
TEST_F(TaskTest, DeletionWaitsUntilTheWholeSubtreeAgrees) {
    TaskSystem sys;
    auto* p = new TraceTask(&sys, "P", 0);
    auto* child = new TraceTask(p, "c", 0);
    auto* grandchild = new TraceTask(child, "g", 0);
    grandchild->canDelete = 0;
    p->Kill();
    sys.Cleanup();
    EXPECT_TRUE(take().empty());
    sys.Cleanup();
    EXPECT_TRUE(take().empty());
    // No second Kill is needed: the mark stays and the next Cleanup asks again.
    grandchild->canDelete = 1;
    sys.Cleanup();
    EXPECT_EQ(take(), (Trace{"P~", "c~", "g~"}));
    EXPECT_EQ(sys.GetRoot(), nullptr);
    EXPECT_EQ(sys.GetTaskCount(), 0);
}

// Unlike Kill in a task's own Begin, which drops its End, a request lets this walk and the later
// ones finish; the next Cleanup both kills and deletes.
TEST_F(TaskTest, KillRequestTakesEffectAtCleanup) {
    TaskSystem sys;
    auto* t = new TraceTask(&sys, "T", Task::kSkipPhase2 | Task::kSkipPhase4 | Task::kSkipDraw);
    t->onPhase2 = [t] { t->RequestKill(); };
    sys.RunPhase2();
    sys.RunPhase4();
    sys.RunDraw();
    EXPECT_EQ(take(), (Trace{"T.2b", "T.2e", "T.4b", "T.4e", "T.db", "T.de"}));
    sys.Cleanup();
    EXPECT_EQ(take(), (Trace{"T~"}));
}

TEST_F(TaskTest, TagsSerialsAndDeadMemory) {
    TaskSystem sys;
    auto* a = new TraceTask(&sys, "A");
    auto* b = new TraceTask(a, "B");
    auto* c = new TraceTask(&sys, "C");
    EXPECT_EQ(YqReadTag(a->TagWord()), YqMakeTag("TASK"));
    EXPECT_EQ(YqReadTag(sys.TagWord()), YqMakeTag("BASE"));
    // Serials follow creation order, not tree position: b is a child of a, yet comes before the
    // top-level c.
    EXPECT_EQ(a->GetSerial(), 1u);
    EXPECT_EQ(b->GetSerial(), 2u);
    EXPECT_EQ(c->GetSerial(), 3u);
    EXPECT_EQ(YqHeapGetBlockSerial(b) > YqHeapGetBlockSerial(a), true);  // heap blocks, too
    // Taken while b is alive, as b must not be used once Cleanup has run.
    const uint32_t* tag = b->TagWord();
    b->Kill();
    sys.Cleanup();
    // The freed block still holds the word written by the destructor.
    EXPECT_EQ(YqReadTag(tag), kYqTagDead);
    auto* d = new TraceTask(&sys, "D");
    EXPECT_EQ(d->GetSerial(), 4u);  // never reused
    EXPECT_EQ(d->GetFlags() & Task::kNewTaskFlags, Task::kNewTaskFlags & ~TraceTask::kAll);
}

TEST_F(TaskTest, InertTasksUnderMissingOrKilledParents) {
    TaskSystem sys;
    auto* p = new TraceTask(&sys, "P");
    p->Kill();
    YqLogSetOutputLevel(2);
    // The messages come from the constructors, so capturing has to start before the three tasks
    // are made.
    testing::internal::CaptureStdout();
    auto* orphan = new TraceTask(static_cast<Task*>(p), "o", 0);
    // The cast picks the constructor; a bare nullptr would fit both the Task and the TaskSystem
    // one and not compile.
    auto* none = new TraceTask(static_cast<Task*>(nullptr), "n", 0);
    auto* noSystem = new TraceTask(static_cast<TaskSystem*>(nullptr), "s", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "task parent must not be killed.\ntask parent must not be 0.\n"
              "task system must not be 0.\n");
    for (Task* t :
         {static_cast<Task*>(orphan), static_cast<Task*>(none), static_cast<Task*>(noSystem)}) {
        EXPECT_EQ(t->GetFlags() & Task::kInertFlags, Task::kInertFlags);
        EXPECT_EQ(t->GetSystem(), nullptr);
        // Linked tasks count from 1, so 0 marks a task that no system has numbered.
        EXPECT_EQ(t->GetSerial(), 0u);
    }
    EXPECT_EQ(p->GetFirstChild(), nullptr);
    // Only P is counted: it is killed but stays until a Cleanup.
    EXPECT_EQ(sys.GetTaskCount(), 1);
    // No system knows these three, so nothing else would free them.
    delete orphan;  // touches no system
    delete none;
    delete noSystem;
    take();
}

TEST_F(TaskTest, DeferredSystemLinksNewTasksAtCleanup) {
    TaskSystem sys(1);
    auto* a = new TraceTask(&sys, "A");
    sys.RunPhase1();
    EXPECT_TRUE(take().empty());  // pending until the first cleanup
    EXPECT_TRUE(a->GetFlags() & Task::kPending);
    sys.Cleanup();
    EXPECT_FALSE(a->GetFlags() & Task::kPending);
    // The new child is made in the middle of a walk. It stays pending, so neither the rest of
    // phase 1 nor the phase 2 walk before the next Cleanup visits it.
    a->onPhase1 = [a] { new TraceTask(a, "late"); };
    sys.RunPhase1();
    sys.RunPhase2();
    EXPECT_EQ(take(), (Trace{"A.1b", "A.1e", "A.2b", "A.2e"}));
    a->onPhase1 = nullptr;
    sys.Cleanup();
    sys.RunPhase2();
    EXPECT_EQ(take(), (Trace{"A.2b", "late.2b", "late.2e", "A.2e"}));
}

TEST_F(TaskTest, SystemDestructionDeletesEverything) {
    {
        // The inner scope destroys the system before the checks below; with no Cleanup call, its
        // three tasks are pending at that point.
        TaskSystem sys(1);
        auto* a = new TraceTask(&sys, "A");
        new TraceTask(a, "a");
        new TraceTask(&sys, "B");  // still pending: flushed first
    }
    EXPECT_EQ(take(), (Trace{"A~", "a~", "B~"}));
    YqHeapStats s;
    YqHeapGetQuickStats(&heap_, &s);
    // The tasks came from the fixture's heap, so a count of 0 shows that their memory was
    // returned.
    EXPECT_EQ(s.usedCount, 0u);
    EXPECT_EQ(TaskSystem().GetPerformanceSize(), 0);
}

}  // namespace
