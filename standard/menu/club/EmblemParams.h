#pragma once
// EmblemParams: the 23-byte description of a club emblem: base shape and variant, four overlay
// images, three base patterns and fourteen colours of the 84-colour palette. Decoded field by
// field; a value outside its field's range reads as 0, as the emblem maker stores it.
#include <cstddef>
#include <cstdint>

struct EmblemParams {
    uint8_t base_shape;       // 0..29
    uint8_t base_variant;     // 0..3
    uint8_t overlay1_image;   // 0..20
    uint8_t overlay2_image;   // 0..100
    uint8_t overlay3_image;   // 0..30
    uint8_t overlay4_image;   // 0..20
    uint8_t base_pattern[3];  // 0..29 each
    uint8_t base_colour[6];   // 0..83 each
    uint8_t overlay1_colour[2];
    uint8_t overlay2_colour[2];
    uint8_t overlay3_colour[2];
    uint8_t overlay4_colour[2];
};
static_assert(sizeof(EmblemParams) == 23);
static_assert(offsetof(EmblemParams, base_pattern) == 6);
static_assert(offsetof(EmblemParams, base_colour) == 9);
static_assert(offsetof(EmblemParams, overlay1_colour) == 15);
static_assert(offsetof(EmblemParams, overlay4_colour) == 21);

// The 23 bytes at `data` (false, and `out` cleared, when fewer are given).
bool DecodeEmblemParams(const uint8_t* data, size_t size, EmblemParams* out);
// The block as its 23 bytes.
void EncodeEmblemParams(const EmblemParams& params, uint8_t out[23]);
