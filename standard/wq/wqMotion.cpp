/*
 * Samples keyframed motions into node poses made of translation, rotation and scale. A sampler
 * first reduces either node form to a WqNodeRest, wqMotionStartNode seeds the pose and its channel
 * record from it, wqMotionMapTime folds the time into the motion's range, and wqMotionEvalNode
 * walks the tracks and overwrites the animated channels. The evaluators below decode raw key bytes
 * through Keys. Angle tracks only collect into the channel record, so a last step has to turn the
 * angles into the pose's quaternion. Two rule sets, Library and Skeleton, differ in rounding, time
 * modes and squad handling.
 */
#include "standard/wq/wqMotion.h"

#include <cmath>
#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "standard/wq/wqDrawObject.h"
#include "standard/wq/wqNode.h"

namespace {

// Key fields are read by byte offset from raw memory, so memcpy is used to avoid any alignment or
// aliasing requirement on the pointer.
float F32(const uint8_t* p, uint32_t at) {
    float v;
    std::memcpy(&v, p + at, 4);
    return v;
}
int32_t I32(const uint8_t* p, uint32_t at) {
    int32_t v;
    std::memcpy(&v, p + at, 4);
    return v;
}
int16_t I16(const uint8_t* p, uint32_t at) {
    int16_t v;
    std::memcpy(&v, p + at, 2);
    return v;
}

// Converting an out-of-range float to an integer is undefined in C++, so the limits are tested
// first. The negated comparisons also catch NaN, which fails both orderings and returns INT32_MIN
// here.
int32_t TruncInt(float v) {
    if (!(v > -2147483648.0f)) {
        return INT32_MIN;
    }
    if (!(v < 2147483648.0f)) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(v);
}

// Same saturation for 16-bit key times: 40000.0 becomes 32767, NaN becomes -32768 and 12.9 becomes
// 12.
int16_t Time16(float x) {
    if (!(x > -32768.0f)) {
        return INT16_MIN;
    }
    if (!(x < 32767.0f)) {
        return INT16_MAX;
    }
    return static_cast<int16_t>(static_cast<int32_t>(x));
}

// Keys of one track: stride and time form; `Segment` is the halving search.
struct Keys {
    const uint8_t* p;
    int32_t n;
    uint32_t stride;
    // Set when the key starts with a 16-bit integer time; otherwise the time is a 32-bit float.
    // Either way the time is at offset 0.
    bool short16;

