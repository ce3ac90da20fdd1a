#include "tarn/sv/motion/SvChannelSet.h"

#include <cstring>

#include "tarn/sv/SvChunk.h"
#include "tarn/sv/SvError.h"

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
    if (n <= 0)
        return 0.0f;
    if (!c->times) {
        // One key a frame; past the end the clip closes back onto key 0.
        const int last = n - 1;
        if (t > end) {
            const int k = i < 0 ? 0 : i > last ? last : i;
            const float v = SvCurveValueAt(c, k);
            return v + (SvCurveValueAt(c, 0) - v) * (t - (end - 1.0f));
        }
        if (last == 0)
            return SvCurveValueAt(c, 0);
        const int k = i < 0 ? 0 : i >= last ? last - 1 : i;
        const float v = SvCurveValueAt(c, k);
        return v + (SvCurveValueAt(c, k + 1) - v) * (t - float(k));
    }
    int k = SvFindKey(c->times.get(), 0, n, i);
    if (k >= n)
        k = n - 1;
    const float s = k > 0 ? float(c->times.get()[k - 1]) : 0.0f;
    const float e = float(c->times.get()[k]);
    const float v = SvCurveValueAt(c, k);
    if (e <= s)
        return v;
    return v + (SvCurveValueAt(c, k + 1) - v) / (e - s) * (t - s);
}

void SvEvalChannelSet(float* target, int slots, const SvChannelSet* s, float t, float end) {
    if (!target || !s)
        return;
    const uint64_t mask = maskOf(s);
    const float* bases = s->bases.get();
    const uint32_t* curves = s->curves ? s->curves.get() : nullptr;
    int k = 0;
    for (int bit = 63; bit >= 0 && (mask & ((uint64_t(2) << bit) - 1)); --bit) {
        if (!((mask >> bit) & 1))
            continue;
        const int slot = 63 - bit;
        float v = bases[k];
        if (curves && curves[k])
            v += SvEvalCurve(guest::toHost<const SvCurve>(curves[k]), int(t), t, end);
        if (slot < slots)
            target[slot] = v;
        ++k;
    }
}

int SvScreenMotionLoad(const SvMotionHeader** out, SvChunkHeader* chunk) {
    *out = nullptr;
    SvChunkHeader* child =
        chunk && SvChunkIsTag(chunk, "HSCM") ? SvChunkFirstChild(chunk) : nullptr;
    if (!child || !SvChunkIsTag(child, "SVSM") || !SvResolveChunk(child) ||
        SvChunkOwnDataSize(child) < sizeof(SvMotionHeader)) {
        SvReportError(3, 20);
        return 0;
    }
    const auto* data = reinterpret_cast<const SvMotionHeader*>(SvChunkOwnData(child));
    const Bounds b(chunk);
    if (!data->channels || !b.inside(data->channels.address(), sizeof(SvChannelSet)) ||
        !checkSet(b, data->channels.get())) {
        SvReportError(3, 20);
        return 0;
    }
    *out = data;
    return 1;
}

void SvScreenMotionRelease(const SvMotionHeader** data) {
    *data = nullptr;
}

int SvScreenMotionEval(float* record, const SvMotionHeader* motion, float t) {
    if (motion)
        SvEvalChannelSet(record, kSvScreenRecordWords, motion->channels.get(), t, motion->end);
    return 0;
}
