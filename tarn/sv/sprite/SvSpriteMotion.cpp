/*
 * Evaluates one motion at a time t into per-node values and draw flags. evalNodes copies the
 * scene's defaults, then walks each node's channel mask and takes one track from a shared run for
 * every set bit. A track is either a constant or a list of keys; for keys, wrap brings the time
 * into a looping track, find picks the key, and the evaluator for the channel's type computes the
 * value. Nothing is kept between calls, so times can be asked for in any order.
 */
#include "tarn/sv/sprite/SvSpriteMotion.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Key words hold floats as raw bits. memcpy reinterprets them without breaking the aliasing rules,
// as asWord does the other way.
float asFloat(uint32_t v) {
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

uint32_t asWord(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return v;
}

// Truncation towards zero, held inside the 32-bit range (data can ask for anything).
int32_t truncated(double v) {
    // Written as a negated test so that NaN enters here too and becomes 0. Converting an
    // out-of-range double to int32_t would be undefined.
    if (!(v > -2147483648.0))
        return v != v ? 0 : INT32_MIN;
    return v >= 2147483647.0 ? INT32_MAX : int32_t(v);
}

// Valid for tracks with keys. With a key count of 0 the same field holds the constant itself, not
// an address.
const SvSpriteKey* keysOf(const SvSpriteTrack* t) {
    return guest::toHost<const SvSpriteKey>(t->keys);
}

// The key for the frame, the next key, the time and its position s towards the next key's
// start (the last key runs to its own end frame). Past the last key of a track that does not
// loop, the last key holds as at its end frame.
struct Found {
    const SvSpriteKey* key;
    const SvSpriteKey* next;
    float t;
    float s;
};

// Needs at least one key. With keys starting at 0 and 10 and ending at 10 and 30, time 5 gives the
// first key with s 0.5, time 15 the last with s 0.25, and frame 40 is held at time 30 with s 1.
Found find(const SvSpriteTrack* track, int frame, float t) {
    const int n = track->keyCount;
    const SvSpriteKey* keys = keysOf(track);
    const uint16_t* ends = track->ends.get();
    int k = SvSpriteFindKey(ends, 0, n, frame);
    if (k >= n) {
        k = n - 1;
        t = float(ends[k]);
    }
    const SvSpriteKey* next = k + 1 < n ? &keys[k + 1] : nullptr;
    const float f0 = float(keys[k].start);
    const float f1 = next ? float(next->start) : float(ends[k]);
    // A key of no length gives 0 here instead of a division by zero.
    const float s = f1 > f0 ? (t - f0) / (f1 - f0) : 0.0f;
    return {&keys[k], next, t, s};
}

// Time and frame of a track: looping tracks wrap at the end of their last key.
void wrap(const SvSpriteTrack* track, float& t, int& frame) {
    // The top flag bit marks a looping track. With a last end frame of 30, time 70 and frame 70
    // both become 10, and frame 30 becomes 0. Both are reduced by the same length so that the key
    // search and the position within the key agree.
    if (!(track->flags & 0x80000000u) || track->keyCount <= 0)
        return;
    const int length = track->ends.get()[track->keyCount - 1];
    if (length <= 0)
        return;
    t = std::fmod(t, float(length));
    frame %= length;
}

template <bool Flat>
void evalNodes(SvSpriteAnim* values, uint32_t* flags, const SvSpriteScene* scene,
               const SvSpriteMotion* motion, float t) {
    if (!values || !flags || !scene)
        return;
    const uint32_t n = scene->nodeCount;
    if (n == 0)
        return;
    // Defaults go in first, so a channel without a track keeps its scene value.
    std::memcpy(values, scene->values.get(), size_t(n) * sizeof(SvSpriteAnim));
    std::memcpy(flags, scene->flags.get(), size_t(n) * 4);
    if (!motion)
        return;
    // The run's address is read only when a track is taken: a motion without tracks may name
    // any.
    uint32_t next = 0;
    const uint32_t animated = motion->nodeCount < n ? motion->nodeCount : n;
    for (uint32_t i = 0; i < animated; ++i) {
        // Channel c is bit 31 - c, so 0xA0000000 means channels 0 and 2. Bits 4 to 7 are passed on
        // into the draw flags.
        const uint32_t mask = motion->masks.get()[i];
        flags[i] |= mask & 0xF0u;
        SvSpriteAnim& v = values[i];
        for (int c = 0; c < kSvSpriteChannels; ++c) {
            if (!(mask & (1u << (31 - c))))
                continue;
            // Tracks lie in one run, by node and then by channel. The index must advance for each
            // set bit, even for channels from 15 up that store nothing, or later channels and
            // nodes would read the wrong tracks.
            const SvSpriteTrack* k = motion->tracks.get() + next++;
            if (c >= 15)
                continue;
            // Channels 0 to 4 are written as the first five 32-bit words of SvSpriteAnim, so its
            // leading fields must keep their order and size.
            auto* word = reinterpret_cast<uint32_t*>(&v);
            // A track without keys is a constant: its keys field is the value, and floats are
            // stored as raw bits with no conversion.
            if (k->keyCount == 0) {
                if (c <= 4)
                    word[c] = Flat && c == 2 ? 0u : k->keys;
                else if (c == 5)
                    v.colour = k->keys;
                else if (c == 6)
                    v.hidden = int16_t(k->keys);
                else if (c == 7) {
                    v.cell = v.nextCell = int16_t(k->keys);
                    v.blend = 0.0f;
                } else if (c <= 11)
                    v.corners[c - 8] = k->keys;
                else
                    v.values[c - 12] = int32_t(k->keys);
                continue;
            }
            // Wrapped copies, because tracks of one motion can loop at different lengths and each
            // must start from the same t.
            float tt = t;
            int frame = int(t);
            wrap(k, tt, frame);
            if (c <= 4)
                word[c] = Flat && c == 2 ? 0u : asWord(SvSpriteEvalFloat(k, frame, tt));
            else if (c == 5)
                v.colour = SvSpriteEvalColor(k, frame, tt);
            else if (c == 6)
                v.hidden = int16_t(SvSpriteEvalInt(k, frame, tt));
            else if (c == 7) {
                // Bit 0 tells the drawing code to mix the two cells. Unblended cells get a blend
                // of 0, so a bit already in the defaults changes nothing for them.
                if (SvSpriteEvalCell(&v.cell, &v.nextCell, &v.blend, k, frame, tt))
                    flags[i] |= 1u;
            } else if (c <= 11)
                v.corners[c - 8] = SvSpriteEvalColor(k, frame, tt);
            else
                v.values[c - 12] = SvSpriteEvalInt(k, frame, tt);
        }
    }
}

}  // namespace

