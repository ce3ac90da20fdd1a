#pragma once
// FileDevice: the one door of the file objects to the system's file I/O. It turns a relative
// data path into a full path under the current data root (disc, installed copy, game folder),
// starts asynchronous open, seek, read, write and close requests after a readiness test of
// the root's medium, and polls them into one result code: 0 pending, 1 done, 2 invalid handle,
// 3 failed. Synchronous variants serve the system font library's file callbacks.
// Module of the system services; it may use platform/io, platform/umd and platform/kernel.
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/core/MemoryManager.h"

constexpr int32_t kFileRootDisc = 0;
constexpr int32_t kFileRootInstalled = 1;
constexpr int32_t kFileRootGameFolder = 2;
constexpr int32_t kFilePollPending = 0;
constexpr int32_t kFilePollDone = 1;
constexpr int32_t kFilePollInvalid = 2;
constexpr int32_t kFilePollFailed = 3;
constexpr int32_t kFileDeviceHandles = 8;
constexpr uint32_t kFileFullPathSize = 260;

// The current root; whoever selects root 1 for a call resets it to 0 right after.
extern int32_t FileRoot;

class FileDevice {
  public:
    DECLARE_HEAP_ALLOCATED
    static constexpr const char* kDiscRoot = "disc0:/PSP_GAME/USRDIR/";
    static constexpr const char* kDataRoot = "disc0:/PSP_GAME/USRDIR/append/korvath/";
    static constexpr const char* kInstallRoot = "ms0:/PSP/SAVEDATA/XKTS40217DAT/";
    static constexpr const char* kGameRoot = "ms0:/PSP/GAME/XKTS40217/";

    // Creation frees every entry of the open-handle table.
    FileDevice();
    virtual ~FileDevice() = default;

    virtual SceUID OpenAsync(const char* path, int32_t extraFlags);
    virtual int32_t PollOpen(SceUID handle);
    virtual int32_t SeekAsync(SceUID handle, int32_t offset, int32_t whence);
    virtual int32_t PollSeek(SceUID handle);
    virtual int32_t ReadAsync(SceUID handle, void* buffer, int32_t count);
    virtual int32_t PollRead(SceUID handle);
    virtual int32_t CloseAsync(SceUID handle);
    virtual int32_t PollClose(SceUID handle);
    virtual int32_t GetFileSize(const char* path);
    virtual int32_t WaitAsync(SceUID handle);
    virtual int32_t PollAsync(SceUID handle, SceInt64* result);
    virtual SceUID OpenWriteAsync(const char* path);
    virtual int32_t PollOpenWrite(SceUID handle) { return PollOpen(handle); }
    virtual int32_t SeekWriteAsync(SceUID handle, int32_t offset, int32_t whence) {
        return SeekAsync(handle, offset, whence);
    }
    virtual int32_t PollSeekWrite(SceUID handle) { return PollSeek(handle); }
    virtual int32_t WriteAsync(SceUID handle, const void* buffer, int32_t count);
    virtual int32_t PollWrite(SceUID handle) { return PollRead(handle); }
    virtual int32_t CloseWriteAsync(SceUID handle) { return CloseAsync(handle); }
    virtual int32_t PollCloseWrite(SceUID handle) { return PollClose(handle); }
    virtual void SetRoot(int32_t root);
    virtual void ResetRoot();
    virtual SceUID OpenSync(const char* path);
    virtual bool SeekSync(SceUID handle, int32_t offset, int32_t whence);
    virtual bool SeekSync64(SceUID handle, int64_t offset, int32_t whence);
    virtual bool ReadSync(SceUID handle, void* buffer, int32_t count);
    virtual bool CloseSync(SceUID handle);
    virtual int32_t GetFileSizeSync(const char* path) { return GetFileSize(path); }
    virtual int32_t Query0() { return 0; }
    virtual int32_t Query1() { return 1; }
    virtual int32_t Query2() { return 1; }
    virtual bool Exists(const char* path);

    // The full path of a relative path under the current root.
    static void BuildPath(char* out, const char* path);
    // Whether the medium of the current root can take a request.
    static bool IsReady();
    // Handles in the open-handle table (tests).
    static int32_t TrackedHandles();
};

// "ms0:/PSP/GAME/XKTS40217/EBOOT.PBP" into a 128-byte buffer.
void FileGameFolderEbootPath(char* buffer);
