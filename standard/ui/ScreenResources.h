#pragma once
// The resource registry of a screen's owner task as the screens see it: a pack or a whole data
// file taken by id (a found registry entry gains a reference; otherwise the file is loaded and
// entered with one reference) and a reference dropped again. The application installs the
// registry side (which also serves screens without an owner task); without it the file is
// loaded and released on its own.
// Module of the screen framework; it uses the file layer and the layout manager.
#include <cstdint>

class CHeap;
class FileBase;
class TaskBase;

struct ScreenResourceHooks {
    FileBase* (*acquirePack)(TaskBase* task, int32_t id, CHeap* heap, uint32_t flags) = nullptr;
    FileBase* (*acquireFile)(TaskBase* task, int32_t id, CHeap* heap, uint32_t flags) = nullptr;
    void (*release)(TaskBase* task, FileBase* file) = nullptr;
};
void ScreenResourcesSetHooks(const ScreenResourceHooks& hooks);

// The layout pack of an id, from the task's registry.
FileBase* ScreenAcquirePack(TaskBase* task, int32_t id, CHeap* heap, uint32_t flags = 0);
// A whole data file of an id (an image archive), from the task's registry.
FileBase* ScreenAcquireFile(TaskBase* task, int32_t id, CHeap* heap);
// Drops the reference; null is ignored.
void ScreenReleaseResource(TaskBase* task, FileBase* file);
