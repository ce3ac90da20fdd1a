/*
 * Requests go out under the full path that the current root gives, and an asynchronous open also
 * claims a slot in the small handle table shared by the whole module. Each seek, read or write
 * that starts stores there the result it should end with, and the matching poll compares the
 * system's answer with that number. A caller therefore starts one request on a handle, polls until
 * the answer is no longer pending, and only then starts the next. The slot is given back when the
 * close is requested. The synchronous calls go straight to the system and leave the table alone.
 */
#include "standard/sys/FileDevice.h"

#include <cstdio>
#include <cstring>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/umd/Umd.h"

int32_t FileRoot = 0;

namespace {

// One slot per asynchronously opened handle; handle -1 marks it free. The value in requested is
// the result expected of the latest seek, read or write, or -1 while none has been started.
struct HandleEntry {
    SceUID handle;
    int32_t requested;
};
// Static storage starts out as zeros, which does not count as free, so opens are refused until a
// FileDevice has been constructed.
HandleEntry gHandles[kFileDeviceHandles];

HandleEntry* Find(SceUID handle) {
    for (HandleEntry& e : gHandles) {
        // The sign test keeps a lookup of -1 from matching a free slot.
        if (e.handle == handle && handle >= 0) {
            return &e;
        }
    }
    return nullptr;
}

int32_t Requested(SceUID handle) {
    HandleEntry* e = Find(handle);
    // For an untracked handle the answer is -1, which equals no valid position or byte count, so
    // the seek and read polls report failure.
    return e != nullptr ? e->requested : -1;
}

void Record(SceUID handle, int32_t value) {
    if (HandleEntry* e = Find(handle)) {
        e->requested = value;
    }
}

HandleEntry* FreeEntry() {
    for (HandleEntry& e : gHandles) {
        if (e.handle == -1) {
            return &e;
        }
    }
    return nullptr;
}

// Codes the switch does not list count as failed. When Poll passes on a done from here, the
// callers return it at once without comparing any result.
int32_t MapCode(int ret) {
    switch (static_cast<uint32_t>(ret)) {
        case 0x8002032Au:
            return kFilePollDone;
        case 0x80020329u:
            return kFilePollPending;
        case 0x80020323u:
            return kFilePollInvalid;
        default:
            return kFilePollFailed;
    }
}

// Polls once: -1 when the request completed (result in `res`), else the poll result.
int32_t Poll(SceUID handle, SceInt64* res) {
    int ret = sceIoPollAsync(handle, res);
    if (ret == 1) {
        return kFilePollPending;
    }
    if (ret == 0) {
        // The value -1 lies outside the poll codes 0 to 3, so callers can test r >= 0 to tell a
        // final answer from a completed request whose result they must still check.
        return -1;
    }
    return MapCode(ret);
}

SceUID StartOpen(const char* path, int flags) {
    if (!FileDevice::IsReady()) {
        return -1;
    }
    // A handle the table cannot track would never poll done: refuse the open instead.
    HandleEntry* entry = FreeEntry();
    if (entry == nullptr) {
        return -1;
    }
    char full[kFileFullPathSize];
    FileDevice::BuildPath(full, path);
    SceUID h = sceIoOpenAsync(full, flags, 0777);
    if (h < 0) {
        return -1;
    }
    sceIoChangeAsyncPriority(h, -1);
    // The slot is filled only after the system accepted the open, so a refused open uses up none
    // of the table.
    entry->handle = h;
    entry->requested = -1;
    return h;
}

}  // namespace

FileDevice::FileDevice() {
    for (HandleEntry& e : gHandles) {
        e.handle = -1;
        e.requested = -1;
    }
}

int32_t FileDevice::TrackedHandles() {
    int32_t n = 0;
    for (const HandleEntry& e : gHandles) {
        n += e.handle != -1 ? 1 : 0;
    }
    return n;
}

// The out buffer must hold kFileFullPathSize bytes; longer paths are cut there. With the disc
// root, "a/b.bin" becomes "disc0:/PSP_GAME/USRDIR/append/korvath/a/b.bin". Any root value other
// than disc or game folder gives the install path.
void FileDevice::BuildPath(char* out, const char* path) {
    switch (FileRoot) {
        case kFileRootDisc:
            std::snprintf(out, kFileFullPathSize, "%sappend/korvath/%s", kDiscRoot, path);
            break;
        case kFileRootGameFolder:
            std::snprintf(out, kFileFullPathSize, "%s%s", kGameRoot, path);
            break;
        default:
            std::snprintf(out, kFileFullPathSize, "%s%s", kInstallRoot, path);
            break;
    }
}

bool FileDevice::IsReady() {
    if (FileRoot == kFileRootGameFolder) {
        return true;
    }
    if (FileRoot == kFileRootDisc) {
        // This can hold the caller up for as long as the timer allows when the drive is not ready.
        return sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, 1000) == 0;
    }
    int answer = 0;
    int ret = sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &answer, sizeof answer);
    // Both tests are needed: the call itself must succeed, and the answer it wrote must be 1.
    return ret >= 0 && answer == 1;
}

SceUID FileDevice::OpenAsync(const char* path, int32_t extraFlags) {
    return StartOpen(path, extraFlags | PSP_O_RDONLY);
}

SceUID FileDevice::OpenWriteAsync(const char* path) {
    return StartOpen(path, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC);
}

int32_t FileDevice::PollOpen(SceUID handle) {
    SceInt64 res = 0;
    int32_t r = Poll(handle, &res);
    if (r >= 0) {
        return r;
    }
    // A finished open yields the handle itself as its result, so any other value means the open
    // failed.
    return res == handle ? kFilePollDone : kFilePollFailed;
}

