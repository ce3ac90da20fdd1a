/*
 * Runs the face editor's preview as a task: the constructor sets it up on the mode heap and
 * publishes its address in a global, and the destructor shuts it down and withdraws the address.
 * Updating and drawing both wait until a caller sets the enabled flag.
 */
#include "standard/app/TaskFaceEditPreview.h"

FaceEditPreview* gFaceEditPreview = nullptr;

TaskFaceEditPreview::TaskFaceEditPreview(int32_t row, int32_t argument, int32_t priorityList,
                                         CHeap* workHeap, int32_t creatorRow,
                                         int32_t creatorArgument)
    : TaskBase(row, argument, priorityList, workHeap, creatorRow, creatorArgument) {
    enabled = 0;
    preview.Setup(MemRootHeap(kHeapMode));
    preview.SetMode(0);
    preview.SetViewport(0, 270, 0, 200, 270);
    gFaceEditPreview = &preview;
}

TaskFaceEditPreview::~TaskFaceEditPreview() {
    preview.Term();
    // The check keeps the pointer of a newer preview that has replaced this one.
    if (gFaceEditPreview == &preview) {
        gFaceEditPreview = nullptr;
    }
}

void TaskFaceEditPreview::Update() {
    if (enabled != 0) {
        preview.Update();
    }
}

void TaskFaceEditPreview::Draw(int sceneSlot) {
    if (sceneSlot == 1 && enabled != 0) {
        preview.Draw();
    }
}

void TaskFaceEditPreview::SetFaceParams(int32_t /*zero*/) {
    const uint8_t zero[FaceEditPreview::kParamsSize] = {};
    preview.SetFaceParams(zero);
}

void TaskFaceEditPreview::GetFaceParams(uint8_t out[FaceEditPreview::kParamsSize]) const {
    preview.GetFaceParams(out);
}
