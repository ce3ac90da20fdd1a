/*
 * Serialises Chunk trees into byte images and prepares special own data for them: pointer tables,
 * LZ blocks and element containers. build() writes each sibling through writeChunk, which calls
 * build() again for the children, so nesting is plain recursion. The helpers return ordinary Chunk
 * values or bytes, and nothing is laid out until build() runs. GuestBuffer then holds a finished
 * image in guest memory for as long as the object lives.
 */
#include "tools/tarnfixtures/ChunkBuilder.h"

#include <cstring>
#include <stdexcept>

#include "platform/mem/GuestMemory.h"
#include "platform/mem/MemoryBlocks.h"
#include "tarn/sv/SvChunk.h"

namespace tarnfix {

// Grows the buffer when the word reaches past its end, filling any gap with zeros. appendU32
// depends on this, since it writes at exactly b.size().
void putU32(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 4)
        b.resize(at + 4);
    std::memcpy(b.data() + at, &v, 4);
}

uint32_t getU32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void appendU32(Bytes& b, uint32_t v) {
    putU32(b, b.size(), v);
}

namespace {

void pad4(Bytes& b) {
    while (b.size() % 4)
        b.push_back(0);
}

void writeChunk(Bytes& out, const Chunk& c) {
    const size_t at = out.size();
    Bytes own = c.own;
    pad4(own);
    // The short form returns early, so children and `checks` have no effect on a version 0 chunk.
    if (c.version == 0) {
        out.resize(at + 16);
        std::memcpy(out.data() + at, c.tag.data(), 4);
        putU32(out, at + 4, uint32_t(own.size()));
        putU32(out, at + 8, 16);
        // The version bits are masked out of extraFlags so that `version` alone decides the header
        // form.
        putU32(out, at + 12, c.extraFlags & ~kSvChunkVersionMask);
        out.insert(out.end(), own.begin(), own.end());
        return;
    }
    out.resize(at + kHeaderSize);
    std::memcpy(out.data() + at, c.tag.data(), 4);
    putU32(out, at + 8, kHeaderSize);
    putU32(out, at + 12, (c.extraFlags & ~kSvChunkVersionMask) | kSvChunkVersion1);
    putU32(out, at + 20, uint32_t(own.size()));
    out.insert(out.end(), own.begin(), own.end());
    if (!c.children.empty()) {
        const Bytes kids = build(c.children, true);
        out.insert(out.end(), kids.begin(), kids.end());
    }
    // Can only be set once the children are in place, because it covers own data, children and
    // their end chunk, while +20 covers own data alone. With 8 own bytes and one child of 4 own
    // bytes, +20 holds 8 and +4 holds 8 + 36 + 32 = 76.
    putU32(out, at + 4, uint32_t(out.size() - at - kHeaderSize));
    if (c.checks) {
        // The pointer is taken after the last insert, since growing `out` could move its storage.
        // Sizes and flags are final by now, and the data check is stored before the header check
        // is computed.
        auto* h = reinterpret_cast<SvChunkHeader*>(out.data() + at);
        h->dataCheck = SvChunkDataCrc(h);
        h->headerCheck = SvChunkHeaderCrc(h);
    }
}

}  // namespace

Bytes build(const std::vector<Chunk>& list, bool terminate) {
    Bytes out;
    for (const Chunk& c : list)
        writeChunk(out, c);
    if (terminate) {
        const size_t at = out.size();
        out.resize(at + kHeaderSize);
        SvChunkInitEnd(reinterpret_cast<SvChunkHeader*>(out.data() + at));
    }
    return out;
}

Bytes build(const Chunk& chunk, bool terminate) {
    return build(std::vector<Chunk>{chunk}, terminate);
}