    const uint8_t* At(int32_t i) const { return p + static_cast<size_t>(i) * stride; }
    float Time(int32_t i) const {
        return short16 ? static_cast<float>(I16(At(i), 0)) : F32(At(i), 0);
    }
    // Returns the last key whose time is not after x, or 0 when x precedes the keys, which must be
    // sorted by time. With times 0, 10, 20, 30 and x = 25, mid 2 raises lo to 2, mid 3 lowers hi
    // to 3, and 2 is returned. Among equal times the later key wins, because the comparison is
    // strict. At least one key must exist, since callers read the result.
    int32_t Segment(float x) const {
        int32_t lo = 0;
        int32_t hi = n;
        if (n >= 2) {
            // Short keys are searched with the truncated time, but interpolation afterwards still
            // uses the full fractional x.
            const int16_t xs = Time16(x);
            do {
                const int32_t mid = (lo + hi) / 2;
                const bool before = short16 ? xs < I16(At(mid), 0) : x < F32(At(mid), 0);
                if (before) {
                    hi = mid;
                } else {
                    lo = mid;
                }
            } while (hi - lo >= 2);
        }
        return lo;
    }
    // True when no key follows i. Evaluators test this before touching key i + 1, so a time past
    // the end holds the last value and nothing is read beyond the array.
    bool Last(int32_t i) const { return i >= n - 1; }
};

// Cubic through y0 and y1 with slopes m0 and m1. Slopes are per unit of key time, hence the factor
// d. With both slopes zero and s = 0.5 the polynomial gives y0 + D / 2, the midpoint.
float Hermite(float x, float t0, float t1, float y0, float y1, float m0, float m1) {
    const float d = t1 - t0;
    const float s = (x - t0) / d;
    const float D = y1 - y0;
    return y0 +
           s * (s * ((-2.0f * D + d * (m0 + m1)) * s + (3.0f * D - d * (2.0f * m0 + m1))) + d * m0);
}

// Takes absolute control values; callers add the stored handle offsets to the end values first. s
// is the curve parameter, not the time fraction, and comes from wqBezierSolve.
float BezierValue(float s, float p0, float p1, float p2, float p3) {
    const float r = 1.0f - s;
    return r * r * r * p0 + 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s * p3;
}

// f is the weight of the earlier key: with t0 = 10, t1 = 20 and x = 12 it is 0.8. The two forms
// are equal algebraically but round differently, so merging them would change results under one of
// the rule sets.
float LinearFloat(float x, float t0, float t1, float y0, float y1, WqSampleRules rules) {
    const float f = (x - t1) / (t0 - t1);
    if (rules == WqSampleRules::Skeleton) {
        return y0 * f + y1 * (1.0f - f);
    }
    return y1 + f * (y0 - y1);
}

// Interpolates in 16.16 fixed point and goes the short way round the circle, because the
// difference wraps to 16 bits. From 30000 to -30000 the difference 60000 becomes -5536; halfway,
// f16 = 32768 gives -2768 and the result is -32768, between the two across the wrap. The 64-bit
// product leaves room for fractions above 1, which occur when x lies before the first key.
int16_t Linear16(float x, float t0, float t1, int16_t y0, int16_t y1) {
    const int32_t f16 = TruncInt((x - t1) * 65536.0f / (t0 - t1));
    const int32_t d = static_cast<int16_t>(y0 - y1);
    return static_cast<int16_t>(y1 + static_cast<int32_t>((static_cast<int64_t>(d) * f16) >> 16));
}

// One float channel (translation or scale component): F32, F32 Bezier or F32 Hermite keys.
bool EvalFloat(float* out, uint32_t type, const Keys& kk, float x, WqSampleRules rules) {
    Keys k = kk;
    // Step and linear keys hold time and value. Hermite keys add an incoming slope at 8 and an
    // outgoing one at 12. Bezier keys add an incoming handle at 8 and 12 and an outgoing one at 16
    // and 20, each a time offset followed by a value offset.
    k.stride = type == kWqKeyBezier ? 24 : (type == kWqKeyHermite ? 16 : 8);
    if (type != kWqKeyStep && type != kWqKeyLinear && type != kWqKeyBezier &&
        type != kWqKeyHermite) {
        // An unsupported type leaves out untouched, so the channel keeps the value it had.
        return false;
    }
    const int32_t i = k.Segment(x);
    const uint8_t* k0 = k.At(i);
    if (type == kWqKeyStep || k.Last(i)) {
        *out = F32(k0, 4);
        return true;
    }
    const uint8_t* k1 = k.At(i + 1);
    const float t0 = F32(k0, 0), t1 = F32(k1, 0), y0 = F32(k0, 4), y1 = F32(k1, 4);
    if (type == kWqKeyLinear) {
        *out = LinearFloat(x, t0, t1, y0, y1, rules);
    } else if (type == kWqKeyHermite) {
        *out = Hermite(x, t0, t1, y0, y1, F32(k0, 12), F32(k1, 8));
    } else {
        // A segment uses the outgoing handle of its first key and the incoming handle of its
        // second. Solving the time curve first gives the parameter at which the value curve is
        // then read.
        const float s = wqBezierSolve(t0, F32(k0, 16), t1, F32(k1, 8), x);
        *out = BezierValue(s, y0, y0 + F32(k0, 20), y1 + F32(k1, 12), y1);
    }
    return true;
}

// Three floats sharing one time, 16 bytes per key. Curve types are refused, and out is then not
// written.
bool EvalVec3(float out[3], uint32_t type, const Keys& kk, float x, WqSampleRules rules) {
    Keys k = kk;
    k.stride = 16;
    if (type != kWqKeyStep && type != kWqKeyLinear) {
        return false;
    }
    const int32_t i = k.Segment(x);
    const uint8_t* k0 = k.At(i);
    if (type == kWqKeyStep || k.Last(i)) {
        for (int c = 0; c < 3; ++c) {
            out[c] = F32(k0, 4 + 4 * c);
        }
        return true;
    }
    const uint8_t* k1 = k.At(i + 1);
    for (int c = 0; c < 3; ++c) {
        out[c] =
            LinearFloat(x, F32(k0, 0), F32(k1, 0), F32(k0, 4 + 4 * c), F32(k1, 4 + 4 * c), rules);
    }
    return true;
}

// One angle: I32 / I32 Bezier / I32 Hermite, or I16 / I16 Hermite keys.
bool EvalAngle(int32_t* out, uint32_t type, const Keys& kk, float x, WqSampleRules rules) {
    Keys k = kk;
    if (k.short16) {
        if (type != kWqKeyStep && type != kWqKeyLinear && type != kWqKeyHermite) {
            return false;
        }
        // Short Hermite keys store a 16-bit time and value, then float slopes at 4 (incoming) and
        // 8 (outgoing).
        k.stride = type == kWqKeyHermite ? 12 : 4;
        const int32_t i = k.Segment(x);
        const uint8_t* k0 = k.At(i);
        if (type == kWqKeyStep || k.Last(i)) {
            *out = I16(k0, 2);
            return true;
        }
        const uint8_t* k1 = k.At(i + 1);
        const float t0 = I16(k0, 0), t1 = I16(k1, 0);
        if (type == kWqKeyLinear) {
            *out = Linear16(x, t0, t1, I16(k0, 2), I16(k1, 2));
        } else {
            *out = TruncInt(Hermite(x, t0, t1, I16(k0, 2), I16(k1, 2), F32(k0, 8), F32(k1, 4)));
        }
        return true;
    }
    if (type != kWqKeyStep && type != kWqKeyLinear && type != kWqKeyBezier &&
        type != kWqKeyHermite) {
        return false;
    }
    k.stride = type == kWqKeyBezier ? 24 : (type == kWqKeyHermite ? 16 : 8);
    const int32_t i = k.Segment(x);
    const uint8_t* k0 = k.At(i);
    if (type == kWqKeyStep || k.Last(i)) {
        *out = I32(k0, 4);
        return true;
    }
    const uint8_t* k1 = k.At(i + 1);
    const float t0 = F32(k0, 0), t1 = F32(k1, 0);
    const int32_t y0 = I32(k0, 4), y1 = I32(k1, 4);
    if (type == kWqKeyLinear) {
        const float f = (x - t1) / (t0 - t1);
        // The rule sets truncate at different points. With y0 = 0, y1 = 5 and f = 0.5, the
        // skeleton form truncates 2.5 to 2, while the other truncates -2.5 to -2 and returns 3.
        // Neither wraps the difference, so 32-bit keys from 0 to 131072 play two full turns.
        if (rules == WqSampleRules::Skeleton) {
            *out = TruncInt(static_cast<float>(y0) * f + static_cast<float>(y1) * (1.0f - f));
        } else {
            *out = y1 + TruncInt(f * static_cast<float>(y0 - y1));
        }
    } else if (type == kWqKeyHermite) {
        *out = TruncInt(Hermite(x, t0, t1, static_cast<float>(y0), static_cast<float>(y1),
                                F32(k0, 12), F32(k1, 8)));
    } else {
        const float s = wqBezierSolve(t0, F32(k0, 16), t1, F32(k1, 8), x);
        const float fy0 = static_cast<float>(y0), fy1 = static_cast<float>(y1);
        *out = TruncInt(BezierValue(s, fy0, fy0 + F32(k0, 20), fy1 + F32(k1, 12), fy1));
    }
    return true;
}

// Angles follow the time directly, so they start at offset 2 after a 16-bit time and at offset 4
// after a float time.
void AnglesOf(int32_t out[3], const Keys& k, int32_t i) {
    for (int c = 0; c < 3; ++c) {
        out[c] = k.short16 ? I16(k.At(i), 2 + 2 * c) : I32(k.At(i), 4 + 4 * c);
    }
}

// Gives key i as a quaternion whichever way it is stored, so that EvalQuat needs no separate path
// for angle keys. The order bits matter only for the angle form.
void QuatOf(WqQuat* q, const Keys& k, int32_t i, bool angles, uint32_t order) {
    if (angles) {
        int32_t a[3];
        AnglesOf(a, k, i);
        wqQuatFromEuler(q, a[0], a[1], a[2], static_cast<int32_t>(order));
        return;
    }
    const uint8_t* p = k.At(i);
    *q = {F32(p, 4), F32(p, 8), F32(p, 12), F32(p, 16)};
}

// Rotation keys interpolated as quaternions (three-angle keys converted first).
void EvalQuat(WqQuat* out, uint32_t type, const Keys& k, float x, bool angles, uint32_t order) {
    const int32_t i = k.Segment(x);
    if (type == kWqKeyStep || k.Last(i)) {
        QuatOf(out, k, i, angles, order);
        return;
    }
    WqQuat q0, q1;
    QuatOf(&q0, k, i, angles, order);
    QuatOf(&q1, k, i + 1, angles, order);
    const float s = (x - k.Time(i)) / (k.Time(i + 1) - k.Time(i));
    if (type == kWqKeyNlerp) {
        wqQuatNlerp(out, &q0, &q1, s);
    } else if (type == kWqKeySquad && i > 0 && i < k.n - 2) {
        WqQuat qp, qn, a, b;
        QuatOf(&qp, k, i - 1, angles, order);
        QuatOf(&qn, k, i + 2, angles, order);
        wqQuatSquadControl(&a, &qp, &q0, &q1);
        wqQuatSquadControl(&b, &q0, &q1, &qn);
        wqQuatSquad(out, &q0, &a, &b, &q1, s);
    } else {
        wqQuatSlerp(out, &q0, &q1, s);
    }
}

// Rotation tracks come in three shapes chosen by bits 0x7800 of kind: one axis, three angles per
// key (0x3800), or a quaternion per key (0x4000). Angle results go into ch and wait there;
// quaternion results go straight into the pose.
void EvalRotation(WqPose* pose, WqNodeChannels* ch, uint32_t kind, uint32_t type, Keys k, float x,
                  uint32_t order, WqSampleRules rules) {
    const uint32_t group = kind & 0x7800;
    k.short16 = (kind & 0x1C) == 0x10;
    if (group == 0x800 || group == 0x1000 || group == 0x2000) {
        const int axis = group == 0x800 ? 0 : (group == 0x1000 ? 1 : 2);
        // Only the tracked axis changes. The others keep the rest angle from wqMotionStartNode or
        // the value of an earlier track, so separate X, Y and Z tracks combine into one rotation.
        if (EvalAngle(&ch->angles[axis], type, k, x, rules)) {
            ch->anglesChanged = true;
            ch->rotationTrackRan = true;
        }
        return;
    }
    const bool three = group == 0x3800;
    if (!three && group != 0x4000) {
        return;
    }
    if (three) {
        // The stride must be set before the key search below, since the caller's stride is
        // provisional.
        k.stride = k.short16 ? 8 : 16;
    } else {
        k.short16 = false;
        k.stride = 20;
    }
    // Step and linear three-angle keys stay angles and are interpolated per axis; the quaternion
    // types fall through to EvalQuat.
    if (three && (type == kWqKeyStep || type == kWqKeyLinear)) {
        const int32_t i = k.Segment(x);
        if (type == kWqKeyStep || k.Last(i)) {
            AnglesOf(ch->angles, k, i);
        } else {
            int32_t a0[3], a1[3];
            AnglesOf(a0, k, i);
            AnglesOf(a1, k, i + 1);
            const float t0 = k.Time(i), t1 = k.Time(i + 1);
            const float f = (x - t1) / (t0 - t1);
            for (int c = 0; c < 3; ++c) {
                ch->angles[c] = k.short16 ? Linear16(x, t0, t1, static_cast<int16_t>(a0[c]),
                                                     static_cast<int16_t>(a1[c]))
                                          : TruncInt(static_cast<float>(a1[c]) +
                                                     static_cast<float>(a0[c] - a1[c]) * f);
            }
        }
        ch->anglesChanged = true;
        ch->rotationTrackRan = true;
        return;
    }
    const bool quatKey = type == kWqKeyNlerp || type == kWqKeySlerp || type == kWqKeySquad ||
                         (!three && type == kWqKeyStep);
    if (!quatKey) {
        return;
    }
    // Set before the early exit below, so the rotation counts as written even when squad is left
    // unevaluated.
    ch->quatWritten = true;
    ch->rotationTrackRan = true;
    if (type == kWqKeySquad && rules == WqSampleRules::Skeleton) {
        return;  // not evaluated by the skeleton sampler; the rotation stands
    }
    EvalQuat(&pose->rotation, type, k, x, three, order);
}

// unit is the bit for X; Y and Z use the next two bits, and 7 * unit means one key carries all
// three. For translation, with unit 0x100, that is 0x100, 0x200, 0x400 and 0x700. A two-axis mix
// such as 0x300 matches nothing. w is never written.
void EvalVectorChannel(WqVector* v, uint32_t group, uint32_t unit, uint32_t type, Keys k, float x,
                       WqSampleRules rules, bool* ran) {
    k.short16 = false;
    float* c[3] = {&v->x, &v->y, &v->z};
    if (group == 7 * unit) {
        float out[3];
        if (EvalVec3(out, type, k, x, rules)) {
            *c[0] = out[0];
            *c[1] = out[1];
            *c[2] = out[2];
            *ran = true;
        }
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (group == (unit << i) && EvalFloat(c[i], type, k, x, rules)) {
            *ran = true;
        }
    }
}

// Passes on just the mode field, so a bit outside 0x1F0000 cannot steer the mapping. Any mode
// other than the four listed counts as inactive.
int SkeletonMapTime(float* out, uint32_t mode, float start, float end, float t) {
    const uint32_t m = mode & 0x1F0000;
    if (m != kWqTimeOnce && m != kWqTimeClamp && m != kWqTimeLoop && m != kWqTimePingPong) {
        *out = t;
        return 0;
    }
    return wqMotionMapTime(out, m, start, end, t);
}

// No range check: index must be a valid node of the set.
const WqNode* NodeAt(const WqNodeSet* set, int32_t index) {
    return wqNodeSetNodes(set) + index;
}

// Two translations are needed, because the object holds a guest address of a table whose entries
// are guest addresses themselves.
const WqTreeNode* DrawNodeAt(const WqObject* object, int32_t index) {
    const uint32_t* nodes = guest::toHost<const uint32_t>(object->nodes);
    return guest::toHost<const WqTreeNode>(nodes[index]);
}

// Runs after all tracks of a node, since the quaternion needs all three angles at once. A
// quaternion track takes precedence: once quatWritten is set, the angles are ignored. With no
// angle change, the rest rotation already in the pose stands.
void Finish(WqPose* pose, const WqNodeChannels& ch, const WqNodeRest& rest) {
    if (ch.anglesChanged && !ch.quatWritten) {
        wqQuatFromEuler(&pose->rotation, ch.angles[0], ch.angles[1], ch.angles[2],
                        static_cast<int32_t>(rest.flags & 0xF00));
    }
}

// A motion without node tracks leaves the pose untouched, but a time outside an active range
// leaves the rest pose, because the seeding comes before the time test.
void SampleOne(WqPose* pose, const WqNodeRest& rest, const WqMotion* motion, float t) {
    if ((motion->flags & kWqMotionNodes) == 0) {
        return;
    }
    // Seeded with t because the window mode of wqMotionMapTime returns without writing its output.
    float x = t;
    WqNodeChannels ch;
    wqMotionStartNode(pose, &ch, rest);
    if (!wqMotionMapTime(&x, motion->flags & kWqTimeModeMask, motion->start, motion->end, t)) {
        return;
    }
    wqMotionEvalNode(pose, &ch, rest, motion, 0, x, WqSampleRules::Library);
    Finish(pose, ch, rest);
}

}  // namespace

