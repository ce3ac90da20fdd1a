// Decode, mirror and bounds of scene placement records.
#include "standard/gmsc/gmsc_placement.h"

#include <cstring>

namespace {

// Borrowed, not copied: the table's memory must stay valid until it is cleared or replaced.
const uint8_t* gTable = nullptr;
uint32_t gTableSize = 0;

constexpr int32_t kSide0 = 14;
constexpr int32_t kSide1 = 46;

// Maps a 6-bit field, 0 to 63, to -32 to 31.
int32_t Biased(uint32_t field) {
    return static_cast<int32_t>(field) - 32;
}

// Keeps a count inside the 8 entries a side has room for, as a record handed in need not come from
// the decoder.
int32_t Counted(int32_t count) {
    if (count < 0) {
        return 0;
    }
    return count > kGmscPlacementSideEntries ? kGmscPlacementSideEntries : count;
}

}  // namespace

void gmsc_placement_set_table(const void* table, uint32_t size) {
    gTable = static_cast<const uint8_t*>(table);
    gTableSize = table != nullptr ? size : 0;
}

void gmsc_placement_clear_table() {
    gTable = nullptr;
    gTableSize = 0;
}

int32_t gmsc_placement_has_table() {
    return gTable != nullptr ? 1 : 0;
}

int32_t gmsc_placement_get(int32_t n, GmscPlacement* out) {
    if (out == nullptr) {
        return 0;
    }
    // The whole record must fit: n = 2 needs 144 bytes. The 64-bit product cannot wrap for a large
    // n.
    if (gTable == nullptr || n < 0 ||
        (static_cast<uint64_t>(n) + 1) * kGmscPackedPlacementBytes > gTableSize) {
        *out = GmscPlacement{};
        return 0;
    }
    return gmsc_placement_decode(gTable + static_cast<size_t>(n) * kGmscPackedPlacementBytes, out);
}

int32_t gmsc_placement_decode(const void* packed, GmscPlacement* out) {
    if (out == nullptr) {
        return 0;
    }
    *out = GmscPlacement{};
    if (packed == nullptr) {
        return 0;
    }
    const auto* b = static_cast<const uint8_t*>(packed);
    uint32_t first;
    std::memcpy(&first, b, 4);
    if (first == 0xFFFFFFFFu) {
        return 0;
    }
    uint32_t fields;
    std::memcpy(&fields, b + 44, 4);
    int32_t f[8];
    for (int i = 0; i < 8; ++i) {
        // The lowest four bits come first: a low byte of 0x85 means 5 entries on side 0 and 8 on
        // side 1.
        f[i] = static_cast<int32_t>((fields >> (4 * i)) & 0xF);
    }
    // Thirteen 3-byte entries from byte 5 end at byte 44, where the fields word starts; 8 a side
    // keeps the writes inside each side's 32 words.
    if (f[0] > kGmscPlacementSideEntries || f[1] > kGmscPlacementSideEntries ||
        f[0] + f[1] > kGmscPlacementEntries) {
        return 0;
    }
    int32_t* w = out->words;
    // Low 11 bits frame count, next 4 value A, top bit flag B: 0x980A gives 10, 3 and 1. Bit 7 of
    // byte 4 says that A and B are absent.
    const uint32_t head = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8);
    w[0] = static_cast<int32_t>((b[4] & 0x7F) | (b[2] << 8) | (b[3] << 16));
    for (int i = 0; i < 8; ++i) {
        w[3 + i] = f[i];
    }
    w[11] = static_cast<int32_t>(head & 0x7FF);
    if ((b[4] & 0x80) != 0) {
        w[12] = -1;
        w[13] = -1;
    } else {
        w[12] = static_cast<int32_t>(head >> 15);
        w[13] = static_cast<int32_t>((head >> 11) & 0xF);
    }
    const uint8_t* entry = b + 5;
    // Packed entries run on from side 0 to side 1 without a gap, while the output sides start at
    // fixed words; unused entries stay zero.
    for (int side = 0; side < 2; ++side) {
        int32_t* dst = w + (side == 0 ? kSide0 : kSide1);
        for (int32_t e = 0; e < f[side]; ++e, entry += 3, dst += 4) {
            // Four 6-bit fields, highest first: bytes 82 08 20 (hex) hold 32 four times, which
            // decodes to 0, 0, 0, 0.
            const uint32_t bits = (static_cast<uint32_t>(entry[0]) << 16) |
                                  (static_cast<uint32_t>(entry[1]) << 8) | entry[2];
            dst[0] = Biased((bits >> 18) & 0x3F);
            dst[1] = Biased((bits >> 12) & 0x3F);
            dst[2] = Biased((bits >> 6) & 0x3F);
            dst[3] = Biased(bits & 0x3F);
        }
    }
    return 1;
}

int32_t gmsc_placement_mirror(const GmscPlacement* record, GmscPlacement* out, int32_t horizontal,
                              int32_t vertical) {
    if (record == nullptr || out == nullptr) {
        return 0;
    }
    // Working on a copy lets `out` be the same record as the input.
    GmscPlacement r = *record;
    r.words[1] = horizontal;
    r.words[2] = vertical;
    const int32_t width = r.words[5];
    const int32_t height = r.words[6];
    if (horizontal == 1) {
        // With width 10, cell 2 becomes 7. Its half cells 4 and 5 become 15 and 14, so the first
        // corner may end up greater than the second.
        r.words[7] = width - 1 - r.words[7];
        r.words[9] = width - 1 - r.words[9];
        // Runs through both sides, which lie back to back, and changes unused entries too; only
        // the counts tell which entries are real.
        for (int e = 0; e < 2 * kGmscPlacementSideEntries; ++e) {
            int32_t* entry = &r.words[kSide0 + 4 * e];
            entry[0] = 2 * width - 1 - entry[0];
            entry[2] = 2 * width - 1 - entry[2];
        }
    }
    if (vertical == 1) {
        r.words[8] = height - 1 - r.words[8];
        r.words[10] = height - 1 - r.words[10];
        for (int e = 0; e < 2 * kGmscPlacementSideEntries; ++e) {
            int32_t* entry = &r.words[kSide0 + 4 * e];
            entry[1] = 2 * height - 1 - entry[1];
            entry[3] = 2 * height - 1 - entry[3];
        }
    }
    *out = r;
    return 1;
}

int32_t gmsc_placement_bounds(const GmscPlacement* record, int32_t* minX, int32_t* maxX,
                              int32_t* minY, int32_t* maxY) {
    if (record == nullptr || minX == nullptr || maxX == nullptr || minY == nullptr ||
        maxY == nullptr) {
        return 0;
    }
    // A record without entries keeps these start values, so its minimum is above its maximum
    // although the result is still 1.
    int32_t x0 = 1000000, x1 = -1000000, y0 = 1000000, y1 = -1000000;
    for (int side = 0; side < 2; ++side) {
        const int32_t count = Counted(record->words[3 + side]);
        const int32_t* entry = &record->words[side == 0 ? kSide0 : kSide1];
        for (int32_t e = 0; e < count; ++e, entry += 4) {
            // Both corners are compared for minimum and maximum, since mirroring can swap their
            // order.
            for (int k = 0; k < 4; k += 2) {
                x0 = entry[k] < x0 ? entry[k] : x0;
                x1 = entry[k] > x1 ? entry[k] : x1;
                y0 = entry[k + 1] < y0 ? entry[k + 1] : y0;
                y1 = entry[k + 1] > y1 ? entry[k + 1] : y1;
            }
        }
    }
    *minX = x0;
    *maxX = x1;
    *minY = y0;
    *maxY = y1;
    return 1;
}
