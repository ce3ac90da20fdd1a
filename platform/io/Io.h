#pragma once
// The console's file I/O on the host: the devices "disc0:" (read-only), "ms0:"/"fatms0:" (the
// memory stick), "host0:" and "flash0:" (read-only: the system's fonts, the host's font folder),
// each mapped to a host folder that no path can leave; synchronous
// and asynchronous open, read, write, seek and close with the console's result codes; status,
// removal, folders, renaming, directory listing and the memory-stick device controls; and the
// host controls that tests and the other platform modules use (mapping, medium removal).
// Asynchronous requests complete on virtual time, one at a time per medium, in priority order.
// Only this module touches host files. Module of the host layer; it may use platform/base,
// platform/mem and platform/kernel.
#include <cstdint>
#include <string>

#include "platform/base/HostAllocator.h"
#include "platform/base/Types.h"

// ---- Result codes ----
constexpr int kErrorIoNotPermitted = static_cast<int>(0x80010001);
constexpr int kErrorIoNotFound = static_cast<int>(0x80010002);
constexpr int kErrorIoFailed = static_cast<int>(0x80010005);
constexpr int kErrorIoBadFileDescriptor = static_cast<int>(0x80010009);
constexpr int kErrorIoAccessDenied = static_cast<int>(0x8001000D);  // read-only medium or file
constexpr int kErrorIoExists = static_cast<int>(0x80010011);
constexpr int kErrorIoCrossDevice = static_cast<int>(0x80010012);
constexpr int kErrorIoNoMedium = static_cast<int>(0x80010013);  // medium removed under the file
constexpr int kErrorIoNotDirectory = static_cast<int>(0x80010014);
constexpr int kErrorIoIsDirectory = static_cast<int>(0x80010015);
constexpr int kErrorIoInvalid = static_cast<int>(0x80010016);
constexpr int kErrorIoNoSpace = static_cast<int>(0x8001001C);
constexpr int kErrorIoNotEmpty = static_cast<int>(0x8001005A);
constexpr int kErrorIoNameTooLong = static_cast<int>(0x8001005B);
constexpr int kErrorIoTooManyOpenFiles = static_cast<int>(0x80020320);
constexpr int kErrorIoNoDevice = static_cast<int>(0x80020321);   // no stick, no disc, no device
constexpr int kErrorIoBadHandle = static_cast<int>(0x80020323);  // also: wrong access mode
constexpr int kErrorIoBadArgument = static_cast<int>(0x80020324);
constexpr int kErrorIoUnsupported = static_cast<int>(0x80020325);
constexpr int kErrorIoAsyncBusy = static_cast<int>(0x80020329);  // a request holds the handle
constexpr int kErrorIoNoAsyncOp = static_cast<int>(0x8002032A);
constexpr int kErrorIoBadPath = static_cast<int>(0x800001FE);
constexpr int kErrorIoIllegalArgument = static_cast<int>(0x800200D2);  // not a callback id
constexpr int kErrorIoIllegalAddress = static_cast<int>(0x800200D3);

// ---- Open flags ----
constexpr int PSP_O_RDONLY = 0x0001;
constexpr int PSP_O_WRONLY = 0x0002;
constexpr int PSP_O_RDWR = 0x0003;
constexpr int PSP_O_NBLOCK = 0x0004;
constexpr int PSP_O_DIROPEN = 0x0008;
constexpr int PSP_O_APPEND = 0x0100;
constexpr int PSP_O_CREAT = 0x0200;
constexpr int PSP_O_TRUNC = 0x0400;
constexpr int PSP_O_EXCL = 0x0800;
constexpr int PSP_O_NOWAIT = 0x8000;

constexpr int PSP_SEEK_SET = 0;
constexpr int PSP_SEEK_CUR = 1;
constexpr int PSP_SEEK_END = 2;

// ---- Status ----
// Mode bits: type in the upper bits, permissions in the low nine.
constexpr SceMode FIO_S_IFMT = 0xF000;
constexpr SceMode FIO_S_IFLNK = 0x4000;
constexpr SceMode FIO_S_IFDIR = 0x1000;
constexpr SceMode FIO_S_IFREG = 0x2000;
constexpr SceMode FIO_S_IWUGO = 0x0092;  // the write bits of owner, group and others
// Attribute bits.
constexpr unsigned FIO_SO_IFDIR = 0x0010;
constexpr unsigned FIO_SO_IFREG = 0x0020;
constexpr unsigned FIO_SO_IROTH = 0x0004;
constexpr unsigned FIO_SO_IWOTH = 0x0002;
constexpr unsigned FIO_SO_IXOTH = 0x0001;
// A file made read-only through sceIoChstat shows this attribute bit.
constexpr unsigned kIoAttrReadOnly = 0x0001;
// Which fields sceIoChstat changes.
constexpr int SCE_CST_MODE = 0x0001;
constexpr int SCE_CST_ATTR = 0x0002;
constexpr int SCE_CST_SIZE = 0x0004;
constexpr int SCE_CST_CT = 0x0008;
constexpr int SCE_CST_AT = 0x0010;
constexpr int SCE_CST_MT = 0x0020;

