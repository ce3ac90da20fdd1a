/*
 * Copies two files from the disc to the memory stick in a background thread, with Update as the
 * controlling state machine. Start leads through the source check, the free space query, the
 * folders and the removal of old copies to the thread, whose end Update awaits before it compares
 * sizes and settles on step 9 for success or 10 for failure. The thread, the power callback and
 * the task meet in one shared record of job data and flags. Init must have allocated the job's
 * buffer before a copy starts, and Term stops a running copy before freeing it.
 */
#include "standard/app/TaskTrialInstaller.h"

#include <cstring>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "standard/app/GeFrameManager.h"
#include "standard/app/SceneManager.h"
#include "standard/app/TaskManager.h"
#include "standard/app/TrialInstallerState.h"
#include "standard/app/VolatileHeap.h"
#include "standard/core/AppGlobals.h"
#include "standard/sys/UtilityDialogBase.h"

namespace {

constexpr const char* kFolder = "ms0:/PSP/GAME/XKTS40217";
// The parents, each made when missing; the second is written without a slash after the
// device name.
constexpr const char* kParents[2] = {"ms0:/PSP", "ms0:PSP/GAME"};
constexpr SceMode kFolderMode = 0x13F;
constexpr int kDestFlags = 0x2000303;
constexpr SceMode kDestMode = 511;
constexpr int kPowerSlot = 8;
constexpr int kPowerSwitch = static_cast<int>(0x80000000u);

TrialInstallerShared& S() {
    return GetTrialInstallerShared();
}

// Result of a folder stat that is neither "exists" nor "not found".
int32_t StatFailure(int code) {
    if (code == kErrorIoAccessDenied) {
        return TaskTrialInstaller::kResultStatDenied;
    }
    if (code == kErrorIoNoMedium) {
        return TaskTrialInstaller::kResultStatNoMedium;
    }
    return TaskTrialInstaller::kResultFolder;
}

// A negative stat result counts as absent, whatever the error was.
bool Exists(const char* path) {
    SceIoStat st{};
    return GetTrialInstallerIo().getstat(path, &st) >= 0;
}

// The stick's presence as the device reports it.
int32_t QueryStick() {
    // Starts at 0, and the answer is 1 only when the call succeeds and reports exactly 1, so a
    // failed query reads as no stick.
    int32_t out = 0;
    const int r = sceIoDevctl("fatms0:", kDevctlStickInserted, nullptr, 0, &out, sizeof out);
    return (r >= 0 && out == 1) ? 1 : 0;
}

void CloseHandles() {
    TrialCopyJob& job = S().job;
    TrialCloseHandle(&job.sourceHandle);
    TrialCloseHandle(&job.destHandle);
}

// Created by the copy thread, so it runs on that thread while it waits with callbacks enabled, as
// at the end of each round. A suspend raises abortFlag, which parks the copy in state 8; a resume
// ends the copy with the suspended result, whichever state it was in.
int TrialPowerCallback(int /*count*/, int flags, void* /*arg*/) {
    TrialInstallerShared& s = S();
    if ((flags & kPowerSwitch) != 0 || (flags & PSP_POWER_CB_SUSPENDING) != 0) {
        // A write in progress is finished first; its result is settled on resume.
        if (s.job.copyState != 4 && s.job.copyState != 5) {
            s.abortFlag = 1;
            TrialInstallerRemovePartialFiles();
        }
    } else if ((flags & PSP_POWER_CB_RESUME_COMPLETE) != 0) {
        // Cleared before the thread's next round, as the loop would otherwise replace state 7 with
        // 8 and never leave.
        s.abortFlag = 0;
        CloseHandles();
        s.job.copyState = 7;
        s.job.copyResult = TaskTrialInstaller::kResultSuspended;
    }
    return 0;
}

// One round handles one state, then sleeps briefly. The normal path is 0 register, 1 open source,
// 2 read, 3 open destination, 4 write, 5 settle, and back to 2 for the next chunk. A read of 0
// bytes passes through 3 and 4 as a write of 0 bytes, which state 5 takes as the end of the file.
// State 6 closes the handles and 7 ends the thread.
int TrialCopyThread(SceSize /*args*/, void* /*argp*/) {
    TrialInstallerShared& s = S();
    TrialCopyJob& job = s.job;
    bool failed = false;
    for (;;) {
        if (s.abortFlag != 0) {
            job.copyState = 8;
        }
        bool leave = false;
        switch (job.copyState) {
            case 0: {
                const SceUID cb =
                    sceKernelCreateCallback("func_callback", &TrialPowerCallback, nullptr);
                // Registration can fail after the callback was made, in which case it is deleted
                // here, because callbackId was never set for state 7 to find.
                if (cb < 0 || scePowerRegisterCallback(kPowerSlot, cb) < 0) {
                    if (cb >= 0) {
                        sceKernelDeleteCallback(cb);
                    }
                    job.copyResult = TaskTrialInstaller::kResultOpenSource;
                    job.copyState = 7;
                } else {
                    s.callbackId = cb;
                    job.copyState = 1;
                }
                break;
            }
            case 1:
                job.sourceHandle =
                    sceIoOpen(TaskTrialInstaller::kSources[job.fileIndex], PSP_O_RDONLY, 0);
                if (job.sourceHandle < 0) {
                    // The handle goes back to 0, so the error code is not kept as if it were an
                    // open file.
                    job.sourceHandle = 0;
                    job.copyResult = TaskTrialInstaller::kResultOpenSource;
                    job.copyState = 7;
                } else {
                    job.copyState = 2;
                }
                break;
            case 2:
                job.bytesRead = TrialBlockingRead(job.sourceHandle, job.buffer,
                                                  TaskTrialInstaller::kChunkBytes);
                if (job.bytesRead < 0) {
                    job.copyResult = TaskTrialInstaller::kResultRead;
                    // Asked again after a failure, so that IsMemoryStickPresent can tell a pulled
                    // stick from another error.
                    s.stickPresent = QueryStick();
                    failed = true;
                    job.copyState = 6;
                } else {
                    job.copyState = 3;
                }
                break;
            case 3:
                // Checked before the destination is opened, so a cancel raised before the first
                // chunk creates no file.
                if (s.cancelFlag == 1) {
                    job.copyState = 6;
                    break;
                }
                // Resets the system's idle timers at each chunk, so a long copy is not cut off by
                // automatic power saving.
                scePowerTick(0);
                job.destHandle =
                    sceIoOpen(kTrialDestinations[job.fileIndex], kDestFlags, kDestMode);
                if (job.destHandle < 0) {
                    job.destHandle = 0;
                    CloseHandles();
                    job.copyResult = TaskTrialInstaller::kResultOpenDest;
                    s.stickPresent = QueryStick();
                    failed = true;
                    job.copyState = 6;
                } else {
                    job.copyState = 4;
                }
                break;
            case 4:
                // A cancel seen here skips the write; state 5 then finds the same flag and goes on
                // to the cleanup.
                if (s.cancelFlag != 1) {
                    job.bytesWritten = GetTrialInstallerIo().write(
                        job.destHandle, job.buffer, static_cast<SceSize>(job.bytesRead));
                    if (job.bytesWritten < 0) {
                        job.copyResult = TaskTrialInstaller::kResultWrite;
                        s.stickPresent = QueryStick();
                        failed = true;
                    }
                }
                job.copyState = 5;
                break;
            case 5:
                if (s.cancelFlag == 1 || failed) {
                    job.copyState = 6;
                    break;
                }
                // The destination is closed after each chunk and opened again in state 3; the
                // source stays open until its file ends.
                TrialCloseHandle(&job.destHandle);
                if (job.bytesWritten > 0) {
                    // With 100 bytes left, one pass adds 100 to the count and the next writes 0,
                    // which moves from file 0 to file 1, or from file 1 to the cleanup.
                    job.done[job.fileIndex] += static_cast<uint32_t>(job.bytesWritten);
                    job.copyState = 2;
                } else if (job.fileIndex == 0) {
                    job.fileIndex = 1;
                    TrialCloseHandle(&job.sourceHandle);
                    job.copyState = 1;
                } else {
                    job.copyState = 6;
                }
                break;
            case 6:
                // A destination left open by a cancel or a failure is closed too, so that it
                // can be removed.
                CloseHandles();
                job.copyState = 7;
                break;
            case 7:
                // The slot is released before the callback is deleted, so the system no longer
                // refers to it.
                scePowerUnregisterCallback(kPowerSlot);
                if (s.callbackId > 0) {
                    sceKernelDeleteCallback(s.callbackId);
                }
                s.callbackId = 0;
                leave = true;
                break;
            default:  // 8: stopped by a suspend; the resume ends the copy
                break;
        }
        if (leave) {
            break;
        }
        // The CB form of the delay is what lets the power callback run between rounds.
        sceKernelDelayThreadCB(100);
    }
    return 0;
}

}  // namespace

