/*
 * Lays tagged blocks end to end in a caller's buffer and walks them again in the same order. The
 * cursor ties the calls together: a write or read that succeeds leaves it just past the tail
 * marker, where the next block starts. Padding is worked out from real addresses, so a saved
 * buffer must be read back at an address with the same remainder modulo 16, or the headers are not
 * where the reader looks.
 */
#include "tarn/framework/BmSaveStream.h"

#include <cstring>

#include "tarn/framework/ErrorDialog.h"
#include "tarn/sv/SvBytes.h"

BmSaveStream* g_pBmSaveStream = nullptr;

namespace {

constexpr uint32_t kHeaderSize = 12;

// Offset of a block's data for a block that begins at `at` (16-aligned in the address space
// of the buffer).
uintptr_t dataStartOf(const uint8_t* at) {
    // Rounds at + 12 up to a multiple of 16, which leaves room for the header: 0x1000 gives 0x1010
    // with 4 bytes of padding, 0x1004 gives 0x1010 with none.
    return (reinterpret_cast<uintptr_t>(at) + 27) & ~uintptr_t(15);
}

// Gives 1 to 4, never 0: a size of 5 gets 3 bytes, a size of 8 gets 4. Size plus padding is thus a
// multiple of 4, which keeps the tail marker aligned.
uint32_t tailPadding(uint32_t size) {
    return 4 - (size % 4);
}

// Bytes from `at` to the end of the tail marker of a block of `size` bytes of data.
uint64_t blockLength(const uint8_t* at, uint32_t size) {
    return uint64_t(dataStartOf(at) - reinterpret_cast<uintptr_t>(at)) + size + tailPadding(size) +
           4;
}

// Whether `length` bytes from `at` lie inside the buffer.
bool fits(const BmSaveStream* s, const uint8_t* at, uint64_t length) {
    uint64_t offset = uint64_t(at - s->buffer);
    return offset <= s->capacity && length <= s->capacity - offset;
}

char ch(uint32_t word, int shift) {
    return static_cast<char>((word >> shift) & 0xFF);
}

}  // namespace

void BmSaveStreamInit(BmSaveStream* stream, void* buffer, uint32_t capacity) {
    stream->buffer = static_cast<uint8_t*>(buffer);
    stream->capacity = capacity;
    stream->used = 0;
    stream->lastBlock = nullptr;
    stream->cursor = stream->buffer;
}

void* BmSaveStreamWrite(BmSaveStream* s, uint32_t size, uint32_t tag) {
    if (!s || size == 0)
        return nullptr;
    // The marker before the cursor closes the previous block, so an owner that wrote past its size
    // and over the marker is caught here, at the next write.
    if (s->lastBlock) {
        bool closed = s->cursor - s->buffer >= 4 && SvLoadU32(s->cursor - 4) == kBmSaveTailMarker;
        if (!closed) {
            uint32_t last = fits(s, s->lastBlock, 4) ? SvLoadU32(s->lastBlock) : 0;
            ErrorDialogPrintf(550, "%c%c%c%c, %c%c%c%c", ch(tag, 24), ch(tag, 16), ch(tag, 8),
                              ch(tag, 0), ch(last, 24), ch(last, 16), ch(last, 8), ch(last, 0));
            return nullptr;
        }
    }
    s->lastBlock = s->cursor;
    // The exact bytes this block takes: padding, header, data, tail padding and marker.
    uint64_t total = blockLength(s->cursor, size);
    if (uint64_t(s->used) + total > s->capacity || !fits(s, s->cursor, total)) {
        ErrorDialogPrintf(551, "%c%c%c%c 0x%08X(0x%08X), 0x%08X", ch(tag, 24), ch(tag, 16),
                          ch(tag, 8), ch(tag, 0), size, static_cast<uint32_t>(total), s->used);
        return nullptr;
    }
    uint8_t* data = s->buffer + (dataStartOf(s->cursor) - reinterpret_cast<uintptr_t>(s->buffer));
    uint8_t* header = data - kHeaderSize;
    uint32_t padding = static_cast<uint32_t>(header - s->cursor);
    std::memset(s->cursor, 0, padding);
    SvStoreU32(header, kBmSaveHeadMarker);
    SvStoreU32(header + 4, tag);
    SvStoreU32(header + 8, size);
    // Just the first 4 bytes are cleared, or fewer for a smaller block; the rest keeps what the
    // buffer held until the owner fills it.
    std::memset(data, 0, size < 4 ? size : 4);
    uint8_t* tail = data + size;
    uint32_t pad = tailPadding(size);
    std::memset(tail, 0, pad);
    SvStoreU32(tail + pad, kBmSaveTailMarker);
    s->cursor = tail + pad + 4;
    s->used += padding + kHeaderSize + size + pad + 4;
    return data;
}

void* BmSaveStreamRead(BmSaveStream* s, uint32_t size, uint32_t tag) {
    if (!s)
        return nullptr;
    // With a size of 0 this still covers the header and the smallest tail, so the header words can
    // be loaded before the stored size is known.
    uint64_t total = blockLength(s->cursor, size);
    if (!fits(s, s->cursor, total)) {
        ErrorDialogPrintf(552, "%c%c%c%c 0x%08X(0x%08X), 0x%08X", ch(tag, 24), ch(tag, 16),
                          ch(tag, 8), ch(tag, 0), size, static_cast<uint32_t>(total), s->used);
        return nullptr;
    }
    uint8_t* data = s->buffer + (dataStartOf(s->cursor) - reinterpret_cast<uintptr_t>(s->buffer));
    s->cursor = data;
    const uint8_t* header = data - kHeaderSize;
    if (SvLoadU32(header) != kBmSaveHeadMarker) {
        ErrorDialogPrintf(553, "%c%c%c%c 0x%08X", ch(tag, 24), ch(tag, 16), ch(tag, 8), ch(tag, 0),
                          s->used);
        return nullptr;
    }
    if (SvLoadU32(header + 4) != tag) {
        ErrorDialogPrintf(554, "%c%c%c%c 0x%08X", ch(tag, 24), ch(tag, 16), ch(tag, 8), ch(tag, 0),
                          s->used);
        return nullptr;
    }
    uint32_t stored = SvLoadU32(header + 8);
    if (size != 0 && size != stored) {
        ErrorDialogPrintf(554, "%c%c%c%c 0x%08X, 0x%08X, 0x%08X", ch(tag, 24), ch(tag, 16),
                          ch(tag, 8), ch(tag, 0), s->used, size, stored);
        return nullptr;
    }
    // The stored size comes from the buffer: the block must end inside it.
    uint32_t pad = tailPadding(stored);
    uint64_t dataOffset = uint64_t(data - s->buffer);
    // The sum is 64-bit, so a huge stored size cannot wrap round, and the bound is tested first so
    // that the marker is loaded from inside the buffer.
    if (dataOffset + stored + pad + 4 > s->capacity ||
        SvLoadU32(data + stored + pad) != kBmSaveTailMarker) {
        ErrorDialogPrintf(555, "%c%c%c%c 0x%08X", ch(tag, 24), ch(tag, 16), ch(tag, 8), ch(tag, 0),
                          s->used);
        return nullptr;
    }
    s->cursor = data + stored + pad + 4;
    return data;
}

// The size is the last header word, right before the data, so this needs a pointer returned by a
// write or read; null gives 0.
uint32_t BmSaveStreamBlockSize(const void* data) {
    return data ? SvLoadU32(static_cast<const uint8_t*>(data) - 4) : 0;
}
