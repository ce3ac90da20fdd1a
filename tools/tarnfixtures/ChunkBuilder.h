#pragma once
// Builders of tarn_psp graphics data chunks for tests and the sample disc: chunk trees from a
// readable description, "POF0" pointer tables, LZ-compressed chunks, offset tables, "YQCA"
// containers and the byte scramble; and a buffer in guest memory to load them into.
// Tool module; it may use tarn/sv (chunk layout and checks) and platform/mem.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace tarnfix {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    std::string tag;              // four characters
    Bytes own;                    // own data (padded to a multiple of 4 when written)
    std::vector<Chunk> children;  // written after the own data, then an "EOFC"
    uint32_t extraFlags = 0;      // ORed into the flags word (the version is set by `version`)
    int version = 1;              // 0: 16-byte header, own data only
    bool checks = false;          // fill the header and data checks of a version-1 header
};

// A chunk list (siblings) followed by an "EOFC" when `terminate`.
Bytes build(const std::vector<Chunk>& list, bool terminate = true);
Bytes build(const Chunk& chunk, bool terminate = true);
// Header length of a version-1 chunk as written.
constexpr uint32_t kHeaderSize = 32;

// Little-endian word helpers.
void putU32(Bytes& b, size_t at, uint32_t v);
uint32_t getU32(const Bytes& b, size_t at);
void appendU32(Bytes& b, uint32_t v);

// Codes of a word-step table: each step (in words) as a 1-, 2- or 4-byte code.
Bytes stepCodes(const std::vector<uint32_t>& wordIndices);
// POF0 own data listing the words at these byte offsets from the fixed chunk's header.
Bytes pof0Data(const std::vector<uint32_t>& byteOffsets);
Chunk pof0Chunk(const std::vector<uint32_t>& byteOffsets);
// Offset table (length word and codes) listing words at these byte offsets from the base.
Bytes offsetTable(const std::vector<uint32_t>& byteOffsets);

// Greedy LZ coding with the given parameters (distance bits + length bits = 15).
Bytes lzEncode(const Bytes& data, int distanceBits = 8, int lengthBits = 7);
// A compressed block: 16-byte header and the LZ codes (or the stored bytes).
Bytes compressedBlock(const Bytes& data, bool lz = true, int distanceBits = 8, int lengthBits = 7);
// The same chunk with its own data compressed (flag bit 10).
Chunk compressed(Chunk chunk, bool lz = true);

// A "YQCA" container whose rows list the given element chunks (children of the container).
Chunk container(const std::vector<std::vector<Chunk>>& rows);

// The chained XOR scramble undone by the reader's descramble.
void scramble(uint8_t* begin, uint8_t* end);

// A block of guest memory (user partition) holding a copy of some bytes.
class GuestBuffer {
  public:
    explicit GuestBuffer(const Bytes& bytes, size_t capacity = 0);
    explicit GuestBuffer(size_t capacity);
    ~GuestBuffer();
    GuestBuffer(const GuestBuffer&) = delete;
    GuestBuffer& operator=(const GuestBuffer&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    uint32_t address() const;
    template <class T>
    T* as(size_t offset = 0) const {
        return reinterpret_cast<T*>(data_ + offset);
    }
    uint32_t word(size_t at) const;

  private:
    SceUID block_ = 0;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace tarnfix
