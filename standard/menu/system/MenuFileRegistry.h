#pragma once
// A whole data file of an id taken through a task's reference-counted registry for a heap (the
// screens' one acquire sequence, ScreenAcquireFile): a registered entry gains a reference, else
// the file is loaded and entered with one. Released again with MenuReleaseFile, which drops the
// reference (and the file at zero) and clears the caller's pointer. Without a task nothing is
// taken.
// Module of the start and system menus; it uses the screen framework's resources.
#include <cstdint>

#include "standard/ui/ScreenResources.h"

inline FileBase* MenuAcquireFile(TaskBase* task, int32_t id, CHeap* heap) {
    return task != nullptr ? ScreenAcquireFile(task, id, heap) : nullptr;
}

inline void MenuReleaseFile(TaskBase* task, FileBase*& file) {
    if (task != nullptr) {
        ScreenReleaseResource(task, file);
    }
    file = nullptr;
}
