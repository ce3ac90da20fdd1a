#pragma once
// MenuScreen: the base of every menu screen. A screen is a node of its owner task: it waits
// until the files on its wait list are loaded and it reports itself ready, is started by its
// controller, then updates once a frame and draws its contents in its one draw layer. The
// screen's flag word lets controllers hide, pause and silence it; its pad reader follows the
// input flags.
// Module of the screen framework; it uses the task nodes, the file layer and the pad input.
#include <cstdint>

#include "standard/core/IntrusiveList.h"
#include "standard/core/TaskNode.h"
#include "standard/sys/InputManager.h"

class FileBase;

class MenuScreen : public TaskNode {
  public:
    static constexpr uint32_t kFlagHidden = 0x1;
    static constexpr uint32_t kFlagNoDraw = 0x2;
    static constexpr uint32_t kFlagInputOff = 0x4;
    static constexpr uint32_t kFlagCursorInactive = 0x8;
    static constexpr uint32_t kFlagNoEnterCancel = 0x10;
    static constexpr uint32_t kFlagPaused = 0x20;
    enum State : int32_t { kLoading = 0, kReady = 1, kStarted = 2 };

    MenuScreen(TaskBase* owner, int32_t id, CHeap* heap);
    // Unlinks the wait records still listed (Destroy frees them).
    ~MenuScreen() override;

    void Create() override { AcquireResources(); }
    // ReleaseResources, then every wait record is unlinked and freed.
    void Destroy() override;
    void Tick() override;
    void Draw(int layer) override;

    virtual void AcquireResources() = 0;
    virtual void ReleaseResources() = 0;
    virtual void OnStart() = 0;
    virtual void Update() = 0;
    virtual void UpdatePaused() {}
    virtual void DrawContents() = 0;
    virtual void SetCursor(int32_t index) = 0;
    virtual int32_t GetDecidedIndex() = 0;
    virtual int32_t GetDecisionFlag() = 0;
    virtual int32_t GetCursor() = 0;
    virtual int32_t GetStatus() = 0;
    virtual void ResetDecision() = 0;
    virtual void Close() = 0;
    virtual void SetSortLayer(int32_t layer) = 0;
    virtual void SetOffset(const float point[2]) = 0;
    virtual void GetCursorPosition(float out[2]) = 0;
    virtual int32_t GetPageRow() = 0;
    virtual int32_t IsReady() { return 1; }
    // Takes an answered or closed screen back to open; the last cursor of the list kinds.
    virtual void Open() {}
    virtual int32_t GetLastCursor() { return -1; }

    // State 2 and OnStart; no check of the state (controllers start only ready screens).
    int32_t Start();
    void SetFlags(uint32_t bits);
    void ClearFlags(uint32_t bits);
    int32_t TestFlags(uint32_t bits) const { return (screenFlags & bits) != 0 ? 1 : 0; }
    void RefreshInput();
    // A wait record for the file, on the current heap, at the tail of the wait list.
    void AddResourceWait(FileBase* file);
    // 1 when every waited file is loaded (also for an empty list).
    int32_t AreResourcesLoaded() const;
    PadInput* Input() { return &input; }

  protected:
    // The kinds' update frame: the 2D context at the screen's offset, its draw-suppress flag
    // raised while the screen does not draw; the status of a decision phase.
    void BeginKindUpdate(float x, float y) const;
    static void EndKindUpdate();
    int32_t KindStatus(int32_t phase) const;

  public:
    int32_t state = kLoading;
    uint32_t screenFlags = 0;
    int32_t drawLayer = 6;
    IntrusiveList waitList;
    PadInput input;
};
