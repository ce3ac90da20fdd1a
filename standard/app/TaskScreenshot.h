#pragma once
// TaskScreenshot (task row 17): lets the system's screenshot utility capture the game screen.
// While the utility is active the task manager's run mode is 1, so nothing but this task runs;
// the utility is stepped from inside the scene draw through a draw hook on layer 13 with the
// largest sort key, after everything else of the frame.
#include <cstdint>

#include "platform/utility/Screenshot.h"
#include "standard/app/TaskBase.h"

class TaskDrawHook;

class TaskScreenshot : public TaskBase {
  public:
    TaskScreenshot(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                   int32_t creatorRow, int32_t creatorArgument);

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    void OnSceneDraw() override;

    // The screenshot screen's request: run mode 1 from the next frame, the volatile memory
    // handed over, the utility started at the next update.
    void Request();
    int32_t GetState() const { return state_; }
    const SceUtilityScreenshotParams& Params() const { return params_; }
    TaskDrawHook* GetHook() const { return hook_; }

    static constexpr const char* kComment =
        "スクリーンショットコメント(1)\nスクリーンショットコメント(2)";

  private:
    void Fill();

    int32_t state_ = 0;  // 0 idle, 1 requested, 2 utility running, 3 utility finished
    SceUtilityScreenshotParams params_{};
    TaskDrawHook* hook_ = nullptr;
};
