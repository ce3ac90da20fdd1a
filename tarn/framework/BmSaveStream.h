#pragma once
// Tagged save blocks: owners append their data to one save buffer as blocks (16-aligned data
// after a head marker, the tag and the size; zero tail padding and a tail marker after it) and
// read them back in the same order.
#include <cstdint>

constexpr uint32_t kBmSaveHeadMarker = 0xA5A5A5A5u;
constexpr uint32_t kBmSaveTailMarker = 0x96969696u;

struct BmSaveStream {
    uint8_t* buffer;     // start of the save buffer
    uint32_t capacity;   // bytes
    uint32_t used;       // bytes written so far
    uint8_t* lastBlock;  // where the last written block begins (none before the first)
    uint8_t* cursor;     // next free or next unread byte
};

// A stream over `buffer`, empty, with its cursor at the start.
void BmSaveStreamInit(BmSaveStream* stream, void* buffer, uint32_t capacity);

// The tag of a four-character code as a 32-bit number ("DIGB" -> 0x44494742).
constexpr uint32_t BmSaveTag(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 |
           uint32_t(uint8_t(s[2])) << 8 | uint32_t(uint8_t(s[3]));
}

// Appends a block of `size` bytes; returns where the owner copies its data, or none.
void* BmSaveStreamWrite(BmSaveStream* stream, uint32_t size, uint32_t tag);
// Reads the next block, which must carry `tag`; a size of 0 accepts any stored size.
void* BmSaveStreamRead(BmSaveStream* stream, uint32_t size, uint32_t tag);
// The stored size of the block whose data `data` is.
uint32_t BmSaveStreamBlockSize(const void* data);

// The current save-data stream, made by the save-data manager.
extern BmSaveStream* g_pBmSaveStream;