const char* const TaskTrialInstaller::kSources[2] = {
    "disc0:/PSP_GAME/USRDIR/append/korvath/EBOOT.PBP",
    "disc0:/PSP_GAME/USRDIR/append/korvath/DOCUMENT.DAT"};

TaskTrialInstaller::TaskTrialInstaller(int32_t row, int32_t argument, int32_t priorityList,
                                       CHeap* workHeap, int32_t creatorRow, int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    if (gSceneManager != nullptr) {
        gSceneManager->CreateScene(6);
    }
    // Bit 6 is set, 64 in value, matching the scene created above.
    sceneMask = 1u << 6;
    // The shared record outlives the task, so it is cleared before Reset, which would otherwise
    // try to close handles left in it.
    S().job = TrialCopyJob{};
    Reset();
}

TaskTrialInstaller::~TaskTrialInstaller() = default;

void TaskTrialInstaller::Init() {
    HeapScope scope(MemRootHeap(kHeapMode));
    // Aligned to 64 bytes, the size of a data cache line on the PSP. Reset keeps this pointer and
    // Term frees it.
    S().job.buffer = MemAllocAligned(kChunkBytes, 64);
}

void TaskTrialInstaller::Term() {
    // A copy still under way is stopped before its buffer goes.
    if (thread_ >= 0) {
        sceKernelTerminateDeleteThread(thread_);
        thread_ = -1;
        scePowerUnregisterCallback(kPowerSlot);
        if (S().callbackId > 0) {
            sceKernelDeleteCallback(S().callbackId);
        }
        S().callbackId = 0;
        CloseHandles();
        RemoveDestinations();
    }
    if (S().job.buffer != nullptr) {
        HeapScope scope(MemRootHeap(kHeapMode));
        MemFree(S().job.buffer);
        S().job.buffer = nullptr;
    }
}

