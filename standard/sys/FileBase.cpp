/*
 * Loads a whole file asynchronously, from the disc or from an installed copy, and provides the
 * steps that the derived file kinds combine. Step leads from the size query through allocation,
 * open, read, digest check and close to FinishLoad, which calls OnLoaded. Helpers return
 * kStepContinue to go on at once, 0 to come back later and 1 on failure. An installed copy that
 * fails a check is marked kFlagInstallFailed and sent to kError; StepErrorStates then closes it,
 * clears kFlagInstalled and restarts at the open. Release must run before the object is deleted,
 * since the destructor only unlinks it.
 */
#include "standard/sys/FileBase.h"

#include <cstring>

#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

// Shared by the head checks of all files: a second check started between StartHeadCheck and
// StepHeadCheck would overwrite the bytes of the first.
uint8_t gCheckBuffer[kInstallDigestSpan];

// Bytes of the head check of an installed copy of `expected` bytes.
uint32_t CheckSpan(int32_t expected) {
    // A copy shorter than the span is checked whole and a longer one up to the span; an expected
    // size of zero or less gives 0.
    return expected > 0 && static_cast<uint32_t>(expected) < kInstallDigestSpan
               ? static_cast<uint32_t>(expected)
               : (expected > 0 ? kInstallDigestSpan : 0);
}

}  // namespace

uint8_t* FileCheckBuffer() {
    return gCheckBuffer;
}

void FileClearCheckBuffers() {
    std::memset(gCheckBuffer, 0, sizeof gCheckBuffer);
}

FileBase::FileBase() = default;

FileBase::~FileBase() {
    registryLink.Unlink();
    queueLink.Unlink();
    siblingLink.Unlink();
    // Children are detached, not deleted. Unlinking the first child advances the list, which ends
    // the loop.
    while (children.first != nullptr) {
        FileBase* child = children.first->Get<FileBase>();
        child->siblingLink.Unlink();
        child->parent = nullptr;
    }
}

void FileBase::SetPath(const char* text) {
    // A longer path is cut, and both hashes are then taken from the cut text.
    std::strncpy(path, text != nullptr ? text : "", kPathSize - 1);
    path[kPathSize - 1] = 0;
    pathHash = FilePathHash(path);
    const char* slash = std::strrchr(path, '/');
    const char* part = slash != nullptr ? slash + 1 : path;
    // Searched only behind the last slash, so either separator works: "a/b\c.bin" first gives
    // "b\c.bin" and then "c.bin".
    if (const char* back = std::strrchr(part, '\\')) {
        part = back + 1;
    }
    name = part;
    nameHash = FilePathHash(name);
}

void FileBase::SetInstalled(const char* installed, int32_t expected, const uint8_t* digestEntry) {
    std::memset(installedName, 0, sizeof installedName);
    std::strncpy(installedName, installed != nullptr ? installed : "", 12);
    expectedSize = expected;
    // The pointer is kept, not the bytes, so the digest entry must outlive the file.
    digest = digestEntry;
    flags |= kFlagInstalled;
}

// Hands the flag back through the pointer instead of setting the member, because the InitByPath
// call that follows overwrites flags.
void FileBase::SetUpInstalled(int32_t fileId, uint32_t* flagsInOut) {
    InstallFileInfo info;
    if (FileIsInstalledDataMode() != 0 && InstallTableGetFile(fileId, &info)) {
        std::memcpy(installedName, info.name, sizeof installedName);
        expectedSize = info.size;
        digest = info.digest;
        *flagsInOut |= kFlagInstalled;
    }
}

void FileBase::InitByPath(const char* text, CHeap* fileHeap, uint32_t fileFlags) {
    heap = fileHeap;
    flags = fileFlags;
    SetPath(text);
}

void FileBase::InitById(int32_t fileId, CHeap* fileHeap, uint32_t fileFlags) {
    char buffer[kFileIdPathSize];
    FilePathById(buffer, fileId);
    SetUpInstalled(fileId, &fileFlags);
    InitByPath(buffer, fileHeap, fileFlags);
}

