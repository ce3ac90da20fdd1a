#pragma once
// The loaders of event-script files: the file path of the id, the installed copy's name (12
// characters), size and digest entry with flag 0x40000 while installed data is used, an
// EventScriptFile on the heap registered with the file manager under the parent. The shared
// form reads into the caller's buffer (flag 0x20000) and allocates nothing for the data.
// Module of the event menus.
#include <cstdint>

class CHeap;
class EventScriptFile;
class FileBase;
class TaskBase;

EventScriptFile* LoadEventScript(FileBase* parent, int32_t id, CHeap* heap, uint32_t flags);
EventScriptFile* LoadEventScriptShared(FileBase* parent, int32_t id, void* buffer, CHeap* heap,
                                       uint32_t flags);
// The event-script file of an id in the task's registry (one more reference), else loaded and
// registered. Null when the registry holds another kind of file for the id.
EventScriptFile* AcquireEventScript(TaskBase* task, int32_t id, CHeap* heap);
