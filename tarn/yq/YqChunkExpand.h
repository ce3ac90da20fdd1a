#pragma once
// Expansion of chunk trees that hold compressed chunks (flag bit 10: the own data is a block
// packed with a small LZ scheme), and packed tables of word offsets.
//
// The chunk lists are bounded: a list ends at its "EOFC" chunk or at the end of its range (the
// given size at the top, a chunk's data area below), and every length, size and offset read
// from the data is checked against that range and the destination's size. A broken tree is
// reported with the graphics error 41 ("Bad chunk resolve information data.").
#include <cstddef>
#include <cstdint>

#include "tarn/sv/SvChunk.h"

// The 16-byte header of a compressed block (the own data of a compressed chunk).
struct YqCompressedBlockHeader {
    uint32_t method;        // bits 0-7 zero; bit 15 set: LZ-coded, clear: stored
    uint32_t blockSize;     // this header included
    uint32_t expandedSize;  // bytes after expansion
    uint8_t distanceBits;
    uint8_t lengthBits;
    uint16_t reserved;
};
static_assert(sizeof(YqCompressedBlockHeader) == 16);

constexpr uint32_t kYqLzMethodBit = 1u << 15;
constexpr uint8_t kYqLzDefaultDistanceBits = 8;
constexpr uint8_t kYqLzDefaultLengthBits = 7;

// 1 when a chunk of the list at `chunk` (within `size` bytes), any child or any following
// sibling up to the end chunk is compressed.
int YqChunkHasCompressed(const SvChunkHeader* chunk, size_t size);
// Byte size of the expanded tree, or 0 when the tree is broken.
uint32_t YqChunkExpandedSize(const SvChunkHeader* chunk, size_t size);
// Expands the tree into `destination` (at least YqChunkExpandedSize bytes); returns the end of
// what was written, or null on failure (the destination is then partly written).
uint8_t* YqChunkExpand(void* destination, size_t destinationSize, const SvChunkHeader* chunk,
                       size_t size);
// Decodes one block into `destination`, which holds the header's expanded size. 1 or 0.
int YqLzDecodeBlock(void* destination, const void* block, uint32_t blockSize);
// Adds the guest address of `base` to every word the offset table lists. The table (tableSize
// bytes available) and the listed words (inside baseSize bytes, the memory the data lives in)
// are checked first; 0 when base or table is null or the table is broken.
int YqOffsetTableApply(void* base, uint32_t baseSize, const void* table, uint32_t tableSize);
