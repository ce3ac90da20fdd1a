/*
 * Computes a four-channel colour per node and merges it into the colours of the element block.
 * Each class fills the shared colour array its own way: constant, sine wave, random draw, keyed
 * animation, or lookup by camera distance or angle. The base class's OnUpdateCommon then applies
 * that array, using the parameter cells whose positions the subclass passed to the constructor.
 * Two flags steer this: kRunning, set in OnStart, lets the colour through, and kFailed, set by
 * constructors that find an empty key list, blocks it. The clear colour node works the other way
 * and reads the element's colour.
 */
#include "tarn/ferrolin/nodes/FrColorNodes.h"

#include <cmath>

#include "tarn/ferrolin/nodes/FrProducers.h"
#include "tarn/sv/SvGraphicsSystem.h"
#include "tarn/sv/object/SvCamera.h"

// Nothing is clamped, so repeated adds or subtracts can leave the 0 to 1 range. An op outside 0 to
// 2 leaves the values alone, yet the first colour is still flagged as written.
void FrColorApply(FrElementBlock* b, int32_t op, int32_t second, const float c[4]) {
    if (!b)
        return;
    float* t = second ? b->colour2 : b->colour;
    if (!second)
        b->flags |= kFrElementColourWritten;
    for (int i = 0; i < 4; ++i) {
        if (op == 0)
            t[i] *= c[i];
        else if (op == 1)
            t[i] += c[i];
        else if (op == 2)
            t[i] -= c[i];
    }
}

FrColorNode::FrColorNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                         const FrNodeDef* d, int32_t secondCell, int32_t opCell)
    : FrNode(c, e, el, d), secondCell_(secondCell), opCell_(opCell) {}

// Clearing kRunning once the node is no longer visible stops OnUpdateCommon from applying the
// colour; until then the node keeps asking to go on with 1.
int32_t FrColorNode::OnUpdateAfterEnd(SvMatrix*, float) {
    if (!IsVisible()) {
        flags &= ~kRunning;
        return 0;
    }
    return 1;
}

int32_t FrColorNode::OnUpdateCommon(SvMatrix*, float) {
    // Comparing both bits at once demands that kRunning is set and kFailed is clear.
    if ((flags & (kRunning | kFailed)) == kRunning)
        FrColorApply(elementBlock, FrCellInt(params, opCell_), FrCellInt(params, secondCell_),
                     colour);
    return 1;
}

// n is the index of the draw; callers pass a different one for each channel or quantity.
float FrColorNode::randomRange(int32_t mode, float lo, float hi, uint32_t n) const {
    FrRandomDraw draw;
    draw.Begin(this, mode);
    return draw.Range(int32_t(n), lo, hi);
}

// ---- 200 ----

FrColorConstNode::FrColorConstNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                   const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 4, 5) {}

int32_t FrColorConstNode::OnStart(SvMatrix*, float) {
    // The cells are read only here, so the colour stays fixed from the start on.
    for (int i = 0; i < 4; ++i)
        colour[i] = FrCellFloat(params, i);
    flags |= kRunning;
    return 1;
}

// ---- 201 ----

FrColorPulseNode::FrColorPulseNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                   const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 11, 12) {}

int32_t FrColorPulseNode::OnStart(SvMatrix*, float) {
    // A period of 0 holds the colour of the phase.
    const float period = FrCellFloat(params, 0);
    degreesPerUnit = period != 0.0f ? 360.0f / period : 0.0f;
    for (int i = 0; i < 4; ++i)
        half[i] = (FrCellFloat(params, 1 + 2 * i) - FrCellFloat(params, 2 + 2 * i)) / 2.0f;
    flags |= kRunning;
    return 1;
}

int32_t FrColorPulseNode::OnUpdate(SvMatrix*, float) {
    const float t = GetTimeByKind(FrCellInt(params, 10));
    // Adding 1 moves the sine to 0..2, which with half the difference spans the two cells exactly.
    // For cells 1.0 and 0.2 half is 0.4, so the sine values -1, 0 and 1 give 0.2, 0.6 and 1.0.
    const float a = FrSinDegrees(FrCellFloat(params, 9) + degreesPerUnit * t) + 1.0f;
    for (int i = 0; i < 4; ++i)
        colour[i] = FrCellFloat(params, 2 + 2 * i) + a * half[i];
    return 1;
}

