/*
 * Copies disc data to the memory stick on a thread of its own, while the main thread runs the
 * system utility and the dialogs on its behalf. The two meet in gInstall and gControlFlags, which
 * are polled: utilityWanted carries a utility call, dialog.state and dialog.done a question.
 * DataInstallSetup has to succeed before DataInstallStart does anything. During an install the
 * main thread must keep calling DataInstallPumpUtility and answering dialogs, or the install
 * thread waits without end. The outcome is left in result and finished, and DataInstallTeardown
 * ends the thread before it frees what the thread uses.
 */
#include "standard/sys/DataInstall.h"

#include <cstdio>
#include <cstring>

#include "platform/io/Io.h"
#include "platform/kernel/Kernel.h"
#include "platform/mem/GuestMemory.h"
#include "platform/utility/SaveData.h"
#include "standard/core/MemoryManager.h"
#include "standard/sys/InstallFileTable.h"
#include "standard/sys/SaveFiles.h"
#include "standard/sys/SaveFolderWriter.h"
#include "standard/sys/UtilityDialogBase.h"
#include "standard/sys/ids/FileIdTable.h"

namespace {

// Single aligned words shared with the install thread and the callbacks, as on one core.
volatile uint32_t gControlFlags = 0;
// Until a stick is reported, InstallOnce cannot get past its first stick check and ends with
// kSaveFolderStickRemoved.
volatile int32_t gStickRemoved = 1;

constexpr SceUInt kPauseStepMicros = 1024;
constexpr SceUInt kRetryMicros = 100000;
constexpr uint32_t kStartBit = 1;
constexpr uint32_t kQuitBit = 2;  // teardown ends the thread
constexpr int32_t kSleepResult = -1;
constexpr int32_t kCancelResult = -2;
constexpr uint32_t kMarkerSize = 1024;
constexpr const char* kDiscData = "disc0:/PSP_GAME/USRDIR/append/korvath/";
constexpr const char* kMarkerText = "ZQXWVRTSUYWZQRXV";

// sources[i], sizeList[i] and InstallTableRecord(i) describe the same file, so the three must keep
// one order.
struct SourceSlot {
    char path[192];
};

// The heap blocks and kernel handles live from DataInstallSetup to DataInstallTeardown. A null
// pointer or a handle of -1 means not made, which lets the teardown run after a set-up that failed
// halfway. icon and picture stay the caller's and are not freed here.
struct InstallState {
    SourceSlot* sources = nullptr;
    SceUtilitySavedataSizeEntry* sizeList = nullptr;
    int32_t count = 0;
    uint8_t* buffer = nullptr;
    uint32_t chunk = kDataInstallChunk;
    char currentSource[1024] = {};
    char currentDest[1024] = {};
    int64_t fileSize = 0;
    int64_t fileDone = 0;
    volatile uint64_t copied = 0;
    volatile uint64_t total = 0;
    volatile int32_t busy = 0;
    volatile int32_t finished = 0;
    volatile int32_t result = 0;
    volatile int32_t power = 0;  // 0 awake, 1 suspending, 2 resumed
    DataInstallDialogRequest dialog{};
    SceUtilitySavedataParam* params = nullptr;
    SceUtilitySavedataSizeInfo* sizeInfo = nullptr;
    SceUtilitySavedataSizeEntry* secureEntry = nullptr;
    uint8_t* marker = nullptr;
    const void* icon = nullptr;
    uint32_t iconSize = 0;
    const void* picture = nullptr;
    uint32_t pictureSize = 0;
    SceUID lock = -1;
    SceUID sema = -1;
    SceUID saveLoadSema = -1;
    SceUID powerCallback = -1;
    SceUID thread = -1;
    volatile int32_t utilityWanted = 0;  // 0 none, 1 wanted, 2 running
    volatile int32_t utilityResult = 0;
    volatile int32_t deleteList = 0;
    // Set once the heap release has been requested for the current utility call, so that the pump
    // does not ask again on later frames.
    volatile int32_t released = 0;
    bool setUp = false;
};
InstallState gInstall;
// Kept outside gInstall, so set-up and teardown leave the hooks in place.
DataInstallHooks gHooks;

bool Cancelled() {
    return (gControlFlags & kDataInstallCancel) != 0;
}
bool Slept() {
    return gInstall.power != 0;
}

void Pause(SceUInt micros) {
    sceKernelDelayThreadCB(micros);
}

// A resume sets power to 2 instead of back to 0, so Slept stays true after waking and an install
// cut by sleep is still noticed. InstallOnce clears it for the next run.
int PowerFunction(int /*count*/, int powerInfo, void* /*common*/) {
    if ((powerInfo & (1 << 16)) != 0) {
        gInstall.power = 1;
    } else if ((powerInfo & (1 << 18)) != 0) {
        gInstall.power = 2;
    }
    return 0;
}

// The block comes zeroed from the kHeapMode heap, which has to exist at set-up; without it, or
// when the allocation fails, the result is null.
void* ModeAlloc(uint32_t size, uint32_t align = 64) {
    CHeap* heap = MemRootHeap(kHeapMode);
    if (heap == nullptr) {
        return nullptr;
    }
    HeapScope scope(heap);
    void* p = MemAllocAligned(size, align);
    if (p != nullptr) {
        guest::zero(p, size);
    }
    return p;
}

void FreeBlock(void* p) {
    if (p != nullptr) {
        MemFree(p);
    }
}

// ---- Thread side: dialogs and utility calls through the main thread ----

bool Ask(const char* text, uint32_t option) {
    DataInstallDialogRequest& d = gInstall.dialog;
    d.done = 0;
    d.yes = 0;
    std::snprintf(d.text, sizeof d.text, "%s", text);
    d.errorCode = 0;
    d.option = option;
    // Written last, so that the main thread finds the text, the option and the cleared answer
    // complete. This side does not put state back to 0; whoever answers has to, or
    // DataInstallIsIdle stays false.
    d.state = 1;
    while (d.done == 0) {
        Pause(kRetryMicros);
    }
    return d.yes != 0;
}

// Hands gInstall.params to the pump and blocks until it reports back, so the caller must have
// filled the block first and may reuse it afterwards. utilityResult is cleared before the request
// goes out, since the pump may write it as soon as utilityWanted is 1.
int32_t RunUtility() {
    gInstall.utilityResult = 0;
    gInstall.utilityWanted = 1;
    while (gInstall.utilityWanted != 0) {
        Pause(kRetryMicros);
    }
    return gInstall.utilityResult;
}

// Blanks the whole block first, so nothing of the previous utility call carries over into the
// next. Fields that belong to one mode must be set after this call, or they are wiped.
void FillCommon(SceUtilitySavedataParam& p, int mode) {
    p = SceUtilitySavedataParam{};
    UtilityDialogBase(p.base, sizeof p);
    p.mode = mode;
    p.overwrite = 1;
    std::snprintf(p.gameName, sizeof p.gameName, "%s", SaveGameName());
    std::snprintf(p.saveName, sizeof p.saveName, "%s", "DAT");
    std::memcpy(p.key, SaveInstallKey(), 16);
}

// The size of a disc file, asked again every 100 ms until it answers or the install is cancelled
// (kCancelResult). A file the disc does not hold never turns up: that ends the install with the
// not-found code instead of asking for ever.
int32_t SourceSize(const char* path, int64_t* size) {
    for (;;) {
        SceIoStat st{};
        const int r = sceIoGetstat(path, &st);
        if (r >= 0) {
            *size = st.st_size;
            return 0;
        }
        if (r == kErrorIoNotFound) {
            std::fprintf(stderr, "data install: %s is not on the disc; nothing is installed\n",
                         path);
            return r;
        }
        if (Cancelled()) {
            return kCancelResult;
        }
        Pause(kRetryMicros);
    }
}

// Asks the utility how much room the files and the marker need. The answer is the return code
// together with neededKB and neededString in sizeInfo, which InstallOnce reads.
int32_t SizeCheck() {
    SceUtilitySavedataParam& p = *gInstall.params;
    FillCommon(p, PSP_UTILITY_SAVEDATA_GETSIZE);
    SceUtilitySavedataSizeInfo& info = *gInstall.sizeInfo;
    info = SceUtilitySavedataSizeInfo{};
    *gInstall.secureEntry = SceUtilitySavedataSizeEntry{};
    // The marker counts for the space check but not in total, so progress follows the data files
    // alone.
    gInstall.secureEntry->size = kMarkerSize;
    std::snprintf(gInstall.secureEntry->name, sizeof gInstall.secureEntry->name, "DATA.BIN");
    uint64_t total = 0;
    for (int32_t i = 0; i < gInstall.count; ++i) {
        int64_t size = 0;
        const int32_t r = SourceSize(gInstall.sources[i].path, &size);
        if (r < 0) {
            return r;
        }
        SceUtilitySavedataSizeEntry& e = gInstall.sizeList[i];
        e.size = static_cast<uint64_t>(size);
        const InstallFileRecord* rec = InstallTableRecord(i);
        std::snprintf(e.name, sizeof e.name, "%s", rec != nullptr ? rec->name : "");
        total += static_cast<uint64_t>(size);
    }
    // Assigned, not added to: InstallOnce repeats this check after the delete list, and the sum
    // must not grow with each pass.
    gInstall.total = total;
    info.numSecureEntries = 1;
    info.numNormalEntries = gInstall.count;
    info.secureEntries = gInstall.secureEntry;
    info.normalEntries = gInstall.sizeList;
    p.sizeInfo = gInstall.sizeInfo;
    return RunUtility();
}

// Reads one chunk of the current source at an offset: open, seek, read and close, each step
// asked again every 100 ms until it works or the install is cancelled.
bool ReadChunk(int64_t offset, uint32_t size) {
    // The file is opened afresh for each attempt, so a retry depends on no earlier file position.
    // size must not exceed kDataInstallChunk, the length of the buffer.
    for (;;) {
        SceInt64 res = -1;
        const SceUID fd = sceIoOpenAsync(gInstall.currentSource, PSP_O_RDONLY, 0);
        bool ok = fd >= 0 && sceIoWaitAsyncCB(fd, &res) == 0 && res >= 0;
        if (ok) {
            ok = sceIoLseekAsync(fd, offset, PSP_SEEK_SET) >= 0 &&
                 sceIoWaitAsyncCB(fd, &res) == 0 && res == offset;
            // A short read counts as a failure and the whole chunk is read again, so true means
            // that the buffer holds exactly size bytes.
            ok = ok && sceIoReadAsync(fd, gInstall.buffer, size) >= 0 &&
                 sceIoWaitAsyncCB(fd, &res) == 0 && res == static_cast<SceInt64>(size);
            // The close has its own result word and does not touch ok: a chunk already read stays
            // good even if the close reports an error.
            SceInt64 closed = 0;
            if (sceIoCloseAsync(fd) >= 0) {
                sceIoWaitAsyncCB(fd, &closed);
            } else {
                sceIoClose(fd);
            }
        }
        if (ok) {
            return true;
        }
        if (Cancelled()) {
            return false;
        }
        Pause(kRetryMicros);
    }
}

// Runs after the last data file, so no marker is written for a copy that was cut short. The 16
// bytes of text start a zeroed block of 1,024 bytes, which is saved in full.
int32_t SaveMarker() {
    SceUtilitySavedataParam& p = *gInstall.params;
    FillCommon(p, PSP_UTILITY_SAVEDATA_AUTOSAVE);
    std::snprintf(p.fileName, sizeof p.fileName, "DATA.BIN");
    std::memset(gInstall.marker, 0, kMarkerSize);
    std::memcpy(gInstall.marker, kMarkerText, 16);
    p.dataBuf = guest::GuestPtr<void>(gInstall.marker);
    p.dataBufSize = kMarkerSize;
    p.dataSize = kMarkerSize;
    std::snprintf(p.sfoParam.title, sizeof p.sfoParam.title, "%s", SaveTitleText());
    std::snprintf(p.sfoParam.savedataTitle, sizeof p.sfoParam.savedataTitle, "Install Data");
    std::snprintf(p.sfoParam.detail, sizeof p.sfoParam.detail, "%s%s", SaveTitleText(),
                  "のインストールデータです。");
    p.sfoParam.parentalLevel = 1;
    // The images are optional: one that is null or that guest::contains turns down is left out,
    // and the marker is saved without it.
    if (gInstall.icon != nullptr && guest::contains(gInstall.icon, gInstall.iconSize)) {
        p.icon0FileData.buf = guest::GuestPtr<void>(const_cast<void*>(gInstall.icon));
        p.icon0FileData.bufSize = gInstall.iconSize;
        p.icon0FileData.size = gInstall.iconSize;
    }
    if (gInstall.picture != nullptr && guest::contains(gInstall.picture, gInstall.pictureSize)) {
        p.pic1FileData.buf = guest::GuestPtr<void>(const_cast<void*>(gInstall.picture));
        p.pic1FileData.bufSize = gInstall.pictureSize;
        p.pic1FileData.size = gInstall.pictureSize;
    }
    return RunUtility();
}

// The deleteList flag is up just while the utility runs, inside the cover calls, and each cover
// change gets 200 ms before the next step. InstallOnce ignores the result and measures the space
// again.
int32_t RunDeleteList() {
    if (gHooks.cover != nullptr) {
        gHooks.cover(true);
        Pause(200000);
    }
    SceUtilitySavedataParam& p = *gInstall.params;
    FillCommon(p, PSP_UTILITY_SAVEDATA_LISTALLDELETE);
    gInstall.deleteList = 1;
    const int32_t r = RunUtility();
    gInstall.deleteList = 0;
    if (gHooks.cover != nullptr) {
        gHooks.cover(false);
        Pause(200000);
    }
    return r;
}

// One write step of the thread, inside the pause gate.
int32_t GatedOpen() {
    DataInstallBeginWrite();
    const int32_t r = SaveFolderOpen("DAT");
    DataInstallEndWrite();
    return r;
}

// Name and bytes come from currentDest and buffer, so ReadChunk must have filled the buffer for
// this same offset and size.
int32_t GatedWrite(int64_t offset, uint32_t size) {
    DataInstallBeginWrite();
    const int32_t r = SaveFolderWriteAt(gInstall.currentDest, offset, gInstall.buffer, size);
    DataInstallEndWrite();
    return r;
}

// Returns 0 or the code that ended the install. Before GatedOpen it may simply return; after it,
// the exits go through SaveFolderAbort or SaveFolderClose, so that the writer is not left open for
// the next run.
int32_t InstallOnce() {
    SaveFolderRemovePending();
    // A sleep noted since the last run would otherwise end this one at its first Slept check.
    gInstall.power = 0;
    gControlFlags = gControlFlags & ~kDataInstallCancel;
    // Zero means the folder is there. A no to overwriting is treated as a cancel; a yes deletes
    // the folder before the space check, so the check already sees the room it took.
    if (SaveFolderExists("DAT") == 0) {
        if (!Ask("既にインストールデータがありますが\n上書きしますか？", kDataInstallAskYesFirst)) {
            return kCancelResult;
        }
        const int32_t r = SaveFolderDelete("DAT");
        if (r < 0) {
            return r;
        }
    }
    if (DataInstallIsStickRemoved()) {
        return kSaveFolderStickRemoved;
    }
    for (;;) {
        const int32_t r = SizeCheck();
        if (r == kCancelResult || r == kErrorIoNotFound) {
            return r;
        }
        // kSavedataRwNoMs counts as too little space whatever neededKB says; 0 and
        // kSavedataRwNoData count just with a need other than zero. With r 0 and neededKB 500 the
        // question comes up, with r 0 and neededKB 0 the loop ends. The remaining codes leave the
        // loop as well.
        const bool short_ = r == kSavedataRwNoMs || ((r == 0 || r == kSavedataRwNoData) &&
                                                     gInstall.sizeInfo->neededKB != 0);
        if (!short_) {
            break;
        }
        if (DataInstallIsStickRemoved()) {
            return kSaveFolderStickRemoved;
        }
        char text[256];
        std::snprintf(text, sizeof text, "%s\n%s%s%s\n%s", "容量が不足しています。",
                      "インストールにはあと", gInstall.sizeInfo->neededString,
                      "以上の空き容量が必要となります。", "削除ユーティリティを起動しますか？");
        if (!Ask(text, kDataInstallAsk)) {
            return kCancelResult;
        }
        // The user may free too little or nothing, so the loop goes round and measures again.
        RunDeleteList();
    }
    if (DataInstallIsStickRemoved()) {
        // With both flags set the sleep is reported, so the message names the sleep and not a
        // pulled stick.
        return Slept() ? kSleepResult : kSaveFolderStickRemoved;
    }
    int32_t r = GatedOpen();
    // Checked before r, so that a sleep during the open wins over its return code, be it success
    // or error. The write step below keeps the same order.
    if (Slept()) {
        SaveFolderAbort();
        return kSleepResult;
    }
    if (r < 0) {
        SaveFolderClose();
        return r;
    }
    for (int32_t i = 0; i < gInstall.count; ++i) {
        int64_t size = 0;
        r = SourceSize(gInstall.sources[i].path, &size);
        if (r < 0) {
            SaveFolderAbort();
            return r;
        }
        const InstallFileRecord* rec = InstallTableRecord(i);
        gInstall.fileSize = size;
        gInstall.fileDone = 0;
        std::snprintf(gInstall.currentSource, sizeof gInstall.currentSource, "%s",
                      gInstall.sources[i].path);
        std::snprintf(gInstall.currentDest, sizeof gInstall.currentDest, "%s",
                      rec != nullptr ? rec->name : "");
        // fileDone is both the read and the write offset. A file of 20 MiB takes chunks of 8, 8
        // and 4 MiB; an empty one takes no pass, so GatedWrite is not called for it.
        while (gInstall.fileDone < gInstall.fileSize) {
            const int64_t left = gInstall.fileSize - gInstall.fileDone;
            const uint32_t chunk =
                left < gInstall.chunk ? static_cast<uint32_t>(left) : gInstall.chunk;
            // A cancel takes effect between chunks: a write under way is finished first, then the
            // folder is aborted here.
            if (Cancelled() || !ReadChunk(gInstall.fileDone, chunk)) {
                SaveFolderAbort();
                return kCancelResult;
            }
            r = GatedWrite(gInstall.fileDone, chunk);
            if (Slept()) {
                SaveFolderAbort();
                return kSleepResult;
            }
            if (r < 0) {
                SaveFolderClose();  // a failed write has removed the folder already
                return r;
            }
            // Both counters move after a successful write, so progress does not include a chunk
            // that failed.
            gInstall.fileDone += chunk;
            gInstall.copied = gInstall.copied + chunk;
        }
    }
    r = SaveMarker();
    // A non-zero code aborts the whole copy, even though the data files have been written by now.
    if (r != 0) {
        SaveFolderAbort();
        return r;
    }
    SaveFolderClose();
    return 0;
}

int InstallThread(SceSize /*args*/, void* /*argp*/) {
    for (;;) {
        SceUInt bits = 0;
        // The wait leaves the bits set. The quit bit is tested before any work starts, so it wins
        // when both are up.
        if (sceKernelWaitEventFlagCB(gInstall.lock, kStartBit | kQuitBit, PSP_EVENT_WAITOR, &bits,
                                     nullptr) < 0 ||
            (bits & kQuitBit) != 0) {
            return 0;
        }
        // sceKernelClearEventFlag keeps the bits in its mask, hence the inverted start bit.
        // Without this the next wait would return at once and run the install again.
        sceKernelClearEventFlag(gInstall.lock, ~kStartBit);
        gInstall.busy = 1;
        const int32_t result = InstallOnce();
        gControlFlags = gControlFlags & ~kDataInstallCancel;
        if (result < 0) {
            DataInstallDialogRequest& d = gInstall.dialog;
            // The same hand-over as in Ask, but the answer in yes is not looked at. busy stays 1
            // until the message has been answered, so DataInstallStart is refused while it shows.
            d.done = 0;
            d.yes = 0;
            std::snprintf(d.text, sizeof d.text, "%s", DataInstallFailureText(result));
            d.option = kDataInstallMessage;
            d.state = 1;
            while (d.done == 0) {
                Pause(kRetryMicros);
            }
            // A folder cut off by a pulled stick goes once the stick is back.
            SaveFolderRemovePending();
        }
        gInstall.busy = 0;
        gInstall.result = result;
        // Set last: a reader that sees finished finds the result already in place.
        gInstall.finished = 1;
    }
}

}  // namespace

