/*
 * Places tasks in their system's tree, marks them killed and takes them out again on deletion. A
 * constructor given a usable parent or system ends in link(), which puts the task straight into
 * the tree or on the pending list; the destructor deletes the children first, then undoes
 * whichever link was made. Kill only sets a bit: the memory goes when the system's cleanup or
 * destructor deletes the task.
 */
#include "tarn/framework/Task.h"

#include "tarn/framework/TaskSystem.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqTag.h"

void* Task::operator new(size_t size) noexcept {
    // The heap call takes 32 bits: without this test a 64-bit size of 0x100000010 would be cut to
    // 0x10.
    if (size > 0xFFFFFFF0u)
        return nullptr;
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void Task::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

Task::Task(TaskSystem* system) : tag_(YqMakeTag("TASK")) {
    creator_ = YQ_CALLER();
    if (!system) {
        YqLogWrite("task system must not be 0.\n", 2);
        flags_ |= kInertFlags;
        return;
    }
    system_ = system;
    link();
}

Task::Task(Task* parent) : tag_(YqMakeTag("TASK")) {
    creator_ = YQ_CALLER();
    parent_ = parent;
    if (!parent) {
        YqLogWrite("task parent must not be 0.\n", 2);
        flags_ |= kInertFlags;
        return;
    }
    // A refused task keeps parent_ but gets no system_, so it is in no list and its destructor
    // skips the unlinking.
    if (parent->flags_ & kKilled) {
        YqLogWrite("task parent must not be killed.\n", 2);
        flags_ |= kInertFlags;
        return;
    }
    system_ = parent->system_;
    if (!system_) {
        // The parent itself was never linked: this task stays out of every walk as well.
        YqLogWrite("task system must not be 0.\n", 2);
        flags_ |= kInertFlags;
        return;
    }
    link();
}

// Serial, count and linking under the system lock; then the new-task flags.
void Task::link() {
    TaskSystem* s = system_;
    {
        YqSynchLock lock(s->lock_);
        serial_ = ++s->serialCounter_;
        ++s->taskCount_;
        if (s->deferred_) {
            nextSibling_ = s->pending_;
            s->pending_ = this;
            flags_ |= kPending;
        } else {
            s->linkTask(this);
        }
    }
    // Walks pass over a new task's own hooks until the matching skip bit is cleared, but still
    // visit its children.
    flags_ |= kNewTaskFlags;
}

Task::~Task() {
    // Each child unlinks itself as it dies, which moves firstChild_ on to the next sibling.
    while (firstChild_)
        delete firstChild_;
    if (system_) {
        YqSynchLock lock(system_->lock_);
        unlink();
        --system_->taskCount_;
    }
    YqWriteTag(&tag_, kYqTagDead);
}

void Task::unlink() {
    TaskSystem* s = system_;
    if (flags_ & kPending) {
        // Still waiting to be linked: take it off the pending list.
        Task** p = &s->pending_;
        while (*p && *p != this)
            p = &(*p)->nextSibling_;
        if (*p)
            *p = nextSibling_;
        nextSibling_ = nullptr;
        flags_ &= ~kPending;
        return;
    }
    // Null marks the first top-level task; a first child points back to its parent instead.
    if (!prevLink_) {
        if (s->root_ == this)
            s->root_ = nextSibling_;
    } else if (parent_ && prevLink_ == parent_ && parent_->firstChild_ == this) {
        parent_->firstChild_ = nextSibling_;
    } else {
        prevLink_->nextSibling_ = nextSibling_;
    }
    if (nextSibling_)
        nextSibling_->prevLink_ = prevLink_;
    prevLink_ = nextSibling_ = nullptr;
}

void Task::Kill() {
    if (flags_ & kKilled)
        return;
    for (Task* c = firstChild_; c; c = c->nextSibling_)
        if (!(c->flags_ & kKilled))
            c->Kill();
    flags_ |= kKilled;
}

void Task::RequestKill() {
    flags_ |= kKillRequested;
}

void Task::KillChildren() {
    for (Task* c = firstChild_; c; c = c->nextSibling_)
        if (!(c->flags_ & kKilled))
            c->Kill();
}
