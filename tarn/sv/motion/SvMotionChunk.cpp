/*
 * Finds a motion's data in the first sub-chunk of its chunk, checks it, and later runs its channel
 * set onto a camera, light or screen record. Loaders go through innerData for the tag, size and
 * alignment tests, except SvMotionLoad, which leaves them to SvMotionData::FromChunk. Camera data
 * is copied out, but a loaded motion points into the chunk, which therefore has to outlive it. The
 * releases clear the kept pointer and free nothing.
 */
#include "tarn/sv/motion/SvMotionChunk.h"

#include <cmath>
#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"
#include "tarn/sv/model/SvModelData.h"
#include "tarn/sv/motion/SvCameraData.h"
#include "tarn/sv/motion/SvMaterialMotion.h"
#include "tarn/sv/motion/SvMotionEval.h"

namespace {

// The first sub-chunk when the chunk carries the outer tag and it the inner one, fixed up; its
// own data when it holds at least `bytes`. Else null.
uint8_t* innerData(SvChunkHeader* chunk, const char* outer, const char* inner, uint32_t bytes) {
    if (!chunk || !SvChunkHeaderSane(chunk) || !SvChunkIsTag(chunk, outer))
        return nullptr;
    SvChunkHeader* sub = SvChunkFirstChild(chunk);
    // The order matters: header and tag are tested before the sub-chunk is fixed up, and its data
    // is measured after that.
    if (!sub || !SvChunkHeaderSane(sub) || !SvChunkIsTag(sub, inner) || !SvResolveChunk(sub) ||
        SvChunkOwnDataSize(sub) < bytes)
        return nullptr;
    uint8_t* data = SvChunkOwnData(sub);
    return reinterpret_cast<uintptr_t>(data) % 4 == 0 ? data : nullptr;
}

int headerLoad(const SvMotionHeader** out, SvChunkHeader* chunk, const char* outer,
               const char* inner, int code) {
    *out = nullptr;
    const auto* data = reinterpret_cast<const SvMotionHeader*>(innerData(chunk, outer, inner, 24));
    // An infinite or NaN end would spread through the curve arithmetic. The set is not optional
    // here, so a motion with a null channel address is refused.
    if (!data || !std::isfinite(data->end) ||
        !SvChannelSetCheckAt(data->channels.address(), chunk, 0)) {
        SvReportError(3, code);
        return 0;
    }
    *out = data;
    return 1;
}

}  // namespace

int SvCameraDataLoad(SvCameraData* data, SvChunkHeader* chunk) {
    // Cleared first, so that a failed load leaves a cleared record instead of the previous one.
    SvCameraDataClear(data);
    const uint8_t* own = innerData(chunk, "HCAM", "SVCA", sizeof(SvCameraData));
    if (!own) {
        SvReportError(3, 15);
        return 0;
    }
    std::memcpy(data, own, sizeof *data);
    return 1;
}

int SvCameraMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk) {
    return headerLoad(data, chunk, "HCMT", "SVCM", 16);
}

int SvLightMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk) {
    return headerLoad(data, chunk, "HLMT", "SVLM", 18);
}

int SvScreenMotionLoad(const SvMotionHeader** data, SvChunkHeader* chunk) {
    return headerLoad(data, chunk, "HSCM", "SVSM", 20);
}

int SvMotionLoad(SvMotionRef* kept, SvChunkHeader* chunk) {
    // The kind is set before anything can fail, so a failed load still leaves a reference of the
    // right kind with null data.
    kept->kind = 3;
    kept->data = nullptr;
    const SvMotionData* m = SvMotionData::FromChunk(chunk);
    if (!m)
        return 0;
    kept->data = guest::GuestPtr<const uint8_t>(reinterpret_cast<const uint8_t*>(m));
    return 1;
}

int SvMaterialMotionLoad(SvMotionRef* kept, SvChunkHeader* chunk) {
    kept->kind = 1;
    kept->data = nullptr;
    const uint8_t* own = innerData(chunk, "HMMT", "SVMA", 76);
    // The tracks are checked against the outer chunk, not the sub-chunk, so their pointers may
    // reach anywhere in it.
    if (!own ||
        !SvMaterialMotionCheck(reinterpret_cast<const SvMaterialMotionTracks*>(own), chunk)) {
        SvReportError(3, 22);
        return 0;
    }
    kept->data = guest::GuestPtr<const uint8_t>(own);
    return 1;
}

void SvCameraMotionRelease(const SvMotionHeader** data) {
    *data = nullptr;
}
void SvLightMotionRelease(const SvMotionHeader** data) {
    *data = nullptr;
}
void SvScreenMotionRelease(const SvMotionHeader** data) {
    *data = nullptr;
}
void SvMaterialMotionRelease(SvMotionRef* kept) {
    kept->kind = 1;
    kept->data = nullptr;
}

int SvCameraMotionEval(SvCameraData* target, const SvMotionHeader* motion, float t) {
    if (target && motion)
        SvEvalChannelSet(reinterpret_cast<float*>(target), motion->channels.get(), t, motion->end,
                         kSvCameraDataWords);
    return 0;
}

void SvLightMotionEval(SvLightData* light, const SvMotionHeader* motion, float t) {
    if (!light || !motion)
        return;
    SvEvalChannelSet(reinterpret_cast<float*>(light), motion->channels.get(), t, motion->end,
                     kSvLightRecordWords);
    if ((light->kind & 0xFF) != 1)
        return;
    // The direction is negated as the channel set has just left it, so this step has to follow the
    // evaluation.
    SvVector d;
    SvVec3Set(&d, -light->vector.x, -light->vector.y, -light->vector.z);
    SvVec3Normalize(&light->vector, &d);
    light->nearSq = light->farSq = light->nearRange = 0.0f;
    light->farRange = 1.0f;
}

int SvScreenMotionEval(float* record, const SvMotionHeader* motion, float t) {
    if (record && motion)
        SvEvalChannelSet(record, motion->channels.get(), t, motion->end, kSvScreenRecordWords);
    return 0;
}