// Both bits go up before the wait, so a write that has not begun is held at the gate while one
// under way is waited for.
void DataInstallPause() {
    gControlFlags = gControlFlags | kDataInstallCancel | kDataInstallPauseBit;
    while ((gControlFlags & kDataInstallInWrite) != 0) {
        sceKernelDelayThread(kPauseStepMicros);
    }
}

void DataInstallCancel() {
    gControlFlags = gControlFlags | kDataInstallCancel;
}

uint32_t DataInstallControlFlags() {
    return gControlFlags;
}

void DataInstallBeginWrite() {
    // A cancel alone passes the gate, so the thread can go on to its own clean-up; it takes the
    // pair of bits to stop it here.
    if ((gControlFlags & (kDataInstallCancel | kDataInstallPauseBit)) ==
        (kDataInstallCancel | kDataInstallPauseBit)) {
        sceKernelSleepThread();  // the exit path paused the install: nothing wakes it
    }
    gControlFlags = gControlFlags | kDataInstallInWrite;
}

void DataInstallEndWrite() {
    // Cancel and pause bits set during the write survive, so the next DataInstallBeginWrite sees
    // them.
    gControlFlags = gControlFlags & ~kDataInstallInWrite;
}

void DataInstallSetStickRemoved(bool removed) {
    gStickRemoved = removed ? 1 : 0;
}