// Returns the task and the shared record to idle. Open handles are closed before the job that
// holds them is cleared, and the buffer pointer is carried across because Init allocates it only
// once.
void TaskTrialInstaller::Reset() {
    step_ = 0;
    result_ = 0;
    thread_ = -1;
    queryStep_ = 0;
    shortfallMB_ = 0;
    params_ = SceUtilitySavedataParam{};
    std::memset(&freeInfo_, 0, sizeof freeInfo_);
    TrialInstallerShared& s = S();
    CloseHandles();
    void* buffer = s.job.buffer;
    s.job = TrialCopyJob{};
    s.job.buffer = buffer;
    s.cancelFlag = 0;
    s.callbackId = 0;
    s.abortFlag = 0;
    s.stickPresent = 0;
    s.stepMirror = 0;
}

// Compares sizes only, not contents. Both files must exist on both sides with equal sizes, and a
// failed stat counts as not installed.
bool TaskTrialInstaller::IsInstalled() const {
    for (int i = 0; i < 2; ++i) {
        SceIoStat src{};
        SceIoStat dst{};
        if (GetTrialInstallerIo().getstat(kSources[i], &src) < 0 ||
            GetTrialInstallerIo().getstat(kTrialDestinations[i], &dst) < 0 ||
            src.st_size != dst.st_size) {
            return false;
        }
    }
    return true;
}

void TaskTrialInstaller::Start() {
    // Accepted only when idle or after an ended run; a call during a run is ignored, as Reset
    // would clear the job under the copy thread.
    if (step_ == 0 || step_ == 9 || step_ == 10) {
        Reset();
        step_ = 1;
    }
}