// Binary search over ascending end frames, which are exclusive: with ends 10, 20 and 30, frame 10
// gives index 1 and frame 30 gives 3, past the last key. The frame is compared as 16 bits, like
// the ends.
int SvSpriteFindKey(const uint16_t* ends, int lo, int hi, int frame) {
    const auto f = uint16_t(frame);
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (ends[mid] > f)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Kind 2 is a line with slope b per frame: value 4, slope 0.5 and start 10 give 7 at time 16. Kind
// 3 is a cubic curve to the next key, and other kinds hold the value.
float SvSpriteEvalFloat(const SvSpriteTrack* track, int frame, float t) {
    const Found f = find(track, frame, t);
    const float value = asFloat(f.key->a);
    switch (f.key->kind) {
        case 2:
            return value + asFloat(f.key->b) * (f.t - float(f.key->start));
        case 3: {
            if (!f.next)
                return value;
            // Cubic Hermite weights. At s 0.5 they are 0.5, 0.5, 0.125 and -0.125. Both tangents,
            // b and c, come from the current key and are scaled to its whole length, since s runs
            // from 0 to 1.
            const float s = f.s, s2 = s * s, s3 = s2 * s;
            const float p1 = asFloat(f.next->a), m0 = asFloat(f.key->b), m1 = asFloat(f.key->c);
            return value * (2 * s3 - 3 * s2 + 1) + p1 * (-2 * s3 + 3 * s2) +
                   m0 * (s3 - 2 * s2 + s) + m1 * (s3 - s2);
        }
        default:
            return value;
    }
}

int32_t SvSpriteEvalInt(const SvSpriteTrack* track, int frame, float t) {
    const Found f = find(track, frame, t);
    const auto value = int32_t(f.key->a);
    if (f.key->kind == 1)
        return value;
    // Both ends of the ramp sit in the same key, so no next key is needed. The difference is taken
    // in 64 bits because it can exceed the 32-bit range; 10 to 20 at s 0.25 gives 12.
    const auto end = int32_t(f.key->b);
    return truncated(double(value) + double(int64_t(end) - value) * double(f.s));
}

// Bytes are interpolated apart so that a falling one cannot borrow from its neighbour: 255 to 0 at
// s 0.5 gives 127.
uint32_t SvSpriteEvalColor(const SvSpriteTrack* track, int frame, float t) {
    const Found f = find(track, frame, t);
    if (f.key->kind == 1)
        return f.key->a;
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        const auto a = int32_t((f.key->a >> (8 * i)) & 0xFF),
                   b = int32_t((f.key->b >> (8 * i)) & 0xFF);
        const int32_t v = truncated(double(float(a) + float(b - a) * f.s));
        out |= uint32_t(v & 0xFF) << (8 * i);
    }
    return out;
}

// Kind 1 shows a single cell. next is written for it as well, but with a blend of 0 and a result
// of 0.
int SvSpriteEvalCell(int16_t* cell, int16_t* next, float* blend, const SvSpriteTrack* track,
                     int frame, float t) {
    const Found f = find(track, frame, t);
    *cell = int16_t(f.key->a);
    *next = int16_t(f.key->b);
    if (f.key->kind == 1) {
        *blend = 0.0f;
        return 0;
    }
    *blend = f.s;
    return 1;
}

void SvSpriteEvalNodes(SvSpriteAnim* values, uint32_t* flags, const SvSpriteScene* scene,
                       const SvSpriteMotion* motion, float t) {
    evalNodes<false>(values, flags, scene, motion, t);
}

void SvSpriteEvalNodesFlat(SvSpriteAnim* values, uint32_t* flags, const SvSpriteScene* scene,
                           const SvSpriteMotion* motion, float t) {
    evalNodes<true>(values, flags, scene, motion, t);
}
