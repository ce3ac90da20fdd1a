#pragma once
// Relocation of the images that the file layer fixes up after loading: the layout image of a
// layout resource (items, parts, pictures, animations with tracks and keys, texture records)
// and the relocatable table of 19-word records. Pointer words are stored as offsets from the
// image start; relocating adds the image's guest address to each non-zero word below it.
// The checks walk the same words first and refuse an image whose tables, counts, indices or
// offsets leave it, so that a damaged file is never relocated.
// Module of the system services; it uses nothing beyond the standard library.
#include <cstdint>

constexpr uint32_t kQlvHeadSize = 16;
constexpr uint32_t kQlvItemSize = 28;
constexpr uint32_t kQlvPartSize = 48;
constexpr uint32_t kQlvPictureSize = 36;
constexpr uint32_t kQlvAnimSize = 20;
constexpr uint32_t kQlvTrackSize = 8;
constexpr uint32_t kQlvChannelSize = 8;
constexpr uint32_t kQlvKeySize = 16;
constexpr uint32_t kQlvPatternSize = 24;
constexpr uint32_t kQlvSubPictureSize = 56;
constexpr uint32_t kQlvTextureSize = 24;
constexpr uint32_t kRelocRecordWords = 19;

// True when every table and pointer word of the layout image of `size` bytes (to be placed at
// guest address `base`) lies inside it (items, parts, pictures with their pattern entries, the
// parts' sub-pictures, animations with their part tracks, channels and 16-byte keys), the part
// trees are trees (no part reached twice), and the texture names end inside the image.
bool QlvLayoutCheck(const uint8_t* image, uint32_t size, uint32_t base);
// Relocates a checked image in place; a second call changes nothing.
void QlvLayoutRelocate(uint8_t* image, uint32_t size, uint32_t base);
// QlvLayoutCheck, then QlvLayoutRelocate of an image that passes, in one walk of it: false
// (the image left as it was) when it does not pass.
bool QlvLayoutCheckAndRelocate(uint8_t* image, uint32_t size, uint32_t base);
// Texture count and the offset of texture record n's name inside a relocated or unrelocated
// checked image (0 when none).
uint32_t QlvLayoutTextureCount(const uint8_t* image);
const char* QlvLayoutTextureName(const uint8_t* image, uint32_t base, uint32_t n);

bool RelocTableCheck(const uint8_t* data, uint32_t size);
void RelocTableRelocate(uint8_t* data, uint32_t base);
