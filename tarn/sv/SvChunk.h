#pragma once
// Graphics data chunks: the header, navigation (own data, first child, next sibling, "EOFC"),
// the in-place fix-up of a loaded chunk (byte order "ENRS", colour order "CCRS", inverted
// blocks "BPRS", the byte scramble, header and data checks, and the pointer table "POF0" that
// turns stored offsets into 32-bit guest addresses).
//
// Chunk lists are walked within their parent's data area. The fix-up tables count from the
// fixed chunk and may reach past its own data (into its children and beyond), and pointer values
// may point anywhere; what they convert or fix must lie in the memory the chunk lives in (VRAM
// or main memory; the chunk itself elsewhere). A table is checked whole before anything is
// written; a broken one fails the step with its bad-data code and leaves the data untouched.
// Chunks are read in place on a 4-byte boundary.
#include <cstddef>
#include <cstdint>

struct SvChunkHeader {
    char tag[4];          // four characters in reading order
    uint32_t size;        // bytes of the data area (own data and child chunks)
    uint32_t dataOffset;  // header length
    uint32_t flags;
    // Version 1 only:
    uint8_t reserved16;
    uint8_t headerCheck;  // CRC-8 of bytes 0-16 and 20-31
    uint16_t dataCheck;   // CRC-16 of header bytes 32.. and the own data
    uint32_t ownSize;     // bytes of own data at the start of the data area
    uint32_t reserved24;
    uint32_t reserved28;
};
static_assert(sizeof(SvChunkHeader) == 32);
static_assert(offsetof(SvChunkHeader, size) == 4 && offsetof(SvChunkHeader, dataOffset) == 8 &&
              offsetof(SvChunkHeader, flags) == 12 && offsetof(SvChunkHeader, headerCheck) == 17 &&
              offsetof(SvChunkHeader, dataCheck) == 18 && offsetof(SvChunkHeader, ownSize) == 20);

constexpr uint32_t kSvChunkVersionMask = 0xF0000000u;
constexpr uint32_t kSvChunkVersion1 = 0x10000000u;
constexpr uint32_t kSvChunkEndianPending = 1u << 27;
constexpr uint32_t kSvChunkVerifyChecks = 1u << 19;
constexpr uint32_t kSvChunkScrambleShift = 17;
constexpr uint32_t kSvChunkScrambleMask = 3u << 17;
constexpr uint32_t kSvChunkInvertedRestored = 1u << 14;
constexpr uint32_t kSvChunkCompressed = 1u << 10;
constexpr uint32_t kSvChunkResolved = 1u << 8;
constexpr uint32_t kSvChunkColorShift = 4;
constexpr uint32_t kSvChunkColorMask = 0xFu << 4;

constexpr uint32_t kSvChunkHeaderSizeV0 = 16;
constexpr uint32_t kSvChunkHeaderSizeV1 = 32;
// Start value of the chained XOR byte scramble, shared with the tools that write the data.
constexpr uint8_t kSvScrambleSeed = 0x5A;

// ---- Navigation ----
bool SvChunkIsTag(const SvChunkHeader* chunk, const char* tag);
// 0 or 1 (any nonzero header version reads as version 1).
int SvChunkVersion(const SvChunkHeader* chunk);
// Own data and its size (null / 0 when there is none).
uint8_t* SvChunkOwnData(SvChunkHeader* chunk);
uint32_t SvChunkOwnDataSize(const SvChunkHeader* chunk);
SvChunkHeader* SvChunkFirstChild(SvChunkHeader* chunk);
SvChunkHeader* SvChunkNextSibling(SvChunkHeader* chunk);
// Bytes from the header start to the end of the data area.
uint64_t SvChunkExtent(const SvChunkHeader* chunk);
// True when the header is well formed on its own: aligned, readable, header length at least
// the version's header size, own data inside the data area, the chunk inside the memory it
// lives in (VRAM or main memory).
bool SvChunkHeaderSane(const SvChunkHeader* chunk);

// Outcome of a bounded search among the children.
enum class SvChunkFind { Found, NotFound, Broken };
// Searches the children of `chunk` (sibling walk to "EOFC" or the end of the data area) for a
// chunk tagged `tag`. A child running past its parent makes the list Broken.
SvChunkFind SvChunkFindChild(SvChunkHeader* chunk, const char* tag, SvChunkHeader** found);

// Checks that the chunk list at `chunk` (siblings up to "EOFC" or `size` bytes) and every
// child list below it lie within `size` bytes. Loaders call it on what they read before any
// fix-up, and take the chunks to fix from the checked tree: a fix-up may rewrite bytes after
// its chunk, later headers included. Returns 1 or 0.
int SvChunkCheckTree(const SvChunkHeader* chunk, size_t size);

// ---- Fix-up ----
// ENRS, CCRS, then POF0 unless already resolved. Always 1; failures are only reported.
int SvResolveChunk(SvChunkHeader* chunk);
int SvApplyEndianInfo(SvChunkHeader* chunk);
int SvApplyEndianInfoFrom(SvChunkHeader* chunk, SvChunkHeader* enrs);
int SvApplyColorOrder(SvChunkHeader* chunk);
int SvResolvePointers(SvChunkHeader* chunk);
int SvRebasePointers(SvChunkHeader* chunk, uint64_t address);
// The POF0 walk over `codes` (byteCount bytes): adds base + extra to each listed nonzero word.
// Words must lie within `limit` bytes of base (the memory the data lives in); a listed word
// outside fails the whole walk before anything is written. Returns 1 or 0.
int SvApplyPointerOffsets(void* base, const uint8_t* codes, uint32_t byteCount, uint32_t extra,
                          uint32_t limit);
int SvRestoreInvertedBlocks(SvChunkHeader* chunk);
int SvDescrambleChunk(SvChunkHeader* chunk);
void SvDescrambleBytes(uint8_t* begin, uint8_t* end);
// Packed value: top two bits of the first byte give the length; 3 is error 41 and reads 0.
uint32_t SvReadPackedValue(const uint8_t** cursor, uint32_t mask);

// ---- Checks ----
int SvChunkVerify(const SvChunkHeader* chunk, int force);
int SvChunkVerifyHeader(const SvChunkHeader* chunk, int force);
uint8_t SvChunkHeaderCrc(const SvChunkHeader* chunk);
uint16_t SvChunkDataCrc(const SvChunkHeader* chunk);
uint16_t SvCrc16(const uint8_t* bytes, size_t length, uint16_t start);
uint8_t SvCrc8(const uint8_t* bytes, size_t length, uint8_t start);

// ---- Building ----
void SvChunkInit(SvChunkHeader* header);
void SvChunkSetEnd(SvChunkHeader* header);
void SvChunkInitEnd(SvChunkHeader* header);
