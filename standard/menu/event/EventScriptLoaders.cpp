/*
 * Loads event-script files in two ways. LoadEventScript and LoadEventScriptShared make a new file
 * object on each call, while AcquireEventScript shares one object per id through the task's
 * resource records and counts its users. An id without a record goes through LoadEventScript to
 * Load, which creates the object and registers it with the file manager.
 */
#include "standard/menu/event/EventScriptLoaders.h"

#include <cstdio>

#include "standard/app/TaskBase.h"
#include "standard/core/AppGlobals.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/EventScriptFile.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

EventScriptFile* Load(FileBase* parent, int32_t id, void* buffer, CHeap* heap, uint32_t flags) {
    char path[kFileIdPathSize];
    FilePathById(path, id);
    InstallFileInfo info;
    const bool installed = FileIsInstalledDataMode() != 0 && InstallTableGetFile(id, &info);
    if (installed) {
        // Has to be set before the init calls below, which receive the flags; the name, size and
        // digest follow once the object exists.
        flags |= FileBase::kFlagInstalled;
    }
    EventScriptFile* file;
    {
        // This scope ends before AddFile, so it covers only the allocation and the init.
        HeapScope scope(heap);
        file = new EventScriptFile;
        if (file != nullptr) {
            if (buffer != nullptr) {
                file->InitByPathInto(path, buffer, heap, flags);
            } else {
                file->InitByPath(path, heap, flags);
            }
        }
    }
    if (file == nullptr) {
        return nullptr;
    }
    if (gFileManager != nullptr) {
        gFileManager->AddFile(parent, file);
    }
    if (installed) {
        file->SetInstalled(info.name, info.size, info.digest);
    }
    return file;
}

}  // namespace

EventScriptFile* LoadEventScript(FileBase* parent, int32_t id, CHeap* heap, uint32_t flags) {
    return Load(parent, id, nullptr, heap, flags);
}

EventScriptFile* LoadEventScriptShared(FileBase* parent, int32_t id, void* buffer, CHeap* heap,
                                       uint32_t flags) {
    return Load(parent, id, buffer, heap, flags);
}

EventScriptFile* AcquireEventScript(TaskBase* task, int32_t id, CHeap* heap) {
    if (task == nullptr) {
        return nullptr;
    }
    if (ResourceRecord* r = task->FindResource(id, heap)) {
        auto* file = dynamic_cast<EventScriptFile*>(r->file);
        if (file == nullptr) {
            static bool logged = false;
            if (!logged) {
                // Logged once per run, whichever id clashes first; later clashes return null
                // silently.
                logged = true;
                std::fprintf(stderr, "AcquireEventScript: file %d is registered as another kind\n",
                             static_cast<int>(id));
            }
            return nullptr;
        }
        // The same object is handed out again: the first acquire leaves the count at 1, the second
        // makes it 2.
        ++r->count;
        return file;
    }
    ResourceRecord* record = nullptr;
    {
        HeapScope scope(heap);
        // Allocated before the load, so a failure here leaves no loaded file without a record.
        record = new ResourceRecord;
    }
    if (record == nullptr) {
        return nullptr;
    }
    EventScriptFile* file = LoadEventScript(nullptr, id, heap, 0);
    record->id = id;
    record->heap = heap;
    record->count = 1;
    record->file = file;
    task->resources.Append(&record->link, record);
    return file;
}