// Evaluates a single track outside any node, with the time taken as is: neither the track's first
// and last limits nor its time mode is applied. The mask 0xE77 keeps the key-type bits.
bool wqTrackEvalFloat(float* out, const WqMotionTrack* track, float x) {
    if (track->keyCount < 1 || track->keys == 0) {
        return false;
    }
    const Keys k{guest::toHost<const uint8_t>(track->keys), track->keyCount, 8, false};
    return EvalFloat(out, track->keyType & 0xE77, k, x, WqSampleRules::Library);
}

bool wqTrackEvalVector(float* out, int n, const WqMotionTrack* track, float x) {
    const uint32_t type = track->keyType & 0xE77;
    if (track->keyCount < 1 || track->keys == 0 || (type != kWqKeyStep && type != kWqKeyLinear)) {
        return false;
    }
    // Each key is one float time plus n floats, so n = 2 gives a 12-byte stride. n has to match
    // the layout the keys were stored with.
    const Keys k{guest::toHost<const uint8_t>(track->keys), track->keyCount,
                 4 + 4 * static_cast<uint32_t>(n), false};
    const int32_t i = k.Segment(x);
    const uint8_t* k0 = k.At(i);
    // The earlier key's values are stored first; they are the final answer for step keys and past
    // the last key, and are overwritten otherwise.
    for (int c = 0; c < n; ++c) {
        out[c] = F32(k0, 4 + 4 * static_cast<uint32_t>(c));
    }
    if (type == kWqKeyStep || k.Last(i)) {
        return true;
    }
    const uint8_t* k1 = k.At(i + 1);
    for (int c = 0; c < n; ++c) {
        const uint32_t at = 4 + 4 * static_cast<uint32_t>(c);
        out[c] = LinearFloat(x, F32(k0, 0), F32(k1, 0), F32(k0, at), F32(k1, at),
                             WqSampleRules::Library);
    }
    return true;
}

