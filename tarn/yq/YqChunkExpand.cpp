/*
 * Expands trees of chunks whose own data may be packed, and turns offsets stored in loaded data
 * into guest addresses. One recursive list walk both measures and expands: without an output
 * buffer it only advances the write offset, which is how YqChunkExpandedSize finds the size
 * YqChunkExpand needs. Expansion reads the source tree and writes a new one, correcting the sizes
 * in each output header after its children are written. A failure inside the walk passes up
 * through the recursion and is reported once by the public function. Offset tables are a separate
 * step that patches data in place.
 */
#include "tarn/yq/YqChunkExpand.h"

#include <cstring>

#include "platform/mem/GuestMemory.h"
#include "tarn/sv/SvBytes.h"
#include "tarn/sv/SvError.h"

namespace {

// Bounds the recursion on deeply nested input. The top list is depth 0, so 65 levels pass and the
// next one fails.
constexpr int kMaxDepth = 64;

// Version 0 has no own size, so own() takes its whole data area. The extent is summed in 64 bits:
// offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32 bits and pass the range check.
struct Header {
    uint32_t size, dataOffset, flags, ownSize;
    bool v1;
    uint32_t own() const { return v1 ? ownSize : size; }
    uint64_t extent() const { return uint64_t(dataOffset) + size; }
};

// Reads the header at pos when it is aligned and lies, with its data, inside [pos, end).
bool readHeader(const uint8_t* pos, const uint8_t* end, Header* h) {
    if ((reinterpret_cast<uintptr_t>(pos) & 3u) != 0 || end - pos < 16)
        return false;
    h->size = SvLoadU32(pos + 4);
    h->dataOffset = SvLoadU32(pos + 8);
    h->flags = SvLoadU32(pos + 12);
    h->v1 = (h->flags & kSvChunkVersionMask) != 0;
    // This minimum also makes each walk advance by at least a header per chunk, even when the data
    // size is 0, so the loops end.
    if (h->dataOffset < (h->v1 ? kSvChunkHeaderSizeV1 : kSvChunkHeaderSizeV0))
        return false;
    if (h->extent() > uint64_t(end - pos))
        return false;
    // Read only after the extent check, because the first test covers just 16 bytes and this word
    // starts at offset 20.
    h->ownSize = h->v1 ? SvLoadU32(pos + 20) : 0;
    return !h->v1 || h->ownSize <= h->size;
}

bool isEnd(const uint8_t* pos) {
    return std::memcmp(pos, "EOFC", 4) == 0;
}

// True when [pos, end) reads as one list of sibling headers (to "EOFC" or the end). A version-0
// data area is either plain data or a child list; only one that reads as a list has children.
bool readsAsList(const uint8_t* pos, const uint8_t* end) {
    while (end - pos >= 16) {
        Header h;
        if (!readHeader(pos, end, &h))
            return false;
        if (isEnd(pos))
            return true;
        pos += h.extent();
    }
    // A leftover of 1 to 15 bytes marks the area as plain data. The scanning and expanding walks
    // are less strict and ignore such a tail.
    return pos == end;
}

// The child list of a chunk: version 1 after the own data, version 0 the whole data area.
bool childList(const uint8_t* pos, const Header& h, const uint8_t** begin, const uint8_t** end) {
    const uint8_t* data = pos + h.dataOffset;
    // With a size of 100 and an own size of 40, the children fill the last 60 bytes; equal sizes
    // mean no children.
    if (h.v1) {
        *begin = data + h.ownSize;
        *end = data + h.size;
        return h.ownSize < h.size;
    }
    *begin = data;
    *end = data + h.size;
    return h.size > 0 && readsAsList(data, data + h.size);
}

// Walks a list for HasCompressed. Returns -1 when broken.
int scanCompressed(const uint8_t* pos, const uint8_t* end, int depth) {
    if (depth > kMaxDepth)
        return -1;
    while (end - pos >= 16) {
        Header h;
        if (!readHeader(pos, end, &h))
            return -1;
        // Tested before the end tag, so a compressed end chunk counts as well. The first hit ends
        // the scan and the rest of the tree is not checked.
        if (h.flags & kSvChunkCompressed)
            return 1;
        if (isEnd(pos))
            return 0;
        const uint8_t *first, *last;
        if (childList(pos, h, &first, &last)) {
            const int r = scanCompressed(first, last, depth + 1);
            if (r != 0)
                return r;
        }
        pos += h.extent();
    }
    return 0;
}

// Expands (or, without an output buffer, measures) a list. `w` is the write offset.
struct Expander {
    uint8_t* out;  // null: measure only
    uint64_t capacity;
    uint64_t w = 0;