// ---- 202 ----

FrColorRandomNode::FrColorRandomNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                     const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 9, 10) {}

void FrColorRandomNode::draw() {
    const int32_t mode = FrCellInt(params, 8);
    for (int i = 0; i < 4; ++i)
        colour[i] = randomRange(mode, FrCellFloat(params, 2 * i), FrCellFloat(params, 2 * i + 1),
                                uint32_t(i));
}

int32_t FrColorRandomNode::OnStart(SvMatrix*, float) {
    // Mode 3 draws in OnUpdate instead, so its colour is first set by an update with a non-zero
    // step.
    if (FrCellInt(params, 8) != 3)
        draw();
    flags |= kRunning;
    return 1;
}

int32_t FrColorRandomNode::OnUpdate(SvMatrix*, float dt) {
    // A step of 0 keeps the last colour, so it does not flicker while time stands still.
    if (FrCellInt(params, 8) == 3 && dt != 0.0f)
        draw();
    return 1;
}

// ---- 203 ----

FrColorWaveNode::FrColorWaveNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                 const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 22, 23) {}

// Ten draws with their own indices: 0 the period, 1 to 4 the highs, 5 to 8 the lows, 9 the phase.
// Each reads a pair of neighbouring cells as its range.
void FrColorWaveNode::draw() {
    const int32_t mode = FrCellInt(params, 20);
    auto range = [&](int32_t cell, uint32_t n) {
        return randomRange(mode, FrCellFloat(params, cell), FrCellFloat(params, cell + 1), n);
    };
    const float period = range(0, 0);
    degreesPerUnit = period != 0.0f ? 360.0f / period : 0.0f;
    float low[4];
    for (int i = 0; i < 4; ++i)
        high[i] = range(4 + 4 * i, uint32_t(1 + i));
    for (int i = 0; i < 4; ++i)
        low[i] = range(2 + 4 * i, uint32_t(5 + i));
    // The base here is high and the difference is low minus high, so the sine runs opposite to the
    // pulse node: -1 gives high and 1 gives low. For 1.0 and 0.2 half is -0.4 and the middle is
    // 0.6.
    for (int i = 0; i < 4; ++i)
        half[i] = (low[i] - high[i]) / 2.0f;
    phase = range(18, 9);
}

void FrColorWaveNode::evaluate() {
    const float t = GetTimeByKind(FrCellInt(params, 21));
    const float a = FrSinDegrees(phase + degreesPerUnit * t) + 1.0f;
    for (int i = 0; i < 4; ++i)
        colour[i] = high[i] + a * half[i];
}

int32_t FrColorWaveNode::OnStart(SvMatrix*, float) {
    draw();
    // Evaluating at once gives the node a valid colour before its first update.
    evaluate();
    flags |= kRunning;
    return 1;
}

int32_t FrColorWaveNode::OnUpdate(SvMatrix*, float dt) {
    // firstDone lets the first update use the values drawn in OnStart; only later updates in mode
    // 3 replace them.
    if (FrCellInt(params, 20) == 3 && dt != 0.0f && firstDone)
        draw();
    evaluate();
    firstDone = 1;
    return 1;
}

// ---- 204, 205 ----

FrColorKeyNode::FrColorKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                               const FrNodeDef* d)
    : FrColorKeyNode(c, e, el, d, 4, 5, 6, false) {}

