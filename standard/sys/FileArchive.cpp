/*
 * Loads archive members by seeking to the place a pack directory gives, either through a handle of
 * the member's own or through the handle of an archive kept open. Each Step runs its state machine
 * until a request is pending, the load ends or something fails; 0 means come back later, 1 a
 * failure, and kStepContinue stays internal. FileFromArchive supplies the size, seek and read
 * steps, which FileArchiveMember reuses on its parent's handle. A refused installed copy goes
 * through the error states, which drop kFlagInstalled so that the next attempt reads the disc
 * path.
 */
#include "standard/sys/FileArchive.h"

#include "platform/sdk/Deflate.h"
#include "standard/sys/DataPack.h"
#include "standard/sys/FileDevice.h"
#include "standard/sys/FileManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/ids/FileIdTable.h"

// ---- FileFromArchive ----

void FileFromArchive::SetMember(const void* pack, uint16_t entry, const uint32_t* adlerList) {
    if (pack == nullptr) {
        memberOffset = 0;
        memberSize_ = 0;
        return;
    }
    // An index past the directory falls back to entry 0, which also keeps the read of adlerList in
    // step with the chosen entry.
    if (entry >= DataPack::GetCount(pack)) {
        entry = 0;
    }
    // The offset is used unchanged as the seek position, so this directory must count its offsets
    // from the start of the archive file.
    memberOffset = static_cast<uint32_t>(DataPack::GetEntryOffset(pack, entry));
    memberSize_ = DataPack::GetEntrySize(pack, entry);
    expectedAdler = adlerList != nullptr ? adlerList[entry] : 0;
    hasChecksum = adlerList != nullptr ? 1 : 0;
}

void FileFromArchive::InitByPathFromPack(const char* text, const void* pack, uint16_t entry,
                                         const uint32_t* adlerList, CHeap* fileHeap,
                                         uint32_t fileFlags) {
    InitByPath(text, fileHeap, fileFlags);
    SetMember(pack, entry, adlerList);
}

void FileFromArchive::InitByIdFromPack(int32_t fileId, const void* pack, uint16_t entry,
                                       const uint32_t* adlerList, CHeap* fileHeap,
                                       uint32_t fileFlags) {
    char text[kFileIdPathSize];
    FilePathById(text, fileId);
    // Must run before the init call: InitByPath stores the flags word whole, so kFlagInstalled has
    // to be in fileFlags by then.
    SetUpInstalled(fileId, &fileFlags);
    InitByPathFromPack(text, pack, entry, adlerList, fileHeap, fileFlags);
}

void FileFromArchive::InitByPathIntoFromPack(const char* text, const void* pack, uint16_t entry,
                                             const uint32_t* adlerList, void* into, CHeap* fileHeap,
                                             uint32_t fileFlags) {
    InitByPathInto(text, into, fileHeap, fileFlags);
    SetMember(pack, entry, adlerList);
}

void FileFromArchive::InitByIdIntoFromPack(int32_t fileId, const void* pack, uint16_t entry,
                                           const uint32_t* adlerList, void* into, CHeap* fileHeap,
                                           uint32_t fileFlags) {
    char text[kFileIdPathSize];
    FilePathById(text, fileId);
    SetUpInstalled(fileId, &fileFlags);
    InitByPathIntoFromPack(text, pack, entry, adlerList, into, fileHeap, fileFlags);
}

// The size comes from the pack directory, not from the device. A bad installed copy only sets
// kFlagInstallFailed and still returns true: the retry restarts at kOpen, past the size state, so
// size and buffer must already be in place.
bool FileFromArchive::QueryMemberSize() {
    FileDevice* dev = gFileDevice;
    if ((flags & kFlagInstalled) != 0) {
        dev->SetRoot(kFileRootInstalled);
        int32_t actual = dev->GetFileSize(installedName);
        dev->ResetRoot();
        // The member must lie inside a copy of the expected size.
        if (expectedSize <= 0 || actual != expectedSize || memberSize_ < 0 ||
            uint64_t(memberOffset) + uint64_t(memberSize_) > uint64_t(expectedSize)) {
            flags |= kFlagInstallFailed;
        }
    } else {
        dev->GetFileSize(path);
    }
    if (memberSize_ < 0) {
        return false;
    }
    size = memberSize_;
    return true;
}

// Falls from one state into the next within a call. The state is stored before each poll, so a
// later call resumes at the pending request instead of issuing it again.
int32_t FileFromArchive::StepSeekRead() {
    FileDevice* dev = gFileDevice;
    if (state == kSeek) {
        if (dev->SeekAsync(handle, static_cast<int32_t>(memberOffset), 0) == 0) {
            state = kError;
            return 1;
        }
        state = kWaitSeek;
    }
    if (state == kWaitSeek) {
        if (int32_t r = AwaitPoll(dev->PollSeek(handle)); r != kStepContinue) {
            return r;
        }
        state = kRead;
    }
    if (state == kRead) {
        if (dev->ReadAsync(handle, buffer, size) == 0) {
            state = kError;
            return 1;
        }
        state = kWaitRead;
    }
    if (int32_t r = AwaitPoll(dev->PollRead(handle)); r != kStepContinue) {
        return r;
    }
    // Only installed copies are compared; 1 is the standard starting value of Adler-32. A mismatch
    // returns 0 rather than 1, because the error states can still recover by reading the disc.
    if ((flags & kFlagInstalled) != 0 && hasChecksum != 0 &&
        host::adler32(1, data, static_cast<size_t>(size)) != expectedAdler) {
        flags |= kFlagInstallFailed;
        state = kError;
        return 0;
    }
    state = kClose;
    return kStepContinue;
}

