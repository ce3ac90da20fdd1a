/*
 * Routes each acquire and release through the installed hook, or directly to the layout manager
 * and file layer without one. Install the hooks before the first acquire, so that a file is
 * released by the side that supplied it.
 */
#include "standard/ui/ScreenResources.h"

#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

namespace {

ScreenResourceHooks gHooks;

}  // namespace

void ScreenResourcesSetHooks(const ScreenResourceHooks& hooks) {
    gHooks = hooks;
}

FileBase* ScreenAcquirePack(TaskBase* task, int32_t id, CHeap* heap, uint32_t flags) {
    if (gHooks.acquirePack != nullptr) {
        return gHooks.acquirePack(task, id, heap, flags);
    }
    // The task plays no part here: null is passed in its place.
    return QlvManager::LoadPack(nullptr, id, heap, flags);
}

FileBase* ScreenAcquireFile(TaskBase* task, int32_t id, CHeap* heap) {
    if (gHooks.acquireFile != nullptr) {
        return gHooks.acquireFile(task, id, heap, 0);
    }
    return QlvManager::LoadFile(nullptr, id, heap, 0);
}

void ScreenReleaseResource(TaskBase* task, FileBase* file) {
    if (file == nullptr) {
        return;
    }
    if (gHooks.release != nullptr) {
        gHooks.release(task, file);
        return;
    }
    FileRelease(file);
}
