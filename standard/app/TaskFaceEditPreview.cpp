#include "standard/app/TaskFaceEditPreview.h"

FaceEditPreview* gFaceEditPreview = nullptr;

TaskFaceEditPreview::TaskFaceEditPreview(int32_t row, int32_t argument, int32_t priorityList,
                                         CHeap* workHeap, int32_t creatorRow,
                                         int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    gFaceEditPreview = &preview;
}

TaskFaceEditPreview::~TaskFaceEditPreview() {
    if (gFaceEditPreview == &preview) {
        gFaceEditPreview = nullptr;
    }
}

void TaskFaceEditPreview::Update() {
    if (enabled != 0) {
        preview.Step();
    }
}

void TaskFaceEditPreview::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        preview.Draw();
    }
}

void TaskFaceEditPreview::SetFaceParams(int32_t /*zero*/) {
    const uint8_t zero[FaceEditPreview::kParamsSize] = {};
    preview.SetParams(zero);
    preview.Step();
}

void TaskFaceEditPreview::GetFaceParams(uint8_t out[FaceEditPreview::kParamsSize]) const {
    preview.GetParams(out);
}
