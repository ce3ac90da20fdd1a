#include "tarn/sv/object/SvMorph.h"

#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvModel.h"

SvMorph::SvMorph(SvModel* model, int n) {
    SetTag("HMRP");
    SvMorphState::Reset(&state);
    if (IsFailed())
        return;
    if (!model || !model->valid || !(model->data.flags & kSvModelKeepSource)) {
        SvReportObjectError(3, 101);
        flags |= kSvObjectFailed;
        return;
    }
    const uint32_t sizeA = SvModelData::GetMorphWorkSize(&model->data);
    bufferA = n > 0 ? SvGraphicsHeapAlloc(sizeA) : nullptr;
    bufferB = n > 0 ? SvGraphicsHeapAlloc(SvMorphState::BufferBSize(n)) : nullptr;
    if (bufferA && bufferB) {
        count = n;
        SvModelData::FillMorphWork(bufferA, &model->data);
        if (SvMorphState::Init(&state, bufferA, bufferB, n, model->data.stream[0].declaration)) {
            valid = 1;
            dataReady = 1;
            countdown = 0;
            flags |= kSvObjectCreated;
            return;
        }
    }
    SvReportObjectError(3, 96);
    flags |= kSvObjectFailed;
}

SvMorph::~SvMorph() {
    if (valid)
        SvMorphState::Reset(&state);
    SvGraphicsHeapFree(bufferA);
    SvGraphicsHeapFree(bufferB);
}

int SvMorph::SetTarget(int i, const SvShapeTarget* shape) {
    if (shape && SvShapeTarget::GetFormat(shape) != state.format) {
        SvReportObjectError(3, 100);
        return 0;
    }
    return SvMorphState::SetTarget(&state, i, shape);
}

SvMorphMotion::SvMorphMotion(SvChunkHeader* chunk) : SvObject(chunk) {
    SetTag("HMMT");
    if (!IsFailed() && container && SvMorphMotionData::Load(&data, container)) {
        valid = 1;
        dataReady = 1;
        countdown = 0;
        flags |= kSvObjectCreated;
        return;
    }
    SvReportObjectError(3, 95);
    flags |= kSvObjectFailed;
}

SvMorphMotion::~SvMorphMotion() {
    if (valid)
        SvMorphMotionData::Release(&data);
}
