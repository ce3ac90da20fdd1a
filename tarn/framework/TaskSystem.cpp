/*
 * Walks the task tree once per phase and deletes killed subtrees. Each walk picks a pair of hooks,
 * a skip bit for the task's own hooks and a no-descend bit for its children, then recurses through
 * the sibling lists. In a deferred system new tasks wait on the pending list, which Cleanup and
 * the destructor empty, so a task joins the walks only after the next Cleanup. Deletion happens in
 * Cleanup, not during a walk, which lets hooks kill tasks while the lists are being followed.
 */
#include "tarn/framework/TaskSystem.h"

#include "tarn/framework/Task.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

void* TaskSystem::operator new(size_t size) noexcept {
    if (size > 0xFFFFFFF0u)
        return nullptr;
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void TaskSystem::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

TaskSystem::TaskSystem(int deferred) : tag_(YqMakeTag("BASE")), deferred_(deferred) {
    creator_ = YQ_CALLER();
}

TaskSystem::~TaskSystem() {
    // Pending tasks cannot be reached from root_, so they are linked first or the deletion below
    // would miss them.
    flushPending();
    for (Task* t = root_; t; t = t->nextSibling_)
        if (!(t->flags_ & Task::kKilled))
            t->Kill();
    while (root_) {
        Task* t = root_;
        if (!(t->flags_ & Task::kKilled))
            t->Kill();
        delete t;
    }
    YqWriteTag(&tag_, kYqTagDead);
}

// Appends a task to its parent's children (or the top level); under a killed parent the task
// is killed first.
void TaskSystem::linkTask(Task* t) {
    Task* parent = t->parent_;
    // The constructor refuses a parent that is already killed; this catches one killed between the
    // child's creation and the flush.
    if (parent && (parent->flags_ & Task::kKilled))
        t->Kill();
    Task** slot = parent ? &parent->firstChild_ : &root_;
    Task* prev = parent;  // a first child links back to its parent; a first top-level task to 0
    while (*slot) {
        prev = *slot;
        slot = &(*slot)->nextSibling_;
    }
    *slot = t;
    t->prevLink_ = prev;
    t->nextSibling_ = nullptr;
}

void TaskSystem::flushPending() {
    if (!pending_)
        return;
    // The list holds the newest first: link in creation order.
    Task* reversed = nullptr;
    // Tasks created as A, B, C wait as C, B, A and leave this loop as A, B, C, so a parent is
    // linked before its children and siblings run in creation order.
    while (pending_) {
        Task* t = pending_;
        pending_ = t->nextSibling_;
        t->nextSibling_ = reversed;
        reversed = t;
    }
    YqSynchLock lock(lock_);
    while (reversed) {
        Task* t = reversed;
        // Must be read before linkTask, which resets nextSibling_ to null.
        reversed = t->nextSibling_;
        t->flags_ &= ~Task::kPending;
        linkTask(t);
    }
}

void TaskSystem::walkList(Task* first, Walk walk) {
    uint32_t skip = 0, descend = 0;
    void (Task::*begin)() = nullptr;
    void (Task::*end)() = nullptr;
    switch (walk) {
        case Walk::Phase1:
            skip = Task::kSkipPhase1;
            descend = Task::kNoDescendPhase1;
            begin = &Task::Phase1Begin;
            end = &Task::Phase1End;
            break;
        case Walk::Phase2:
            skip = Task::kSkipPhase2;
            descend = Task::kNoDescendPhase2;
            begin = &Task::Phase2Begin;
            end = &Task::Phase2End;
            break;
        case Walk::Phase4:
            skip = Task::kSkipPhase4;
            descend = Task::kNoDescendPhase4;
            begin = &Task::Phase4Begin;
            end = &Task::Phase4End;
            break;
        case Walk::Draw:
            skip = Task::kSkipDraw;
            descend = Task::kNoDescendDraw;
            begin = &Task::DrawBegin;
            end = &Task::DrawEnd;
            break;
        case Walk::DebugUpdate:
            skip = Task::kSkipDerivedA;
            descend = Task::kNoDescendDebugUpdate;
            begin = &Task::DebugUpdateBegin;
            end = &Task::DebugUpdateEnd;
            break;
        case Walk::DebugDraw:
            skip = Task::kSkipDerivedB;
            descend = Task::kNoDescendDebugDraw;
            begin = &Task::DebugDrawBegin;
            end = &Task::DebugDrawEnd;
            break;
    }
    // A drawing task's hooks run with kSkipDraw set; its own setting of the bit comes back after.
    auto call = [walk](Task* t, void (Task::*hook)()) {
        if (walk != Walk::Draw) {
            (t->*hook)();
            return;
        }
        const uint32_t before = t->flags_ & Task::kSkipDraw;
        t->flags_ |= Task::kSkipDraw;
        (t->*hook)();
        // A change the hook itself makes to kSkipDraw is lost here; its changes to other flags
        // stay.
        t->flags_ = (t->flags_ & ~Task::kSkipDraw) | before;
    };
    // The next sibling is read after the hooks, so a hook may kill its task but must not delete
    // it. A task linked to the end of this list during the walk is still reached by it.
    for (Task* t = first; t; t = t->nextSibling_) {
        ++visitCount_;
        const uint32_t f = t->flags_;
        if (f & Task::kKilled)
            continue;
        // Decided once, before the begin hook: changing the skip bit in that hook does not affect
        // the end hook. Being killed does, and it also keeps the walk from the children.
        const bool run = !(f & skip);
        if (run)
            call(t, begin);
        if (t->firstChild_ && !(t->flags_ & (Task::kKilled | descend)))
            walkList(t->firstChild_, walk);
        if (run && !(t->flags_ & Task::kKilled))
            call(t, end);
    }
}

void TaskSystem::runWalk(Walk walk, int phase) {
    if (!root_)
        return;
    currentPhase_ = phase;
    visitCount_ = 0;
    walkList(root_, walk);
    currentPhase_ = 0;
}

void TaskSystem::RunPhase1() {
    runWalk(Walk::Phase1, 1);
}
void TaskSystem::RunPhase2() {
    runWalk(Walk::Phase2, 2);
}
void TaskSystem::RunPhase4() {
    runWalk(Walk::Phase4, 4);
}
void TaskSystem::RunDebugUpdate() {
    runWalk(Walk::DebugUpdate, 6);
}
void TaskSystem::RunDebugDraw() {
    runWalk(Walk::DebugDraw, 7);
}
void TaskSystem::RunDraw() {
    runWalk(Walk::Draw, 5);
}

// Asks the task, then its descendants, and stops at the first refusal. One refusing grandchild
// keeps the whole killed subtree, and the question is put again at the next Cleanup, so CanDelete
// must allow repeated calls.
bool TaskSystem::canDeleteTree(Task* t) {
    if (!t->CanDelete())
        return false;
    for (Task* c = t->firstChild_; c; c = c->nextSibling_)
        if (!canDeleteTree(c))
            return false;
    return true;
}

void TaskSystem::cleanList(Task* first) {
    Task* t = first;
    while (t) {
        ++visitCount_;
        if ((t->flags_ & Task::kKillRequested) && !(t->flags_ & Task::kKilled))
            t->Kill();
        if (!(t->flags_ & Task::kKilled)) {
            if (t->firstChild_)
                cleanList(t->firstChild_);
            t = t->nextSibling_;
            continue;
        }
        // Saved now because t may be freed. A killed task's children are not cleaned separately:
        // one that agrees still waits for a sibling that refuses.
        Task* next = t->nextSibling_;
        if (canDeleteTree(t))
            delete t;
        t = next;
    }
}

void TaskSystem::Cleanup() {
    flushPending();
    if (!root_)
        return;
    currentPhase_ = 6;
    visitCount_ = 0;
    cleanList(root_);
    currentPhase_ = 0;
}

int TaskSystem::GetPerformanceSize() {
    YqPrintf("[TaskSystem] Performance Count Switch is disabled.\n");
    return 0;
}

int TaskSystem::DumpPerformance(void*) {
    YqPrintf("[TaskSystem] Performance Count Switch is disabled.\n");
    return 0;
}

// Touches the status word only. Walks and cleanup test flags_, so a finished task goes on running
// until it is killed.
void TaskSystem::MarkFinished(Task* task) {
    if (task)
        task->status_ |= Task::kStatusFinished;
}