    // The first comparison keeps capacity - w from wrapping below zero; measuring has no limit
    // here.
    bool room(uint64_t n) const { return !out || (w <= capacity && n <= capacity - w); }

    bool list(const uint8_t* pos, const uint8_t* end, int depth) {
        if (depth > kMaxDepth)
            return false;
        while (end - pos >= 16) {
            Header h;
            if (!readHeader(pos, end, &h))
                return false;
            const bool last = isEnd(pos);
            const uint8_t* data = pos + h.dataOffset;
            const uint32_t b = h.own();
            uint64_t ownOut = b;
            // Remembers where this chunk's output header starts, since w has moved past the
            // children by the time the sizes are known.
            const uint64_t copyAt = w;
            if (h.flags & kSvChunkCompressed) {
                // Sizing reads any version's block header; only version 1 expands.
                if (b < 16 || (out && !h.v1))
                    return false;
                YqCompressedBlockHeader blk;
                std::memcpy(&blk, data, sizeof blk);
                // The own data may be longer than the block, as with padding: of 40 bytes holding
                // a block of 38, the last 2 do not reach the output.
                if ((blk.method & 0xFFu) != 0 || b < blk.blockSize)
                    return false;
                ownOut = blk.expandedSize;
                if (!room(uint64_t(h.dataOffset) + ownOut))
                    return false;
                if (out) {
                    uint8_t* hdr = out + w;
                    std::memcpy(hdr, pos, h.dataOffset);
                    // The flag must go, or a reader of the output would take the expanded data for
                    // a packed block.
                    SvStoreU32(hdr + 12, h.flags & ~kSvChunkCompressed);
                    SvStoreU32(hdr + 20, blk.expandedSize);
                    // The room check above already covered expandedSize, and the decoder writes no
                    // more than that.
                    if (!YqLzDecodeBlock(hdr + h.dataOffset, data, blk.blockSize))
                        return false;
                }
            } else {
                if (!room(uint64_t(h.dataOffset) + b))
                    return false;
                if (out)
                    std::memcpy(out + w, pos, size_t(h.dataOffset) + b);
            }
            w += h.dataOffset + ownOut;
            if (last)
                return true;
            uint64_t total = ownOut;
            const uint8_t *first, *end2;
            // Children are located in the source by its original sizes, but their output follows
            // directly after the expanded own data.
            if (childList(pos, h, &first, &end2)) {
                const uint64_t before = w;
                if (!list(first, end2, depth + 1))
                    return false;
                total += w - before;
            } else if (out && !h.v1) {
                return false;  // a version-0 chunk without children does not expand
            }
            // Both values must fit the 32-bit size fields and the 32-bit result of
            // YqChunkExpandedSize.
            if (total > 0xFFFFFFFFu || w > 0xFFFFFFFFu)
                return false;
            if (out) {
                // If a 40-byte block expands to 100 bytes and the children take 60, the size
                // becomes 160 and the own size 100.
                SvStoreU32(out + copyAt + 4, uint32_t(total));
                if (h.v1)
                    SvStoreU32(out + copyAt + 20, uint32_t(ownOut));
            }
            pos += h.extent();
        }
        return true;
    }
};

}  // namespace

// A tree that breaks before a compressed chunk is found gives 0 without a report, the same as a
// tree with none.
int YqChunkHasCompressed(const SvChunkHeader* chunk, size_t size) {
    if (!chunk)
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(chunk);
    return scanCompressed(p, p + size, 0) == 1 ? 1 : 0;
}

// Input shorter than 16 bytes holds no chunk and also gives 0, but without an error report.
uint32_t YqChunkExpandedSize(const SvChunkHeader* chunk, size_t size) {
    if (!chunk)
        return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(chunk);
    Expander e{nullptr, 0};
    if (!e.list(p, p + size, 0) || e.w > 0xFFFFFFFFu) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    return uint32_t(e.w);
}

uint8_t* YqChunkExpand(void* destination, size_t destinationSize, const SvChunkHeader* chunk,
                       size_t size) {
    if (!destination || !chunk)
        return nullptr;
    const auto* p = reinterpret_cast<const uint8_t*>(chunk);
    Expander e{static_cast<uint8_t*>(destination), destinationSize};
    // The destination must not overlap the source, which is still being read while output is
    // written.
    if (!e.list(p, p + size, 0)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return nullptr;
    }
    return static_cast<uint8_t*>(destination) + e.w;
}

