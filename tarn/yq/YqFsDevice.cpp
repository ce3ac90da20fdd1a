/*
 * Binds named devices to their roots and carries out the file requests made on them. Bind builds
 * the root text and registers it with the kit; a packed archive then stays busy until Update sees
 * its bind end, while other devices are ready at once. CreateFile picks the file class from the
 * device flags. Each class's Step performs the request held in Current(), returning 0 to be called
 * again and non-zero when finished, even on failure, with StepCounter() carrying progress between
 * calls. Kit disc files and archive files draw on one shared count of open handles, so every
 * counted open must be matched by a close.
 */
#include "tarn/yq/YqFsDevice.h"

#include <cctype>
#include <cstring>

#include "platform/io/Io.h"
#include "platform/kit/Rofs.h"
#include "tarn/yq/YqAdx.h"
#include "tarn/yq/YqHeap.h"
#include "tarn/yq/YqLog.h"
#include "tarn/yq/YqSystem.h"
#include "tarn/yq/YqTag.h"

namespace {

// Maps a device type number to the path prefixes that Bind may put before the given root.
struct DeviceType {
    int32_t type;
    const char* first;
    const char* second;
};
constexpr DeviceType kTypes[] = {{2, "disc0:", "disc0:"}, {8, "ms0:", "ms0:"}, {9, "", ""}};

// Returns null for a type that is not in the table, which Bind turns into a failed assign.
const DeviceType* findType(int32_t type) {
    for (const DeviceType& t : kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

bool isSep(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

// ---- Device ----

void* YqFsDevice::operator new(size_t size) noexcept {
    // Since this operator is noexcept, a null result makes the new expression yield null without
    // running the constructor, so whoever creates a device has to test the pointer.
    return YqAllocAlign(static_cast<uint32_t>(size), 16, YQ_CALLER());
}

void YqFsDevice::operator delete(void* p) noexcept {
    if (p)
        YqFree(p, YQ_CALLER());
}

YqFsDevice::YqFsDevice() : tag_(YqMakeTag("BASE")) {
    creator_ = YQ_CALLER();
}

// Release runs first because it still needs the members; the tag is overwritten last to mark the
// object as dead.
YqFsDevice::~YqFsDevice() {
    Release();
    YqWriteTag(&tag_, kYqTagDead);
}

// Returns 0 so that Bind can report and leave in one statement. It frees nothing: whatever Bind
// had acquired by then stays in the members until Release.
int YqFsDevice::fail(const char* reason) {
    status_ |= kYqFsError;
    YqPrintError("YQFS: device: %s", reason);
    return 0;
}

// Only the pointer is kept, so the reason must outlive the device; the callers here pass string
// literals.
int YqFsDevice::failArchive(const char* why) {
    failure_ = why;
    return fail("CRIFS assign failed");
}

// Returns 1 when the device is bound or, for a packed archive, when the bind has started; 0 means
// failure with the error bit set. Type and flags are stored only after the text is built, so an
// earlier failure leaves them unchanged.
int YqFsDevice::Bind(const char* deviceText, int32_t type, const char* root, uint32_t flags) {
    char name[kYqFsMaxDeviceName + 1];
    int nameLength = YqFsParseDeviceName(deviceText, name);
    if (nameLength < 0)
        return fail("Illegal letter delimitation");
    const DeviceType* t = findType(type);
    if (!t)
        return fail("illegal type");
    if ((flags & kYqFsRofs) && (nameLength < 3 || nameLength > 8))
        return fail("ROFS name must be 3-8 characters");
    // The host and first-prefix flags win over the disc and ROFS flags, so a device with both
    // kYqFsHost and kYqFsDisc takes the first prefix. With none of the four set, the first is used
    // as well.
    const char* prefix = (flags & (kYqFsHost | kYqFsFirstPrefix)) ? t->first
                         : (flags & (kYqFsDisc | kYqFsRofs))      ? t->second
                                                                  : t->first;
    const char* given = root ? root : "";
    size_t prefixLength = std::strlen(prefix);
    // Avoids a doubled separator when the prefix already ends in one. A prefix such as "disc0:"
    // does not, so the leading slash of the root is kept.
    if (prefixLength > 0 && isSep(prefix[prefixLength - 1]))
        while (isSep(*given))
            ++given;
    // One block holds the name, its terminator, the prefix, the root and a final terminator. A
    // two-letter name with "disc0:" and "/data/" needs 2 + 1 + 6 + 6 + 1 = 16 bytes.
    size_t size = nameLength + 1 + prefixLength + std::strlen(given) + 1;
    text_ = static_cast<char*>(YqAlloc(static_cast<uint32_t>(size), YQ_CALLER()));
    if (!text_)
        return fail("assign allocation error.");
    std::memcpy(text_, name, nameLength + 1);
    char* r = text_ + nameLength + 1;
    std::memcpy(r, prefix, prefixLength);
    size_t n = prefixLength;
    // Backslashes become slashes, and upper-casing touches only the given root, not the prefix:
    // with kYqFsUpperCase, "\data\" after "disc0:" becomes "disc0:/DATA/" here and "disc0:/DATA"
    // after the trim below.
    for (const char* s = given; *s; ++s) {
        char c = *s == '\\' ? '/' : *s;
        if (flags & kYqFsUpperCase)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        r[n++] = c;
    }
    // Drops a single trailing slash, and the length test keeps the prefix itself from being
    // shortened.
    if (n > prefixLength && r[n - 1] == '/')
        --n;
    r[n] = 0;
    // Both pointers lead into text_, so they are valid only as long as that block; Release points
    // them at an empty literal when it frees it.
    name_ = text_;
    root_ = r;
    type_ = type;
    flags_ = flags;
    if (flags & kYqFsRofs) {
        if (rofs_AddVolume(name_, root_) != ROFS_OK)
            return fail("ROFS assign failed");
        // Set only after the kit accepted the volume, so Release never removes one that this
        // device did not add.
        rofsVolume_ = true;
    }
    if (!(flags & kYqFsPacked)) {
        status_ |= kYqFsReady;
        return 1;
    }
    if (crifs_BinderCreate(&binder_) != CRIFS_OK)
        return failArchive("no binder of the kit is free");
    int32_t workSize = 0;
    // The kit says how much work memory the bind needs, and a size of zero or less counts as
    // failure. The stat call below only chooses between two failure reasons.
    if (crifs_BindWorkSize(binder_, root_, &workSize) != CRIFS_OK || workSize <= 0) {
        SceIoStat st;
        if (sceIoGetstat(root_, &st) < 0)
            return failArchive("the file is missing");
        return failArchive("its header cannot be read (not a packed archive, or cut short)");
    }
    bindWork_ = YqAlloc(static_cast<uint32_t>(workSize), YQ_CALLER());
    if (!bindWork_)
        return failArchive("no memory for its bind work area");
    bindWorkSize_ = workSize;
    YqPrintf("YQFSc: device bind [%s]\n", root_);
    // Starts negative so that a call which succeeds without giving an id is also refused; bindId_
    // therefore holds a value from the kit only for a bind that was started.
    int32_t id = -1;
    if (crifs_BindCpk(binder_, root_, bindWork_, workSize, &id) != CRIFS_OK || id < 0)
        return failArchive("the kit refused the bind");
    bindId_ = id;
    // The bind goes on after this return. Update must be called until it clears the busy bit, and
    // until then archive files hold back their size and read requests.
    status_ |= kYqFsBusy;
    return 1;
}

// Polls a running archive bind and does nothing for other devices or once the bind has ended.
void YqFsDevice::Update() {
    if (!(flags_ & kYqFsPacked) || !(status_ & kYqFsBusy))
        return;
    // Starting from the error value, and going back to it when the query fails, turns a failed
    // query into a failed bind instead of an endless wait.
    int32_t st = CRIFS_BIND_STAT_ERROR;
    if (crifs_BindStatus(bindId_, &st) != CRIFS_OK)
        st = CRIFS_BIND_STAT_ERROR;
    // A status of NONE is treated like BINDING: the device stays busy and is asked again on the
    // next call.
    if (st == CRIFS_BIND_STAT_BINDING || st == CRIFS_BIND_STAT_NONE)
        return;
    // Busy gives way to exactly one of ready or error, which is what waitDevice relies on to let
    // requests go on or fail.
    status_ &= ~kYqFsBusy;
    if (st == CRIFS_BIND_STAT_COMPLETE) {
        status_ |= kYqFsReady;
    } else {
        status_ |= kYqFsError;
        failure_ = "its table of contents is damaged or cut short";
    }
}

// Undoes Bind, including one that stopped halfway: each part is tested and then reset, so a second
// call, such as the one from the destructor, does nothing. The order matters: the volume is
// removed while name_ still points into text_, and the bind and binder go before the work memory
// they were given.
void YqFsDevice::Release() {
    if (rofsVolume_) {
        rofs_RemoveVolume(name_);
        rofsVolume_ = false;
    }
    if (bindId_ >= 0) {
        crifs_Unbind(bindId_);
        bindId_ = -1;
    }
    if (binder_) {
        crifs_BinderDestroy(binder_);
        binder_ = nullptr;
    }
    if (bindWork_) {
        YqFree(bindWork_, YQ_CALLER());
        bindWork_ = nullptr;
        bindWorkSize_ = 0;
    }
    if (text_) {
        YqFree(text_, YQ_CALLER());
        text_ = nullptr;
        name_ = root_ = "";
    }
}

// The first matching flag decides, so a device with both kYqFsDisc and kYqFsPacked gets a
// YqFsaFile. Null comes back when no flag matches, and also when the file object cannot be
// allocated.
YqFileObject* YqFsDevice::CreateFile(const char* deviceText, const char* path) {
    if (flags_ & kYqFsHost)
        return new YqFsHostFile(deviceText, path);
    if (flags_ & (kYqFsDisc | kYqFsRofs))
        return new YqFsaFile(deviceText, path);
    if (flags_ & kYqFsPacked)
        return new YqFscFile(deviceText, path);
    return nullptr;
}

// ---- Host files ----

YqFsHostFile::YqFsHostFile(const char* deviceText, const char* path)
    : YqFileObject(deviceText, path) {}

YqFsHostFile::~YqFsHostFile() {
    if (fd_ >= 0)
        sceIoClose(fd_);
}

// Host calls complete on the spot, so the plain and Sync slots share their code and StepCounter()
// is not used.
int YqFsHostFile::Step(int32_t op) {
    YqFileRequestData& r = Current();
    const char* path = GetPath();
    switch (op) {
        case kYqOpOpen:
        case kYqOpOpenSync:
        case kYqOpOpenWrite:
        case kYqOpOpenWriteSync: {
            bool write = op == kYqOpOpenWrite || op == kYqOpOpenWriteSync;
            // Opening again first closes the previous descriptor, which would otherwise be lost
            // when fd_ is overwritten.
            if (fd_ >= 0) {
                sceIoClose(fd_);
                fd_ = -1;
            }
            YqPrintf("YQFS: [%s] Open\n", path);
            // Opening for writing creates a missing file and empties an existing one.
            int fd = write ? sceIoOpen(path, PSP_O_WRONLY | PSP_O_CREAT | PSP_O_TRUNC, 0777)
                           : sceIoOpen(path, PSP_O_RDONLY, 0);
            if (fd < 0) {
                YqPrintf("YQFS: [%s] **** Open error (%d) ****\n", path, fd);
                // When descriptors run out, another idle file is closed and 0 is returned so that
                // this open is tried again. Passing this keeps the server from choosing the file
                // being opened. If nothing could be closed, the open fails.
                if (fd == kErrorIoTooManyOpenFiles && Server() && Server()->CloseOneIdleFile(this))
                    return 0;
                return Fail(kYqFileErrOpen);
            }
            fd_ = fd;
            SetOpened(true);
            return 1;
        }
        case kYqOpClose:
            if (fd_ < 0)
                return 0;
            if (sceIoClose(fd_) < 0)
                YqPrintError("YQFS: File %s close error.", path);
            else
                YqPrintf("YQFS: [%s] Close\n", path);
            fd_ = -1;
            SetOpened(false);
            return 1;
        case kYqOpGetSize:
        case kYqOpGetSizeSync: {
            SceIoStat st{};
            // Sizes are kept in 32 signed bits, so a file above 0x7FFFFFFF bytes is an error
            // rather than a wrapped number. The query goes by path and needs no open file.
            if (sceIoGetstat(path, &st) < 0 || st.st_size > 0x7FFFFFFF)
                return Fail(kYqFileErrSize);
            SetSizeKnown(static_cast<int32_t>(st.st_size));
            YqPrintf("YQFS: [%s]   Size = %d\n", path, GetSize());
            return 1;
        }
        case kYqOpRead:
        case kYqOpReadSync: {
            // Only a negative result is an error. If 100 bytes are left and 256 are requested, the
            // step finishes normally and the shorter count goes only to the log.
            int n = sceIoRead(fd_, r.buffer, static_cast<SceSize>(r.size));
            if (n < 0)
                return Fail(kYqFileErrRead);
            YqPrintf("YQFS: [%s]   Read (size = %d)\n", path, n);
            return 1;
        }
        case kYqOpWrite:
        case kYqOpWriteSync: {
            int n = sceIoWrite(fd_, r.buffer, static_cast<SceSize>(r.size));
            // Unlike a read, a write that stores fewer bytes than requested is a failure.
            if (n < 0 || n != r.size)
                return Fail(kYqFileErrWrite);
            YqPrintf("YQFS: [%s]   Write (size = %d)\n", path, n);
            return 1;
        }
        case kYqOpSeek:
        case kYqOpSeekSync: {
            // For seeks, the size field selects the origin: 0 is the start, 1 the current
            // position, anything else the end. Position -16 with size 2 thus lands 16 bytes before
            // the end.
            int whence = r.size == 0 ? PSP_SEEK_SET : r.size == 1 ? PSP_SEEK_CUR : PSP_SEEK_END;
            if (sceIoLseek32(fd_, r.position, whence) < 0)
                return Fail(kYqFileErrSeek);
            YqPrintf("YQFS: [%s]   Seek (ptr = %d)\n", path, r.position);
            return 1;
        }
        case kYqOpExist:
        case kYqOpExistSync: {
            SceIoStat st{};
            // A missing file is an answer, not an error: exists becomes 0 and the request still
            // succeeds.
            SetExists(sceIoGetstat(path, &st) >= 0 ? 1 : 0);
            return 1;
        }
        default:
            return Fail(kYqFileErrState);
    }
}

// ---- Kit disc files ----

YqFsaFile::YqFsaFile(const char* deviceText, const char* path) : YqFileObject(deviceText, path) {}

// Closing through Step also gives the handle back to the shared count if this file was counted.
YqFsaFile::~YqFsaFile() {
    if (handle_)
        Step(kYqOpClose);
}

// With a loader, later opens use the partition and file id instead of the path; a null loader
// returns the file to opening by path. The loader is kept but not freed by this class, so it must
// outlive the requests that consult it.
void YqFsaFile::AttachPartition(YqAfsPartitionLoader* loader, int32_t fileId) {
    loader_ = loader;
    partitionId_ = loader ? loader->GetPartitionId() : -1;
    fileId_ = fileId;
}

// Answers true only after it has already failed the request with the given code, so callers just
// return 1. It does not wait for the loader: a table that is not loaded yet is an error at once.
bool YqFsaFile::partitionMissing(const char* what, int32_t code) {
    if (!loader_ || loader_->IsLoaded())
        return false;
    YqPrintError("YQFSa: [%s] **** %s error (no partition info) ****", GetPath(), what);
    Fail(code);
    return true;
}

// Works in two phases: step 0 checks limits and starts the open, step 1 polls the kit. The step is
// held by reference, so setting it to 1 keeps later calls from opening a second handle.
int YqFsaFile::open(bool blocking) {
    const char* path = GetPath();
    if (partitionMissing("Open", kYqFileErrOpen))
        return 1;
    int32_t& step = StepCounter();
    if (step == 0) {
        YqPrintf("YQFSa: [%s] Open\n", path);
        if (!blocking) {
            // Reserved handles alone filling the limit is a failure, because closing files would
            // not help. If open files fill the rest, one idle file is asked to close and 0 is
            // returned with the step still 0. With a limit of 8, 2 reserved and 6 open, closing
            // one counted file gives 7, and the next call goes through. Blocking opens skip both
            // tests.
            if (YqAdxGetReservedHandles() >= YqAdxGetMaxHandles()) {
                YqPrintError("YQFSa: [%s] **** Open error (num over) ****", path);
                return Fail(kYqFileErrOpen);
            }
            if (YqAdxGetCurrentHandles() + YqAdxGetReservedHandles() >= YqAdxGetMaxHandles()) {
                if (Server())
                    Server()->CloseOneIdleFile(this);
                return 0;
            }
        }
        if (loader_ && fileId_ < 0) {
            YqPrintError("YQFSa: [%s] **** Open error (no id) ****", path);
            return Fail(kYqFileErrOpen);
        }
        if (blocking)
            handle_ =
                loader_ ? adxf_OpenAfsImmediate(partitionId_, fileId_) : adxf_OpenImmediate(path);
        else
            handle_ = loader_ ? adxf_OpenAfs(partitionId_, fileId_) : adxf_Open(path);
        if (!handle_) {
            YqPrintError("YQFSa: [%s] **** Open error (fail) ****", path);
            return Fail(kYqFileErrOpen);
        }
        // Only non-blocking opens enter the shared count. counted_ remembers this, so that close
        // subtracts exactly what was added.
        if (!blocking) {
            YqAdxAddCurrentHandles(1);
            counted_ = true;
        } else {
            adxf_ExecServer();
        }
        step = 1;
    }
    int32_t st = adxf_GetStat(handle_);
    if (st == ADXF_STAT_OPENING)
        return 0;
    if (st == ADXF_STAT_ERROR) {
        YqPrintError("YQFSa: [%s] **** Open error (fail) ****", path);
        // Closes before failing so that the handle and its place in the count are not kept by a
        // file that never opened.
        Step(kYqOpClose);
        return Fail(kYqFileErrOpen);
    }
    // transfer_ is 1 when no read has been started since opening or closing, 2 during a read, 3
    // when it has ended and 4 when polling finds an error.
    transfer_ = 1;
    SetOpened(true);
    return 1;
}

// Starts the transfer at step 0 and polls it afterwards. The caller's buffer is filled directly,
// so it must stay valid until this returns non-zero.
int YqFsaFile::read(bool blocking) {
    const char* path = GetPath();
    YqFileRequestData& r = Current();
    if (partitionMissing("Read", kYqFileErrRead))
        return 1;
    int32_t& step = StepCounter();
    if (step == 0) {
        // The kit is asked for whole sectors, so any other size is refused before a transfer
        // starts; 3 * ADXF_SECTOR bytes are passed on as 3.
        if (r.size % ADXF_SECTOR != 0) {
            if (blocking)
                YqPrintError(
                    "YQFSa: [%s]   **** warning: request read size is not sector "
                    "aligned. ****",
                    path);
            else
                YqPrintError("YQFSa: [%s]   **** Eequest read size is not sector aligned. ****",
                             path);
            return Fail(kYqFileErrRead);
        }
        if (!handle_ || adxf_ReadStart(handle_, r.size / ADXF_SECTOR, r.buffer) < 0) {
            YqPrintError("YQFSa: [%s] **** Read error (fail) ****", path);
            return Fail(kYqFileErrRead);
        }
        transfer_ = 2;
        step = 1;
    }
    // The blocking form runs the kit's server on every poll so that the transfer advances while
    // the caller waits.
    if (blocking)
        adxf_ExecServer();
    switch (adxf_GetStat(handle_)) {
        // A stopped transfer ends the request without an error, though without the log line of a
        // full read.
        case ADXF_STAT_STOP:
            transfer_ = 3;
            return 1;
        case ADXF_STAT_READING:
            return 0;
        case ADXF_STAT_READEND:
            transfer_ = 3;
            YqPrintf("YQFSa: [%s]   Read (size = %d)\n", path, r.size);
            return 1;
        default:
            transfer_ = 4;
            YqPrintError("YQFSa: [%s] **** Read error (fail) ****", path);
            return Fail(kYqFileErrRead);
    }
}

int YqFsaFile::Step(int32_t op) {
    const char* path = GetPath();
    YqFileRequestData& r = Current();
    switch (op) {
        case kYqOpClose:
            if (!handle_)
                return 0;
            adxf_Close(handle_);
            handle_ = nullptr;
            transfer_ = 1;
            SetOpened(false);
            if (counted_) {
                YqAdxAddCurrentHandles(-1);
                counted_ = false;
            }
            YqPrintWarning("YQFSa: [%s] Close", path);
            return 1;
        case kYqOpOpen:
            return open(false);
        case kYqOpOpenSync:
            return open(true);
        case kYqOpOpenWrite:
            YqPrintError("YQFSa: [%s] Write Open (not worked)", path);
            return Fail(kYqFileErrOpen);
        case kYqOpGetSize:
        case kYqOpGetSizeSync: {
            // A known size is returned without asking the kit, so it remains available after the
            // file is closed. The first query needs an open handle.
            if (SizeKnown())
                return 1;
            if (partitionMissing("Read size", kYqFileErrSize))
                return 1;
            int32_t sectors = handle_ ? adxf_GetSizeSct(handle_) : -1;
            if (sectors < 0) {
                YqPrintError("YQFSa: [%s] **** Read size error (fail) ****", path);
                return Fail(kYqFileErrSize);
            }
            // This is the sector count times the sector size, so it can exceed the file's real
            // length by part of a sector.
            SetSizeKnown(sectors * ADXF_SECTOR);
            YqPrintf("YQFSa: [%s]   Sector aligned Size = %d\n", path, GetSize());
            return 1;
        }
        case kYqOpRead:
            return read(false);
        case kYqOpReadSync:
            return read(true);
        case kYqOpWrite:
        case kYqOpWriteSync:
            // The kit's file layer cannot write: a write that did nothing is a failed write.
            YqPrintError("YQFSa: [%s]   Write (not worked) (size = %d)", path, r.size);
            return Fail(kYqFileErrWrite);
        case kYqOpSeek:
        case kYqOpSeekSync:
            if (partitionMissing("Seek", kYqFileErrSeek))
                return 1;
            // Only whole-sector positions are accepted. The size field, which selects the origin
            // for host files, is ignored here.
            if (r.position % ADXF_SECTOR != 0) {
                YqPrintError(
                    "YQFSa: [%s]   **** seeking position is not on a sector boundary. ****", path);
                return Fail(kYqFileErrSeek);
            }
            if (!handle_ || adxf_Seek(handle_, r.position / ADXF_SECTOR, 0) < 0)
                return Fail(kYqFileErrSeek);
            YqPrintf("YQFSa: [%s]   Seek (ptr = %d)\n", path, r.position);
            return 1;
        case kYqOpExist:
            YqPrintf("YQFSa: [%s]   Exist (not worked)\n", path);
            return 1;
        case kYqOpOpenWriteSync:
        case kYqOpExistSync:
            return 1;
        default:
            return Fail(kYqFileErrState);
    }
}

// ---- Packed archive files ----

YqFscFile::YqFscFile(const char* deviceText, const char* path) : YqFileObject(deviceText, path) {
    // The binder is taken once, here, and may still be binding; waitDevice checks that at each
    // use. On a device that is not packed, the object starts out already failed.
    YqFsDevice* d = GetDevice();
    if (d && (d->Flags() & kYqFsPacked))
        binder_ = d->Binder();
    else
        Fail(kYqFileErrDevice);
}

YqFscFile::~YqFscFile() {
    if (loader_)
        Step(kYqOpClose);
}

// Gives 1 when the archive is ready, 0 while it is binding and -1 when it cannot be used, with the
// error already recorded.
int YqFscFile::waitDevice() {
    YqFsDevice* d = GetDevice();
    // Fail is called here for its effect; the result is -1 either way.
    if (!d || !binder_)
        return Fail(kYqFileErrDevice) ? -1 : -1;
    if (d->Status() & kYqFsBusy)
        return 0;
    // A device that is neither busy nor ready also fails, since no running bind could make it
    // ready.
    if ((d->Status() & kYqFsError) || !(d->Status() & kYqFsReady)) {
        Fail(kYqFileErrDevice);
        return -1;
    }
    return 1;
}

int YqFscFile::Step(int32_t op) {
    const char* path = GetPath();
    YqFileRequestData& r = Current();
    switch (op) {
        case kYqOpOpen: {
            YqPrintf("YQFSc: [%s] Open\n", path);
            // Applies the same limits to the same counts as YqFsaFile::open, so archive files and
            // disc files compete for handles.
            if (YqAdxGetReservedHandles() >= YqAdxGetMaxHandles()) {
                YqPrintError("YQFSc: [%s] **** Open error (num over) ****", path);
                return Fail(kYqFileErrOpen);
            }
            if (YqAdxGetCurrentHandles() + YqAdxGetReservedHandles() >= YqAdxGetMaxHandles()) {
                if (Server())
                    Server()->CloseOneIdleFile(this);
                return 0;
            }
            // Opening only creates a loader and does not look the path up in the archive, so a
            // wrong path shows up at the size query or the read.
            if (crifs_LoaderCreate(&loader_) != CRIFS_OK || !loader_) {
                loader_ = nullptr;
                YqPrintError("YQFSc: [%s] **** Open error ****", path);
                return Fail(kYqFileErrOpen);
            }
            YqAdxAddCurrentHandles(1);
            readPosition_ = 0;
            SetOpened(true);
            return 1;
        }
        case kYqOpClose:
            if (!loader_)
                return 0;
            crifs_LoaderDestroy(loader_);
            loader_ = nullptr;
            // Every loader was counted when it was created, so no separate flag is needed before
            // subtracting.
            YqAdxAddCurrentHandles(-1);
            SetOpened(false);
            YqPrintf("YQFSc: [%s] Close\n", path);
            return 1;
        case kYqOpGetSize: {
            // Turns the wait result into a step result: a failed device gives 1, finished with an
            // error, and a binding one gives 0, call again.
            int w = waitDevice();
            if (w <= 0)
                return w < 0 ? 1 : 0;
            int64_t size = 0;
            if (crifs_BinderFileSize(binder_, path, &size) != CRIFS_OK || size < 0 ||
                size > 0x7FFFFFFF)
                return Fail(kYqFileErrSize);
            SetSizeKnown(static_cast<int32_t>(size));
            YqPrintf("YQFSc: [%s]   Size = %d\n", path, GetSize());
            return 1;
        }
        case kYqOpRead: {
            int w = waitDevice();
            if (w <= 0)
                return w < 0 ? 1 : 0;
            int32_t& step = StepCounter();
            // The load is started once; later calls skip this and only poll. Position and size are
            // passed with each load because the loader is not asked to track them.
            if (step == 0) {
                if (!loader_ || crifs_LoaderStart(loader_, binder_, path, readPosition_, r.size,
                                                  r.buffer, r.size) != CRIFS_OK) {
                    YqPrintError("YQFSc: [%s]   **** Read error (fail) ****", path);
                    return Fail(kYqFileErrRead);
                }
                step = 1;
            }
            int32_t st = CRIFS_LOAD_STAT_ERROR;
            if (crifs_LoaderStatus(loader_, &st) != CRIFS_OK)
                st = CRIFS_LOAD_STAT_ERROR;
            if (st == CRIFS_LOAD_STAT_LOADING)
                return 0;
            if (st != CRIFS_LOAD_STAT_COMPLETE) {
                YqPrintError("YQFSc: [%s]   **** Read error (fail) ****", path);
                return Fail(kYqFileErrRead);
            }
            // Advances only after a complete load and by the requested size, so two reads of 4096
            // from position 0 leave it at 8192.
            readPosition_ += r.size;
            YqPrintf("YQFSc: [%s]   Read (size = %d)\n", path, r.size);
            return 1;
        }
        case kYqOpSeek:
            // Just stores the position for the next read, always counted from the start of the
            // file; a bad value is not noticed here.
            readPosition_ = r.position;
            YqPrintf("YQFSc: [%s]   Seek (ptr = %d)\n", path, r.position);
            return 1;
        case kYqOpOpenWrite:
            YqPrintError("YQFSc: [%s] **** Open error (not worked) ****", path);
            return Fail(kYqFileErrOpen);
        case kYqOpWrite:
            YqPrintError("YQFSc: [%s]   Write (not worked) (size = %d)", path, r.size);
            return Fail(kYqFileErrWrite);
        case kYqOpExist:
            YqPrintf("YQFSc: [%s]   Exist (not worked)\n", path);
            return Fail(kYqFileErrExist);
        // Archive files have no blocking steps, so each Sync slot fails at once with the code of
        // its own operation.
        case kYqOpOpenSync:
        case kYqOpOpenWriteSync:
            return Fail(kYqFileErrOpen);
        case kYqOpGetSizeSync:
            return Fail(kYqFileErrSize);
        case kYqOpReadSync:
            return Fail(kYqFileErrRead);
        case kYqOpWriteSync:
            return Fail(kYqFileErrWrite);
        case kYqOpSeekSync:
            return Fail(kYqFileErrSeek);
        case kYqOpExistSync:
            return Fail(kYqFileErrExist);
        default:
            return Fail(kYqFileErrState);
    }
}
