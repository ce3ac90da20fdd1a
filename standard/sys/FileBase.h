#pragma once
// FileBase: one loaded file, with its path, its buffer, its load state and its places in the
// file manager's registry and load queue and under its parent. The manager's pump steps the
// file at the head of the queue once a frame through the load state machine (size, open,
// read, check, close) until it is loaded (state 12); errors close what is open and retry from
// the open, and an installed copy that fails is read from the disc instead. Kinds add what
// happens once the bytes are in memory (`OnLoaded`).
// Module of the system services; it may use the program core (heaps, lists), the file device
// and the installed-file table.
#include <cstdint>

#include "platform/base/Types.h"
#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class FileBase {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr uint32_t kFlagTop = 0x1;
    static constexpr uint32_t kFlagPackTextures = 0x8;
    static constexpr uint32_t kFlagPriority = 0x10;
    static constexpr uint32_t kFlagNoQueue = 0x20;
    static constexpr uint32_t kFlagMemory = 0x10000;
    static constexpr uint32_t kFlagCallerBuffer = 0x20000;
    static constexpr uint32_t kFlagInstalled = 0x40000;
    static constexpr uint32_t kFlagInstallFailed = 0x80000;
    static constexpr uint32_t kFlagKeepOpen = 0x1000000;

    enum State : int32_t {
        kNew = 0,
        kSize = 1,
        kOpen = 2,
        kWaitOpen = 3,
        kSeek = 4,
        kWaitSeek = 5,
        kRead = 6,
        kWaitRead = 7,
        kCheck = 8,
        kAccepted = 9,
        kClose = 10,
        kWaitClose = 11,
        kLoaded = 12,
        kError = 13,
        kErrorWait = 14,
        kCancel = 15,
        kCancelWait = 16,
    };
    static constexpr uint32_t kPathSize = 260;

    FileBase();
    // Unlinks the file from the registry, the queue, its parent and its children.
    virtual ~FileBase();

    virtual int32_t Query() { return 0; }
    // One step of the load; 1 when the step met an error.
    virtual int32_t Step();
    virtual void Cancel();
    virtual void InitByPath(const char* path, CHeap* heap, uint32_t flags);
    virtual void InitById(int32_t fileId, CHeap* heap, uint32_t flags);
    virtual void InitByPathInto(const char* path, void* buffer, CHeap* heap, uint32_t flags);
    virtual void InitByIdInto(int32_t fileId, void* buffer, CHeap* heap, uint32_t flags);
    // `size` bytes handed in from memory: loaded at once, never queued, no I/O.
    virtual void InitFromMemory(const char* path, void* data, CHeap* heap, uint32_t flags,
                                int32_t size = 0);
    // Waits for what is in flight, closes the handle and frees the buffer.
    virtual void Release();
    virtual void SetData(void* data, int32_t size = 0);
    // The kind's work on the loaded bytes; false when the data fails the kind's checks (an
    // installed copy that fails is then read from the disc).
    virtual bool OnLoaded() { return true; }

    // Loaded, and every child (recursively) loaded.
    bool IsLoaded() const;
    static bool IsLoaded(const FileBase* file) { return file != nullptr && file->IsLoaded(); }

    int32_t GetState() const { return state; }
    uint32_t GetFlags() const { return flags; }
    const char* GetPath() const { return path; }
    const char* GetName() const { return name; }
    void* GetData() const { return data; }
    int32_t GetSize() const { return size; }
    CHeap* GetHeap() const { return heap; }
    FileBase* GetParent() const { return parent; }
    // Installed-copy set-up: name, expected size and digest entry, and flag 0x40000.
    void SetInstalled(const char* installedName, int32_t expected, const uint8_t* digestEntry);

    int32_t state = kNew;
    int32_t open = 0;
    int32_t external = 0;
    int32_t expectedSize = 0;
    int32_t size = 0;
    void* buffer = nullptr;
    void* data = nullptr;
    FileBase* parent = nullptr;
    SceUID handle = -1;
    CHeap* heap = nullptr;
    uint32_t flags = 0;
    int32_t pathHash = 0;
    char path[kPathSize] = {};
    int32_t nameHash = 0;
    const char* name = path;
    ListLink registryLink;
    ListLink queueLink;
    IntrusiveList children;
    ListLink siblingLink;
    char installedName[13] = {};
    char* installedNamePtr = installedName;
    const uint8_t* digest = nullptr;

  protected:
    // The shared steps of the kinds.
    bool AllocateBuffer();
    // Asks the size of the installed copy under root 1 and flags a difference.
    void CheckInstalledSize();
    SceUID OpenFile();
    // The shared load steps below return kStepContinue when the state advanced and the
    // machine goes on; any other value is what Step returns.
    static constexpr int32_t kStepContinue = -1;
    // A request in flight: kStepContinue once done, 0 while pending, 1 (state 13) on failure.
    int32_t AwaitPoll(int32_t poll);
    // After the size step: an installed copy that failed its check ends in the error state
    // (Step returns 0); anything else goes on to open.
    int32_t EnterOpen();
    // States 2-3: opens the file, then goes to `doneState`.
    int32_t StepOpen(int32_t doneState);
    // Head check of an installed copy kept open: seek to its start and read its first 16 KiB
    // (false when the requests fail), then wait for the read and compare the bytes with the
    // digest entry (kStepContinue when they match).
    bool StartHeadCheck();
    int32_t StepHeadCheck();
    // States 13-16 of the base machine; `closedState` is where a finished retry goes.
    int32_t StepErrorStates(int32_t restartState);
    // After a completed close: the kind's OnLoaded, then loaded, or a retry from the disc.
    int32_t FinishLoad();
    void SetPath(const char* text);
    // Installed-copy set-up of InitById.
    void SetUpInstalled(int32_t fileId, uint32_t* flagsInOut);
};

// Unlinks the file, releases its children, then its own buffer and handle, and deletes it.
void FileRelease(FileBase* file);

// The one 16 KiB buffer of the installed-copy head checks.
uint8_t* FileCheckBuffer();
void FileClearCheckBuffers();
