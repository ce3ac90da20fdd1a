#pragma once
// A whole data file of an id taken through a task's reference-counted registry for a heap: a
// registered entry gains a reference, else the file is loaded and entered with one. Released
// again with MenuReleaseFile, which drops the reference (and the file at zero).
// Module of the start and system menus; it uses the task registry and the layout manager.
#include <cstdint>

class CHeap;
class FileBase;
class TaskBase;

FileBase* MenuAcquireFile(TaskBase* task, int32_t id, CHeap* heap);
void MenuReleaseFile(TaskBase* task, FileBase*& file);