// The value is read as a raw 32-bit integer and never interpolated, so step keys are the only type
// accepted.
bool wqTrackEvalStepInt(int32_t* out, const WqMotionTrack* track, float x) {
    if (track->keyCount < 1 || track->keys == 0 || (track->keyType & 0xE77) != kWqKeyStep) {
        return false;
    }
    const Keys k{guest::toHost<const uint8_t>(track->keys), track->keyCount, 8, false};
    *out = I32(k.At(k.Segment(x)), 4);
    return true;
}

const WqMotionTrack* wqMotionTracks(const WqMotion* motion) {
    if (motion == nullptr || motion->tracks == 0 || motion->trackCount <= 0) {
        return nullptr;
    }
    return guest::toHost<const WqMotionTrack>(motion->tracks);
}

// Returns 1 when t is active under mode and 0 when it is not, with the time to sample at in out.
int wqMotionMapTime(float* out, uint32_t mode, float start, float end, float t) {
    if ((mode & kWqTimeWindow) != 0) {
        // The window includes the whole unit after end: with end = 30, a time of 30.9 is active
        // and 31 is not. out is left alone here, so callers must preset it.
        return start <= t && t < end + 1.0f ? 1 : 0;
    }
    const float L = end - start;
    switch (mode & 0x1F0000) {
        case kWqTimeOnce:
            *out = t;
            return start <= t && t < end ? 1 : 0;
        case kWqTimeClamp:
            *out = t < start ? start : (t > end ? end : t);
            return 1;
        case kWqTimeLoop:
        case kWqTimePingPong: {
            // Guards the division below, and written this way it also rejects a reversed or NaN
            // range.
            if (!(L > 0.0f)) {
                *out = start;  // an empty range has only its start
                return 1;
            }
            const float f = (t - start) / L;
            float n = wqTruncate(f);
            // Truncation goes toward zero, so negative fractions need one more step down. With
            // start 0, L 10 and t = -3, n goes from 0 to -1 and the loop result is -3 + 10 = 7.
            if (f < 0.0f) {
                n -= 1.0f;
            }
            if ((mode & 0x1F0000) == kWqTimeLoop) {
                *out = start <= t && t < end ? t : t - n * L;
            } else {
                // Odd passes run backwards. With start 0 and L 10, t = 13 gives n = 1 and 0 - 13 +
                // 20 = 7.
                const bool odd = std::fmod(std::fabs(n), 2.0f) == 1.0f;
                *out = odd ? start - (t - start) + (n + 1.0f) * L : t - n * L;
            }
            return 1;
        }
        default:
            *out = t;
            return 0;
    }
}

