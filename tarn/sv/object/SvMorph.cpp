#include "tarn/sv/object/SvMorph.h"

#include "tarn/sv/SvError.h"
#include "tarn/sv/object/SvGraphicsHeap.h"
#include "tarn/sv/object/SvModel.h"

SvMorph::SvMorph(SvModel* model, int n) {
    SetTag("HMRP");
    SvMorphRelease(&state);
    if (IsFailed())
        return;
    if (!model || !model->valid || !(model->data.flags & kSvModelKeepSource)) {
        SvReportObjectError(3, 101);
        flags |= kSvObjectFailed;
        return;
    }
    const uint32_t sizeA = SvModelData::GetMorphWorkSize(&model->data);
    bufferA = n > 0 ? SvGraphicsHeapAlloc(sizeA) : nullptr;
    bufferB = n > 0 ? SvGraphicsHeapAlloc(SvMorphWorkSize(n)) : nullptr;
    if (bufferA && bufferB) {
        SvModelData::FillMorphWork(bufferA, &model->data);
        format = model->data.stream[0].declaration;
        if (SvMorphInit(&state, &model->data, static_cast<SvMorphTarget*>(bufferB), n, nullptr)) {
            count = state.count;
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
        SvMorphRelease(&state);
    SvGraphicsHeapFree(bufferA);
    SvGraphicsHeapFree(bufferB);
}

int SvMorph::SetTarget(int i, const SvShapeTarget* shape) {
    if (shape && SvShapeTarget::GetFormat(shape) != format) {
        SvReportObjectError(3, 100);
        return 0;
    }
    if (i < 0 || i >= state.count)
        return 0;
    shapes[i] = shape;
    return SvMorphSetTarget(&state, i, shape ? i + 1 : 0);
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
