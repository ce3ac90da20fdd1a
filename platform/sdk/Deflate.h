#pragma once
// Inflate of raw deflate (RFC 1951), zlib (RFC 1950) and gzip (RFC 1952) data into a bounded
// buffer, and the Adler-32 and CRC-32 checksums, as the console's deflate library offers them.
// Module of the host layer (platform/sdk); it may use platform/base, platform/mem, libdeflate
// and zlib.
#include <cstddef>
#include <cstdint>

#include "platform/base/Types.h"

// Results of the decompress calls: the number of bytes written, or one of these.
constexpr int32_t SCE_DEFLATE_ERROR_INVALID_POINTER = int32_t(0x80000103);
// The unpacked data does not fit the destination; the destination holds a prefix of it.
constexpr int32_t SCE_DEFLATE_ERROR_BUFFER_FULL = int32_t(0x80000104);
// Corrupt or truncated compressed data, or a header the library does not take.
constexpr int32_t SCE_DEFLATE_ERROR_BAD_DATA = int32_t(0x80000108);
// The data inflated but its stored checksum or length does not match.
constexpr int32_t SCE_DEFLATE_ERROR_CHECKSUM = int32_t(0x80000109);

// Raw deflate data at `src` into `dst`, at most `capacity` bytes. `next`, when given, receives
// the address just past the compressed data.
int sceDeflateDecompress(void* dst, SceSize capacity, const void* src, const void** next);
// zlib-wrapped data; `adler32`, when given, receives the stream's checked Adler-32.
int sceZlibDecompress(void* dst, SceSize capacity, const void* src, SceUInt32* adler32);
// One gzip member; `crc32`, when given, receives the member's checked CRC-32.
int sceGzipDecompress(void* dst, SceSize capacity, const void* src, SceUInt32* crc32);

// 1 when the buffer starts with a well-formed header of that format, else 0.
int sceZlibIsValid(const void* src);
int sceGzipIsValid(const void* src);

// Running checksums: start Adler-32 with 1 and CRC-32 with 0.
SceUInt32 sceZlibAdler32(SceUInt32 adler, const SceUChar8* data, SceSize size);
SceUInt32 sceGzipCrc32(SceUInt32 crc, const SceUChar8* data, SceSize size);

namespace host {

enum class InflateFormat { Raw, Zlib, Gzip };

struct InflateResult {
    int32_t status = 0;     // 0, or one of the SCE_DEFLATE_ERROR_ codes
    uint32_t written = 0;   // bytes written to the destination
    uint32_t consumed = 0;  // compressed bytes used, wrapper and trailer included
    uint32_t check = 0;     // the stream's Adler-32 (zlib) or CRC-32 (gzip), else 0
    bool ok() const { return status == 0; }
};

// Whole-buffer inflate with both ends known (libdeflate): never reads past src + srcSize nor
// writes past dst + capacity.
InflateResult inflate(InflateFormat format, void* dst, size_t capacity, const void* src,
                      size_t srcSize);
// The same through zlib's stream decoder; `chunk` is the most input handed over per step, so
// with chunk 1 it reads exactly the bytes of the stream and not one further.
InflateResult inflateStream(InflateFormat format, void* dst, size_t capacity, const void* src,
                            size_t srcSize, size_t chunk = 65536);

uint32_t adler32(uint32_t adler, const void* data, size_t size);
uint32_t crc32(uint32_t crc, const void* data, size_t size);

// Bytes from `p` to the end of the guest memory region that holds it, 0 outside the arena.
size_t guestBytesFrom(const void* p);

}  // namespace host