void FileBase::InitByPathInto(const char* text, void* into, CHeap* fileHeap, uint32_t fileFlags) {
    // kFlagCallerBuffer keeps AllocateBuffer and Release from freeing the memory. The buffer must
    // be large enough for the whole file, as its size is not known here.
    InitByPath(text, fileHeap, fileFlags | kFlagCallerBuffer);
    buffer = into;
    data = into;
}

void FileBase::InitByIdInto(int32_t fileId, void* into, CHeap* fileHeap, uint32_t fileFlags) {
    char buffer[kFileIdPathSize];
    FilePathById(buffer, fileId);
    SetUpInstalled(fileId, &fileFlags);
    InitByPathInto(buffer, into, fileHeap, fileFlags);
}

// The file is loaded at once and Step has nothing to do. Unlike SetData, this does not call
// OnLoaded.
void FileBase::InitFromMemory(const char* text, void* memory, CHeap* fileHeap, uint32_t fileFlags,
                              int32_t bytes) {
    InitByPath(text, fileHeap, fileFlags | kFlagMemory);
    // Keeps data pointing at the caller's memory even after Release; buffer stays unset, so that
    // memory is not freed here.
    external = 1;
    data = memory;
    size = bytes;
    state = kLoaded;
}

void FileBase::SetData(void* memory, int32_t bytes) {
    flags |= kFlagMemory;
    state = kLoaded;
    external = 1;
    data = memory;
    size = bytes;
    OnLoaded();
}

bool FileBase::IsLoaded() const {
    if (state != kLoaded) {
        return false;
    }
    // Recursive: one unfinished descendant makes the whole tree count as not loaded.
    for (const ListLink* l = children.first; l != nullptr; l = l->next) {
        if (!l->Get<FileBase>()->IsLoaded()) {
            return false;
        }
    }
    return true;
}

void FileBase::Cancel() {
    // Without a handle there is nothing to wait for or close, so the state is left as it is.
    if (handle != -1) {
        state = kCancel;
    }
}

bool FileBase::AllocateBuffer() {
    if ((flags & kFlagCallerBuffer) == 0) {
        // The size state can run again after a failure, so an earlier buffer is freed first.
        if (buffer != nullptr) {
            MemFree(buffer);
            buffer = nullptr;
        }
        // An empty file still gets one byte, so that a null buffer can only mean failure.
        size_t bytes = size > 0 ? static_cast<size_t>(size) : 1;
        buffer = (flags & kFlagTop) != 0 ? MemAllocTop(bytes) : MemAlloc(bytes);
        if (buffer == nullptr) {
            return false;
        }
    }
    data = buffer;
    return buffer != nullptr;
}

void FileBase::CheckInstalledSize() {
    FileDevice* dev = gFileDevice;
    dev->SetRoot(kFileRootInstalled);
    int32_t actual = dev->GetFileSize(installedName);
    dev->ResetRoot();
    if (expectedSize <= 0) {
        // No size to compare with: the copy cannot be trusted; the disc's size is read.
        flags |= kFlagInstallFailed;
        size = dev->GetFileSize(path);
        return;
    }
    if (actual != expectedSize) {
        flags |= kFlagInstallFailed;
    }
    // Set even when the copy was just refused: the retry from the disc starts at kOpen and reuses
    // this size and the buffer allocated from it.
    size = expectedSize;
}

SceUID FileBase::OpenFile() {
    FileDevice* dev = gFileDevice;
    if ((flags & kFlagInstalled) != 0) {
        dev->SetRoot(kFileRootInstalled);
        SceUID h = dev->OpenAsync(installedName, 0);
        // The installed root applies only to this open; it is reset before any disc path is used.
        dev->ResetRoot();
        return h;
    }
    return dev->OpenAsync(path, 0);
}

// Turns a poll result into a step result, and moves to kError on anything but pending or done.
int32_t FileBase::AwaitPoll(int32_t poll) {
    switch (poll) {
        case kFilePollPending:
            return 0;
        case kFilePollDone:
            return kStepContinue;
        default:
            state = kError;
            return 1;
    }
}

int32_t FileBase::EnterOpen() {
    // Returns 0 because this is not final: kError leads to a second attempt from the disc. Once
    // kFlagInstalled is cleared, a leftover kFlagInstallFailed has no effect here.
    if ((flags & kFlagInstalled) != 0 && (flags & kFlagInstallFailed) != 0) {
        state = kError;
        return 0;
    }
    state = kOpen;
    return kStepContinue;
}