// Finds the curve parameter s at which the time cubic reaches x. h1 is an offset from t0 and h2 an
// offset from t1, normally negative. It tries the linear guess, then Newton steps, then bisection.
// Handles at one third, such as t0 = 0, t1 = 30, h1 = 10, h2 = -10, make the cubic linear, so x =
// 12 returns 0.4 at once.
float wqBezierSolve(float t0, float h1, float t1, float h2, float x) {
    const float D = t1 - t0;
    const float A = -2.0f * D - 3.0f * (h2 - h1);
    const float B = 3.0f * (D + h2 - 2.0f * h1);
    const float C = 3.0f * h1;
    // Tolerances are 1/65536 of the time span for the error in time and, squared as tiny, 1/65536
    // for a step in s.
    const float e = D / 65536.0f;
    const float tiny = 1.0f / 4294967296.0f;
    auto T = [&](float s) { return ((A * s + B) * s + C) * s + t0 - x; };
    auto dT = [&](float s) { return (3.0f * A * s + 2.0f * B) * s + C; };
    float s = (x - t0) / D;
    const float h = T(s);
    if (h * h < e * e) {
        return s;
    }
    float d = dT(s);
    if (d < e) {
        // The slope is too flat to divide by, so the search restarts from the end of the curve
        // lying in the direction x must be.
        s = h < 0.0f ? 1.0f : 0.0f;
    } else {
        const float step = h / d;
        if (step * step < tiny) {
            return s;
        }
        s -= step;
        s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
    }
    for (int i = 0; i < 7; ++i) {
        d = dT(s);
        if (d < e) {
            break;
        }
        const float step = T(s) / d;
        if (step * step < tiny) {
            return s;
        }
        s -= step;
    }
    // Reached when the slope gets too small or seven steps do not settle. Sixteen halvings of 0 to
    // 1 narrow s to about 2^-17, which relies on time increasing along the curve.
    float lo = 0.0f, m = 0.5f;
    s = 0.5f;
    for (int i = 0; i < 16; ++i) {
        if (T(s) < 0.0f) {
            lo = s;
        }
        m *= 0.5f;
        s = lo + m;
    }
    return s;
}

