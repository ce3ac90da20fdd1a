#pragma once
// Scene placement records: the packed 48-byte records of the scene resources' placement
// table, decoded into 78-word work records, mirrored to the side and direction of play, and
// their bounding boxes.
#include <cstdint>

constexpr uint32_t kGmscPackedPlacementBytes = 48;
constexpr int32_t kGmscPlacementWords = 78;
constexpr int32_t kGmscPlacementSideEntries = 8;
constexpr int32_t kGmscPlacementEntries = 13;

// Word 0 bytes {E, C, D, 0} (E the kind byte); 1 and 2 the mirror flags; 3-10 the eight 4-bit
// fields (side-0 count, side-1 count, W, H, x0, y0, x1, y1); 11 frame count; 12 flag B or -1;
// 13 value A or -1; 14-45 side 0 and 46-77 side 1: 8 entries {x0, y0, x1, y1} in half cells.
struct GmscPlacement {
    int32_t words[kGmscPlacementWords];
};

// The current placement table of the match, `size` bytes long.
void gmsc_placement_set_table(const void* table, uint32_t size);
void gmsc_placement_clear_table();
int32_t gmsc_placement_has_table();
// Record n of the current table; 0 (out all zero) without a table, outside it, or when empty.
int32_t gmsc_placement_get(int32_t n, GmscPlacement* out);
// 0 (out all zero) for an empty record or one whose entry counts exceed 8 a side or 13 in all.
int32_t gmsc_placement_decode(const void* packed, GmscPlacement* out);
int32_t gmsc_placement_mirror(const GmscPlacement* record, GmscPlacement* out, int32_t horizontal,
                              int32_t vertical);
int32_t gmsc_placement_bounds(const GmscPlacement* record, int32_t* minX, int32_t* maxX,
                              int32_t* minY, int32_t* maxY);
