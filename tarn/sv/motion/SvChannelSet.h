#pragma once
// Motion curves and channel sets: a curve of float or fixed-point keys (one key a frame, or
// keys at listed frames) interpolated linearly, and the channel set that animates the slots of
// a float record by mask; with the screen-motion chunk ("HSCM" / "SVSM") whose data they
// animate a screen record with.
#include <cstddef>
#include <cstdint>

#include "platform/mem/GuestMemory.h"

struct SvChunkHeader;

struct SvCurve {
    uint8_t reserved;
    uint8_t kind;      // 1 float, 2 signed 16-bit, 3 signed 8-bit fixed point; others read 0
    uint8_t fraction;  // fraction bits of the fixed-point kinds
    uint8_t reserved2;
    int32_t keyCount;
    guest::GuestPtr<const uint16_t> times;  // null: one key a frame
    uint32_t values;
};
static_assert(sizeof(SvCurve) == 16);

// Mask bit 63 is slot 0; the n-th set bit owns the n-th curve and base value.
struct SvChannelSet {
    uint32_t maskLow, maskHigh;
    guest::GuestPtr<const uint32_t> curves;  // curve addresses (0: none), or null
    guest::GuestPtr<const float> bases;
};
static_assert(sizeof(SvChannelSet) == 16);

float SvCurveValueAt(const SvCurve* curve, int k);
// The first entry of [lo, hi) greater than the frame (16-bit compare), or hi.
int SvFindKey(const uint16_t* times, int lo, int hi, int frame);
// The curve at time t (i its integer part); times past the last key hold to the last segment.
float SvEvalCurve(const SvCurve* curve, int i, float t, float end);
// Slots of set mask bits below `slots` := base (+ curve at t); clear bits are left alone.
void SvEvalChannelSet(float* target, int slots, const SvChannelSet* set, float t, float end);

// Own data of "SVSM" (also of the camera and light motion chunks): +8 end frame, +20 the
// channel set.
struct SvMotionHeader {
    uint32_t reserved[2];
    float end;
    uint32_t reserved2[2];
    guest::GuestPtr<const SvChannelSet> channels;
};
static_assert(sizeof(SvMotionHeader) == 24 && offsetof(SvMotionHeader, channels) == 20);

// Words of a screen record: projection (12), 2D screen (4), viewport (8).
constexpr int kSvScreenRecordWords = 24;

// "HSCM" with a first child "SVSM" whose channel set, curves, key times and values lie inside
// the chunk: *out := its data; else null, (3, 20) "Bad screen-motion data." and 0.
int SvScreenMotionLoad(const SvMotionHeader** out, SvChunkHeader* chunk);
void SvScreenMotionRelease(const SvMotionHeader** data);
// The channel set at t onto a screen record; 0.
int SvScreenMotionEval(float* record, const SvMotionHeader* motion, float t);
