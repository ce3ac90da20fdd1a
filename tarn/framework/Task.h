#pragma once
// A task: everything that lives from frame to frame. Tasks form one tree owned by a
// TaskSystem; each walk calls a Begin operation before a task's children and an End operation
// after them. Tasks are killed (marked) and deleted by the cleanup walk once every task of the
// subtree agrees. Tasks are allocated from the default heap (16-byte aligned).
#include <cstddef>
#include <cstdint>

class TaskSystem;

class Task {
  public:
    // Flags word.
    static constexpr uint32_t kKilled = 0x80000000u;
    static constexpr uint32_t kPending = 0x40000000u;
    static constexpr uint32_t kKillRequested = 0x20000000u;
    static constexpr uint32_t kSkipPhase3 = 0x10000000u;
    static constexpr uint32_t kSkipPhase1 = 0x08000000u;
    static constexpr uint32_t kSkipPhase2 = 0x04000000u;
    static constexpr uint32_t kSkipPhase4 = 0x02000000u;
    static constexpr uint32_t kConstructionFailed = 0x01000000u;
    static constexpr uint32_t kNoDescendPhase1 = 0x00800000u;
    static constexpr uint32_t kNoDescendPhase2 = 0x00400000u;
    static constexpr uint32_t kNoDescendDraw = 0x00200000u;
    static constexpr uint32_t kNoDescendPhase4 = 0x00100000u;
    static constexpr uint32_t kSkipDerivedA = 0x00080000u;
    static constexpr uint32_t kSkipDerivedB = 0x00040000u;
    static constexpr uint32_t kNoDescendDebugUpdate = 0x00020000u;
    static constexpr uint32_t kNoDescendDebugDraw = 0x00010000u;
    static constexpr uint32_t kSkipDraw = 0x00008000u;
    static constexpr uint32_t kNewTaskFlags = 0x1E0C8000u;
    static constexpr uint32_t kInertFlags = 0x1FF08000u;

    // Status word bits used by processes.
    static constexpr uint32_t kStatusFinished = 0x08000000u;
    static constexpr uint32_t kStatusReady = 0x20000000u;
    static constexpr uint32_t kStatusError = 0x40000000u;

    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;

    explicit Task(TaskSystem* system);
    explicit Task(Task* parent);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual void Phase1Begin() {}
    virtual void Phase1End() {}
    virtual void Phase2Begin() {}
    virtual void Phase2End() {}
    virtual void Phase3Begin() {}
    virtual void Phase3End() {}
    virtual void Phase4Begin() {}
    virtual void Phase4End() {}
    virtual void DrawBegin() {}
    virtual void DrawEnd() {}
    virtual void DebugUpdateBegin() {}
    virtual void DebugUpdateEnd() {}
    virtual void DebugDrawBegin() {}
    virtual void DebugDrawEnd() {}
    virtual int CanDelete() { return 1; }
    virtual int Query() { return 0; }
    virtual void Kill();

    void RequestKill();
    void KillChildren();
    uint32_t GetFlags() const { return flags_; }

    const uint32_t* TagWord() const { return &tag_; }
    uint32_t GetStatus() const { return status_; }
    uint64_t GetSerial() const { return serial_; }
    uint32_t GetCreator() const { return creator_; }
    Task* GetFirstChild() const { return firstChild_; }
    Task* GetNextSibling() const { return nextSibling_; }
    Task* GetParent() const { return parent_; }
    TaskSystem* GetSystem() const { return system_; }

  protected:
    void SetTag(uint32_t tag) { tag_ = tag; }
    void SetStatus(uint32_t status) { status_ = status; }
    void SetFlags(uint32_t bits) { flags_ |= bits; }
    void ClearFlags(uint32_t bits) { flags_ &= ~bits; }

  private:
    friend class TaskSystem;
    void link();
    void unlink();

    uint32_t tag_;
    uint32_t status_ = 0;
    uint32_t reserved0_ = 0;
    uint32_t creator_ = 0;
    uint64_t serial_ = 0;
    uint32_t flags_ = 0;
    uint32_t reserved1_ = 0;
    Task* firstChild_ = nullptr;
    Task* nextSibling_ = nullptr;
    Task* prevLink_ = nullptr;  // previous sibling; a first child's parent
    Task* parent_ = nullptr;
    TaskSystem* system_ = nullptr;
};
