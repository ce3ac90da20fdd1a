#include "platform/sdk/Deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/mem/GuestMemory.h"

namespace host {

namespace {

constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() { libdeflate_free_decompressor(d); }
};

// One decompressor per host thread: libdeflate's are not shareable, and allocating one per
// call costs more than a small inflate.
libdeflate_decompressor* decompressor() {
    thread_local Decompressor local;
    return local.d;
}

// Where the deflate data of a wrapped stream begins; 0 status when the header is well formed.
struct Header {
    int32_t status = 0;
    size_t size = 0;
};

Header parseGzipHeader(const uint8_t* s, size_t n) {
    Header bad{SCE_DEFLATE_ERROR_BAD_DATA, 0};
    if (n < 10 || s[0] != 0x1F || s[1] != 0x8B || s[2] != 8 || (s[3] & 0xE0) != 0)
        return bad;
    const uint8_t flags = s[3];
    size_t at = 10;
    if (flags & 0x04) {  // FEXTRA
        if (n - at < 2)
            return bad;
        const size_t xlen = size_t(s[at]) | size_t(s[at + 1]) << 8;
        at += 2;
        if (n - at < xlen)
            return bad;
        at += xlen;
    }
    for (const uint8_t bit : {uint8_t(0x08), uint8_t(0x10)}) {  // FNAME, FCOMMENT
        if (!(flags & bit))
            continue;
        while (at < n && s[at] != 0)
            ++at;
        if (at >= n)
            return bad;
        ++at;
    }
    if (flags & 0x02) {  // FHCRC: low 16 bits of the header's CRC-32
        if (n - at < 2)
            return bad;
        const uint32_t want = uint32_t(s[at]) | uint32_t(s[at + 1]) << 8;
        if ((libdeflate_crc32(0, s, at) & 0xFFFF) != want)
            return {SCE_DEFLATE_ERROR_CHECKSUM, 0};
        at += 2;
    }
    return {0, at};
}

Header parseZlibHeader(const uint8_t* s, size_t n) {
    if (n < 2 || (s[0] & 0x0F) != 8 || (s[0] >> 4) > 7 || ((s[0] << 8) | s[1]) % 31 != 0 ||
        (s[1] & 0x20) != 0)  // a preset dictionary cannot be supplied through this interface
        return {SCE_DEFLATE_ERROR_BAD_DATA, 0};
    return {0, 2};
}

uint32_t readLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint32_t readBe32(const uint8_t* p) {
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

// Raw deflate body through libdeflate.
InflateResult rawLibdeflate(uint8_t* dst, size_t capacity, const uint8_t* src, size_t n) {
    InflateResult r;
    size_t in = 0, out = 0;
    switch (libdeflate_deflate_decompress_ex(decompressor(), src, n, dst, capacity, &in, &out)) {
        case LIBDEFLATE_SUCCESS:
            r.written = uint32_t(out);
            r.consumed = uint32_t(in);
            break;
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            r.status = SCE_DEFLATE_ERROR_BUFFER_FULL;
            break;
        default:
            r.status = SCE_DEFLATE_ERROR_BAD_DATA;
            break;
    }
    return r;
}

// Memory is mapped in whole pages: the page of a byte the stream needs is readable to its end.
constexpr size_t kPage = 4096;
// A `chunk` that hands zlib the input up to the end of the current page at each step.
constexpr size_t kPageStep = std::numeric_limits<size_t>::max();

// Raw deflate body through zlib, handing over at most `chunk` bytes per step so that the
// decoder never looks further than the stream needs (or, with kPageStep, never into a page
// before it has used every byte of the previous one).
InflateResult rawZlib(uint8_t* dst, size_t capacity, const uint8_t* src, size_t n, size_t chunk) {
    InflateResult r;
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) {
        r.status = SCE_DEFLATE_ERROR_BAD_DATA;
        return r;
    }
    constexpr size_t kMaxStep = std::numeric_limits<uInt>::max();
    size_t used = 0, out = 0;
    for (;;) {
        const size_t want =
            chunk == kPageStep ? kPage - reinterpret_cast<uintptr_t>(src + used) % kPage : chunk;
        const size_t step = std::min({want, n - used, kMaxStep});
        const size_t room = std::min(capacity - out, kMaxStep);
        z.next_in = const_cast<Bytef*>(src + used);
        z.avail_in = uInt(step);
        z.next_out = dst + out;
        z.avail_out = uInt(room);
        const int rc = inflate(&z, Z_NO_FLUSH);
        used += step - z.avail_in;
        out += room - z.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            if (z.avail_in == 0 && used < n)
                continue;  // wants more input, and there is more
            // Stopped with the destination full, or with the input cut short.
            r.status =
                z.avail_out == 0 ? SCE_DEFLATE_ERROR_BUFFER_FULL : SCE_DEFLATE_ERROR_BAD_DATA;
        } else {
            r.status = SCE_DEFLATE_ERROR_BAD_DATA;
        }
        inflateEnd(&z);
        return r;
    }
    inflateEnd(&z);
    r.written = uint32_t(out);
    r.consumed = uint32_t(used);
    return r;
}

