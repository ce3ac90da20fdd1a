#pragma once
// File objects of the file layer: a file by id on a heap with its load state, released through
// FileRelease; and the FileManager that holds the registered files and steps their loads.
// Module of the system services; it may use the application frame (heaps, lists).
#include <cstdint>

#include "standard/app/IntrusiveList.h"
#include "standard/app/MemoryManager.h"

class FileBase {
  public:
    DECLARE_HEAP_ALLOCATED

    enum State : int32_t { kQueued = 0, kLoading = 1, kLoaded = 2, kFailed = 3 };

    FileBase(int32_t id, CHeap* heap, uint32_t loadFlags, FileBase* source);
    virtual ~FileBase();

    virtual bool IsLoaded() const { return state_ == kLoaded; }
    // One step of the load; the base kind has no data source and stays queued.
    virtual void Step() {}

    int32_t GetId() const { return id_; }
    CHeap* GetHeap() const { return heap_; }
    uint32_t GetLoadFlags() const { return loadFlags_; }
    FileBase* GetSource() const { return source_; }
    int32_t GetState() const { return state_; }

    ListLink managerLink;

  protected:
    int32_t state_ = kQueued;

  private:
    int32_t id_;
    CHeap* heap_;
    uint32_t loadFlags_;
    FileBase* source_;
};

// Unregisters the file from the file manager and deletes it on its heap; null is ignored.
void FileRelease(FileBase* file);

class FileManager {
  public:
    DECLARE_HEAP_ALLOCATED

    FileManager();
    virtual ~FileManager();
    void Init() {}
    void Term();
    // Registers a file (the parent is the file it is read from, or null).
    void AddFile(FileBase* parent, FileBase* file);
    void RemoveFile(FileBase* file);
    // One step of the load queue: the first registered file that is not loaded or failed.
    void Update();
    // Releases every registered file.
    void ReleaseAll();
    size_t FileCount() const { return files_.Count(); }

  private:
    IntrusiveList files_;
};