int32_t FileDevice::SeekAsync(SceUID handle, int32_t offset, int32_t whence) {
    if (!IsReady()) {
        return 0;
    }
    if (sceIoLseek32Async(handle, offset, whence) < 0) {
        return 0;
    }
    // The offset is stored as the final position PollSeek expects, which fits seeks counted from
    // the start of the file.
    Record(handle, offset);
    return 1;
}

int32_t FileDevice::PollSeek(SceUID handle) {
    SceInt64 res = 0;
    int32_t r = Poll(handle, &res);
    if (r >= 0) {
        return r;
    }
    return res == Requested(handle) ? kFilePollDone : kFilePollFailed;
}

int32_t FileDevice::ReadAsync(SceUID handle, void* buffer, int32_t count) {
    if (!IsReady() || count < 0) {
        return 0;
    }
    if (sceIoReadAsync(handle, buffer, static_cast<SceSize>(count)) < 0) {
        return 0;
    }
    // PollRead wants exactly this count: a request for 4096 bytes that delivers 1000 is reported
    // as failed, so callers must not ask for more than the file still holds.
    Record(handle, count);
    return 1;
}

int32_t FileDevice::WriteAsync(SceUID handle, const void* buffer, int32_t count) {
    if (!IsReady() || count < 0) {
        return 0;
    }
    if (sceIoWriteAsync(handle, buffer, static_cast<SceSize>(count)) < 0) {
        return 0;
    }
    Record(handle, count);
    return 1;
}

int32_t FileDevice::PollRead(SceUID handle) {
    SceInt64 res = 0;
    int32_t r = Poll(handle, &res);
    if (r >= 0) {
        return r;
    }
    return res == Requested(handle) ? kFilePollDone : kFilePollFailed;
}

int32_t FileDevice::CloseAsync(SceUID handle) {
    int ret = sceIoCloseAsync(handle);
    // The slot is freed whatever the close returned, so a failed close cannot use up the table.
    // PollClose needs no slot, as it looks only at the system's result.
    if (HandleEntry* e = Find(handle)) {
        e->handle = -1;
        e->requested = -1;
    }
    return (ret == 0 || static_cast<uint32_t>(ret) == 0x80020323u) ? 1 : 0;
}

int32_t FileDevice::PollClose(SceUID handle) {
    SceInt64 res = 0;
    int32_t r = Poll(handle, &res);
    if (r >= 0) {
        return r;
    }
    uint64_t v = static_cast<uint64_t>(res);
    return (v == 0 || v == 0x80020323u) ? kFilePollDone : kFilePollFailed;
}

// Gives -1 when the file cannot be queried. No readiness test is made first, and only the low 32
// bits of the size are kept.
int32_t FileDevice::GetFileSize(const char* path) {
    char full[kFileFullPathSize];
    BuildPath(full, path);
    SceIoStat st{};
    if (sceIoGetstat(full, &st) < 0) {
        return -1;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
}

// Blocks only if the first poll finds the request pending, and callbacks may run during that wait.
// The result value is not compared with the requested one, so done means finished, not complete.
int32_t FileDevice::WaitAsync(SceUID handle) {
    SceInt64 res = 0;
    int ret = sceIoPollAsync(handle, &res);
    if (ret == 1) {
        ret = sceIoWaitAsyncCB(handle, &res);
    }
    return ret == 0 ? kFilePollDone : MapCode(ret);
}

// Leaves judging the result to the caller, so it also works for handles that are not in the table.
int32_t FileDevice::PollAsync(SceUID handle, SceInt64* result) {
    int ret = sceIoPollAsync(handle, result);
    if (ret == 1) {
        return kFilePollPending;
    }
    return ret == 0 ? kFilePollDone : MapCode(ret);
}

void FileDevice::SetRoot(int32_t root) {
    // The root is global. A path is resolved when its open starts, but later seeks, reads and
    // writes test the medium of the root set at that moment, not the one the handle was opened
    // under.
    FileRoot = root;
}

void FileDevice::ResetRoot() {
    FileRoot = kFileRootDisc;
}

SceUID FileDevice::OpenSync(const char* path) {
    // A path with a device of its own (the font library's system fonts on "flash0:") is no data
    // path and is opened as it is.
    if (path != nullptr && std::strchr(path, ':') != nullptr) {
        return sceIoOpen(path, PSP_O_RDONLY, 0);
    }
    char full[kFileFullPathSize];
    BuildPath(full, path);
    return sceIoOpen(full, PSP_O_RDONLY, 0);
}

bool FileDevice::SeekSync(SceUID handle, int32_t offset, int32_t whence) {
    return sceIoLseek32(handle, offset, whence) >= 0;
}

bool FileDevice::SeekSync64(SceUID handle, int64_t offset, int32_t whence) {
    return sceIoLseek(handle, offset, whence) >= 0;
}

bool FileDevice::ReadSync(SceUID handle, void* buffer, int32_t count) {
    // A short read counts as failure, as in the asynchronous path.
    return count >= 0 && sceIoRead(handle, buffer, static_cast<SceSize>(count)) == count;
}

bool FileDevice::CloseSync(SceUID handle) {
    int ret = sceIoClose(handle);
    return ret == 0 || static_cast<uint32_t>(ret) == 0x80020323u;
}

bool FileDevice::Exists(const char* path) {
    char full[kFileFullPathSize];
    BuildPath(full, path);
    SceIoStat st{};
    return sceIoGetstat(full, &st) >= 0;
}

void FileGameFolderEbootPath(char* buffer) {
    std::snprintf(buffer, 128, "ms0:/PSP/GAME/XKTS40217/%s", "EBOOT.PBP");
}