// The node's position in the set serves as its index here, whereas the overload for tree nodes
// uses the index stored in the node. Tracks are matched against this value.
WqNodeRest wqNodeRestOf(const WqNode* node, int32_t index) {
    WqNodeRest r;
    r.flags = node->flags;
    r.index = index;
    for (int c = 0; c < 3; ++c) {
        r.translation[c] = node->translation[c];
        r.angles[c] = node->angles[c];
        r.scale[c] = node->scale[c];
    }
    return r;
}

WqNodeRest wqNodeRestOf(const WqTreeNode* node) {
    WqNodeRest r;
    r.flags = node->nodeFlags;
    r.index = node->index;
    for (int c = 0; c < 3; ++c) {
        r.translation[c] = node->translation[c];
        r.angles[c] = node->angles[c];
        r.scale[c] = node->scale[c];
    }
    return r;
}

// Must run before wqMotionEvalNode, which overwrites only animated channels and leaves the rest
// values elsewhere. It also clears the channel flags of a previous node.
void wqMotionStartNode(WqPose* pose, WqNodeChannels* ch, const WqNodeRest& rest,
                       bool chainAnglesZero) {
    pose->translation = {rest.translation[0], rest.translation[1], rest.translation[2], 1.0f};
    pose->scale = {rest.scale[0], rest.scale[1], rest.scale[2], 1.0f};
    *ch = WqNodeChannels{};
    // Such a node starts from identity, yet rotation tracks can still change it afterwards.
    if ((rest.flags & kWqNodeNoRotate) != 0) {
        ch->angles[0] = ch->angles[1] = ch->angles[2] = 0;
        wqQuatIdentity(&pose->rotation);
        return;
    }
    // Chain nodes start with Y and Z angles at zero and keep at most the X rest angle.
    const bool chain = (rest.flags & kWqNodeChainMask) != 0;
    ch->angles[0] = chainAnglesZero ? 0 : rest.angles[0];
    ch->angles[1] = chain ? 0 : rest.angles[1];
    ch->angles[2] = chain ? 0 : rest.angles[2];
    wqQuatFromEuler(&pose->rotation, ch->angles[0], ch->angles[1], ch->angles[2],
                    static_cast<int32_t>(rest.flags & 0xF00));
}

