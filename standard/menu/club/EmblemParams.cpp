/*
 * Converts an emblem between its byte block and the struct, with the same offsets in both
 * directions. Decoding bounds each field by its own last valid value, while encoding copies the
 * fields unchecked. A block with an out-of-range byte therefore comes back with 0 in that place
 * when decoded and encoded again.
 */
#include "standard/menu/club/EmblemParams.h"

#include <cstring>

namespace {

uint8_t Bounded(uint8_t v, uint8_t last) {
    return v <= last ? v : 0;
}

}  // namespace

bool DecodeEmblemParams(const uint8_t* data, size_t size, EmblemParams* out) {
    *out = EmblemParams{};
    // The struct is cleared before this test, so a caller that ignores the result still gets
    // zeros. Bytes beyond the first 23 are ignored.
    if (data == nullptr || size < 23) {
        return false;
    }
    out->base_shape = Bounded(data[0], 29);
    out->base_variant = Bounded(data[1], 3);
    out->overlay1_image = Bounded(data[2], 20);
    out->overlay2_image = Bounded(data[3], 100);
    out->overlay3_image = Bounded(data[4], 30);
    out->overlay4_image = Bounded(data[5], 20);
    for (int32_t k = 0; k < 3; ++k) {
        out->base_pattern[k] = Bounded(data[6 + k], 29);
    }
    for (int32_t k = 0; k < 6; ++k) {
        out->base_colour[k] = Bounded(data[9 + k], 83);
    }
    uint8_t* pairs[4] = {out->overlay1_colour, out->overlay2_colour, out->overlay3_colour,
                         out->overlay4_colour};
    // Pair p starts at 15 + 2p: p = 3 reads bytes 21 and 22, the last two.
    for (int32_t p = 0; p < 4; ++p) {
        pairs[p][0] = Bounded(data[15 + 2 * p], 83);
        pairs[p][1] = Bounded(data[16 + 2 * p], 83);
    }
    return true;
}

void EncodeEmblemParams(const EmblemParams& params, uint8_t out[23]) {
    out[0] = params.base_shape;
    out[1] = params.base_variant;
    out[2] = params.overlay1_image;
    out[3] = params.overlay2_image;
    out[4] = params.overlay3_image;
    out[5] = params.overlay4_image;
    std::memcpy(out + 6, params.base_pattern, 3);
    std::memcpy(out + 9, params.base_colour, 6);
    std::memcpy(out + 15, params.overlay1_colour, 2);
    std::memcpy(out + 17, params.overlay2_colour, 2);
    std::memcpy(out + 19, params.overlay3_colour, 2);
    std::memcpy(out + 21, params.overlay4_colour, 2);
}