float TaskTrialInstaller::GetProgress() const {
    const TrialCopyJob& job = S().job;
    // The total is 0 until step 1 has measured the sources. After that, 300 and 100 bytes done out
    // of 800 give 50.0.
    if (job.total == 0) {
        return 0.0f;
    }
    const uint32_t done = job.done[0] + job.done[1];
    return static_cast<float>(done) / static_cast<float>(job.total) * 100.0f;
}

void TaskTrialInstaller::Cancel() {
    // Only raises the flag. The copy thread stops at its next check, and step 8 sets the cancelled
    // result and removes the files.
    S().cancelFlag = 1;
}

int32_t TaskTrialInstaller::IsMemoryStickPresent() const {
    // The value last stored by step 3 or by a failed copy; IsMemoryStickInserted asks the device
    // at the time of the call.
    return S().stickPresent;
}

void TaskTrialInstaller::RemovePartialFiles() {
    TrialInstallerRemovePartialFiles();
}

bool TaskTrialInstaller::IsMemoryStickInserted() {
    return QueryStick() == 1;
}

void TaskTrialInstaller::RemoveDestinations() {
    for (const char* path : kTrialDestinations) {
        if (Exists(path)) {
            sceIoRemove(path);
        }
    }
}

// Gets the free space from the savedata utility, one step per call, and returns true when there is
// nothing more to wait for. The first call starts the utility; later calls update it while
// visible, begin its shutdown on quit, and finish when the status reads none. queryStep_ must be 0
// to begin a new query.
bool TaskTrialInstaller::QueryFreeSpace() {
    if (queryStep_ == 0) {
        params_ = SceUtilitySavedataParam{};
        UtilityDialogBase(params_.base, sizeof params_);
        params_.mode = PSP_UTILITY_SAVEDATA_SIZES;
        std::memset(&freeInfo_, 0, sizeof freeInfo_);
        params_.msFree = &freeInfo_;
        if (sceUtilitySavedataInitStart(&params_) < 0) {
            // Nothing to wait for: the record stays clear (no free space).
            return true;
        }
        queryStep_ = 1;
        return false;
    }
    switch (sceUtilitySavedataGetStatus()) {
        case PSP_UTILITY_DIALOG_NONE:
            return true;
        case PSP_UTILITY_DIALOG_VISIBLE: {
            const int frames = gTaskManager != nullptr ? gTaskManager->GetFramesPerTick() : 2;
            // The utility issues its own drawing, so its update is enclosed in the frame manager's
            // foreign draw calls.
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->BeginForeignDraw();
            }
            sceUtilitySavedataUpdate(frames);
            if (gGeFrameManager != nullptr) {
                gGeFrameManager->EndForeignDraw();
            }
            break;
        }
        case PSP_UTILITY_DIALOG_QUIT:
            sceUtilitySavedataShutdownStart();
            break;
        default:
            break;
    }
    return false;
}

// Blocks the calling Update until the query is done, pausing about a tenth of a second between
// polls. Step 3 calls it only after the volatile memory has been released for the dialog.
bool TaskTrialInstaller::CheckFreeSpace() {
    queryStep_ = 0;
    while (!QueryFreeSpace()) {
        sceKernelDelayThreadCB(102400);
    }
    // The size is rounded down to whole megabytes and one is added: 10.5 MB needs 11. Free space
    // is also rounded down, so 11000 KB counts as 10.
    const int32_t needed = static_cast<int32_t>(S().job.total / 1024u / 1024u) + 1;
    int32_t available = freeInfo_.freeSpaceKB / 1024;
    for (const char* path : kTrialDestinations) {
        SceIoStat st{};
        if (GetTrialInstallerIo().getstat(path, &st) >= 0) {
            // Old copies count as available space, since step 5 removes them before the copy
            // starts.
            available += static_cast<int32_t>(st.st_size / 1024 / 1024);
        }
    }
    shortfallMB_ = needed - available;
    // Enough space means a negative shortfall. Needing 11 with 11 available gives 0, which is
    // refused.
    return shortfallMB_ < 0;
}

