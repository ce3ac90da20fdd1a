/*
 * Answers motion queries from a model object's current model, motion and frame. Each call reads
 * the object afresh, so a later change of model or motion shows at once. Without an object, counts
 * and times are 0 and lookups fail.
 */
#include "tarn/sv/object/SvModelMotionSource.h"

#include "tarn/sv/object/SvModel.h"

float SvModelMotionSource::GetCurrentTime() const {
    return GetFrame();
}

int SvModelMotionSource::GetLocatorCount() const {
    const SvModel* m = object_ ? object_->block.model : nullptr;
    return m && m->valid ? m->nodeCount : 0;
}

int SvModelMotionSource::GetLocatorMatrix(SvMatrix* out, const SvMatrix* base, int index,
                                          float time) const {
    const SvModel* m = object_ ? object_->block.model : nullptr;
    if (!out || !m || !m->valid || index < 0 || index >= m->nodeCount)
        return 0;
    // The result goes into a local first, so a failed evaluation leaves the caller's matrix
    // untouched. The matrix comes from the model data and the motion at the given time, not from
    // the instance's node matrices, so poses set by hand don't show here.
    SvMatrix node;
    if (!m->ComputeNodeMatrixAt(&node, object_->block.motion, index, time))
        return 0;
    if (base)
        SvMtxMultiply(out, &node, base);
    else
        *out = node;
    return 1;
}

int SvModelMotionSource::FindLocator(int32_t selector) const {
    const SvModel* m = object_ ? object_->block.model : nullptr;
    return m && m->valid ? m->FindNodeIndex(uint32_t(selector)) : -1;
}

void SvModelMotionSource::SetFrame(float frame) {
    if (object_)
        object_->SetFrame(frame);
}

float SvModelMotionSource::GetFrame() const {
    return object_ ? object_->block.frame : 0.0f;
}

float SvModelMotionSource::GetFrameCount() const {
    const SvMotion* motion = object_ ? object_->block.motion : nullptr;
    return motion ? motion->GetLength() : 0.0f;
}

int SvModelMotionSource::GetNodeMatrix(SvMatrix* out, int index) const {
    return GetLocatorMatrix(out, nullptr, index, GetFrame());
}
