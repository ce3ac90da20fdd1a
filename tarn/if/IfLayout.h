#pragma once
// The layout format that products build their part trees from: {record count n, main id},
// n part records of 112 bytes, then the string area that text records point into. All fields
// are little-endian 32-bit words.
#include <cstddef>
#include <cstdint>

struct IfLayoutRecord {
    int32_t kind;
    int32_t id;           // 0-254
    int32_t parentId;     // -1 the product's root; below -1 not attached; else a record's id
    int32_t locatorKey;   // 0 none
    int32_t spriteIndex;  // -1 none
    uint32_t flags;
    int32_t x, y, z;
    int32_t scene;
    int32_t valueA;
    int32_t valueB;
    uint32_t colour;  // bytes in reverse order
    int32_t childCount;
    int32_t firstChildCode;
    int32_t trackNodes[2];  // kind 14
    int32_t scrollBarScene;
    int32_t thumbScene;
    int32_t textId;  // kind 5; 0 none
    int32_t stateMotion[7];
    int32_t textOffset;  // kind 5; -1 none
};
static_assert(sizeof(IfLayoutRecord) == 112);
static_assert(offsetof(IfLayoutRecord, spriteIndex) == 16 &&
              offsetof(IfLayoutRecord, flags) == 20 && offsetof(IfLayoutRecord, colour) == 48 &&
              offsetof(IfLayoutRecord, textId) == 76 &&
              offsetof(IfLayoutRecord, stateMotion) == 80 &&
              offsetof(IfLayoutRecord, textOffset) == 108);

struct IfLayoutHeader {
    int32_t count;
    int32_t mainId;
};
static_assert(sizeof(IfLayoutHeader) == 8);

// The builder's tables: part ids 0-254 and at most 256 records.
constexpr int32_t kIfLayoutMaxRecords = 256;
constexpr int32_t kIfLayoutMaxId = 254;
constexpr int32_t kIfLayoutMaxChildren = 256;

// The code of child j: first + (j mod 26) + 256 x (j div 26).
inline int32_t IfLayoutChildCode(int32_t first, int32_t j) {
    return first + (j % 26) + 256 * (j / 26);
}

// Checks a layout of `size` bytes against the builder's tables and its own length, with
// `tableCount` entries in the sprite and texture tables; null when it is sound, else the
// reason.
const char* IfLayoutCheck(const void* layout, size_t size, int32_t tableCount);