// Shared by the plain and the random key nodes. Their records differ because random keys store
// ranges where plain keys store single values, so the cell positions are chosen here once and the
// playback code serves both.
FrColorKeyNode::FrColorKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                               const FrNodeDef* d, int32_t timeKindCell, int32_t secondCell,
                               int32_t opCell, bool random)
    : FrColorNode(c, e, el, d, secondCell, opCell), timeKindCell_(timeKindCell), random_(random) {
    if (random) {
        easeCell_ = 2;
        durationCell_ = 3;
        flagCell_ = 7;
        continueCell_ = 8;
    } else {
        easeCell_ = 1;
        durationCell_ = 2;
        flagCell_ = 4;
        continueCell_ = 5;
    }
    for (int ch = 0; ch < 4; ++ch) {
        channels[ch].keys = FrCellList(params, ch);
        // One empty channel fails the whole node, since load reads a record straight away. The
        // return leaves the channels unloaded, which is why later methods test kFailed first.
        if (channels[ch].keys.count == 0) {
            flags |= kFailed;
            return;
        }
    }
    for (int ch = 0; ch < 4; ++ch) {
        // load copies to into from before it reads the key, so the first key blends from 1. With a
        // linear ease, a first key of 0 lasting 2 gives 0.5 at time 1.
        channels[ch].to = 1.0f;
        channels[ch].index = 0;
        load(ch, 0, true, false);
    }
}

// Makes a key current for one channel. keepFrom is for callers that have set the blend's starting
// value themselves; otherwise the previous target becomes it. With random keys, first = false
// draws a new target and power but leaves the timing alone. Returns 0 for a key without duration.
int32_t FrColorKeyNode::load(int ch, int32_t index, bool first, bool keepFrom) {
    FrColorChannel& c = channels[ch];
    if (!keepFrom)
        c.from = c.to;
    c.index = index;
    c.key = c.keys.Record(uint32_t(index));
    if (random_) {
        const int32_t mode = FrCellInt(params, 4);
        const uint32_t base = uint32_t(ch);
        c.to = randomRange(mode, FrCellFloat(c.key, 0), FrCellFloat(c.key, 1), base + 1);
        c.power = randomRange(mode, FrCellFloat(c.key, 5), FrCellFloat(c.key, 6), base + 2);
        if (first)
            c.duration = c.remaining =
                randomRange(mode, FrCellFloat(c.key, 3), FrCellFloat(c.key, 4), base + 0);
    } else {
        c.to = FrCellFloat(c.key, 0);
        c.power = FrCellFloat(c.key, 3);
        c.duration = c.remaining = FrCellFloat(c.key, 2);
    }
    // A key without duration has no blend, so its target is the output at once. run uses the 0 to
    // recognise lists in which no time can pass.
    if (c.duration == 0.0f) {
        c.output = c.to;
        return 0;
    }
    return 1;
}

int32_t FrColorKeyNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    const float t = GetTimeByKind(FrCellInt(params, timeKindCell_));
    for (FrColorChannel& c : channels) {
        // The time already elapsed at the start is handed to the first run, which plays through
        // the keys up to that point.
        c.carried = t;
        bool allContinue = true;
        float sum = 0.0f;
        for (uint32_t i = 0; i < c.keys.count; ++i) {
            const uint32_t k = c.keys.Record(i);
            allContinue &= FrCellInt(k, continueCell_) != 0;
            sum += FrCellFloat(k, durationCell_);
        }
        // For a looping list a late start is folded so that run needn't walk every past loop: t =
        // 7.5 with a sum of 2 becomes 1.5 + 2 = 3.5. The extra loop makes the blend start from the
        // preceding key's target and not from the initial 1. The lower limit on the sum keeps fmod
        // away from a divisor near zero.
        if (allContinue && sum >= 1e-4f && t > sum)
            c.carried = std::fmod(t, sum) + sum;
    }
    flags |= kRunning;
    return 1;
}

// Advances each channel by the time in carried, crossing as many keys as that time covers. For a
// key with 0.3 remaining and 0.5 carried, 0.2 passes on to the next key.
void FrColorKeyNode::run(float step) {
    for (int ch = 0; ch < 4; ++ch) {
        FrColorChannel& c = channels[ch];
        if (c.stopped || !c.key)
            continue;
        const int32_t begin = c.index;
        bool timed = false;
        for (;;) {
            if (c.carried < c.remaining) {
                c.remaining -= c.carried;
                // The new step is stored for the next call and not used in this one. The first
                // update thus shows the value at the start time, and each later one advances by
                // the step before it.
                c.carried = step;
                c.output = c.duration == 0.0f
                               ? c.to
                               : c.from + (c.to - c.from) * FrEase(FrCellInt(c.key, easeCell_),
                                                                   FrCellInt(c.key, flagCell_),
                                                                   c.duration - c.remaining,
                                                                   c.duration, c.power);
                break;
            }
            // A held channel changes neither carried nor remaining, so later updates end here
            // again until Command loads another key.
            if (!FrCellInt(c.key, continueCell_)) {
                c.output = c.to;  // the channel holds on this key
                break;
            }
            c.carried -= c.remaining;
            // After the last key the channel wraps to the first one.
            const int32_t next = c.index + 1 < int32_t(c.keys.count) ? c.index + 1 : 0;
            const int32_t loaded = load(ch, next, true, false);
            timed |= loaded != 0;
            // Ends the loop when a full round met no key with a duration. With two such keys and
            // begin 0, key 1 and then key 0 load with 0, next equals begin, and the channel stops;
            // without this the loop would never end.
            if (next == begin && !timed && !loaded) {
                c.output = c.to;
                c.stopped = 1;
                break;
            }
        }
        colour[ch] = c.output;
    }
}

