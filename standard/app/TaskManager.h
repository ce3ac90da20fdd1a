#pragma once
// TaskManager: owns every task. 27 rows created through a factory table, one task per row,
// five priority lists, the run mode (0 normal, 1 a system utility owns the screen), the
// frames-per-tick count that paces the frame, and the system message dialog.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/MemoryManager.h"

class TaskBase;

// The system message dialog as the manager drives it (start, update, abort, shutdown, status).
struct MsgDialogApi {
    int (*initStart)(void* params) = nullptr;  // 0 on success
    int (*update)(int framesPerTick) = nullptr;
    int (*abort)() = nullptr;
    int (*shutdownStart)() = nullptr;
    int (*getStatus)() = nullptr;  // kStatus* below
};

class TaskManager {
  public:
    DECLARE_HEAP_ALLOCATED

    static constexpr int kRows = 27;
    static constexpr int kLists = 5;
    static constexpr int kTimeGroups = 3;
    static constexpr int kDialogBlockSize = 708;
    // System dialog status values.
    static constexpr int kStatusNone = 0;
    static constexpr int kStatusInit = 1;
    static constexpr int kStatusVisible = 2;
    static constexpr int kStatusQuit = 3;
    static constexpr int kStatusFinished = 4;

    using Factory = TaskBase* (*)(int32_t row, int32_t argument, int32_t creatorRow,
                                  int32_t creatorArgument);
    struct RowSpec {
        int workHeap;  // root heap index
        int list;
        uint32_t sceneMask;
    };
    static const RowSpec kRowTable[kRows];
    // Rows are bound to their classes by the Parts that build them; an unbound row creates
    // nothing.
    static void BindRow(int row, Factory factory);
    static Factory RowFactory(int row);

    TaskManager();
    virtual ~TaskManager();

    TaskBase* CreateTask(int32_t row, int32_t argument, TaskBase* creator);
    void DeleteTask(int32_t row, int32_t argument);
    TaskBase* GetTask(int32_t row) const {
        return (row >= 0 && row < kRows) ? slots_[row] : nullptr;
    }

    void ApplyPendingMode();
    void SetPendingMode(int32_t mode) { pendingMode_ = mode; }
    int32_t GetRunMode() const { return runMode_; }
    int32_t GetFramesPerTick() const { return framesPerTick_; }
    int32_t PushSpeed(int32_t value);
    void PopSpeed(int32_t handle);

    void Update();
    void RunSceneSlot(int slot);
    void EndFrame();

    void ShowErrorDialog(int32_t errorCode, int32_t keepMemory, uint32_t options);
    void ShowTextDialog(const char* text, int32_t keepMemory, uint32_t options);
    int32_t GetDialogResult() const { return dialogResult_; }
    bool IsDialogIdle() const { return dialogState_ == 0; }
    int32_t GetDialogState() const { return dialogState_; }
    static void SetMsgDialogApi(const MsgDialogApi& api);
    // Called before the dialog runs and after it ends (the volatile heap's release and refill).
    static void SetDialogMemoryHooks(void (*release)(), void (*refill)());
    // Called by EndFrame before it polls the utility (the GE must be idle).
    static void SetGeSyncHook(void (*sync)());

    // Task registration and unlinking (used by TaskBase).
    void Register(TaskBase* task, int32_t creatorRow, int32_t creatorArgument);
    void QueueDelete(TaskBase* task);
    // Moves the walk cursors off a task whose list links are about to go.
    void OnTaskUnlinking(TaskBase* task);
    // Clears the task's slot, shuts it down and deletes it with its work heap current.
    void DestroyTask(TaskBase* task);

    const IntrusiveList& PriorityList(int n) const { return lists_[n]; }

  private:
    void StepDialog();
    bool StartDialog();

    IntrusiveList lists_[kLists];
    IntrusiveList newTasks_;
    IntrusiveList deleteList_;
    TaskBase* slots_[kRows] = {};
    int32_t runMode_ = 0;
    int32_t pendingMode_ = -1;
    int32_t framesPerTick_ = 2;
    int32_t speedTop_ = -1;
    int32_t speedStack_[32] = {};
    int32_t speedHandle_ = -1;
    float timeScale_[kTimeGroups];
    float timeScaleSq_[kTimeGroups];
    float baseScale_[kTimeGroups];
    int32_t requestPending_ = 0;
    int32_t dialogState_ = 0;
    int32_t dialogResult_ = 0;
    int32_t keepMemory_ = 0;
    // Handed to the system as its message dialog block, so word-aligned.
    alignas(4) uint8_t liveBlock_[kDialogBlockSize] = {};
    uint8_t requestBlock_[kDialogBlockSize] = {};
    // The links the walks will visit next; moved on when that task's links go.
    ListLink* listCursor_ = nullptr;
    ListLink* newCursor_ = nullptr;
};

// Creates a task object of class T for a row on "INSTANCE" with the row's list and work heap.
template <class T>
TaskBase* CreateRowTask(int32_t row, int32_t argument, int32_t creatorRow,
                        int32_t creatorArgument) {
    const TaskManager::RowSpec& rowEntry = TaskManager::kRowTable[row];
    HeapScope scope(MemRootHeap(kHeapInstance));
    T* task = new T(row, argument, rowEntry.list, MemRootHeap(rowEntry.workHeap), creatorRow,
                    creatorArgument);
    if (task != nullptr) {
        task->sceneMask = rowEntry.sceneMask;
    }
    return task;
}

// Row accessors: slot[row] or null (also before the manager exists).
TaskBase* TaskRow(int32_t row);
