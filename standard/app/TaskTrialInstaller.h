#pragma once
// TaskTrialInstaller (task row 26): copies the trial program's two files from the disc to the
// memory-stick folder "ms0:/PSP/GAME/XKTS40217". It checks the stick and its free space (the
// savedata utility's size query, with the volatile memory handed over meanwhile), makes the
// folders, runs the copy on the thread "copyThread" in 3 MB chunks, verifies the sizes and
// removes partly copied files on every failure. The trial installer screen drives it.
// Module of the application frame; it uses platform/io, platform/kernel, the savedata utility,
// the volatile heap, the GE frame manager and the scene manager.
#include <cstdint>

#include "platform/utility/SaveData.h"
#include "standard/app/TaskBase.h"

class TaskTrialInstaller : public TaskBase {
  public:
    static constexpr uint32_t kChunkBytes = 0x300000;
    // Result codes.
    static constexpr int32_t kResultStatDenied = -1;
    static constexpr int32_t kResultStatNoMedium = -2;
    static constexpr int32_t kResultFolder = -3;
    static constexpr int32_t kResultNoSource = -4;
    static constexpr int32_t kResultOpenSource = -5;
    static constexpr int32_t kResultRead = -6;
    static constexpr int32_t kResultOpenDest = -7;
    static constexpr int32_t kResultWrite = -8;
    static constexpr int32_t kResultVerify = -10;
    static constexpr int32_t kResultSuspended = -11;
    static constexpr int32_t kResultNoStick = -12;
    static constexpr int32_t kResultNoSpace = -13;
    static constexpr int32_t kResultCancelled = -14;

    TaskTrialInstaller(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                       int32_t creatorRow, int32_t creatorArgument);
    ~TaskTrialInstaller() override;

    void Init() override;
    void Term() override;
    void Update() override;

    bool IsInstalled() const;
    void Start();
    bool IsFinished() const { return step_ == 9 || step_ == 10; }
    float GetProgress() const;
    void Cancel();
    int32_t GetShortfallKB() const { return shortfallMB_ > 0 ? shortfallMB_ * 1024 : 0; }
    int32_t IsMemoryStickPresent() const;
    int32_t GetResult() const { return result_; }
    int32_t GetStep() const { return step_; }
    int32_t GetThread() const { return thread_; }
    // The exit path's removal of partly copied files.
    static void RemovePartialFiles();

    static const char* const kSources[2];

  private:
    void Reset();
    static bool IsMemoryStickInserted();
    bool CheckFreeSpace();
    bool QueryFreeSpace();
    // The folder step: 0 when the folder exists or was made, else a result code.
    static int32_t MakeFolders();
    static void RemoveDestinations();

    int32_t step_ = 0;
    int32_t result_ = 0;
    int32_t thread_ = -1;
    int32_t queryStep_ = 0;
    int32_t shortfallMB_ = 0;
    // Handed to the savedata utility: in guest memory, as the task is.
    SceUtilitySavedataParam params_{};
    SceUtilitySavedataMsFreeInfo freeInfo_{};
};
