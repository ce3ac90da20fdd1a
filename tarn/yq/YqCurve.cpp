/*
 * Evaluates a three-component spline through timed keys and steps along quadratic Bezier curves by
 * forward differences. SetKeys copies the keys and has computeTangents fill their in and out
 * tangents; Evaluate then finds the segment for a time, bends the segment parameter by the ease
 * values and blends values and tangents. The closed flag is read both when tangents are computed
 * and when a time is evaluated. The stepper is independent of the curve: Setup works out the start
 * point and its differences, and Step needs nothing but additions.
 */
#include "tarn/yq/YqCurve.h"

#include <cmath>
#include <cstring>
#include <new>

#include "tarn/yq/YqTag.h"

// Clears the whole key first, so both tangents start at zero; SetKeys computes them in its own
// copy.
void YqCurveKeySet(YqCurveKey* key, float time, float x, float y, float z, float tension,
                   float continuity, float bias, float easeIn, float easeOut) {
    std::memset(key, 0, sizeof *key);
    key->time = time;
    key->value[0] = x;
    key->value[1] = y;
    key->value[2] = z;
    key->tension = tension;
    key->continuity = continuity;
    key->bias = bias;
    key->easeIn = easeIn;
    key->easeOut = easeOut;
}

YqCurve::YqCurve() : tag_(YqMakeTag("YQIK")) {}

YqCurve::YqCurve(const YqCurveKey* keys, int count) : tag_(YqMakeTag("YQIK")) {
    SetKeys(keys, count);
}

YqCurve::~YqCurve() {
    delete[] keys_;
    keys_ = nullptr;
    YqWriteTag(&tag_, kYqTagDead);
}

int YqCurve::SetKeys(const YqCurveKey* keys, int count) {
    // The old keys go before the new ones are checked, so a failed call leaves an empty, invalid
    // curve. `keys` must therefore not point into this curve's own array.
    delete[] keys_;
    keys_ = nullptr;
    count_ = 0;
    last_ = -1;
    valid_ = 0;
    if (!keys || count <= 0)
        return 0;
    const uint64_t bytes = uint64_t(count) * sizeof(YqCurveKey);
    if (bytes > 0xFFFFFFF0u)
        return 0;
    // Array allocation: the program serves it from the system heap.
    keys_ = new (std::nothrow) YqCurveKey[size_t(count)];
    if (!keys_)
        return 0;
    std::memcpy(keys_, keys, size_t(bytes));
    count_ = count;
    last_ = count - 1;
    valid_ = 1;
    // Uses closed_ as it stands now. SetClosed recomputes nothing, so set it before the keys to
    // get wrapped end tangents.
    computeTangents();
    return 1;
}

void YqCurve::computeTangents() {
    YqCurveKey* k = keys_;
    const int n = count_;
    const int L = last_;
    // Overwrites tangents that came with the input. A lone key keeps these zeros, as do the first
    // `in` and last `out` of an open curve.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c)
            k[i].in[c] = k[i].out[c] = 0.0f;
    if (n < 2)
        return;
    // Two keys have no inner neighbour, so both tangents are the chord scaled by 1 - tension: a
    // difference of 10 with tension 0.5 gives 5.
    if (n == 2) {
        for (int c = 0; c < 3; ++c) {
            const float d = k[1].value[c] - k[0].value[c];
            k[0].out[c] = d * (1.0f - k[0].tension);
            k[1].in[c] = d * (1.0f - k[1].tension);
        }
        return;
    }
    // Inner rule for key i between keys p and q, with their times given.
    auto inner = [&](int i, int p, int q, float tp, float ti, float tq) {
        const float t = k[i].tension, cc = k[i].continuity, b = k[i].bias;
        const float A = (1.0f - t) * (1.0f - cc);
        const float B = (1.0f - t) * (1.0f + cc);
        const float span = tq - tp;
        // The weights scale the tangents to the two segment lengths. For times 0, 1, 3, values 0,
        // 3, 9 and neutral parameters, `in` is 1/3 * (3 + 6) = 3 and `out` is 2/3 * 9 = 6. Equal
        // times fall back to an even split instead of dividing by zero.
        const float wi = span != 0.0f ? (ti - tp) / span : 0.5f;
        const float wo = span != 0.0f ? (tq - ti) / span : 0.5f;
        for (int c = 0; c < 3; ++c) {
            const float din = k[i].value[c] - k[p].value[c];
            const float dout = k[q].value[c] - k[i].value[c];
            k[i].in[c] = wi * (A * (1.0f + b) * din + B * (1.0f - b) * dout);
            k[i].out[c] = wo * (B * (1.0f + b) * din + A * (1.0f - b) * dout);
        }
    };
    for (int i = 1; i < L; ++i)
        inner(i, i - 1, i + 1, k[i - 1].time, k[i].time, k[i + 1].time);
    if (closed_) {
        const float total = k[L].time;
        // The first and last key count as one point with neighbours L - 1 and 1; times are shifted
        // until they ascend. For times 0, 1, 3 both ends use 1, 3, 4.
        auto wrapped = [&](int i) {
            float tp = k[L - 1].time, ti = k[i].time, tq = k[1].time;
            if (tp > ti) {
                ti += total;
                tq += total;
            }
            if (tq < ti)
                tq += total;
            inner(i, L - 1, 1, tp, ti, tq);
        };
        wrapped(0);
        wrapped(L);
        return;
    }
    {
        const float span = 2.0f * (k[2].time - k[0].time);
        // Zero when key 1 lies midway in time between its neighbours. Values 0, 1, 4 then give d =
        // 4 and, at zero tension, a tangent of 1.5 * (1 - 2) + 2 = 0.5.
        const float kk = 0.25f - (span != 0.0f ? (k[1].time - k[0].time) / span : 0.0f);
        for (int c = 0; c < 3; ++c) {
            const float d = k[2].value[c] - k[0].value[c];
            k[0].out[c] = (1.0f - k[0].tension) *
                          (d * kk + 1.5f * (k[1].value[c] - k[0].value[c] - d / 2.0f) + d / 2.0f);
        }
    }
    {
        // Mirror of the first key's rule, taken from the last three keys.
        const float span = 2.0f * (k[L].time - k[L - 2].time);
        const float kk = 0.25f - (span != 0.0f ? (k[L].time - k[L - 1].time) / span : 0.0f);
        for (int c = 0; c < 3; ++c) {
            const float d = k[L].value[c] - k[L - 2].value[c];
            k[L].in[c] =
                (1.0f - k[L].tension) *
                (d * kk + 1.5f * (k[L].value[c] - k[L - 1].value[c] - d / 2.0f) + d / 2.0f);
        }
    }
}

