#pragma once
// TaskHtmlViewer (task row 21): shows the system's web page viewer once. Its Init asks the
// volatile heap to hand its memory over and takes the 7.25 MiB system block "qm4blog" the
// viewer runs in; once a caller sets the start flag and the memory is handed over, the viewer
// starts (once) and the finished flag rises when it has shut down. A block the system refuses
// starts nothing and raises the finished flag at once.
#include <cstdint>

#include "standard/app/HtmlViewer.h"
#include "standard/app/TaskBase.h"

class TaskHtmlViewer : public TaskBase {
  public:
    static constexpr uint32_t kBlockSize = 7602176;

    TaskHtmlViewer(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                   int32_t creatorRow, int32_t creatorArgument);
    ~TaskHtmlViewer() override;

    void Init() override;
    void Term() override;
    void Update() override;
    void Draw(int sceneSlot) override;

    HtmlViewer& Viewer() { return viewer_; }
    void* Block() const { return block_; }
    int32_t BlockId() const { return blockId_; }
    int32_t started = 0;   // the started latch
    int32_t finished = 0;  // set once the viewer has shut down (or could not start)
    int32_t start = 0;     // set by the caller that wants the viewer shown

  private:
    HtmlViewer viewer_;
    void* block_ = nullptr;
    int32_t blockId_ = -1;
    int32_t releaseAsked_ = 0;
};
