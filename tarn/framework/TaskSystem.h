#pragma once
// The owner of the task tree: serial numbers, the pending list of a deferred system, the
// walks (phases 1, 2 and 4, the draw walk, the debug walks) and the cleanup that deletes killed
// subtrees.
#include <cstddef>
#include <cstdint>

#include "tarn/yq/YqSynchCriticalSection.h"

class Task;

class TaskSystem {
  public:
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit TaskSystem(int deferred = 0);
    virtual ~TaskSystem();
    TaskSystem(const TaskSystem&) = delete;
    TaskSystem& operator=(const TaskSystem&) = delete;

    void RunPhase1();
    void RunPhase2();
    void RunPhase4();
    void RunDraw();
    // The debug update and debug draw walks; the delivered frame step runs neither.
    void RunDebugUpdate();
    void RunDebugDraw();
    void Cleanup();
    // Sets a task's finished status bit (a process is then over for its launcher).
    static void MarkFinished(Task* task);
    int GetPerformanceSize();
    int DumpPerformance(void* buffer);

    const uint32_t* TagWord() const { return &tag_; }
    Task* GetRoot() const { return root_; }
    int32_t GetTaskCount() const { return taskCount_; }
    int32_t GetVisitCount() const { return visitCount_; }
    int32_t GetCurrentPhase() const { return currentPhase_; }
    uint64_t GetSerialCounter() const { return serialCounter_; }

  private:
    friend class Task;
    enum class Walk { Phase1, Phase2, Phase4, Draw, DebugUpdate, DebugDraw };
    void runWalk(Walk walk, int phase);
    void walkList(Task* first, Walk walk);
    void cleanList(Task* first);
    static bool canDeleteTree(Task* task);
    void flushPending();
    void linkTask(Task* task);

    // Framework object header.
    uint32_t tag_;
    uint32_t status_ = 0;
    uint32_t reserved_ = 0;
    uint32_t creator_ = 0;
    uint64_t serialCounter_ = 0;
    Task* root_ = nullptr;
    int32_t taskCount_ = 0;
    int32_t visitCount_ = 0;
    int32_t deferred_ = 0;
    Task* pending_ = nullptr;
    YqSynchCriticalSection lock_;
    int32_t currentPhase_ = 0;
};
