/*
 * Checks how a task keeps shared files, resource sets and nodes. The fixture holds a global
 * FileManager for the length of one test, and the test creates a task through gTaskManager and
 * drives it directly. FileCount after the acquires and releases shows whether a file was shared,
 * kept or dropped. The node test instead counts Tick and Draw calls in two global arrays, which
 * the fixture does not clear.
 */
#include <gtest/gtest.h>

#include "standard/app/TaskBase.h"
#include "standard/app/tests/TestSupport.h"
#include "standard/sys/FileBase.h"
#include "standard/sys/FileManager.h"

namespace {

int gNodeTicks[3];
int gNodeDraws[3];

class CountNode : public TaskNode {
  public:
    // The index must be 0 to 2 to fit both count arrays; nothing here checks it.
    CountNode(TaskBase* owner, int32_t id, CHeap* heap, int index)
        : TaskNode(owner, id, heap), index_(index) {}
    void Tick() override { ++gNodeTicks[index_]; }
    void Draw(int) override { ++gNodeDraws[index_]; }

  private:
    int index_;
};

class Registry : public ::testing::Test {
  protected:
    void SetUp() override {
        HeapScope scope(MemRootHeap(kHeapInstance));
        // managers_ is a member, so it is built before SetUp and destroyed after TearDown, and the
        // file manager lives inside its lifetime.
        gFileManager = new FileManager;
    }
    void TearDown() override {
        HeapScope scope(MemRootHeap(kHeapInstance));
        delete gFileManager;
        gFileManager = nullptr;
    }
    TaskBase* NewTask() { return gTaskManager->CreateTask(0, 0, nullptr); }
    FrameManagers managers_;
};

TEST_F(Registry, SameIdAndHeapIsSharedAndCountedDifferentHeapIsNot) {
    TaskBase* t = NewTask();
    CHeap* mode = MemRootHeap(kHeapMode);
    CHeap* resident = MemRootHeap(kHeapResident);
    FileBase* a = t->AcquireResource(172, mode, 0);
    FileBase* b = t->AcquireResource(172, mode, 0);
    FileBase* c = t->AcquireResource(172, resident, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(t->FindResource(172, mode)->count, 2);
    // Two files, not three: 172 on the mode heap has a count of 2, and 172 on the resident heap is
    // a file of its own.
    EXPECT_EQ(gFileManager->FileCount(), 2u);
    t->ReleaseResource(a);
    EXPECT_EQ(gFileManager->FileCount(), 2u);
    t->ReleaseResource(a);
    EXPECT_EQ(t->FindResource(172, mode), nullptr);
    EXPECT_EQ(gFileManager->FileCount(), 1u);
    // A count of 3 is released exactly once with the task.
    t->AcquireResource(9, mode, 0);
    t->AcquireResource(9, mode, 0);
    t->AcquireResource(9, mode, 0);
    const uint32_t modeFree = mode->FreeTotal();
    gTaskManager->DeleteTask(0, 0);
    // The resident 172 and the mode heap's 9 are still held before the delete, so it takes the
    // count from 2 to 0.
    EXPECT_EQ(gFileManager->FileCount(), 0u);
    EXPECT_GT(mode->FreeTotal(), modeFree);
}

TEST_F(Registry, ResourceSetReleasesMembersThenItsFile) {
    TaskBase* t = NewTask();
    CHeap* mode = MemRootHeap(kHeapMode);
    ResourceSetRecord* set = t->AcquireResourceSet(40, mode, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(t->AddResourceSetMember(set, 41, 0));
    EXPECT_TRUE(t->AddResourceSetMember(set, 42, 0));
    EXPECT_EQ(set->members[0]->GetParent(), set->setFile);
    EXPECT_EQ(t->AcquireResourceSet(40, mode, 0), set);
    EXPECT_EQ(gFileManager->FileCount(), 3u);
    // The set was acquired twice, so this release drops no file; the next one drops 40, 41 and 42
    // together.
    t->ReleaseResourceSet(40, mode);
    EXPECT_EQ(gFileManager->FileCount(), 3u);
    t->ReleaseResourceSet(40, mode);
    EXPECT_EQ(gFileManager->FileCount(), 0u);
    EXPECT_EQ(t->FindResourceSet(40, mode), nullptr);
}

TEST_F(Registry, NodeFlagsSkipTickOrDrawAndIdsAreNotReused) {
    TaskBase* t = NewTask();
    const int32_t n0 = t->AddNode<CountNode>(nullptr, 0);
    const int32_t n1 = t->AddNode<CountNode>(nullptr, 1);
    const int32_t n2 = t->AddNode<CountNode>(nullptr, 2);
    t->FindNode(n0)->flags = TaskNode::kFlagSkipTick;
    t->FindNode(n1)->flags = TaskNode::kFlagSkipDraw;
    t->FindNode(n2)->flags = TaskNode::kFlagSkipAll;
    t->TickNodes();
    t->DrawNodes(0);
    EXPECT_EQ(gNodeTicks[0], 0);
    EXPECT_EQ(gNodeDraws[0], 1);
    EXPECT_EQ(gNodeTicks[1], 1);
    EXPECT_EQ(gNodeDraws[1], 0);
    EXPECT_EQ(gNodeTicks[2] + gNodeDraws[2], 0);
    t->DestroyNode(n1);
    EXPECT_EQ(t->FindNode(n1), nullptr);
    // n1 is gone, yet the next id follows n2, the highest given, so an old id kept by a caller
    // cannot find a newer node.
    EXPECT_EQ(t->AddNode<CountNode>(nullptr, 0), n2 + 1);
}

}  // namespace