bool DataInstallIsStickRemoved() {
    return gStickRemoved != 0;
}

void DataInstallResetState() {
    gControlFlags = 0;
    gStickRemoved = 1;
}

void DataInstallSetHooks(const DataInstallHooks& hooks) {
    gHooks = hooks;
}

// A call while already set up changes nothing and returns true. A failure undoes the steps done so
// far through DataInstallTeardown, so the set-up can be tried again.
bool DataInstallSetup() {
    if (gInstall.setUp) {
        return true;
    }
    // The marker's images are handed over before the set-up.
    const void* icon = gInstall.icon;
    const uint32_t iconSize = gInstall.iconSize;
    const void* picture = gInstall.picture;
    const uint32_t pictureSize = gInstall.pictureSize;
    gInstall = InstallState{};
    DataInstallSetImages(icon, iconSize, picture, pictureSize);
    gInstall.count = kInstallFileCount;
    gInstall.sources = static_cast<SourceSlot*>(ModeAlloc(sizeof(SourceSlot) * kInstallFileCount));
    gInstall.sizeList = static_cast<SceUtilitySavedataSizeEntry*>(
        ModeAlloc(sizeof(SceUtilitySavedataSizeEntry) * kInstallFileCount));
    gInstall.params =
        static_cast<SceUtilitySavedataParam*>(ModeAlloc(sizeof(SceUtilitySavedataParam)));
    gInstall.sizeInfo =
        static_cast<SceUtilitySavedataSizeInfo*>(ModeAlloc(sizeof(SceUtilitySavedataSizeInfo)));
    gInstall.secureEntry =
        static_cast<SceUtilitySavedataSizeEntry*>(ModeAlloc(sizeof(SceUtilitySavedataSizeEntry)));
    gInstall.marker = static_cast<uint8_t*>(ModeAlloc(kMarkerSize));
    gInstall.buffer = static_cast<uint8_t*>(ModeAlloc(kDataInstallChunk));
    gInstall.setUp = true;  // from here on the teardown frees what was made
    if (gInstall.sources == nullptr || gInstall.sizeList == nullptr || gInstall.params == nullptr ||
        gInstall.sizeInfo == nullptr || gInstall.secureEntry == nullptr ||
        gInstall.marker == nullptr || gInstall.buffer == nullptr) {
        std::fprintf(stderr, "data install: no memory for the copy; nothing is installed\n");
        DataInstallTeardown();
        return false;
    }
    for (int32_t i = 0; i < kInstallFileCount; ++i) {
        const InstallFileRecord* rec = InstallTableRecord(i);
        char path[kFileIdPathSize];
        FilePathById(path, rec != nullptr ? rec->fileId : 0);
        std::snprintf(gInstall.sources[i].path, sizeof gInstall.sources[i].path, "%s%s", kDiscData,
                      path);
    }
    gInstall.sema = sceKernelCreateSema("DataInstall", 0, 1, 2, nullptr);
    gInstall.saveLoadSema = sceKernelCreateSema("DataInstall SaveLoad", 0, 1, 2, nullptr);
    gInstall.powerCallback = sceKernelCreateCallback("power_function", &PowerFunction, nullptr);
    if (gInstall.powerCallback >= 0) {
        scePowerRegisterCallback(8, gInstall.powerCallback);
    }
    SaveFolderReset();
    SaveFolderInit(SaveGameName());
    gInstall.lock = sceKernelCreateEventFlag("instl lock", 0, 0, nullptr);
    gInstall.thread =
        sceKernelCreateThread("install thread", &InstallThread, 111, 0x2000, 0, nullptr);
    // The start call comes last in this condition, so the thread does not run unless the event
    // flag it waits on and both semaphores exist.
    if (gInstall.thread < 0 || gInstall.lock < 0 || gInstall.sema < 0 ||
        gInstall.saveLoadSema < 0 || sceKernelStartThread(gInstall.thread, 0, nullptr) < 0) {
        std::fprintf(stderr,
                     "data install: the install thread cannot start; nothing is installed\n");
        DataInstallTeardown();
        return false;
    }
    return true;
}

