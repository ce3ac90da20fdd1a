#pragma once
// TaskDrawHook: a scene object that calls its task's scene-draw operation from inside the scene
// draw, at a chosen place of its layer (the sort key), so a task can step a system utility
// after everything else of the frame has been drawn.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/SceneObject.h"

class TaskBase;

class TaskDrawHook : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    TaskDrawHook(int layer, TaskBase* task) : SceneObject(layer), task_(task) {}
    void SetSortKey(uint32_t key) { sortKey_ = key; }
    uint32_t GetSortKey() const override { return sortKey_; }
    void Draw() override;

  private:
    TaskBase* task_;
    uint32_t sortKey_ = 0;
};
