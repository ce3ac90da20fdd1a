/*
 * Runs the shared bookkeeping of a task: its nodes, its child tasks and the files it holds through
 * counted records. Acquire calls look a record up by id and heap and load only when none exists;
 * release calls count down and free at zero. A resource set owns no files itself, since its file
 * and members sit in the ordinary resource list and the set keeps pointers to them. Deletion can
 * start with RequestDelete, which takes the task off its lists and queues it. Shutdown then clears
 * children and nodes before calling Term, and the destructor releases whatever records remain.
 */
#include "standard/app/TaskBase.h"

#include "standard/app/TaskManager.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

TaskBase::TaskBase(int32_t row_, int32_t argument_, int32_t priorityList_, CHeap* workHeap_,
                   int32_t creatorRow, int32_t creatorArgument)
    : row(row_), argument(argument_), priorityList(priorityList_), workHeap(workHeap_) {
    // Registration happens while only the base part exists, so a virtual call made on the task
    // from here would not reach the derived class. Without a manager the task is built
    // unregistered.
    if (gTaskManager != nullptr) {
        gTaskManager->Register(this, creatorRow, creatorArgument);
    }
}

TaskBase::~TaskBase() {
    // Every registered resource is released once, whatever its count.
    while (resources.first != nullptr) {
        ResourceRecord* r = resources.first->Get<ResourceRecord>();
        r->link.Unlink();
        FileRelease(r->file);
        HeapScope scope(r->heap);
        delete r;
    }
    // Only the set records go here. Their files were released through the resource records above,
    // so releasing them per member would do it twice.
    while (resourceSets.first != nullptr) {
        ResourceSetRecord* s = resourceSets.first->Get<ResourceSetRecord>();
        s->link.Unlink();
        HeapScope scope(s->heap);
        delete s;
    }
    // Children are cut loose, not deleted; destroying them is the work of Shutdown.
    while (children.first != nullptr) {
        children.first->Unlink();
    }
    if (gTaskManager != nullptr) {
        gTaskManager->OnTaskUnlinking(this);
    }
    childLink.Unlink();
    priorityLink.Unlink();
    newLink.Unlink();
    deleteLink.Unlink();
}

TaskNode* TaskBase::FindNode(int32_t id) const {
    for (ListLink* l = nodes.first; l != nullptr; l = l->next) {
        if (l->Get<TaskNode>()->nodeId == id) {
            return l->Get<TaskNode>();
        }
    }
    return nullptr;
}

void TaskBase::DestroyNode(int32_t id) {
    // With duplicate ids only the first match in list order is destroyed.
    if (TaskNode* n = FindNode(id)) {
        DestroyNodeObject(n);
    }
}

void TaskBase::DestroyNodeObject(TaskNode* node) {
    if (node == nullptr) {
        return;
    }
    node->Detach();
    // The scope takes the heap from the node while it still exists and stays open across the
    // delete.
    HeapScope scope(node->heap);
    delete node;
}

void TaskBase::TickNodes() {
    for (ListLink* l = nodes.first; l != nullptr;) {
        TaskNode* n = l->Get<TaskNode>();
        // The next link is read before Tick so that a node may destroy itself there. This does not
        // cover a Tick that destroys the node after it.
        l = l->next;
        if ((n->flags & (TaskNode::kFlagSkipAll | TaskNode::kFlagSkipTick)) == 0) {
            n->timeScale = timeScale;
            n->timeScaleSq = timeScaleSq;
            n->Tick();
        }
    }
}

void TaskBase::DrawNodes(int sceneSlot) {
    for (ListLink* l = nodes.first; l != nullptr;) {
        TaskNode* n = l->Get<TaskNode>();
        l = l->next;
        if ((n->flags & (TaskNode::kFlagSkipAll | TaskNode::kFlagSkipDraw)) == 0) {
            n->Draw(sceneSlot);
        }
    }
}

ResourceRecord* TaskBase::FindResource(int32_t id, const CHeap* heap) const {
    for (ListLink* l = resources.first; l != nullptr; l = l->next) {
        ResourceRecord* r = l->Get<ResourceRecord>();
        // Id and heap together form the key, so the same id on two heaps gives two records and two
        // loads.
        if (r->id == id && r->heap == heap) {
            return r;
        }
    }
    return nullptr;
}

namespace {

FileBase* AcquireRecord(IntrusiveList& resources, ResourceRecord* found, int32_t id, CHeap* heap,
                        FileBase* (*load)(FileBase*, int32_t, CHeap*, uint32_t),
                        uint32_t loadFlags) {
    // On a hit the loader and flags are ignored: the caller gets the file as it was first loaded,
    // even if that was through the other acquire method.
    if (ResourceRecord* r = found) {
        ++r->count;
        return r->file;
    }
    ResourceRecord* r = nullptr;
    {
        // The inner block closes the heap scope before the loader runs; the loader gets the heap
        // as an argument instead.
        HeapScope scope(heap);
        r = new ResourceRecord;
    }
    if (r == nullptr) {
        return nullptr;
    }
    r->id = id;
    r->heap = heap;
    r->count = 1;
    r->file = load(nullptr, id, heap, loadFlags);
    resources.Append(&r->link, r);
    return r->file;
}

}  // namespace

FileBase* TaskBase::AcquireResource(int32_t id, CHeap* heap, uint32_t loadFlags) {
    return AcquireRecord(resources, FindResource(id, heap), id, heap, QlvManager::LoadPack,
                         loadFlags);
}