int32_t FileFromArchive::Step() {
    for (;;) {
        switch (state) {
            case kNew:
            case kSize:
                state = kSize;
                if (!QueryMemberSize() || !AllocateBuffer()) {
                    return 1;
                }
                if (int32_t r = EnterOpen(); r != kStepContinue) {
                    return r;
                }
                continue;
            case kOpen:
            case kWaitOpen:
                if (int32_t r = StepOpen(kCheck); r != kStepContinue) {
                    return r;
                }
                continue;
            case kCheck:
                // Starts reading the head of the installed copy; kAccepted waits for the result. A
                // disc file passes through both states without a request.
                if ((flags & kFlagInstalled) != 0 && !StartHeadCheck()) {
                    state = kError;
                    return 1;
                }
                state = kAccepted;
                continue;
            case kAccepted:
                if ((flags & kFlagInstalled) != 0) {
                    if (int32_t r = StepHeadCheck(); r != kStepContinue) {
                        return r;
                    }
                }
                // The head read must be finished by now, since the seek uses the same handle, and
                // it has moved the file position away from the member.
                state = kSeek;
                continue;
            case kSeek:
            case kWaitSeek:
            case kRead:
            case kWaitRead:
                if (int32_t r = StepSeekRead(); r != kStepContinue) {
                    return r;
                }
                continue;
            default:
                // Closing, finishing and error recovery are the base's; after an error it restarts
                // at kOpen with the size and buffer already set.
                return FileBase::Step();
        }
    }
}

// ---- FileArchive ----

int32_t FileArchive::Step() {
    FileDevice* dev = gFileDevice;
    for (;;) {
        switch (state) {
            case kNew:
                // A disc archive stays open for its members. An installed one does not get the
                // flag here, not even after falling back to the disc, so its members open the
                // archive themselves unless the flag came from the caller.
                if ((flags & kFlagInstalled) == 0) {
                    flags |= kFlagKeepOpen;
                }
                [[fallthrough]];
            case kSize:
                state = kSize;
                if ((flags & kFlagInstalled) != 0) {
                    dev->SetRoot(kFileRootInstalled);
                    int32_t actual = dev->GetFileSize(installedName);
                    dev->ResetRoot();
                    if (expectedSize <= 0 || actual != expectedSize) {
                        flags |= kFlagInstallFailed;
                    }
                    // No buffer is needed before the retry: the archive object reads no contents
                    // of its own beyond the head check.
                    if ((flags & kFlagInstallFailed) != 0) {
                        state = kError;
                        return 0;
                    }
                } else {
                    dev->GetFileSize(path);
                }
                state = kOpen;
                continue;
            case kOpen:
            case kWaitOpen:
                if (int32_t r = StepOpen(kCheck); r != kStepContinue) {
                    return r;
                }
                continue;
            case kCheck:
                if ((flags & kFlagInstalled) == 0) {
                    // Loaded with the handle still open; Release closes it later.
                    OnLoaded();
                    state = kLoaded;
                    return 0;
                }
                if (!StartHeadCheck()) {
                    state = kError;
                    return 1;
                }
                state = kAccepted;
                continue;
            case kAccepted:
                if (int32_t r = StepHeadCheck(); r != kStepContinue) {
                    return r;
                }
                // From here the load counts as done. The flag makes the error states end in
                // kLoaded, so a failed close does not open the archive again.
                closeRequested = 1;
                OnLoaded();
                state = kClose;
                continue;
            case kClose:
                if (dev->CloseAsync(handle) == 0) {
                    state = kError;
                    return 1;
                }
                // Cleared as soon as the close is under way, so the error states do not close the
                // handle a second time if the poll fails.
                open = 0;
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
                        state = kLoaded;
                        handle = -1;
                        return 0;
                }
            case kError:
            case kCancel:
            case kErrorWait:
            case kCancelWait:
                return StepErrorStates(closeRequested != 0 ? kLoaded : kOpen);
            default:
                return 0;
        }
    }
}

void FileArchive::Release() {
    // A kept-open archive rests in kLoaded, a state in which the base's Release leaves the handle
    // alone. Moving to kClose and stepping once starts the close; if it is still pending, the base
    // finds kWaitClose and waits for it.
    if (state == kLoaded && handle != -1 && open != 0) {
        closeRequested = 1;
        state = kClose;
        Step();
    }
    FileBase::Release();
}

// ---- FileArchiveMember ----

