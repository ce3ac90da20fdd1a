#pragma once
// FileManager: the registry of all file objects and the owner of the load queue. Its pump
// (once a frame) steps at most one unfinished file, the head of the queue, and drops finished
// files from it at once. It also keeps the installed-data mode, the memory-stick watch and the
// preload list, and tells the player once when an installed copy cannot be used.
// Module of the system services; it may use the program core (heaps, lists), the file device
// and the file objects; the system text dialog comes through a hook the application installs.
#include <cstdint>

#include "standard/core/AppGlobals.h"
#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class FileBase;
class FileDevice;

class FileManager {
  public:
    DECLARE_HEAP_ALLOCATED

    // Creation clears the shared check buffers.
    FileManager();
    virtual ~FileManager();
    void Init() {}
    void Term();

    void AddFile(FileBase* parent, FileBase* file);
    void Queue(FileBase* file, bool front);
    // Out of the registry and the queue, children released, out of the parent's children.
    void Unlink(FileBase* file);
    void RemoveFile(FileBase* file) { Unlink(file); }
    FileBase* FindByPath(const char* path) const;
    FileBase* FindById(int32_t fileId) const;
    void AddPreload(FileBase* file);
    void ReleasePreloads();
    bool ArePreloadsLoaded() const;
    void CancelInstalledLoads();
    // The per-frame pump.
    void Update();
    void ReleaseAll();

    size_t FileCount() const { return registry_.Count(); }
    size_t QueueCount() const { return queue_.Count(); }
    FileBase* QueueHead() const;

    // The disc callback's changed flag, cleared by the pump (null: none).
    static void SetDiscChangedFlag(volatile int32_t* flag);
    // The system text dialog that tells the player an installed copy cannot be used (the task
    // manager's; nothing is shown without one).
    static void SetTextDialog(void (*show)(const char* text, int32_t keepMemory, uint32_t options));

  private:
    IntrusiveList registry_;
    IntrusiveList queue_;
    IntrusiveList preloads_;
};

FileBase* FileFindByPath(const char* path);
FileBase* FileGetById(int32_t fileId);
// The bytes of the registered file of an id once it is loaded; false (null, 0) while it is
// absent, loading or empty.
bool FileLoadedData(int32_t fileId, const void** data, uint32_t* size);
int32_t FileSizeById(int32_t fileId);
void FileSetInstalledDataMode(int32_t value);
int32_t FileIsInstalledDataMode();
void FileSetStickWatch(int32_t state);
bool FileIsStickWatched();
int32_t FileGetStickWatch();
void FileStickRemoved();
void FileStickInserted();
int32_t FileTakeReloadRequest();
int32_t FileGetReloadRequest();

// The message shown once when an installed copy cannot be used.
extern const char* const kFileInstallFailedText1;
extern const char* const kFileInstallFailedText2;
