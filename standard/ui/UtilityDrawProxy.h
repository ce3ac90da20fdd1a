#pragma once
// The scene object through which a system utility's screen draws: it holds an object and a sort
// key and, when the scene draws it, runs the held object's draw between the GE frame manager's
// foreign-draw calls (the GE work in flight finished and the sprite batch suspended before, the
// batch reset after), so the utility's own drawing never meets an open batch.
// Module of the screen framework; the application gives the frame manager's two calls.
#include <cstdint>

#include "standard/core/MemoryManager.h"
#include "standard/ui/QlvSprite.h"
#include "standard/ui/SceneObject.h"

// The frame manager's begin and end of a foreign draw; without them the proxy only suspends and
// resets the shared sprite batch.
void UtilityForeignDrawSetHooks(void (*begin)(), void (*end)());

class UtilityDrawProxy : public SceneObject {
  public:
    DECLARE_HEAP_ALLOCATED
    UtilityDrawProxy(int layer, AttachedDrawable* object) : SceneObject(layer), object_(object) {}
    uint32_t GetSortKey() const override { return key_; }
    void SetSortKey(uint32_t key) { key_ = key; }
    AttachedDrawable* GetObject() const { return object_; }
    void Draw() override;

  private:
    AttachedDrawable* object_;
    uint32_t key_ = 0;
};