int32_t FileBase::StepOpen(int32_t doneState) {
    if (state == kOpen) {
        handle = OpenFile();
        if (handle < 0) {
            // Any negative result becomes -1, the value that Cancel and Release test for.
            handle = -1;
            state = kError;
            return 1;
        }
        state = kWaitOpen;
    }
    const int32_t r = AwaitPoll(gFileDevice->PollOpen(handle));
    if (r == 0) {
        return 0;
    }
    // Done or failed, the handle is open and must be closed.
    open = 1;
    if (r == kStepContinue) {
        state = doneState;
    }
    // On failure AwaitPoll has already set kError; with open set, the error states will close the
    // handle.
    return r;
}

bool FileBase::StartHeadCheck() {
    FileDevice* dev = gFileDevice;
    // The seek is synchronous, so the read surely starts at byte 0. A true result leaves the read
    // pending for StepHeadCheck to poll.
    return dev->SeekSync(handle, 0, 0) &&
           dev->ReadAsync(handle, FileCheckBuffer(),
                          static_cast<int32_t>(CheckSpan(expectedSize))) != 0;
}

int32_t FileBase::StepHeadCheck() {
    if (int32_t r = AwaitPoll(gFileDevice->PollRead(handle)); r != kStepContinue) {
        return r;
    }
    // A copy without a digest is refused just like one that does not match.
    if (digest == nullptr || !FileDigestCheck(FileCheckBuffer(), CheckSpan(expectedSize), digest)) {
        flags |= kFlagInstallFailed;
        state = kError;
        return 0;
    }
    return kStepContinue;
}

// Works in two stages: first end the running request and start the close, then poll that close and
// restart at restartState. The wait states keep error and cancel apart, since they differ in what
// happens to kFlagInstalled.
int32_t FileBase::StepErrorStates(int32_t restartState) {
    FileDevice* dev = gFileDevice;
    switch (state) {
        case kError:
        case kCancel:
            // The running request has to end before the handle can be closed.
            if (handle >= 0) {
                dev->WaitAsync(handle);
            }
            // If the close cannot be started the state stays the same, so the next Step tries
            // again.
            if (open != 0 && dev->CloseAsync(handle) == 0) {
                return 1;
            }
            state = state == kError ? kErrorWait : kCancelWait;
            return 0;
        case kErrorWait:
        case kCancelWait:
            if (open != 0) {
                int32_t r = dev->PollClose(handle);
                if (r == kFilePollPending) {
                    return 0;
                }
                if (r == kFilePollFailed) {
                    // The handle still counts as open, so the close is repeated from the first
                    // stage.
                    state = kError;
                    return 1;
                }
            }
            // Only an error gives up the installed copy; a cancelled load opens the same source
            // again.
            if (state == kErrorWait) {
                flags &= ~kFlagInstalled;
            }
            handle = -1;
            open = 0;
            state = restartState;
            return 0;
        default:
            return 0;
    }
}

int32_t FileBase::FinishLoad() {
    // Cleared before OnLoaded, so that if the contents are refused the error states find nothing
    // to wait for or close.
    handle = -1;
    open = 0;
    // A refused installed copy is read again from the disc. A refused disc file still becomes
    // kLoaded, as there is no other source to try.
    if (!OnLoaded() && (flags & kFlagInstalled) != 0) {
        flags |= kFlagInstallFailed;
        state = kError;
        return 0;
    }
    state = kLoaded;
    return 0;
}

