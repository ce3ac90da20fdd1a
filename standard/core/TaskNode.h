#pragma once
// TaskNode: the base of everything a task owns and draws (screens and their parts), ticked
// after its task's update and drawn after its task's draw. Here at the bottom, so that the
// screens of the screen framework (below the application, whose tasks own them) can derive
// from it.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class TaskBase;

class TaskNode {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr uint32_t kFlagSkipAll = 1u << 0;
    static constexpr uint32_t kFlagSkipTick = 1u << 1;
    static constexpr uint32_t kFlagSkipDraw = 1u << 2;

    TaskNode(TaskBase* owner_, int32_t id, CHeap* heap_) : nodeId(id), owner(owner_), heap(heap_) {}
    virtual ~TaskNode() { link.Unlink(); }
    virtual void Create() {}
    virtual void Destroy() {}
    virtual void Tick() {}
    virtual void Draw(int /*sceneSlot*/) {}
    virtual void Spare() {}

    // Destroy(), then out of the owner's node list.
    void Detach() {
        Destroy();
        link.Unlink();
    }

    int32_t nodeId;
    uint32_t flags = 0;
    float timeScale = 1.0f;
    float timeScaleSq = 1.0f;
    TaskBase* owner;
    CHeap* heap;
    ListLink link;
};