// Applies the tracks aimed at one node and returns where the next node should resume. Tracks must
// be sorted by target, because the walk stops at the first larger one. With targets 0, 0, 1, 3,
// node 0 returns 2, node 1 returns 3 and node 2 returns 3 at once. If two tracks drive the same
// channel, the later one wins.
int32_t wqMotionEvalNode(WqPose* pose, WqNodeChannels* ch, const WqNodeRest& rest,
                         const WqMotion* motion, int32_t first, float x, WqSampleRules rules,
                         bool clampAtLast) {
    const WqMotionTrack* tracks = wqMotionTracks(motion);
    if (tracks == nullptr) {
        return first;
    }
    const int32_t n = motion->trackCount;
    for (int32_t k = first < 0 ? 0 : first; k < n; ++k) {
        const WqMotionTrack& tr = tracks[k];
        if (tr.target > rest.index) {
            return k;
        }
        // The track limits include both ends and are tested against the unmapped time x.
        if (tr.target != rest.index || tr.kind == 0 || !(tr.first <= x && x <= tr.last) ||
            tr.keyCount < 1 || tr.keys == 0) {
            continue;
        }
        uint32_t mode = tr.keyType & kWqTimeModeMask;
        // Once mode excludes its end, so a track sampled exactly at its last time would drop out;
        // clamping keeps it active and holds its end.
        if (clampAtLast && x == tr.last) {
            mode = kWqTimeClamp;
        }
        // Each track maps from x afresh, so one track's looping cannot affect the next.
        float tx = x;
        const int active = rules == WqSampleRules::Skeleton
                               ? SkeletonMapTime(&tx, mode, tr.loopStart, tr.loopEnd, x)
                               : wqMotionMapTime(&tx, mode, tr.loopStart, tr.loopEnd, x);
        if (!active) {
            continue;
        }
        // The stride of 8 is provisional; each evaluator sets the one for its own key type.
        const Keys keys{guest::toHost<const uint8_t>(tr.keys), tr.keyCount, 8, false};
        // Bit 0x40 is both a key-type and a time-mode bit; the skeleton rules ignore it.
        const uint32_t type = tr.keyType & (rules == WqSampleRules::Skeleton ? 0xE37u : 0xE77u);
        if ((tr.kind & 0x7800) != 0) {
            EvalRotation(pose, ch, tr.kind, type, keys, tx, rest.flags & 0xF00, rules);
        } else if ((tr.kind & 0x700) != 0) {
            EvalVectorChannel(&pose->translation, tr.kind & 0x700, 0x100, type, keys, tx, rules,
                              &ch->translated);
        } else if ((tr.kind & 0x38000) != 0) {
            EvalVectorChannel(&pose->scale, tr.kind & 0x38000, 0x8000, type, keys, tx, rules,
                              &ch->scaled);
        }
    }
    // When the walk reaches the end, the library rules report that no tracks remain, while the
    // skeleton rules return the starting position, so a later call scans the same tracks again.
    return rules == WqSampleRules::Skeleton ? first : n;
}

