/*
 * Gives static scenery its own node matrices so that derived kinds can turn parts of the model.
 * Phase2Begin fills them from the rest pose once per load, then calls StepRotation each update,
 * and Draw uses the result.
 */
#include "tarn/slg/map/EnMapRotator.h"

#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvMotionEval.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvModel.h"
#include "tarn/yq/YqTag.h"

EnMapRotator::EnMapRotator(Task* parent) : EnMapStatic(parent) {
    SetTag(YqMakeTag("EROT"));
}

EnMapRotator::~EnMapRotator() {
    freeNodes();
}

void EnMapRotator::freeNodes() {
    SvGraphicsHeapFree(nodes_);
    nodes_ = nullptr;
}

void EnMapRotator::Phase2Begin() {
    EnMapStatic::Phase2Begin();
    if (!IsLoaded()) {
        // Clearing this makes the next load rebuild the matrices and call InitRotation again.
        initialised_ = false;
        return;
    }
    if (!initialised_) {
        const SvModelObject* drawn = DrawnObject();
        const SvModel* model = drawn ? drawn->block.model : nullptr;
        freeNodes();
        if (void* block =
                model ? SvGraphicsHeapAlloc(SvMatrixBuffer::GetSize(&model->data)) : nullptr) {
            nodes_ = SvMatrixBuffer::Init(block, &model->data);
            SvMatrixBuffer::SetFromRest(nodes_, &model->data, 0);
        }
        InitRotation();
        initialised_ = true;
    }
    // This also runs when the model or the allocation was missing, so an override must expect
    // GetRotatorNodes() to be null.
    StepRotation();
}

void EnMapRotator::Draw() {
    if (nodes_)
        DrawWith(nodes_);
}

void EnMapRotator::Kill() {
    if (Task::GetFlags() & kKilled)
        return;
    freeNodes();
    EnMapStatic::Kill();
}