// Returns 0 when the target folder exists or was made, otherwise a result code. The parents are
// looked at only if the folder itself is missing, and go from outer to inner because one mkdir
// call makes a single level.
int32_t TaskTrialInstaller::MakeFolders() {
    SceIoStat st{};
    const int r = GetTrialInstallerIo().getstat(kFolder, &st);
    if (r >= 0 || r == kErrorIoExists) {
        return 0;
    }
    // Only "not found" leads on to creating folders; another error would not be cured by that and
    // is reported.
    if (r != kErrorIoNotFound) {
        return StatFailure(r);
    }
    for (const char* parent : kParents) {
        const int p = GetTrialInstallerIo().getstat(parent, &st);
        if (p >= 0 || p == kErrorIoExists) {
            continue;
        }
        if (p != kErrorIoNotFound) {
            return StatFailure(p);
        }
        if (sceIoMkdir(parent, kFolderMode) < 0) {
            return kResultFolder;
        }
    }
    return sceIoMkdir(kFolder, kFolderMode) < 0 ? kResultFolder : 0;
}

void TaskTrialInstaller::Update() {
    TrialInstallerShared& s = S();
    // Copied before the switch, so it holds the step this update began with.
    s.stepMirror = step_;
    switch (step_) {
        case 1: {
            SceIoStat a{};
            SceIoStat b{};
            if (GetTrialInstallerIo().getstat(kSources[0], &a) < 0 ||
                GetTrialInstallerIo().getstat(kSources[1], &b) < 0) {
                result_ = kResultNoSource;
                step_ = 10;
                break;
            }
            s.job.total = static_cast<uint32_t>(a.st_size) + static_cast<uint32_t>(b.st_size);
            step_ = 2;
            break;
        }
        case 2:
            GetVolatileHeap().RequestDialogRelease();
            step_ = 3;
            break;
        case 3:
            // The release takes effect later than the request, so this step repeats until the
            // memory is free for the utility.
            if (!GetVolatileHeap().IsReleasedForDialog()) {
                break;
            }
            if (IsMemoryStickInserted()) {
                s.stickPresent = 1;
                if (CheckFreeSpace()) {
                    step_ = 4;
                } else {
                    result_ = kResultNoSpace;
                    step_ = 10;
                }
            } else {
                result_ = kResultNoStick;
                s.stickPresent = 0;
                step_ = 10;
            }
            // Reached with or without a stick and whatever the space check said, so the request
            // from step 2 is ended once.
            GetVolatileHeap().EndDialogRelease();
            break;
        case 4: {
            const int32_t r = MakeFolders();
            if (r != 0) {
                result_ = r;
                step_ = 10;
            } else {
                step_ = 5;
            }
            break;
        }
        case 5:
            RemoveDestinations();
            step_ = 6;
            break;
        case 6: {
            const SceUID th =
                sceKernelCreateThread("copyThread", &TrialCopyThread, 30, 8 * 1024, 0, nullptr);
            // A thread that was created but could not start is deleted here; thread_ stays -1, so
            // Term has nothing to stop.
            if (th < 0 || sceKernelStartThread(th, 0, nullptr) < 0) {
                if (th >= 0) {
                    sceKernelDeleteThread(th);
                }
                result_ = kResultOpenSource;
                step_ = 10;
                break;
            }
            thread_ = th;
            step_ = 7;
            break;
        }
        case 7:
            if (s.job.copyState != 7) {
                break;
            }
            // The thread leaves within its round; deleted once it has ended.
            sceKernelWaitThreadEnd(thread_, nullptr);
            sceKernelDeleteThread(thread_);
            thread_ = -1;
            result_ = s.job.copyResult;
            step_ = 8;
            break;
        case 8: {
            // A cancel takes precedence over an earlier error code. Without one, a copy error is
            // kept, and kResultVerify is set only when the copy reported none but the sizes do not
            // match.
            const bool ok = s.cancelFlag == 0 && result_ == 0 && IsInstalled();
            if (s.cancelFlag != 0) {
                result_ = kResultCancelled;
            } else if (!ok && result_ == 0) {
                result_ = kResultVerify;
            }
            if (!ok) {
                // A failed or cancelled run leaves neither destination behind, including a file
                // that was copied in full.
                RemoveDestinations();
            }
            step_ = result_ == 0 ? 9 : 10;
            break;
        }
        default:
            break;
    }
}