// `chunk` 0 decodes with libdeflate (both ends known); otherwise zlib is fed that much per step.
InflateResult run(InflateFormat format, void* dstv, size_t capacity, const void* srcv, size_t n,
                  size_t chunk) {
    InflateResult r;
    if (dstv == nullptr || srcv == nullptr) {
        r.status = SCE_DEFLATE_ERROR_INVALID_POINTER;
        return r;
    }
    auto* dst = static_cast<uint8_t*>(dstv);
    const auto* src = static_cast<const uint8_t*>(srcv);
    Header h;
    if (format == InflateFormat::Gzip)
        h = parseGzipHeader(src, n);
    else if (format == InflateFormat::Zlib)
        h = parseZlibHeader(src, n);
    if (h.status != 0) {
        r.status = h.status;
        return r;
    }
    const size_t trailer = format == InflateFormat::Gzip   ? 8
                           : format == InflateFormat::Zlib ? 4
                                                           : 0;
    if (n - h.size < trailer) {
        r.status = SCE_DEFLATE_ERROR_BAD_DATA;
        return r;
    }
    const size_t body = n == kUnbounded ? kUnbounded : n - h.size - trailer;
    r = chunk == 0 ? rawLibdeflate(dst, capacity, src + h.size, body)
                   : rawZlib(dst, capacity, src + h.size, body, chunk);
    if (!r.ok())
        return r;
    const uint8_t* tail = src + h.size + r.consumed;
    if (format == InflateFormat::Gzip) {
        r.check = libdeflate_crc32(0, dst, r.written);
        if (readLe32(tail) != r.check || readLe32(tail + 4) != r.written)
            r.status = SCE_DEFLATE_ERROR_CHECKSUM;
    } else if (format == InflateFormat::Zlib) {
        r.check = libdeflate_adler32(1, dst, r.written);
        if (readBe32(tail) != r.check)
            r.status = SCE_DEFLATE_ERROR_CHECKSUM;
    }
    r.consumed += uint32_t(h.size + trailer);
    return r;
}

// The console calls give no source length: data in guest memory is bounded by the end of its
// region; anything else is streamed a page at a time, so that no page is touched that holds
// no byte of the compressed data.
InflateResult runUnsized(InflateFormat format, void* dst, SceSize capacity, const void* src) {
    if (src == nullptr)
        return run(format, dst, capacity, src, 0, 0);
    const size_t bound = guestBytesFrom(src);
    if (bound != 0)
        return run(format, dst, capacity, src, bound, 0);
    return run(format, dst, capacity, src, kUnbounded, kPageStep);
}

int toResult(const InflateResult& r) {
    return r.ok() ? int(r.written) : r.status;
}

}  // namespace

InflateResult inflate(InflateFormat format, void* dst, size_t capacity, const void* src,
                      size_t srcSize) {
    return run(format, dst, capacity, src, srcSize, 0);
}

InflateResult inflateStream(InflateFormat format, void* dst, size_t capacity, const void* src,
                            size_t srcSize, size_t chunk) {
    return run(format, dst, capacity, src, srcSize, chunk == 0 ? 1 : chunk);
}

uint32_t adler32(uint32_t adler, const void* data, size_t size) {
    return data == nullptr ? adler : libdeflate_adler32(adler, data, size);
}

uint32_t crc32(uint32_t crc, const void* data, size_t size) {
    return data == nullptr ? crc : libdeflate_crc32(crc, data, size);
}

size_t guestBytesFrom(const void* p) {
    if (p == nullptr || !guest::contains(p))
        return 0;
    const uint32_t addr = guest::toGuest(p);
    constexpr uint32_t kEnds[] = {guest::kVramBase + guest::kVramSize, guest::kMainEnd,
                                  guest::kStackRegionBase + guest::kStackRegionSize};
    for (const uint32_t end : kEnds) {
        if (addr < end)
            return end - addr;
    }
    return 0;
}

}  // namespace host

int sceDeflateDecompress(void* dst, SceSize capacity, const void* src, const void** next) {
    const host::InflateResult r = host::runUnsized(host::InflateFormat::Raw, dst, capacity, src);
    if (r.ok() && next != nullptr)
        *next = static_cast<const uint8_t*>(src) + r.consumed;
    return host::toResult(r);
}

int sceZlibDecompress(void* dst, SceSize capacity, const void* src, SceUInt32* adler32) {
    const host::InflateResult r = host::runUnsized(host::InflateFormat::Zlib, dst, capacity, src);
    if (r.ok() && adler32 != nullptr)
        *adler32 = r.check;
    return host::toResult(r);
}

int sceGzipDecompress(void* dst, SceSize capacity, const void* src, SceUInt32* crc32) {
    const host::InflateResult r = host::runUnsized(host::InflateFormat::Gzip, dst, capacity, src);
    if (r.ok() && crc32 != nullptr)
        *crc32 = r.check;
    return host::toResult(r);
}

int sceZlibIsValid(const void* src) {
    if (src == nullptr)
        return 0;
    return host::parseZlibHeader(static_cast<const uint8_t*>(src), 2).status == 0 ? 1 : 0;
}

int sceGzipIsValid(const void* src) {
    if (src == nullptr)
        return 0;
    const size_t bound = host::guestBytesFrom(src);
    return host::parseGzipHeader(static_cast<const uint8_t*>(src), bound ? bound : host::kUnbounded)
                       .status == 0
               ? 1
               : 0;
}

SceUInt32 sceZlibAdler32(SceUInt32 adler, const SceUChar8* data, SceSize size) {
    return host::adler32(adler, data, size);
}

SceUInt32 sceGzipCrc32(SceUInt32 crc, const SceUChar8* data, SceSize size) {
    return host::crc32(crc, data, size);
}