struct ScePspDateTime {
    uint16_t year;
    uint16_t month;
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint32_t microsecond;
};
static_assert(sizeof(ScePspDateTime) == 16);

struct SceIoStat {
    SceMode st_mode;
    uint32_t st_attr;
    SceOff st_size;
    // (the C library defines st_ctime and its kin as macros, hence the prefix)
    ScePspDateTime sce_st_ctime;
    ScePspDateTime sce_st_atime;
    ScePspDateTime sce_st_mtime;
    uint32_t st_private[6];
};
static_assert(sizeof(SceIoStat) == 88);

struct SceIoDirent {
    SceIoStat d_stat;
    char d_name[256];
    uint32_t d_private;  // guest address of a driver record; left untouched
    int32_t dummy;
};
static_assert(sizeof(SceIoDirent) == 352);

// ---- Device controls ----
constexpr unsigned kDevctlRegisterStickCallback = 0x02415821;    // in: SceUID
constexpr unsigned kDevctlUnregisterStickCallback = 0x02415822;  // in: SceUID
constexpr unsigned kDevctlStickInserted = 0x02425823;            // out: int, 1 in, 2 out
constexpr unsigned kDevctlStickWriteProtected = 0x02425824;      // out: int, 1 protected
// in: a 4-byte word holding the guest address of a SceIoDevctlFreeSpace record to fill.
constexpr unsigned kDevctlStickFreeSpace = 0x02425818;

// The stick's capacity as the free-space device control reports it.
struct SceIoDevctlFreeSpace {
    uint32_t maxClusters;
    uint32_t freeClusters;
    uint32_t maxSectors;
    uint32_t sectorSize;
    uint32_t sectorsPerCluster;
};
static_assert(sizeof(SceIoDevctlFreeSpace) == 20);
// Arguments of the memory-stick callback.
constexpr int kStickCallbackInserted = 1;
constexpr int kStickCallbackRemoved = 2;

// ---- Synchronous calls ----
// A new file in a folder whose names are known may be made on a host thread after the open
// returns (whatever looks at it waits for that); an error making it comes back from the next
// call on the handle and every later one but its close (the close returns it only when no call
// did), and is logged once.
SceUID sceIoOpen(const char* path, int flags, SceMode mode);
int sceIoClose(SceUID fd);
int sceIoRead(SceUID fd, void* data, SceSize size);
int sceIoWrite(SceUID fd, const void* data, SceSize size);
// A bad `whence` gives kErrorIoBadArgument, an offset of 2^32 or more kErrorIoInvalid.
SceOff sceIoLseek(SceUID fd, SceOff offset, int whence);
int sceIoLseek32(SceUID fd, int offset, int whence);
// Every time in a status record is the same fixed date, so that runs do not depend on the host.
int sceIoGetstat(const char* path, SceIoStat* stat);
// Files have the attribute FIO_SO_IFREG, folders exactly FIO_SO_IFDIR; st_private is left as
// the caller had it; a volume root has no status (kErrorIoInvalid).
// SCE_CST_MODE sets the read-only state from the mode's write bits (a read-only file cannot be
// opened for writing or removed; getstat shows it in the mode and in kIoAttrReadOnly);
// SCE_CST_SIZE cuts or extends the file. Attributes and times are not stored.
int sceIoChstat(const char* path, SceIoStat* stat, int bits);
// A folder or a read-only file is not removed (kErrorIoAccessDenied). An open file is: its
// handles keep working on the removed file until closed.
int sceIoRemove(const char* path);
// A volume root cannot be made (kErrorIoInvalid).
int sceIoMkdir(const char* path, SceMode mode);
// Only empty folders go; a full folder or a file gives kErrorIoAccessDenied.
int sceIoRmdir(const char* path);
// `newPath` without a device names an entry in the folder of `oldPath`; an existing target,
// the entry itself included, and a target folder that does not exist give kErrorIoExists.
// An open file can be renamed; its handles follow it.
int sceIoRename(const char* oldPath, const char* newPath);
SceUID sceIoDopen(const char* path);
// 1 and the next entry ("." and ".." first in sub-folders, then by name), 0 at the end.
int sceIoDread(SceUID fd, SceIoDirent* entry);
int sceIoDclose(SceUID fd);
// The folder that paths without a device are taken from (a path starting with "/" from the
// root of its device). It must exist. In paths without a device ".." steps to the parent
// folder; no path can leave its device's root (kErrorIoBadPath).
int sceIoChdir(const char* path);
int sceIoDevctl(const char* device, unsigned cmd, void* indata, int inlen, void* outdata,
                int outlen);
// Controls on an open file. No command is served: each is refused with kErrorIoUnsupported
// (and logged once per command).
int sceIoIoctl(SceUID fd, unsigned cmd, void* indata, int inlen, void* outdata, int outlen);