// Does nothing without a set-up or during an install. Flags and counters are zeroed before the
// start bit goes up, so the main thread cannot mistake the last run's result for the new one.
void DataInstallStart() {
    if (!gInstall.setUp || gInstall.busy != 0) {
        return;
    }
    gControlFlags = 0;
    gInstall.result = 0;
    gInstall.finished = 0;
    gInstall.copied = 0;
    gInstall.total = 0;
    gInstall.busy = 1;  // until the thread has run the install
    sceKernelSetEventFlag(gInstall.lock, kStartBit);
}

bool DataInstallIsFinished() {
    return gInstall.finished != 0;
}

int32_t DataInstallResult() {
    return gInstall.result;
}

bool DataInstallIsBusy() {
    return gInstall.busy != 0;
}

// With 50 of 100 bytes copied this gives 50 x 99 / 100 + 1 = 50.5, and with all 100 it gives 100.
// The test for a zero total also guards the division, as total is unknown until SizeCheck has run.
float DataInstallProgress() {
    const uint64_t copied = gInstall.copied;
    const uint64_t total = gInstall.total;
    if (copied == 0 || total == 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(copied) * 99.0 / static_cast<double>(total)) +
           1.0f;
}

// Asks for more than a clear busy flag: no utility call may be pending and the dialog request must
// have been put back to 0.
bool DataInstallIsIdle() {
    return gInstall.busy == 0 && gInstall.utilityWanted == 0 && gInstall.dialog.state == 0;
}

