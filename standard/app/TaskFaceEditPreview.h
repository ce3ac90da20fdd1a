#pragma once
// TaskFaceEditPreview (task row 10): the face editor's preview, published in gFaceEditPreview while
// the task exists.
#include <cstdint>

#include "standard/app/TaskBase.h"
#include "standard/human3d/FaceEditPreview.h"

class TaskFaceEditPreview : public TaskBase {
  public:
    TaskFaceEditPreview(int32_t row, int32_t argument, int32_t priorityList, CHeap* workHeap,
                        int32_t creatorRow, int32_t creatorArgument);
    ~TaskFaceEditPreview() override;
    void Update() override;
    void Draw(int sceneSlot) override;
    // Resets the face to a zeroed block (every field then bounded by the face maker).
    void SetFaceParams(int32_t zero);
    void GetFaceParams(uint8_t out[FaceEditPreview::kParamsSize]) const;

    FaceEditPreview preview;
    int32_t enabled = 0;
};
extern FaceEditPreview* gFaceEditPreview;
