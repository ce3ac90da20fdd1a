#pragma once
// Motion curves and channel sets, the two records every animated thing of the graphics library
// is driven by: a curve of float or fixed-point keys (one key a frame, or keys at listed frames)
// interpolated linearly, and the channel set that animates the slots of a float record by mask.
// Module of tarn_psp's graphics library (tarn/sv/motion); it may use tarn/sv and platform/mem.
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
    uint32_t values;                        // key count values (one a frame), else key count + 1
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
// The curve at time t (i its integer part). Times past the last key hold its value; one key a
// frame closes a clip past its end back onto key 0.
float SvEvalCurve(const SvCurve* curve, int i, float t, float end);
// Slots of set mask bits := base (+ curve at t); clear bits are left alone. Slots from `slots`
// on lie outside the target record and are not written.
void SvEvalChannelSet(float* target, const SvChannelSet* set, float t, float end, int slots);

// 1 when the set, its curve and base arrays and every curve's times and values lie inside the
// chunk (aligned), so that evaluating it reads nothing else.
int SvChannelSetCheck(const SvChannelSet* set, const SvChunkHeader* chunk);
// The same for a set at a guest address (0: none, which passes when `optional`).
int SvChannelSetCheckAt(uint32_t address, const SvChunkHeader* chunk, int optional);
