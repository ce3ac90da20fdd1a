#pragma once
// Motion sampling and the camera core of the graphics library: channel records sampled at a
// frame, the 80-byte camera data record with its look-at view matrix, and camera-motion data.
// Module of tarn_psp's graphics library; it may use tarn/sv, platform/base and platform/mem.
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvChunkHeader;

// A curve of a channel component: count keys of (frame, value), frames ascending; sampled
// linearly between keys and held before the first and after the last.
struct SvChannelCurve {
    uint32_t count;
    float keys[1];
};

// A channel record: the component mask (bit 63 first) with one curve word and one base value
// per set bit; the two words are guest addresses (0: no curves).
struct SvChannelRecord {
    uint64_t mask;
    uint32_t curves;
    uint32_t bases;
};
static_assert(sizeof(SvChannelRecord) == 16);

// For every set bit of the mask from 63 down, the next output float := base value, plus the
// bit's curve at the frame when the record has curves. Clear bits leave their floats alone.
void SvSampleChannel(float* out, const SvChannelRecord* channel, float frame, float value);

struct SvCameraRecord {
    SvVector eye;
    SvVector target;
    SvVector up;
    SvVector rotation;  // radians x, y, z
    uint32_t extra[4];
};
static_assert(sizeof(SvCameraRecord) == 80);

class SvCameraCore {
  public:
    static void Init(SvCameraRecord* r);
    // Copies an 80-byte source, or clears the record without one. Returns 1.
    static int Create(SvCameraRecord* r, const SvCameraRecord* source);
    // "HCAM" with a first child "SVCA": resolved, its own data copied; else error 15 and 0.
    static int FromChunk(SvCameraRecord* r, SvChunkHeader* chunk);
    static void Release(SvCameraRecord* r);
    static void SetEye(SvCameraRecord* r, const SvVector* v) { r->eye = *v; }
    static void SetTarget(SvCameraRecord* r, const SvVector* v) { r->target = *v; }
    static void SetUp(SvCameraRecord* r, const SvVector* v) { r->up = *v; }
    static void SetRotation(SvCameraRecord* r, const SvVector* v) { r->rotation = *v; }
    static void GetEye(const SvCameraRecord* r, SvVector* v) { *v = r->eye; }
    static void GetTarget(const SvCameraRecord* r, SvVector* v) { *v = r->target; }
    static void GetUp(const SvCameraRecord* r, SvVector* v) { *v = r->up; }
    static void GetRotation(const SvCameraRecord* r, SvVector* v) { *v = r->rotation; }
    // Look-at of eye, target and up, then the rotation z, y, x in view space.
    static void BuildView(SvMatrix* out, const SvCameraRecord* r);
};

// Own data of an "SVCM" chunk: word 2 the sampling float, word 5 the channel record address.
struct SvCameraMotionRecord {
    uint32_t word0, word1;
    float value;
    uint32_t word3, word4;
    uint32_t channel;
};
static_assert(offsetof(SvCameraMotionRecord, value) == 8 &&
              offsetof(SvCameraMotionRecord, channel) == 20);

class SvCameraMotionData {
  public:
    // "HCMT" with a first child "SVCM": resolved, *out := its own data; else error 16 and 0.
    static int FromChunk(const SvCameraMotionRecord** out, SvChunkHeader* chunk);
    static void Clear(const SvCameraMotionRecord** out) { *out = nullptr; }
    // The motion's channel sampled at the frame into the camera record.
    static void Sample(SvCameraRecord* r, const SvCameraMotionRecord* motion, float frame);
};