FileBase* TaskBase::AcquireFileResource(int32_t id, CHeap* heap, uint32_t loadFlags) {
    return AcquireRecord(resources, FindResource(id, heap), id, heap, QlvManager::LoadFile,
                         loadFlags);
}

void TaskBase::ReleaseResource(FileBase* file) {
    for (ListLink* l = resources.first; l != nullptr; l = l->next) {
        ResourceRecord* r = l->Get<ResourceRecord>();
        if (r->file != file) {
            continue;
        }
        // A file acquired twice has count 2: the first release leaves 1 and keeps it, the second
        // reaches 0 and frees file and record.
        if (--r->count <= 0) {
            FileRelease(r->file);
            r->link.Unlink();
            HeapScope scope(r->heap);
            delete r;
        }
        // Leaving at once matters, because l lies inside the record that may just have been
        // deleted.
        return;
    }
}

ResourceSetRecord* TaskBase::FindResourceSet(int32_t id, const CHeap* heap) const {
    for (ListLink* l = resourceSets.first; l != nullptr; l = l->next) {
        ResourceSetRecord* s = l->Get<ResourceSetRecord>();
        if (s->id == id && s->heap == heap) {
            return s;
        }
    }
    return nullptr;
}

ResourceSetRecord* TaskBase::AcquireResourceSet(int32_t id, CHeap* heap, uint32_t loadFlags) {
    if (ResourceSetRecord* s = FindResourceSet(id, heap)) {
        // A set found again still has its members listed, so adding them once more would take
        // further slots.
        ++s->count;
        return s;
    }
    ResourceSetRecord* s = nullptr;
    {
        HeapScope scope(heap);
        s = new ResourceSetRecord;
    }
    if (s == nullptr) {
        return nullptr;
    }
    // The set takes one reference on its file however often the set itself is acquired; later
    // calls raise only the set's own count.
    if (ResourceRecord* r = FindResource(id, heap)) {
        ++r->count;
        s->setFile = r->file;
    } else {
        ResourceRecord* nr = nullptr;
        {
            HeapScope scope(heap);
            nr = new ResourceRecord;
        }
        if (nr != nullptr) {
            nr->id = id;
            nr->heap = heap;
            nr->count = 1;
            nr->file = QlvManager::LoadSetPack(nullptr, id, heap, loadFlags);
            resources.Append(&nr->link, nr);
            s->setFile = nr->file;
        }
    }
    s->heap = heap;
    s->id = id;
    s->memberCount = 0;
    s->count = 1;
    resourceSets.Append(&s->link, s);
    return s;
}

bool TaskBase::AddResourceSetMember(ResourceSetRecord* set, int32_t memberId, uint32_t loadFlags,
                                    bool layoutPack) {
    if (set == nullptr || set->memberCount >= ResourceSetRecord::kMaxMembers) {
        return false;
    }
    // No existing record is looked up, so adding the same id twice loads it twice under separate
    // records.
    ResourceRecord* r = nullptr;
    {
        HeapScope scope(set->heap);
        r = new ResourceRecord;
    }
    if (r == nullptr) {
        return false;
    }
    r->id = memberId;
    r->heap = set->heap;
    r->count = 1;
    r->file = layoutPack ? QlvManager::LoadPack(set->setFile, memberId, set->heap, loadFlags)
                         : QlvManager::LoadFile(set->setFile, memberId, set->heap, loadFlags);
    resources.Append(&r->link, r);
    set->members[set->memberCount++] = r->file;
    // True means that a slot was taken; it does not report whether the load gave a file.
    return true;
}

void TaskBase::ReleaseResourceSet(int32_t id, const CHeap* heap) {
    ResourceSetRecord* s = FindResourceSet(id, heap);
    if (s == nullptr || --s->count > 0) {
        return;
    }
    // Reached only on the last release. Each member and the set file give back the single
    // reference taken for the set.
    for (uint32_t i = 0; i < s->memberCount; ++i) {
        ReleaseResource(s->members[i]);
    }
    ReleaseResource(s->setFile);
    s->link.Unlink();
    HeapScope scope(s->heap);
    delete s;
}

void TaskBase::RequestDelete() {
    // A queued task has left the priority list, so a second request does nothing.
    if (!priorityLink.Linked() || gTaskManager == nullptr) {
        return;
    }
    for (ListLink* l = children.first; l != nullptr; l = l->next) {
        // Children go first, so they are queued ahead of their parent. The walk relies on the
        // child keeping its childLink, which this method does not unlink.
        l->Get<TaskBase>()->RequestDelete();
    }
    children.Clear();
    gTaskManager->OnTaskUnlinking(this);
    newLink.Unlink();
    priorityLink.Unlink();
    gTaskManager->QueueDelete(this);
}

void TaskBase::Shutdown() {
    while (children.first != nullptr) {
        TaskBase* child = children.first->Get<TaskBase>();
        // Unlinking before the destroy moves the loop on even when there is no manager.
        children.first->Unlink();
        if (gTaskManager != nullptr) {
            gTaskManager->DestroyTask(child);
        }
    }
    while (nodes.first != nullptr) {
        DestroyNodeObject(nodes.first->Get<TaskNode>());
    }
    // Term runs after children and nodes are gone but while resources are still held. It must be
    // called from here, as the base destructor could no longer reach a derived override.
    Term();
    if (gTaskManager != nullptr) {
        gTaskManager->OnTaskUnlinking(this);
    }
    newLink.Unlink();
    priorityLink.Unlink();
    deleteLink.Unlink();
}