Bytes stepCodes(const std::vector<uint32_t>& wordIndices) {
    Bytes codes;
    uint32_t index = 0;
    for (uint32_t w : wordIndices) {
        // Steps are unsigned, so a descending index cannot be coded. A repeated index passes as
        // step 0, and the first step counts from word 0.
        if (w < index)
            throw std::invalid_argument("word indices must ascend");
        const uint32_t step = w - index;
        index = w;
        // The top two bits give the code length and the rest holds the step, high byte first: 0x3F
        // becomes 7F, and 0x123 becomes 81 23. The long form has 30 bits, enough for any 32-bit
        // byte offset divided by 4.
        if (step < 0x40) {
            codes.push_back(uint8_t(0x40 | step));
        } else if (step < 0x4000) {
            codes.push_back(uint8_t(0x80 | (step >> 8)));
            codes.push_back(uint8_t(step));
        } else {
            codes.push_back(uint8_t(0xC0 | ((step >> 24) & 0x3F)));
            codes.push_back(uint8_t(step >> 16));
            codes.push_back(uint8_t(step >> 8));
            codes.push_back(uint8_t(step));
        }
    }
    return codes;
}

Bytes pof0Data(const std::vector<uint32_t>& byteOffsets) {
    std::vector<uint32_t> words;
    for (uint32_t o : byteOffsets)
        words.push_back(o / 4);
    const Bytes codes = stepCodes(words);
    Bytes data;
    // The length word counts itself: offsets 40 and 44 become words 10 and 11, codes 4A 41, and a
    // length of 6.
    appendU32(data, uint32_t(4 + codes.size()));
    for (uint8_t b : codes)
        data.push_back(b);  // GCC 12 misjudges a range insert here
    return data;
}

Chunk pof0Chunk(const std::vector<uint32_t>& byteOffsets) {
    Chunk c;
    c.tag = "POF0";
    c.own = pof0Data(byteOffsets);
    return c;
}

Bytes offsetTable(const std::vector<uint32_t>& byteOffsets) {
    return pof0Data(byteOffsets);
}

Bytes lzEncode(const Bytes& data, int distanceBits, int lengthBits) {
    const size_t maxDistance = size_t(1) << distanceBits;
    const size_t maxLength = (size_t(1) << lengthBits) - 1 + 3;
    Bytes out;
    Bytes literals;
    auto flush = [&] {
        size_t i = 0;
        while (i < literals.size()) {
            // A literal run is led by its length minus one, which keeps the top bit clear and so
            // differs from a match code. 130 literals come out as a run of 128 (7F) and a run of 2
            // (01).
            const size_t n = std::min<size_t>(0x80, literals.size() - i);
            out.push_back(uint8_t(n - 1));
            out.insert(out.end(), literals.begin() + long(i), literals.begin() + long(i + n));
            i += n;
        }
        literals.clear();
    };
    size_t pos = 0;
    while (pos < data.size()) {
        size_t bestLen = 0, bestDist = 0;
        const size_t from = pos > maxDistance ? pos - maxDistance : 0;
        for (size_t cand = from; cand < pos; ++cand) {
            size_t len = 0;
            // The source may run past `pos` into the bytes being matched, which codes repeats
            // cheaply: five equal bytes become one literal and a match of distance 1, length 4,
            // stored as 80 01 with the default parameters.
            while (len < maxLength && pos + len < data.size() &&
                   data[cand + len] == data[pos + len])
                ++len;
            // The strict comparison keeps the first candidate found, so the farthest one wins
            // among equal lengths.
            if (len > bestLen) {
                bestLen = len;
                bestDist = pos - cand;
            }
        }
        if (bestLen >= 3) {
            // Pending literals precede the match in the data, so they must be written before its
            // code.
            flush();
            // Distance is stored less 1 and length less 3, so 8 and 7 bits reach 256 and 130.
            // Together the fields must fit 15 bits, because the top bit marks a match.
            const uint32_t v = uint32_t((bestDist - 1) << lengthBits) | uint32_t(bestLen - 3);
            out.push_back(uint8_t(0x80 | (v >> 8)));
            out.push_back(uint8_t(v));
            pos += bestLen;
        } else {
            literals.push_back(data[pos++]);
        }
    }
    flush();
    return out;
}