int32_t FrColorKeyNode::OnUpdate(SvMatrix*, float dt) {
    if (flags & kFailed)
        return 0;
    run(dt);
    return 1;
}

int32_t FrColorKeyNode::OnUpdateCommon(SvMatrix* m, float dt) {
    return (flags & kFailed) ? 0 : FrColorNode::OnUpdateCommon(m, dt);
}

// The low four bits select channels and the upper 16 hold the key for mode 1: 0x00020005 sends
// channels 0 and 2 to key 2. The result is that of the last channel loaded, or 0 if none was.
int32_t FrColorKeyNode::Command(int32_t mode, int32_t bits) {
    if (flags & kFailed)
        return 0;
    int32_t result = 0;
    const uint32_t target = uint32_t(bits) >> 16;
    for (int ch = 0; ch < 4; ++ch) {
        if (!(bits & (1 << ch)))
            continue;
        FrColorChannel& c = channels[ch];
        if (mode == 1) {
            // A target beyond this channel's list leaves the channel as it is; the others are
            // still handled.
            if (c.keys.count <= target)
                continue;
            // Blending starts from the value now shown, so the jump causes no visible step; load
            // must therefore keep from. Clearing stopped revives a channel that run had parked.
            c.from = c.output;
            c.stopped = 0;
            result = load(ch, int32_t(target), true, true);
        } else if (mode == 0) {
            const int32_t jump = FrCellInt(c.key, 6);
            const int32_t index = jump >= 0 && uint32_t(jump) < c.keys.count ? jump : c.index;
            c.from = c.output;
            c.stopped = 0;
            result = load(ch, index, true, true);
        }
    }
    return result;
}

FrColorRandomKeyNode::FrColorRandomKeyNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                           const FrNodeDef* d)
    : FrColorKeyNode(c, e, el, d, 5, 6, 7, true) {}

int32_t FrColorRandomKeyNode::OnUpdate(SvMatrix*, float dt) {
    if (flags & kFailed)
        return 0;
    // In mode 3 every moving update draws a new target and power for the current key, while its
    // start value and remaining time stay, so the key still ends on schedule. The first update
    // keeps the draw made by the constructor.
    if (FrCellInt(params, 4) == 3 && dt != 0.0f && firstDone)
        for (int ch = 0; ch < 4; ++ch) {
            FrColorChannel& c = channels[ch];
            const float from = c.from, remaining = c.remaining;
            load(ch, c.index, false, true);
            c.from = from;
            c.remaining = remaining;
        }
    run(dt);
    firstDone = 1;
    return 1;
}

// ---- 206, 207 ----

bool FrColorAtDistance(const FrRecordList& keys, float d, float out[4]) {
    if (keys.count == 0)
        return false;
    auto colourOf = [](uint32_t k, float* c) {
        for (int i = 0; i < 4; ++i)
            c[i] = FrCellFloat(k, 1 + i);
    };
    // Relies on keys sorted by rising distance and stops at the first one at or beyond d. With
    // keys at 10 and 20, d = 15 mixes them half and half, and d = 5 takes the first key unchanged.
    for (uint32_t i = 0; i < keys.count; ++i) {
        const uint32_t k = keys.Record(i);
        const float at = FrCellFloat(k, 0);
        if (at < d)
            continue;
        if (i == 0) {
            colourOf(k, out);
            return true;
        }
        const uint32_t p = keys.Record(i - 1);
        const float before = FrCellFloat(p, 0);
        const float f = at > before ? (d - before) / (at - before) : 1.0f;
        float a[4], b[4];
        colourOf(p, a);
        colourOf(k, b);
        for (int c = 0; c < 4; ++c)
            out[c] = a[c] + (b[c] - a[c]) * f;
        return true;
    }
    // Beyond the last key its colour holds.
    colourOf(keys.Record(keys.count - 1), out);
    return true;
}