bool DataInstallIsDeleteListRunning() {
    return gInstall.deleteList != 0;
}

// Steps one utility call by utilityWanted: state 1 gets the heap released and starts the utility,
// state 2 follows it to its end. Cases that are not over yet return early; a failed start and a
// finished utility both fall through to the shared closing steps at the bottom.
void DataInstallPumpUtility(int32_t framesPerTick) {
    if (gInstall.utilityWanted == 1) {
        if (gInstall.released == 0) {
            sceKernelWaitSema(gInstall.saveLoadSema, 1, nullptr);
            if (gHooks.requestDialogRelease != nullptr) {
                gHooks.requestDialogRelease();
            }
            sceKernelSignalSema(gInstall.saveLoadSema, 1);
            gInstall.released = 1;
        }
        // The release may take several frames, so the call returns and asks again next time. With
        // no hook set, the start does not wait.
        if (gHooks.isReleasedForDialog != nullptr && !gHooks.isReleasedForDialog()) {
            return;
        }
        const int r = sceUtilitySavedataInitStart(gInstall.params);
        if (r != 0) {
            gInstall.utilityResult = r;
        } else {
            gInstall.utilityWanted = 2;
            return;
        }
    } else if (gInstall.utilityWanted == 2) {
        switch (sceUtilitySavedataGetStatus()) {
            case PSP_UTILITY_DIALOG_VISIBLE:
                sceUtilitySavedataUpdate(framesPerTick);
                return;
            case PSP_UTILITY_DIALOG_QUIT:
                // This just begins the shutdown; the result is read on a later call, once the
                // status has dropped to NONE.
                sceUtilitySavedataShutdownStart();
                return;
            case PSP_UTILITY_DIALOG_NONE:
                gInstall.utilityResult = gInstall.params->base.result;
                break;
            default:
                return;
        }
    } else {
        return;
    }
    sceKernelWaitSema(gInstall.saveLoadSema, 1, nullptr);
    if (gHooks.endDialogRelease != nullptr) {
        gHooks.endDialogRelease();
    }
    sceKernelSignalSema(gInstall.saveLoadSema, 1);
    gInstall.released = 0;
    // Cleared last, because RunUtility returns as soon as it sees 0, and the install thread may
    // then refill params for another call.
    gInstall.utilityWanted = 0;
}