Bytes compressedBlock(const Bytes& data, bool lz, int distanceBits, int lengthBits) {
    const Bytes body = lz ? lzEncode(data, distanceBits, lengthBits) : data;
    Bytes block(16);
    putU32(block, 0, lz ? 0x8000u : 0u);
    // This length includes the 16-byte block header; the next word is the size before compression.
    putU32(block, 4, uint32_t(16 + body.size()));
    putU32(block, 8, uint32_t(data.size()));
    block[12] = uint8_t(distanceBits);
    block[13] = uint8_t(lengthBits);
    for (uint8_t b : body)
        block.push_back(b);  // GCC 12 misjudges a range insert here
    return block;
}

Chunk compressed(Chunk chunk, bool lz) {
    chunk.own = compressedBlock(chunk.own, lz);
    chunk.extraFlags |= kSvChunkCompressed;
    return chunk;
}

Chunk container(const std::vector<std::vector<Chunk>>& rows) {
    Chunk c;
    c.tag = "YQCA";
    std::vector<Chunk> elements;
    size_t entryCount = 0;
    for (const auto& row : rows)
        entryCount += row.size();
    const uint32_t ownSize = uint32_t(8 + 8 * rows.size() + 4 * entryCount);
    // Element chunks follow the own data as the container's children.
    std::vector<uint32_t> offsets;
    // Offsets count from the container's header. With rows of two and zero elements, the own data
    // takes 8 + 16 + 8 = 32 bytes, so the first element sits at 64 and the first row's list at 56.
    uint32_t at = kHeaderSize + ownSize;
    for (const auto& row : rows)
        for (const Chunk& e : row) {
            offsets.push_back(at);
            // Measured without an end chunk, because writeChunk puts the children back to back and
            // adds a single end after the last.
            at += uint32_t(build(e, false).size());
            elements.push_back(e);
        }
    Bytes own;
    appendU32(own, uint32_t(rows.size()));
    appendU32(own, 0);
    uint32_t listAt = kHeaderSize + 8 + uint32_t(8 * rows.size());
    for (const auto& row : rows) {
        appendU32(own, row.empty() ? 0 : listAt);
        appendU32(own, uint32_t(row.size()));
        listAt += uint32_t(4 * row.size());
    }
    for (uint32_t o : offsets)
        appendU32(own, o);
    c.own = own;
    c.children = elements;
    return c;
}

void scramble(uint8_t* begin, uint8_t* end) {
    uint8_t previous = kSvScrambleSeed;
    for (uint8_t* p = begin; p < end; ++p) {
        *p = *p ^ previous;
        // The scrambled byte, not the plain one, keys the next byte, so the pass must run
        // forwards.
        previous = *p;
    }
}

GuestBuffer::GuestBuffer(const Bytes& bytes, size_t capacity)
    : GuestBuffer(std::max(capacity, bytes.size())) {
    std::memcpy(data_, bytes.data(), bytes.size());
}

GuestBuffer::GuestBuffer(size_t capacity) : size_(capacity) {
    // Rounds up to 256 bytes, and an empty request still allocates 256. size() keeps reporting the
    // requested capacity.
    const SceSize rounded = SceSize((capacity + 255) & ~size_t(255));
    block_ = sceKernelAllocPartitionMemory(kPartitionUser, "tarnfix", PSP_SMEM_Low,
                                           rounded ? rounded : 256, nullptr);
    if (block_ <= 0)
        throw std::runtime_error("no guest memory for a test buffer");
    data_ = static_cast<uint8_t*>(sceKernelGetBlockHeadAddr(block_));
    std::memset(data_, 0, rounded ? rounded : 256);
}

GuestBuffer::~GuestBuffer() {
    if (block_ > 0)
        sceKernelFreePartitionMemory(block_);
}

uint32_t GuestBuffer::address() const {
    return guest::toGuest(data_);
}

uint32_t GuestBuffer::word(size_t at) const {
    uint32_t v;
    std::memcpy(&v, data_ + at, 4);
    return v;
}

}  // namespace tarnfix