void wqNodeRestPose(WqPose* pose, const WqNodeSet* set, int32_t index) {
    WqNodeChannels ch;
    wqMotionStartNode(pose, &ch, wqNodeRestOf(NodeAt(set, index), index));
}

void wqNodeRestPoseAll(WqPose* poses, const WqNodeSet* set) {
    for (int32_t i = 0; i < set->nodeCount; ++i) {
        wqNodeRestPose(&poses[i], set, i);
    }
}

void wqMotionSampleNode(WqPose* pose, const WqNodeSet* set, int32_t index, const WqMotion* motion,
                        float t) {
    SampleOne(pose, wqNodeRestOf(NodeAt(set, index), index), motion, t);
}

// Needs room for nodeCount poses. Motion time is mapped once for the whole set, and an inactive
// time yields rest poses throughout.
void wqMotionSampleAll(WqPose* poses, const WqNodeSet* set, const WqMotion* motion, float t) {
    if ((motion->flags & kWqMotionNodes) == 0) {
        return;
    }
    float x = t;
    if (!wqMotionMapTime(&x, motion->flags & kWqTimeModeMask, motion->start, motion->end, t)) {
        wqNodeRestPoseAll(poses, set);
        return;
    }
    // Carrying k forward makes one pass over the tracks serve all nodes, which works because nodes
    // are visited in ascending index order.
    int32_t k = 0;
    for (int32_t i = 0; i < set->nodeCount; ++i) {
        const WqNodeRest rest = wqNodeRestOf(NodeAt(set, i), i);
        WqNodeChannels ch;
        wqMotionStartNode(&poses[i], &ch, rest);
        k = wqMotionEvalNode(&poses[i], &ch, rest, motion, k, x, WqSampleRules::Library);
        Finish(&poses[i], ch, rest);
    }
}

// f = 0 gives a and f = 1 gives b, with no clamping: 10 and 20 at f = 0.25 give 12.5. The w
// components come from a.
void wqPoseBlend(WqPose* out, const WqPose* a, const WqPose* b, int32_t count, float f) {
    for (int32_t i = 0; i < count; ++i) {
        // Each result is built in a local and stored last, so out may be the same array as a or b.
        WqPose r;
        r.translation = {a[i].translation.x + (b[i].translation.x - a[i].translation.x) * f,
                         a[i].translation.y + (b[i].translation.y - a[i].translation.y) * f,
                         a[i].translation.z + (b[i].translation.z - a[i].translation.z) * f,
                         a[i].translation.w};
        r.scale = {a[i].scale.x + (b[i].scale.x - a[i].scale.x) * f,
                   a[i].scale.y + (b[i].scale.y - a[i].scale.y) * f,
                   a[i].scale.z + (b[i].scale.z - a[i].scale.z) * f, a[i].scale.w};
        wqQuatSlerp(&r.rotation, &a[i].rotation, &b[i].rotation, f);
        out[i] = r;
    }
}

void wqDrawNodeRestPose(WqPose* pose, const WqTreeNode* node) {
    WqNodeChannels ch;
    wqMotionStartNode(pose, &ch, wqNodeRestOf(node));
}

void wqDrawNodeRestPoseAt(WqPose* pose, const WqObject* object, int32_t index) {
    wqDrawNodeRestPose(pose, DrawNodeAt(object, index));
}

void wqDrawNodeRestPoseAll(WqPose* poses, const WqObject* object) {
    for (int32_t i = 0; i < object->nodeCount; ++i) {
        wqDrawNodeRestPoseAt(&poses[i], object, i);
    }
}

// index only picks the entry in the object's table; tracks are matched by the index stored in that
// node.
void wqMotionSampleDrawNode(WqPose* pose, const WqObject* object, int32_t index,
                            const WqMotion* motion, float t) {
    SampleOne(pose, wqNodeRestOf(DrawNodeAt(object, index)), motion, t);
}