FrColorDistanceNode::FrColorDistanceNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                         const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 0, 1) {}

int32_t FrColorDistanceNode::OnStart(SvMatrix*, float) {
    flags |= kRunning;
    return 1;
}

int32_t FrColorDistanceNode::OnUpdate(SvMatrix* m, float) {
    // Without a matrix or camera the previous colour is kept.
    if (!m || !context || !context->camera)
        return 0;
    SvVector at, eye, d;
    SvMtxGetTranslation(&at, m);
    context->camera->GetPosition(&eye);
    SvVec3Sub(&d, &at, &eye);
    // Without keys the colour stays.
    FrColorAtDistance(FrCellList(params, 2), SvVec3Length(&d), colour);
    return 1;
}

FrColorAngleNode::FrColorAngleNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* el,
                                   const FrNodeDef* d)
    : FrColorNode(c, e, el, d, 3, 4) {
    if (FrCellList(params, 5).count == 0)
        flags |= kFailed;
}

int32_t FrColorAngleNode::OnStart(SvMatrix*, float) {
    if (flags & kFailed)
        return 0;
    axis = {FrCellFloat(params, 0), FrCellFloat(params, 1), FrCellFloat(params, 2), 0.0f};
    // With a unit axis the dot product in OnUpdate is the cosine of the angle.
    SvVec3Normalize(&axis, &axis);
    flags |= kRunning;
    return 1;
}

int32_t FrColorAngleNode::OnUpdate(SvMatrix* m, float) {
    if ((flags & kFailed) || !m || !context || !context->camera)
        return 0;
    SvVector eye, target, d, local;
    context->camera->GetPosition(&eye);
    context->camera->GetTarget(&target);
    SvVec3Sub(&d, &eye, &target);
    SvMatrix inverse;
    // A matrix that can't be inverted has no local space to measure in, so the colour stays as it
    // was.
    if (!SvMtxInverse(&inverse, m))
        return 0;
    // The direction from target to eye is brought into the element's space, where the axis is
    // given. It is normalised afterwards because the inverse may scale it.
    SvMtxTransformVector(&local, &inverse, &d);
    SvVec3Normalize(&local, &local);
    const float dot = SvVec3Dot(&axis, &local);
    int32_t units = 0;
    if (dot < 1.0f) {
        const float root = std::sqrt(1.0f - dot * dot);
        // An arc cosine built from atan: a is minus the arc sine of dot, and adding a quarter turn
        // (0x3FFF units) gives the angle. A dot of 0.5 gives -5461 + 16383 = 10922 units, about 60
        // degrees. At -1, or just below it where root is NaN, the fixed quarter turn leads to
        // nearly 180.
        const float a = root > 0.0f ? std::atan(-dot / root) : (dot < 0.0f ? 1.5707964f : 0.0f);
        // Near a dot of 1 the truncated sum can come out at -1; abs keeps the angle from going
        // negative.
        units = std::abs(int32_t(a * 10430.378f) + 0x3FFF);
    }
    // 0.005493164 is 360 / 65536, so the keys of this list are in degrees.
    FrColorAtDistance(FrCellList(params, 5), float(units) * 0.005493164f, colour);
    return 1;
}

// Takes the element's first colour as it stands at this moment, so colour nodes that should affect
// the clear colour have to be applied earlier.
int32_t FrClearColorNode::OnUpdate(SvMatrix*, float) {
    if (elementBlock)
        SvSetClearColorF(elementBlock->colour[0], elementBlock->colour[1], elementBlock->colour[2],
                         elementBlock->colour[3]);
    return 1;
}