// Keeps the pointers, not the bytes: the images must stay in memory until SaveMarker has run.
void DataInstallSetImages(const void* icon, uint32_t iconSize, const void* picture,
                          uint32_t pictureSize) {
    gInstall.icon = icon;
    gInstall.iconSize = iconSize;
    gInstall.picture = picture;
    gInstall.pictureSize = pictureSize;
}

void DataInstallTeardown() {
    if (!gInstall.setUp) {
        return;
    }
    if (gInstall.thread >= 0) {
        // An idle thread is woken with the quit bit and awaited. One in the middle of an install
        // may itself be waiting for an answer from the main thread, so it is terminated instead.
        if (gInstall.busy == 0 && gInstall.lock >= 0) {
            sceKernelSetEventFlag(gInstall.lock, kQuitBit);
            sceKernelWaitThreadEnd(gInstall.thread, nullptr);
        } else {
            sceKernelTerminateThread(gInstall.thread);
        }
        sceKernelDeleteThread(gInstall.thread);
    }
    if (gInstall.lock >= 0) {
        sceKernelDeleteEventFlag(gInstall.lock);
    }
    if (gInstall.sema >= 0) {
        sceKernelDeleteSema(gInstall.sema);
    }
    if (gInstall.saveLoadSema >= 0) {
        sceKernelDeleteSema(gInstall.saveLoadSema);
    }
    if (gInstall.powerCallback >= 0) {
        scePowerUnregisterCallback(8);
        sceKernelDeleteCallback(gInstall.powerCallback);
    }
    // The blocks go after the thread has ended, since it reads and writes them during an install.
    FreeBlock(gInstall.buffer);
    FreeBlock(gInstall.marker);
    FreeBlock(gInstall.secureEntry);
    FreeBlock(gInstall.sizeInfo);
    FreeBlock(gInstall.params);
    FreeBlock(gInstall.sizeList);
    FreeBlock(gInstall.sources);
    SaveFolderReset();
    // This also forgets the images, so DataInstallSetImages has to be called again if a later
    // marker is to carry them.
    gInstall = InstallState{};
}

// The address stays the same throughout the program, but set-up and teardown blank the contents.
DataInstallDialogRequest* DataInstallDialog() {
    return &gInstall.dialog;
}

const char* DataInstallFailureText(int32_t result) {
    // Compared as unsigned, because the codes listed have the top bit set. kSleepResult, -1,
    // becomes 0xFFFFFFFF and kCancelResult, -2, becomes 0xFFFFFFFE.
    switch (static_cast<uint32_t>(result)) {
        case 0xFFFFFFFFu:
            return "スリープしたためインストール処理を中断しました。";
        case 0xFFFFFFFEu:
            return "インストールを中止しました。";
        case 0x80A00031u:
            return "Memory Stick Duo™ が抜かれました。";
        case 0x80A00032u:
            return "Memory Stick Duo™ が書き込み禁止状態になっています。";
        case 0x80A00033u:
            return "インストールを中断しました。";
        case 0x80020321u:
            return "Memory Stick Duo™が見つかりません。";
        case 0x80010002u:
            return "ファイルが見つかりません。";
        case 0x80010013u:
            return "Memory Stick Duo™が抜かれました。";
        default:
            return "インストール中にエラーが発生しました。";
    }
}