void YqCurve::Evaluate(float* x, float* y, float* z, float time) const {
    float out[3] = {0.0f, 0.0f, 0.0f};
    if (valid_ && count_ > 0) {
        const YqCurveKey* k = keys_;
        const float t0 = k[0].time, tl = k[last_].time;
        float t = time;
        if (t < 0.0f)
            t = 0.0f;
        // Pulls the time just inside the last segment: with the last key at 3, a time of 5 becomes
        // 2.9999.
        if (t >= tl)
            t = tl - 0.0001f;
        if ((closed_ || loop_) && tl - t0 > 0.0f)
            t = static_cast<float>(double(t0) + std::fmod(double(t), double(tl - t0)));
        const YqCurveKey* value = nullptr;
        if (t < t0 || count_ == 1)
            value = &k[0];
        else if (t > tl)
            value = &k[last_];
        if (value) {
            for (int c = 0; c < 3; ++c)
                out[c] = value->value[c];
        } else {
            int i = 0;
            // Needs keys in ascending time. Stopping at last_ - 1 keeps k[i + 1] within the array.
            while (i < last_ - 1 && k[i + 1].time < t)
                ++i;
            const YqCurveKey& a = k[i];
            const YqCurveKey& b = k[i + 1];
            const float span = b.time - a.time;
            const float u = span != 0.0f ? (t - a.time) / span : 0.0f;
            float o = a.easeOut, n = b.easeIn;
            float s = u;
            if (o + n != 0.0f) {
                // Ease parts that overlap are scaled to a sum of 1: 0.75 and 0.75 become 0.5 each.
                if (o + n > 1.0f) {
                    const float sum = o + n;
                    o /= sum;
                    n /= sum;
                }
                const float e = 1.0f / (2.0f - o - n);
                // Speeds up over o, runs evenly, slows down over n. With o = n = 0.5, e is 1 and u
                // = 0.25 gives s = 0.125. A zero o or n never reaches its own division, because
                // the branch tests exclude it.
                if (u < o)
                    s = e * u * u / o;
                else if (u <= 1.0f - n)
                    s = e * (2.0f * u - o);
                else
                    s = 1.0f - e * (1.0f - u) * (1.0f - u) / n;
            }
            // Hermite weights for the two values and the two facing tangents; s = 0.5 gives 0.5,
            // 0.5, 0.125 and -0.125.
            const float s2 = s * s, s3 = s2 * s;
            const float h0 = 2.0f * s3 - 3.0f * s2 + 1.0f;
            const float h1 = -2.0f * s3 + 3.0f * s2;
            const float h2 = s3 - 2.0f * s2 + s;
            const float h3 = s3 - s2;
            for (int c = 0; c < 3; ++c)
                out[c] = h0 * a.value[c] + h1 * b.value[c] + h2 * a.out[c] + h3 * b.in[c];
        }
    }
    if (x)
        *x = out[0];
    if (y)
        *y = out[1];
    if (z)
        *z = out[2];
}

void YqCurve::EvaluateVector(SvVector* out, float time) const {
    Evaluate(&out->x, &out->y, &out->z, time);
}

void YqQuadStepperSetup(YqQuadStepper* st, const SvVector* p0, const SvVector* p1,
                        const SvVector* p2, float a, float h) {
    const float* P0 = &p0->x;
    const float* P1 = &p1->x;
    const float* P2 = &p2->x;
    float* pt = &st->point.x;
    for (int c = 0; c < 3; ++c) {
        pt[c] = (1.0f - a) * (1.0f - a) * P0[c] + 2.0f * a * (1.0f - a) * P1[c] + a * a * P2[c];
        // `first` is B(a + h) - B(a), and `second` is the constant change of that difference.
        // Points 0, 0, 4 with a = 0 and h = 0.5 give first 1 and second 2, so the steps output 0,
        // 1, 4.
        st->first[c] = (2.0f * a * h + h * h - 2.0f * h) * P0[c] +
                       (2.0f * h - 4.0f * a * h - 2.0f * h * h) * P1[c] +
                       (2.0f * a * h + h * h) * P2[c];
        st->second[c] = 2.0f * h * h * P0[c] - 4.0f * h * h * P1[c] + 2.0f * h * h * P2[c];
    }
    st->point.w = p0->w;
    st->output = st->point;
}

// Returns a pointer into the stepper, which the next step overwrites; w stays that of p0.
const SvVector* YqQuadStepperStep(YqQuadStepper* st) {
    st->output = st->point;
    float* pt = &st->point.x;
    for (int c = 0; c < 3; ++c) {
        // The point has to move by the old difference before that difference is advanced.
        pt[c] += st->first[c];
        st->first[c] += st->second[c];
    }
    return &st->output;
}
