/*
 * Holds independent helpers that share no state, plus one short pipeline: GeReadViewport decodes
 * GE command words into a ViewportRecord, ProjectToViewport applies its scale and centre to a
 * clip-space point, and ViewportToScreen then subtracts its offset.
 */
#include "standard/app/SmallUtilities.h"

#include <cmath>
#include <cstring>

void ClampIndex(int32_t* value, int32_t count) {
    if (value == nullptr) {
        return;
    }
    if (*value < 0) {
        *value = 0;
    } else if (*value >= count) {
        *value = count - 1;
    }
}

void SortPairsAscending(KeyPair* pairs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            // Equal keys are not swapped directly, yet the exchange sort is not stable: keys 2a,
            // 2b, 1 end as 1, 2b, 2a.
            if (pairs[j].key < pairs[i].key) {
                const KeyPair t = pairs[i];
                pairs[i] = pairs[j];
                pairs[j] = t;
            }
        }
    }
}

void SortPairsDescending(KeyPair* pairs, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t j = i + 1; j < count; ++j) {
            if (pairs[j].key > pairs[i].key) {
                const KeyPair t = pairs[i];
                pairs[i] = pairs[j];
                pairs[j] = t;
            }
        }
    }
}

// Walks up the powers until one equals the value or the shifted value runs out: 8 gives 8, 5 gives
// 8 and 0 gives 1. Above 2^31 the shift reaches 32, the mask wraps it to 0 and the result is 1.
uint32_t NextPowerOfTwo(uint32_t value) {
    uint32_t candidate = 1;
    uint32_t shift = 0;
    while (candidate != value && (value >> (shift & 31)) != 0 && shift < 32) {
        ++shift;
        candidate = 1u << (shift & 31);
    }
    return candidate;
}

// Returns the full length of the source, so a result of `size` or more tells the caller that the
// text was cut.
size_t StrCopyBounded(char* destination, const char* source, int32_t size) {
    if (size < 1 || destination == nullptr || source == nullptr) {
        return 0;
    }
    const size_t length = std::strlen(source);
    const size_t limit = static_cast<size_t>(size) - 1;
    if (length >= limit) {
        std::memcpy(destination, source, limit);
        destination[limit] = '\0';
    } else {
        std::memcpy(destination, source, length);
        std::memset(destination + length, 0, limit - length);
    }
    return length;
}

// The shift drops the command's top byte and moves its 24 argument bits to the upper end of a
// float: argument 0x3F8000 becomes 0x3F800000, which is 1.0.
void GeFloatFromCommand(uint32_t* out, uint32_t command) {
    *out = command << 8;
}

void GeFixedFromCommand(float* out, uint32_t command) {
    *out = static_cast<float>(command & 0xffff) / 16.0f;
}

void GeReadViewport(ViewportRecord* out, unsigned int (*getCmd)(int)) {
    if (out == nullptr || getCmd == nullptr) {
        return;
    }
    // The loop fills scaleX to centreZ as six floats in a row, so those members must keep their
    // order.
    float* f = &out->scaleX;
    const int order[6] = {66, 67, 68, 69, 70, 71};
    for (int i = 0; i < 6; ++i) {
        uint32_t bits;
        GeFloatFromCommand(&bits, getCmd(order[i]));
        std::memcpy(&f[i], &bits, 4);
    }
    GeFixedFromCommand(&out->offsetX, getCmd(76));
    GeFixedFromCommand(&out->offsetY, getCmd(77));
}

int ProjectToViewport(float* out, const float* clip, const ViewportRecord* v) {
    // With w this close to zero there is no usable quotient; `out` stays as it was and 0 is
    // returned.
    if (out == nullptr || clip == nullptr || v == nullptr || std::fabs(clip[3]) <= 0.00001f) {
        return 0;
    }
    out[0] = v->scaleX * clip[0] / clip[3] + v->centreX;
    out[1] = v->scaleY * clip[1] / clip[3] + v->centreY;
    out[2] = v->scaleZ * clip[2] / clip[3] + v->centreZ;
    return 1;
}

int ViewportToScreen(float* out, const float* point, const ViewportRecord* v) {
    if (out == nullptr || point == nullptr || v == nullptr) {
        return 0;
    }
    out[0] = point[0] - v->offsetX;
    out[1] = point[1] - v->offsetY;
    out[2] = point[2];
    return 1;
}