bool FileArchiveMember::SharesParentHandle() const {
    // Tested anew on each call, so the parent's flag decides whether the member takes the shared
    // path or the plain FileFromArchive one.
    return parent != nullptr && (parent->flags & kFlagKeepOpen) != 0;
}

int32_t FileArchiveMember::Step() {
    if (!SharesParentHandle()) {
        return FileFromArchive::Step();
    }
    for (;;) {
        switch (state) {
            case kNew:
                // Every restart comes back to kNew, so a change of the installed-data mode takes
                // effect on the next attempt.
                if (FileIsInstalledDataMode() == 0) {
                    flags &= ~kFlagInstalled;
                }
                state = kSize;
                continue;
            case kSize:
                if (!QueryMemberSize()) {
                    return 1;
                }
                // After a cancel the earlier buffer is kept and read into again, so its address
                // stays the same; AllocateBuffer would free it and allocate another.
                if (bufferKept == 0 && !AllocateBuffer()) {
                    return 1;
                }
                data = buffer;
                if (int32_t r = EnterOpen(); r != kStepContinue) {
                    return r;
                }
                continue;
            case kOpen:
                // The handle is borrowed. Without one the member fails, and its error states queue
                // the parent again.
                handle = parent->handle;
                if (handle < 0) {
                    handle = -1;
                    state = kError;
                    return 1;
                }
                state = kWaitOpen;
                continue;
            case kWaitOpen:
                // The parent may still be opening or recovering; no seek is issued until it is
                // loaded and open.
                if (parent->state != kLoaded || parent->open == 0) {
                    return 0;
                }
                open = 1;
                state = kSeek;
                continue;
            case kCheck:
            case kAccepted:
                state = kSeek;
                [[fallthrough]];
            case kSeek:
            case kWaitSeek:
            case kRead:
            case kWaitRead:
                if (int32_t r = StepSeekRead(); r != kStepContinue) {
                    return r;
                }
                continue;
            case kClose:
            case kWaitClose:
                // The parent's handle stays open: nothing of the member's own to close.
                return FinishLoad();
            // Nothing is closed here, because the handle is the parent's.
            case kError:
            case kCancel:
                state = state == kError ? kErrorWait : kCancelWait;
                return 0;
            case kErrorWait:
            case kCancelWait:
                if (state == kErrorWait) {
                    flags &= ~kFlagInstalled;
                }
                state = kNew;
                // The shared handle is suspect too. Cancelling a FileArchive parent that has a
                // handle sends it through its own error states, which close and reopen the file,
                // while the member starts over from kNew.
                parent->Cancel();
                if (gFileManager != nullptr) {
                    gFileManager->Queue(parent, true);
                }
                handle = -1;
                open = 0;
                return 0;
            default:
                return 0;
        }
    }
}

void FileArchiveMember::Cancel() {
    if (!SharesParentHandle()) {
        FileFromArchive::Cancel();
        return;
    }
    // Without a parent handle no request can be running, so there is nothing to cancel.
    if (parent->handle != -1) {
        if (data != nullptr) {
            bufferKept = 1;
        }
        state = kCancel;
    }
}

void FileArchiveMember::Release() {
    if (!SharesParentHandle()) {
        FileFromArchive::Release();
        return;
    }
    // A seek or read on the shared handle may still be running; it must end before the buffer is
    // freed. The handle itself is then only forgotten, as the parent still uses it.
    if (handle != -1 && (state == kWaitSeek || state == kWaitRead) && gFileDevice != nullptr) {
        gFileDevice->WaitAsync(handle);
    }
    handle = -1;
    open = 0;
    if ((flags & kFlagCallerBuffer) == 0 && buffer != nullptr) {
        MemFree(buffer);
    }
    buffer = nullptr;
    data = nullptr;
}

// The object is a FileFromArchive, so it opens the archive by itself and does not share the
// parent's handle. With a null buffer it allocates its own memory. Without a file manager it is
// returned unregistered.
FileFromArchive* FileLoadArchiveMember(FileBase* parent, int32_t fileId, const void* pack,
                                       uint16_t member, const uint32_t* adlerList, void* buffer,
                                       CHeap* heap, uint32_t flags) {
    InstallFileInfo info;
    bool installed = FileIsInstalledDataMode() != 0 && InstallTableGetFile(fileId, &info);
    if (installed) {
        flags |= FileBase::kFlagInstalled;
    }
    char text[kFileIdPathSize];
    FilePathById(text, fileId);
    FileFromArchive* file;
    {
        HeapScope scope(heap);
        file = new FileFromArchive;
    }
    if (file == nullptr) {
        return nullptr;
    }
    if (buffer != nullptr) {
        file->InitByPathIntoFromPack(text, pack, member, adlerList, buffer, heap, flags);
    } else {
        file->InitByPathFromPack(text, pack, member, adlerList, heap, flags);
    }
    if (gFileManager != nullptr) {
        gFileManager->AddFile(parent, file);
    }
    if (installed) {
        // The flag alone is not enough: QueryMemberSize refuses a copy whose expected size is 0,
        // so these details must be in place before the first Step.
        file->SetInstalled(info.name, info.size, info.digest);
    }
    return file;
}
