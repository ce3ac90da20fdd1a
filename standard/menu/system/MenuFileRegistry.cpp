/*
 * Shares one loaded file between the users of a task. The registry is searched before anything is
 * loaded, so a repeated request for the same id and heap returns the same pointer, and each
 * acquire needs its own release.
 */
#include "standard/menu/system/MenuFileRegistry.h"

#include "standard/app/TaskBase.h"
#include "standard/sys/FileBase.h"
#include "standard/ui/QlvManager.h"

FileBase* MenuAcquireFile(TaskBase* task, int32_t id, CHeap* heap) {
    if (task == nullptr) {
        return nullptr;
    }
    if (ResourceRecord* r = task->FindResource(id, heap)) {
        ++r->count;
        return r->file;
    }
    HeapScope scope(heap);
    FileBase* file = QlvManager::LoadFile(nullptr, id, heap, 0);
    auto* r = new ResourceRecord;
    if (r == nullptr) {
        FileRelease(file);
        return nullptr;
    }
    r->id = id;
    r->heap = heap;
    r->count = 1;
    r->file = file;
    task->resources.Append(&r->link, r);
    return file;
}

void MenuReleaseFile(TaskBase* task, FileBase*& file) {
    if (task != nullptr && file != nullptr) {
        task->ReleaseResource(file);
    }
    // Cleared even without a task, so releasing the same variable twice is harmless.
    file = nullptr;
}
