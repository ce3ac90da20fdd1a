/*
 * Samples keyed channels and turns camera records into view matrices. Chunk loading either copies
 * a camera record out or hands back a pointer to motion data; sampling a motion then overwrites
 * the animated floats of a camera record, from which the view matrix is built. Addresses inside
 * motion data are guest addresses, checked on each sample before they are followed, and a bad one
 * contributes nothing.
 */
#include "tarn/sv/motion/SvCameraCore.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

namespace {

// Addresses read from motion data: inside guest memory and aligned for their type.
template <class T>
const T* at(uint32_t address, uint32_t bytes) {
    return address && address % alignof(T) == 0 && guest::isValid(address, bytes)
               ? guest::toHost<T>(address)
               : nullptr;
}

float sampleCurve(const SvChannelCurve* c, float frame) {
    const uint32_t n = c->count;
    // The cap on n keeps 4 + 8 * n from wrapping in 32 bits, so the range check covers the whole
    // key array.
    if (n == 0 || n > (1u << 24) || !guest::isValid(guest::toGuest(c), 4 + 8 * n))
        return 0.0f;
    const float* k = c->keys;
    if (frame <= k[0])
        return k[1];
    for (uint32_t i = 1; i < n; ++i) {
        const float f0 = k[2 * (i - 1)], f1 = k[2 * i];
        if (frame < f1) {
            // Here frame is at or past f0, so t stays below 1: keys (0, 2) and (10, 4) at frame 5
            // give t = 0.5 and the value 3.
            const float t = f1 > f0 ? (frame - f0) / (f1 - f0) : 0.0f;
            return k[2 * (i - 1) + 1] + (k[2 * i + 1] - k[2 * (i - 1) + 1]) * t;
        }
    }
    return k[2 * (n - 1) + 1];
}

}  // namespace

// The output index depends on the highest set bit positions, not on their number, so out needs
// room for up to 64 floats.
void SvSampleChannel(float* out, const SvChannelRecord* ch, float frame, float) {
    if (!out || !ch)
        return;
    const int bits = __builtin_popcountll(ch->mask);
    const float* bases = at<float>(ch->bases, uint32_t(bits) * 4);
    const uint32_t* curves = at<uint32_t>(ch->curves, uint32_t(bits) * 4);
    int k = 0;
    // Bases and curves are packed, one entry per set bit, while outputs are not: with bits 63 and
    // 61 set, entry 0 goes to out[0], entry 1 to out[2], and out[1] is untouched.
    for (int bit = 63; bit >= 0; --bit) {
        if (!((ch->mask >> bit) & 1))
            continue;
        float v = bases ? bases[k] : 0.0f;
        if (curves && curves[k])
            if (const auto* c = at<SvChannelCurve>(curves[k], 4))
                v += sampleCurve(c, frame);
        out[63 - bit] = v;
        ++k;
    }
}

void SvCameraCore::Init(SvCameraRecord* r) {
    std::memset(r, 0, sizeof *r);
}

int SvCameraCore::Create(SvCameraRecord* r, const SvCameraRecord* source) {
    if (source)
        std::memcpy(r, source, sizeof *r);
    else
        std::memset(r, 0, sizeof *r);
    return 1;
}

int SvCameraCore::FromChunk(SvCameraRecord* r, SvChunkHeader* chunk) {
    SvChunkHeader* child =
        chunk && SvChunkIsTag(chunk, "HCAM") ? SvChunkFirstChild(chunk) : nullptr;
    if (!child || !SvChunkIsTag(child, "SVCA") || !SvResolveChunk(child) ||
        SvChunkOwnDataSize(child) < sizeof(SvCameraRecord)) {
        SvReportError(3, 15);
        return 0;
    }
    std::memcpy(r, SvChunkOwnData(child), sizeof *r);
    return 1;
}

void SvCameraCore::Release(SvCameraRecord*) {}

void SvCameraCore::BuildView(SvMatrix* out, const SvCameraRecord* r) {
    SvVector f, up, right, u;
    // The axis runs from target to eye, so the camera looks along its -Z: eye (0, 0, 5) and target
    // (0, 0, 0) put the target at view z -5.
    SvVec3Sub(&f, &r->eye, &r->target);
    SvVec3Normalize(&f, &f);
    // Up made orthogonal to the forward axis.
    SvVector along;
    SvVec3Scale(&along, &f, SvVec3Dot(&r->up, &f));
    SvVec3Sub(&up, &r->up, &along);
    SvVec3Normalize(&up, &up);
    SvVec3Cross(&right, &up, &f);
    u = up;
    SvMatrix look;
    SvMtxIdentity(&look);
    // Row vectors: columns of the rotation are the camera axes.
    look.m[0][0] = right.x;
    look.m[1][0] = right.y;
    look.m[2][0] = right.z;
    look.m[0][1] = u.x;
    look.m[1][1] = u.y;
    look.m[2][1] = u.z;
    look.m[0][2] = f.x;
    look.m[1][2] = f.y;
    look.m[2][2] = f.z;
    look.m[3][0] = -SvVec3Dot(&right, &r->eye);
    look.m[3][1] = -SvVec3Dot(&u, &r->eye);
    look.m[3][2] = -SvVec3Dot(&f, &r->eye);
    SvMatrix rot;
    SvMtxIdentity(&rot);
    SvMtxRotateZ(&rot, &rot, int32_t(r->rotation.z * 10430.378f));
    SvMtxRotateY(&rot, &rot, int32_t(r->rotation.y * 10430.378f));
    SvMtxRotateX(&rot, &rot, int32_t(r->rotation.x * 10430.378f));
    // With row vectors the left factor acts first, so the extra rotation turns the scene about the
    // eye, after the look-at.
    SvMtxMultiply(out, &look, &rot);
}

int SvCameraMotionData::FromChunk(const SvCameraMotionRecord** out, SvChunkHeader* chunk) {
    SvChunkHeader* child =
        chunk && SvChunkIsTag(chunk, "HCMT") ? SvChunkFirstChild(chunk) : nullptr;
    if (!child || !SvChunkIsTag(child, "SVCM") || !SvResolveChunk(child) ||
        SvChunkOwnDataSize(child) < sizeof(SvCameraMotionRecord)) {
        SvReportError(3, 16);
        return 0;
    }
    *out = reinterpret_cast<const SvCameraMotionRecord*>(SvChunkOwnData(child));
    return 1;
}

void SvCameraMotionData::Sample(SvCameraRecord* r, const SvCameraMotionRecord* m, float frame) {
    if (!r || !m)
        return;
    const auto* ch = at<SvChannelRecord>(m->channel, sizeof(SvChannelRecord));
    if (!ch)
        return;
    // The record's 20 floats are the outputs of the mask's 64 bits from bit 63; bits past
    // the record are not written.
    float values[64];
    // Seeding with the current record lets components with clear mask bits survive the copy back.
    // Float 4, target.x, is driven by bit 59, for example.
    std::memcpy(values, r, sizeof *r);
    SvSampleChannel(values, ch, frame, m->value);
    std::memcpy(r, values, sizeof *r);
}