// Needs room for the header's expandedSize bytes at the destination, as it is not told the real
// capacity. Failures return 0 without a report and may leave part of the output written.
int YqLzDecodeBlock(void* destination, const void* block, uint32_t blockSize) {
    if (!destination || !block || blockSize < sizeof(YqCompressedBlockHeader))
        return 0;
    const auto* in = static_cast<const uint8_t*>(block);
    YqCompressedBlockHeader h;
    std::memcpy(&h, in, sizeof h);
    if (h.blockSize != blockSize || (h.method & 0xFFu) != 0)
        return 0;
    auto* out = static_cast<uint8_t*>(destination);
    const uint8_t* src = in + sizeof h;
    const uint8_t* srcEnd = in + blockSize;
    if (!(h.method & kYqLzMethodBit)) {
        // A stored block has to carry exactly as many bytes as it claims to expand to.
        const uint32_t n = blockSize - uint32_t(sizeof h);
        if (n != h.expandedSize)
            return 0;
        std::memcpy(out, src, n);
        return 1;
    }
    const uint32_t lb = h.lengthBits, db = h.distanceBits;
    // A match code has 15 bits for distance and length together. These tests leave 2 to 7 length
    // bits and 8 to 13 distance bits.
    if (lb + db != 15 || db < lb || lb < 2 || lb > 15)
        return 0;
    uint8_t* w = out;
    uint8_t* wEnd = out + h.expandedSize;
    const uint32_t lengthMask = (1u << lb) - 1;
    while (src < srcEnd) {
        const uint8_t b = *src++;
        // A control byte below 0x80 starts a literal run of its value plus one: 0x04 copies the
        // next 5 bytes.
        if (b < 0x80) {
            const size_t n = size_t(b) + 1;
            if (size_t(srcEnd - src) < n || size_t(wEnd - w) < n)
                return 0;
            std::memcpy(w, src, n);
            w += n;
            src += n;
        } else {
            if (src >= srcEnd)
                return 0;
            // With 7 length bits, the bytes 0x81 0x05 give v = 0x105, so the distance is 2 + 1 = 3
            // and the length 5 + 3 = 8.
            const uint32_t v = (uint32_t(b & 0x7Fu) << 8) | *src++;
            const size_t distance = (v >> lb) + 1;
            const size_t length = (v & lengthMask) + 3;
            // A distance may not reach back before the first output byte, nor a match run past the
            // expanded size.
            if (distance > size_t(w - out) || size_t(wEnd - w) < length)
                return 0;
            // Copied byte by byte because a match may overlap its own output: after "abc",
            // distance 3 and length 8 append "abcabcab". A block copy would not repeat the
            // pattern.
            for (size_t i = 0; i < length; ++i, ++w)
                *w = *(w - distance);
        }
    }
    // Input that ends before the output is full is a failure too.
    return w == wEnd ? 1 : 0;
}

namespace {

// Walks the offset codes; with apply, adds `add` to each listed word. The words may lie
// anywhere in the base's `baseSize` bytes, the table's own bytes included.
bool offsetWalk(uint8_t* base, uint32_t baseSize, const uint8_t* codes, const uint8_t* end,
                uint32_t add, bool apply) {
    uint64_t offset = 0;
    const uint8_t* p = codes;
    while (p < end) {
        // A code with its top two bits clear ends the table, so bytes after it up to the stated
        // length are ignored.
        if ((*p >> 6) == 0)
            break;
        uint32_t step;
        if (!SvReadTableStep(p, end, step))
            return false;
        // Steps count words from the previous position, not from the base: steps 3 and 2 reach
        // byte offsets 12 and 20.
        offset += uint64_t(step) * 4;
        if (offset + 4 > baseSize)
            return false;
        uint8_t* word = base + offset;
        if (apply)
            SvStoreU32(word, SvLoadU32(word) + add);
    }
    return true;
}

}  // namespace

// Call it once per loaded copy, because a second call would add the base address again.
int YqOffsetTableApply(void* base, uint32_t baseSize, const void* table, uint32_t tableSize) {
    if (!base || !table)
        return 0;
    const auto* t = static_cast<const uint8_t*>(table);
    if (tableSize < 4) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    const uint32_t length = SvLoadU32(t);
    // The length word counts itself, so codes start at byte 4 and a length of 4 is a valid table
    // with no entries.
    if (length < 4 || length > tableSize) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    auto* b = static_cast<uint8_t*>(base);
    const uint32_t add = guest::toGuest(b);
    // The first pass only checks, so a table found broken here leaves the data unchanged.
    if (!offsetWalk(b, baseSize, t + 4, t + length, add, false)) {
        SvReportError(3, kSvErrBadChunkResolve);
        return 0;
    }
    // The range checks run again in this pass, so a listed word that overlaps the codes cannot
    // lead to a write beyond baseSize.
    offsetWalk(b, baseSize, t + 4, t + length, add, true);
    return 1;
}