// ---- Asynchronous calls ----
// Each starts one request and returns at once; its result is collected by a poll or a wait.
// From the start of a request until its result is collected, every other call on the handle
// but sceIoChangeAsyncPriority is refused with kErrorIoAsyncBusy (close too). A wrong access
// mode is refused at once.
// An open returns the new handle at once; its result is the handle or the error, and after a
// failed open's result is collected the handle is gone.
SceUID sceIoOpenAsync(const char* path, int flags, SceMode mode);
int sceIoCloseAsync(SceUID fd);
int sceIoReadAsync(SceUID fd, void* data, SceSize size);
int sceIoWriteAsync(SceUID fd, const void* data, SceSize size);
int sceIoLseekAsync(SceUID fd, SceOff offset, int whence);
int sceIoLseek32Async(SceUID fd, int offset, int whence);
// 1 while running; 0 with the result when done (the result is then collected);
// kErrorIoNoAsyncOp when nothing is left to collect; kErrorIoBadHandle for an unknown handle;
// kErrorIoIllegalAddress for a NULL `res` (the result stays).
int sceIoPollAsync(SceUID fd, SceInt64* res);
// As the poll, but blocks the calling guest thread until the request is done.
int sceIoWaitAsync(SceUID fd, SceInt64* res);
int sceIoWaitAsyncCB(SceUID fd, SceInt64* res);
// poll 1: sceIoPollAsync; poll 0: sceIoWaitAsync.
int sceIoGetAsyncStat(SceUID fd, int poll, SceInt64* res);
// Callback `cb` is notified when each request on `fd` but a close finishes, with the guest
// address of `argp` (which must lie in guest memory, or be NULL) as its argument; it runs when
// its thread waits with callbacks. An id that is no callback is refused with
// kErrorIoIllegalArgument and the handle keeps its callback.
int sceIoSetAsyncCallback(SceUID fd, SceUID cb, void* argp);
// Priority of the handle's requests (lower runs first); -1 takes the calling thread's.
int sceIoChangeAsyncPriority(SceUID fd, int priority);

namespace host {

// ---- Device mapping (tests, program entry) ----

// Closes every handle, drops every request and callback, and maps the devices again from
// host::options() (--disc, --ms, --host). The stick counts as inserted when its folder exists;
// "disc0:" stays unreadable until the disc drive reports it ready (setDeviceReady).
void resetIo();
// Maps `device` to `hostDir`; an empty folder unmaps it. False when the folder does not exist.
// Devices: "disc0:" (alias "umd0:"), "ms0:" and "fatms0:" (one folder), "host0:", "flash0:"
// (the host's font folder after a reset).
bool mapDevice(const std::string& device, const std::string& hostDir);
// Host folder of a device ("" when unmapped).
std::string deviceRoot(const std::string& device);
// Whether a device's files can be reached (the disc drive sets this for "disc0:").
void setDeviceReady(const std::string& device, bool ready);
bool deviceReady(const std::string& device);
// Handles open on the device fail with kErrorIoNoMedium from now on (the medium is gone);
// their requests complete with that code; closing them still works.
void invalidateDeviceHandles(const std::string& device);

// ---- The memory stick ----

// Takes the stick out / puts it back: handles on it go stale, the registered callbacks are
// notified (argument 2 / 1). Inserting fails without a mapped folder.
void removeMemoryStick();
bool insertMemoryStick();
bool memoryStickInserted();
void setMemoryStickWriteProtected(bool on);

// ---- Host files outside the devices ----

// Reads a whole host file named on the command line (--input and the like). False with a
// message in `error` when it cannot be read.
bool readHostFile(const std::string& path, std::string& out, std::string& error);
// The same into host memory, whatever the program's operator new does: large files the host
// layer keeps (font files), read on guest threads.
bool readHostFile(const std::string& path, HostVector<uint8_t>& out, std::string& error);

// The free-space device control reports a stick of its own capacity (--set ms_size_mb=N, 1024 by
// default) less what its folder holds in whole clusters (a cluster for each folder), capped by
// the host disk's free space; so runs repeat whatever else the host disk holds.
// The free-space record of a stick of `totalBytes` with `freeBytes` free: 512-byte sectors,
// 32 KiB clusters, whole clusters only; on a disk too large for the record the cluster counts
// are capped so that the sector count still fits 32 bits.
SceIoDevctlFreeSpace stickFreeSpace(uint64_t totalBytes, uint64_t freeBytes);

// Finishes the file writes still queued beside the game (large writes of new files on the
// stick or the host folder are done on a host thread); errors of files already closed are
// logged. The program's exit calls it; so does whatever reads such files on the host.
void finishIoWrites();

// Modelled duration of an asynchronous request on a device, in microseconds.
uint64_t ioRequestDurationUs(const std::string& device, uint64_t bytes);

// How many paths of the disc have their status kept (read once while the disc is in).
size_t discStatusesKept();

}  // namespace host
