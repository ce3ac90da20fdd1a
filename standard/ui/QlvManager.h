#pragma once
// File-object creators of the layout manager that the task resource registry uses: a pack file
// of a file id on a heap, registered with the file manager.
// Module of the screen framework; it may use the application frame, the system services and wq.
#include <cstdint>

class CHeap;
class FileBase;

class QlvManager {
  public:
    static FileBase* LoadPack(FileBase* source, int32_t id, CHeap* heap, uint32_t loadFlags);
    static FileBase* LoadSetPack(FileBase* parent, int32_t id, CHeap* heap, uint32_t loadFlags);
};
