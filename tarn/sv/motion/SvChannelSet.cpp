/*
 * Evaluates keyed curves at a time, writes the results into the float slots picked by a 64-bit
 * mask, and checks that such data lies inside its chunk. SvEvalChannelSet walks the mask from the
 * top bit down and adds SvEvalCurve's result to the base value of each set bit. The evaluators
 * test no address against a chunk, so the check has to pass before a set is evaluated. Both halves
 * must agree on array sizes: a change to what a curve reads needs the same change in valueCount.
 */
#include "tarn/sv/motion/SvChannelSet.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"

namespace {

uint64_t maskOf(const SvChannelSet* s) {
    return (uint64_t(s->maskHigh) << 32) | s->maskLow;
}

int valueBytes(const SvCurve* c) {
    return c->kind == 2 ? 2 : c->kind == 3 ? 1 : 4;
}

// Values a curve holds: one more than its key times, or one a key without them.
int64_t valueCount(const SvCurve* c) {
    return c->times ? int64_t(c->keyCount) + 1 : int64_t(c->keyCount);
}

class Bounds {
  public:
    explicit Bounds(const SvChunkHeader* chunk)
        : lo_(guest::toGuest(chunk)), hi_(lo_ + SvChunkExtent(chunk)) {}
    // The sum is taken in 64 bits, so an address near the top of the 32-bit range cannot wrap
    // round and pass. An empty range passes whatever its address.
    bool inside(uint32_t addr, uint64_t bytes, uint32_t align = 4) const {
        return bytes == 0 || (addr % align == 0 && addr >= lo_ && addr + bytes <= hi_);
    }

  private:
    uint64_t lo_, hi_;
};

bool checkSet(const Bounds& b, const SvChannelSet* s) {
    const int n = __builtin_popcountll(maskOf(s));
    if (!b.inside(s->bases.address(), uint64_t(n) * 4) ||
        (s->curves && !b.inside(s->curves.address(), uint64_t(n) * 4)))
        return false;
    for (int k = 0; s->curves && k < n; ++k) {
        const uint32_t at = s->curves.get()[k];
        if (!at)
            continue;
        if (!b.inside(at, sizeof(SvCurve)))
            return false;
        const auto* c = guest::toHost<const SvCurve>(at);
        // A negative count would turn into a huge unsigned byte count below, and its sum with the
        // address could wrap back into range.
        if (c->keyCount < 0 || c->keyCount > 0xFFFF)
            return false;
        if (c->times && !b.inside(c->times.address(), uint64_t(c->keyCount) * 2, 2))
            return false;
        if (!b.inside(c->values, uint64_t(valueCount(c)) * uint64_t(valueBytes(c)),
                      uint32_t(valueBytes(c))))
            return false;
    }
    return true;
}

}  // namespace

float SvCurveValueAt(const SvCurve* c, int k) {
    switch (c->kind) {
        case 1:
            return guest::toHost<const float>(c->values)[k];
        // Fixed point: a stored 384 with 8 fraction bits reads 384 / 256 = 1.5. The mask with 31
        // keeps the shift defined for larger fraction bytes.
        case 2:
            return float(guest::toHost<const int16_t>(c->values)[k]) /
                   float(1u << (c->fraction & 31));
        case 3:
            return float(guest::toHost<const int8_t>(c->values)[k]) /
                   float(1u << (c->fraction & 31));
        default:
            return 0.0f;
    }
}

int SvFindKey(const uint16_t* times, int lo, int hi, int frame) {
    const auto f = uint16_t(frame);
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (times[mid] > f)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

float SvEvalCurve(const SvCurve* c, int i, float t, float end) {
    const int n = c->keyCount;
    if (!c->times) {
        if (n <= 0)
            return 0.0f;
        // One key a frame; past the end the clip closes back onto key 0. The key read is held
        // inside the table (at t = end the next key would lie past it).
        const int last = n - 1;
        const int k = i < 0 ? 0 : i > last ? last : i;
        const float v = SvCurveValueAt(c, k);
        if (t > end)
            return v + (SvCurveValueAt(c, 0) - v) * (t - (end - 1.0f));
        if (k == last)
            return v;
        return v + (SvCurveValueAt(c, k + 1) - v) * (t - float(k));
    }
    // With key times the table holds one value more than the count, so value 0 exists even when
    // the count is zero.
    if (n <= 0)
        return SvCurveValueAt(c, 0);
    const uint16_t* times = c->times.get();
    const int k = SvFindKey(times, 0, n, i);
    // Past the last key time the last value holds.
    if (k >= n)
        return SvCurveValueAt(c, n);
    // Times mark segment ends: segment k runs from times[k - 1], or frame 0, to times[k] and from
    // value k to value k + 1. With times 10, 30 and values 0, 4, 8, t = 20 gives k = 1 and 4 + (8
    // - 4) / 20 * 10 = 6.
    const float s = k > 0 ? float(times[k - 1]) : 0.0f;
    const float e = float(times[k]);
    const float v = SvCurveValueAt(c, k);
    if (e <= s)
        return v;
    return v + (SvCurveValueAt(c, k + 1) - v) / (e - s) * (t - s);
}

void SvEvalChannelSet(float* target, const SvChannelSet* s, float t, float end, int slots) {
    if (!target || !s)
        return;
    const uint64_t mask = maskOf(s);
    if (!mask)
        return;  // the arrays are read only for set bits: an empty set may name any
    const float* bases = s->bases.get();
    const uint32_t* curves = s->curves ? s->curves.get() : nullptr;
    int k = 0;
    // The loop ends once no set bit is left at or below this one. For bit 63 the shift gives 0,
    // and subtracting 1 then keeps the whole mask.
    for (int bit = 63; bit >= 0 && (mask & ((uint64_t(2) << bit) - 1)); --bit) {
        if (!((mask >> bit) & 1))
            continue;
        const int slot = 63 - bit;
        // Slots rise as the bits fall, so nothing after this one can fit either.
        if (slot >= slots)
            return;
        float v = bases[k];
        // k counts set bits, not slots: with bits 63 and 61 set, slots 0 and 2 take bases 0 and 1.
        // A curve address of 0 leaves the plain base.
        if (curves && curves[k])
            v += SvEvalCurve(guest::toHost<const SvCurve>(curves[k]), int(t), t, end);
        target[slot] = v;
        ++k;
    }
}

int SvChannelSetCheck(const SvChannelSet* s, const SvChunkHeader* chunk) {
    return s && chunk && checkSet(Bounds(chunk), s) ? 1 : 0;
}

int SvChannelSetCheckAt(uint32_t address, const SvChunkHeader* chunk, int optional) {
    if (!address)
        return optional ? 1 : 0;
    if (!chunk || !Bounds(chunk).inside(address, sizeof(SvChannelSet)))
        return 0;
    return SvChannelSetCheck(guest::toHost<const SvChannelSet>(address), chunk);
}