int32_t FileBase::Step() {
    FileDevice* dev = gFileDevice;
    for (;;) {
        switch (state) {
            case kNew:
                state = kSize;
                continue;
            case kSize:
                if ((flags & kFlagInstalled) != 0) {
                    CheckInstalledSize();
                } else {
                    // A known expected size saves the query for disc files too.
                    size = expectedSize > 0 ? expectedSize : dev->GetFileSize(path);
                }
                // The state stays kSize, so the next Step repeats the query and the allocation.
                if (size < 0 || !AllocateBuffer()) {
                    return 1;
                }
                if (int32_t r = EnterOpen(); r != kStepContinue) {
                    return r;
                }
                continue;
            case kOpen:
            case kWaitOpen:
                if (int32_t r = StepOpen(kRead); r != kStepContinue) {
                    return r;
                }
                continue;
            case kRead:
                if (dev->ReadAsync(handle, buffer, size) == 0) {
                    state = kError;
                    return 1;
                }
                state = kWaitRead;
                continue;
            case kWaitRead:
                if (int32_t r = AwaitPoll(dev->PollRead(handle)); r != kStepContinue) {
                    return r;
                }
                state = kCheck;
                continue;
            case kCheck:
                // Only installed copies are checked; contents read from the disc go straight to
                // the close.
                if ((flags & kFlagInstalled) != 0 &&
                    (digest == nullptr ||
                     !FileDigestCheck(data, static_cast<uint32_t>(size), digest))) {
                    flags |= kFlagInstallFailed;
                    state = kError;
                    return 0;
                }
                state = kClose;
                continue;
            case kClose:
                if (dev->CloseAsync(handle) == 0) {
                    state = kError;
                    return 1;
                }
                // open stays set until the close has succeeded, so after a failed poll the error
                // states close the handle again.
                state = kWaitClose;
                continue;
            case kWaitClose:
                switch (dev->PollClose(handle)) {
                    case kFilePollPending:
                        return 0;
                    case kFilePollFailed:
                        state = kError;
                        return 1;
                    default:
                        return FinishLoad();
                }
            case kError:
            case kErrorWait:
            case kCancel:
            case kCancelWait:
                return StepErrorStates(kOpen);
            default:
                return 0;
        }
    }
}

// Blocks until the handle is closed, whatever state the load is in, and then gives up the memory.
// The cases differ in whether a request is running, whether the handle is idle, or whether a close
// has already begun.
void FileBase::Release() {
    FileDevice* dev = gFileDevice;
    if (handle != -1 && dev != nullptr) {
        bool waitedClose = true;
        switch (state) {
            case kWaitOpen:
            case kWaitSeek:
            case kWaitRead:
            // In the archive kinds this state has the head read running, so it needs the wait
            // before the close.
            case kAccepted:
                dev->WaitAsync(handle);
                dev->CloseAsync(handle);
                dev->WaitAsync(handle);
                break;
            // No request is running in these states, so the close can be issued at once.
            case kSeek:
            case kRead:
            case kCheck:
            case kClose:
                dev->CloseAsync(handle);
                dev->WaitAsync(handle);
                break;
            // The close is already under way; issuing another would be wrong, so it is only waited
            // for.
            case kWaitClose:
                dev->WaitAsync(handle);
                break;
            case kError:
            case kCancel:
                dev->WaitAsync(handle);
                if (open != 0) {
                    dev->CloseAsync(handle);
                    dev->WaitAsync(handle);
                } else {
                    waitedClose = false;
                }
                break;
            case kErrorWait:
            case kCancelWait:
                if (open != 0) {
                    dev->WaitAsync(handle);
                } else {
                    waitedClose = false;
                }
                break;
            default:
                // In other states, such as kLoaded, the handle is left alone; FileArchive::Release
                // moves its open handle to kClose before calling this.
                waitedClose = false;
                break;
        }
        if (waitedClose) {
            handle = -1;
            open = 0;
        }
    }
    // The buffer goes only once no request can still write into it.
    if ((flags & kFlagCallerBuffer) == 0 && buffer != nullptr) {
        MemFree(buffer);
    }
    buffer = nullptr;
    if (external == 0) {
        data = nullptr;
    }
}

void FileRelease(FileBase* file) {
    if (file == nullptr) {
        return;
    }
    if (gFileManager != nullptr) {
        gFileManager->Unlink(file);
    } else {
        // Each child is deleted by the recursive call, and its destructor unlinks it, so the list
        // shrinks until it is empty.
        while (file->children.first != nullptr) {
            FileRelease(file->children.first->Get<FileBase>());
        }
    }
    // Has to come before the delete: the destructor neither closes the handle nor frees the
    // buffer.
    file->Release();
    delete file;
}
