#pragma once
// Small helpers of the task rows that host screens and views: a node made by a maker and
// linked into its task, and the heap their views live on.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/ui/MenuScreen.h"

// Adds a node made by `make` with the task's next node id; -1 when none was made.
template <class Make>
int32_t AddMadeNode(TaskBase* task, CHeap* heap, Make make) {
    const int32_t id = task->nextNodeId;
    HeapScope scope(heap);
    MenuScreen* node = make(id);
    if (node == nullptr) {
        return -1;
    }
    ++task->nextNodeId;
    task->nodes.Append(&node->link, node);
    node->Create();
    return id;
}

// "MODE", or the work heap while there is none.
inline CHeap* ViewHeap(const TaskBase* task) {
    CHeap* mode = MemRootHeap(kHeapMode);
    return mode != nullptr ? mode : task->workHeap;
}
