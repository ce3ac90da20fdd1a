/*
 * Checks inflate mostly against streams that zlib itself packs, so the expected sizes and
 * checksums do not come from the code under test. sampleData makes the input, compress wraps it in
 * one of the three formats, and inflateWith picks the back end by chunk size, so the same
 * expectations run over both. Two tests place a stream directly before memory that cannot be read,
 * one in guest memory and one on the host, because the console calls get no source length and have
 * to stop in time by themselves.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/sdk/Deflate.h"

namespace {

using host::InflateFormat;
using Bytes = std::vector<uint8_t>;

// Test data with long matches and literal stretches, so the deflate stream has several block
// kinds.
Bytes sampleData(size_t n) {
    Bytes out(n);
    uint32_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        // Stretches of 700 bytes alternate: 0 to 699 are noise, 700 to 1399 repeat 13 letters, and
        // so on; the fixed seed makes each run use the same data.
        out[i] = (i / 700) % 2 ? uint8_t('a' + (i % 13)) : uint8_t(x >> 24);
    }
    return out;
}

Bytes compress(const Bytes& data, InflateFormat format) {
    z_stream z{};
    // zlib reads the wrapper from the window bits: negative for raw, 15 for zlib, 15 + 16 for
    // gzip.
    const int bits = format == InflateFormat::Raw ? -15 : format == InflateFormat::Zlib ? 15 : 31;
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&z, data.size()) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    // Trimmed to the exact stream, as callers use the size as the expected end of the compressed
    // data.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

constexpr InflateFormat kFormats[] = {InflateFormat::Raw, InflateFormat::Zlib, InflateFormat::Gzip};

// Both back ends with their ends known; chunk 0 is the whole-buffer path.
host::InflateResult inflateWith(size_t chunk, InflateFormat f, void* dst, size_t cap,
                                const void* src, size_t n) {
    return chunk == 0 ? host::inflate(f, dst, cap, src, n)
                      : host::inflateStream(f, dst, cap, src, n, chunk);
}
// 0 is the whole-buffer path, 1 and 7 split headers, codes and trailers across steps, and 65536
// can take a small stream in one.
constexpr size_t kChunks[] = {0, 1, 7, 65536};

TEST(Deflate, InflatesEveryFormatWithBothBackEnds) {
    const Bytes data = sampleData(100000);
    for (const InflateFormat f : kFormats) {
        Bytes packed = compress(data, f);
        packed.push_back(0xEE);  // trailing bytes after the stream are not part of it
        for (const size_t chunk : kChunks) {
            SCOPED_TRACE(testing::Message() << "format " << int(f) << " chunk " << chunk);
            Bytes out(data.size());
            const host::InflateResult r =
                inflateWith(chunk, f, out.data(), out.size(), packed.data(), packed.size());
            ASSERT_EQ(r.status, 0);
            EXPECT_EQ(r.written, data.size());
            EXPECT_EQ(r.consumed, packed.size() - 1);
            EXPECT_EQ(out, data);
            // Only InflateFormat is taken from host, so adler32 and crc32 here are zlib's own
            // functions; raw data carries no checksum and reports 0.
            const uint32_t want =
                f == InflateFormat::Zlib   ? adler32(1, data.data(), uInt(data.size()))
                : f == InflateFormat::Gzip ? crc32(0, data.data(), uInt(data.size()))
                                           : 0u;
            EXPECT_EQ(r.check, want);
        }
    }
}

TEST(Deflate, TruncatedDataIsAnErrorAtEveryCut) {
    const Bytes data = sampleData(5000);
    for (const InflateFormat f : kFormats) {
        const Bytes packed = compress(data, f);
        // Tries each of the first 40 lengths, where the header lies, then every 97th; cut stays
        // below the full size, so no complete stream gets in.
        for (size_t cut = 0; cut < packed.size(); cut += (cut < 40 ? 1 : 97)) {
            for (const size_t chunk : {size_t(0), size_t(1)}) {
                // An exact-size copy: reading one byte further trips the address sanitizer.
                Bytes in(packed.begin(), packed.begin() + cut);
                Bytes out(data.size());
                const host::InflateResult r =
                    inflateWith(chunk, f, out.data(), out.size(), in.data(), in.size());
                EXPECT_NE(r.status, 0) << "format " << int(f) << " cut " << cut;
            }
        }
    }
}

TEST(Deflate, CorruptDataIsAnError) {
    const Bytes data = sampleData(20000);
    struct Case {
        InflateFormat format;
        int at;  // byte to change; negative counts from the end
        uint8_t xorWith;
        int32_t expected;  // 0: any error
    };
    // The checksum rows rely on the gzip trailer being four bytes of CRC-32 and then four of
    // length, so -8 is the first CRC byte and -1 the last length byte. The raw row relies on the
    // first block being dynamic: type 2 with its low bit flipped is 3, which is reserved.
    const Case cases[] = {
        {InflateFormat::Gzip, 0, 0x01, SCE_DEFLATE_ERROR_BAD_DATA},   // magic
        {InflateFormat::Gzip, 2, 0x01, SCE_DEFLATE_ERROR_BAD_DATA},   // method
        {InflateFormat::Gzip, 3, 0x80, SCE_DEFLATE_ERROR_BAD_DATA},   // reserved flag
        {InflateFormat::Gzip, -8, 0x01, SCE_DEFLATE_ERROR_CHECKSUM},  // CRC-32
        {InflateFormat::Gzip, -1, 0x01, SCE_DEFLATE_ERROR_CHECKSUM},  // length
        {InflateFormat::Zlib, 1, 0x01, SCE_DEFLATE_ERROR_BAD_DATA},   // header check
        {InflateFormat::Zlib, -1, 0x01, SCE_DEFLATE_ERROR_CHECKSUM},  // Adler-32
        {InflateFormat::Raw, 0, 0x02, SCE_DEFLATE_ERROR_BAD_DATA},    // block type 3
        {InflateFormat::Gzip, 200, 0x5A, 0},                          // inside the body
        {InflateFormat::Zlib, 300, 0xFF, 0},
    };
    for (const Case& c : cases) {
        // Packed anew for each case, so one case's change does not carry into the next.
        Bytes packed = compress(data, c.format);
        // A negative at wraps in the unsigned sum, so size + (-8) gives the eighth byte from the
        // end.
        packed[c.at < 0 ? packed.size() + c.at : size_t(c.at)] ^= c.xorWith;
        for (const size_t chunk : {size_t(0), size_t(1)}) {
            SCOPED_TRACE(testing::Message()
                         << "format " << int(c.format) << " at " << c.at << " chunk " << chunk);
            Bytes out(data.size());
            const host::InflateResult r =
                inflateWith(chunk, c.format, out.data(), out.size(), packed.data(), packed.size());
            // A change inside the body may show up as a bad code, too much output or a wrong
            // checksum, so only failure is required there.
            if (c.expected != 0)
                EXPECT_EQ(r.status, c.expected);
            else
                EXPECT_NE(r.status, 0);
        }
    }
}

TEST(Deflate, SmallDestinationIsFilledToItsEndAndNoFurther) {
    const Bytes data = sampleData(30000);
    for (const InflateFormat f : kFormats) {
        const Bytes packed = compress(data, f);
        for (const size_t chunk : kChunks) {
            // The 0xCD filler shows any stray write: with 30000 bytes of data, cap is 29000 and
            // bytes 29000 to 30015 must keep it.
            Bytes out(data.size() + 16, 0xCD);
            const size_t cap = data.size() - 1000;
            const host::InflateResult r =
                inflateWith(chunk, f, out.data(), cap, packed.data(), packed.size());
            EXPECT_EQ(r.status, SCE_DEFLATE_ERROR_BUFFER_FULL) << int(f) << " " << chunk;
            for (size_t i = cap; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0xCD) << "written past the capacity at " << i;
        }
    }
}

TEST(Deflate, ConsoleCallsInGuestAndHostMemory) {
    const Bytes data = sampleData(4096);
    const Bytes gz = compress(data, InflateFormat::Gzip);
    const Bytes zl = compress(data, InflateFormat::Zlib);
    const Bytes raw = compress(data, InflateFormat::Raw);
    uint8_t* g = guest::toHost<uint8_t>(guest::kUserBase);
    // The sources sit 0x10000 apart from g and end far below this offset, so output cannot
    // overwrite them; it stays in guest memory in both rounds.
    uint8_t* out = g + 0x100000;
    for (const bool inGuest : {true, false}) {
        SCOPED_TRACE(inGuest ? "guest" : "host");
        Bytes hostCopy[3] = {gz, zl, raw};
        const uint8_t* src[3];
        for (int i = 0; i < 3; ++i) {
            if (inGuest) {
                std::memcpy(g + i * 0x10000, hostCopy[i].data(), hostCopy[i].size());
                src[i] = g + i * 0x10000;
            } else {
                src[i] = hostCopy[i].data();
            }
        }
        SceUInt32 crc = 0, adler = 0;
        const void* next = nullptr;
        ASSERT_EQ(sceGzipDecompress(out, 4096, src[0], &crc), 4096);
        EXPECT_EQ(std::memcmp(out, data.data(), 4096), 0);
        EXPECT_EQ(crc, crc32(0, data.data(), 4096));
        ASSERT_EQ(sceZlibDecompress(out, 4096, src[1], &adler), 4096);
        EXPECT_EQ(adler, adler32(1, data.data(), 4096));
        ASSERT_EQ(sceDeflateDecompress(out, 4096, src[2], &next), 4096);
        EXPECT_EQ(next, src[2] + raw.size());
        // One byte short of the data, which must be reported and not cut off silently.
        EXPECT_EQ(sceGzipDecompress(out, 4095, src[0], nullptr), SCE_DEFLATE_ERROR_BUFFER_FULL);
        EXPECT_EQ(sceGzipIsValid(src[0]), 1);
        EXPECT_EQ(sceZlibIsValid(src[1]), 1);
        // A zlib stream lacks the gzip magic bytes 1F 8B.
        EXPECT_EQ(sceGzipIsValid(src[1]), 0);
    }
    EXPECT_EQ(sceGzipDecompress(nullptr, 10, gz.data(), nullptr),
              SCE_DEFLATE_ERROR_INVALID_POINTER);
    EXPECT_EQ(sceGzipDecompress(out, 10, nullptr, nullptr), SCE_DEFLATE_ERROR_INVALID_POINTER);
}

TEST(Deflate, TruncatedStreamAtTheEndOfGuestMemoryStopsThere) {
    // The last byte of the user partition is followed by unmapped pages: a decoder that read
    // past the region would fault.
    const Bytes data = sampleData(8192);
    const Bytes gz = compress(data, InflateFormat::Gzip);
    const size_t keep = gz.size() / 2;
    // Translates the last address inside the region and steps past it, so the end address itself
    // is never translated.
    uint8_t* end = guest::toHost<uint8_t>(guest::kMainEnd - 1) + 1;
    std::memcpy(end - keep, gz.data(), keep);
    uint8_t* out = guest::toHost<uint8_t>(guest::kUserBase);
    // The error codes are negative as int, so this accepts whichever of them the cut produces.
    EXPECT_LT(sceGzipDecompress(out, 8192, end - keep, nullptr), 0);
}

TEST(Deflate, UnsizedHostStreamEndingAtAPageEndReadsNoFurther) {
    // Outside guest memory the calls have no bound: they must not touch the page after the one
    // where the stream ends (here an inaccessible one), while reading whole pages at a time.
    const Bytes data = sampleData(30000);
    const long page = sysconf(_SC_PAGESIZE);
    for (const InflateFormat f : kFormats) {
        SCOPED_TRACE(int(f));
        const Bytes packed = compress(data, f);
        // Rounds up to whole pages; span adds one more for the guard. With 4096-byte pages and
        // 9000 packed bytes, pages is 3, the guard starts at 12288 and the stream at 3288.
        const size_t pages = (packed.size() + size_t(page) - 1) / size_t(page);
        const size_t span = (pages + 1) * size_t(page);
        void* map = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(map, MAP_FAILED);
        auto* base = static_cast<uint8_t*>(map);
        uint8_t* guard = base + pages * size_t(page);
        ASSERT_EQ(mprotect(guard, size_t(page), PROT_NONE), 0);
        uint8_t* src = guard - packed.size();
        std::memcpy(src, packed.data(), packed.size());
        Bytes out(data.size());
        const void* next = nullptr;
        const int n = f == InflateFormat::Raw
                          ? sceDeflateDecompress(out.data(), SceSize(out.size()), src, &next)
                      : f == InflateFormat::Zlib
                          ? sceZlibDecompress(out.data(), SceSize(out.size()), src, nullptr)
                          : sceGzipDecompress(out.data(), SceSize(out.size()), src, nullptr);
        EXPECT_EQ(n, 30000);
        EXPECT_EQ(out, data);
        // No bytes lie between stream and guard, so the address just past the data is the guard
        // itself.
        if (f == InflateFormat::Raw) {
            EXPECT_EQ(next, guard);
        }
        munmap(map, span);
    }
}

TEST(Deflate, ChecksumsMatchKnownValues) {
    struct Case {
        const char* text;
        uint32_t adler;
        uint32_t crc;
    };
    // For "a" the low Adler-32 sum is 1 + 97 = 98 and the high sum 0 + 98 = 98, hence 0x00620062.
    const Case cases[] = {
        {"", 0x00000001u, 0x00000000u},          {"a", 0x00620062u, 0xE8B7BE43u},
        {"abc", 0x024D0127u, 0x352441C2u},       {"Wikipedia", 0x11E60398u, 0xADAAC02Eu},
        {"123456789", 0x091E01DEu, 0xCBF43926u},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const SceUChar8*>(c.text);
        // strlen leaves out the terminator; for the empty text the size is 0 and the start values
        // come back.
        const SceSize n = SceSize(std::strlen(c.text));
        EXPECT_EQ(sceZlibAdler32(1, p, n), c.adler) << c.text;
        EXPECT_EQ(sceGzipCrc32(0, p, n), c.crc) << c.text;
    }
    // Running checksums continue across pieces.
    const auto* p = reinterpret_cast<const SceUChar8*>("Wikipedia");
    EXPECT_EQ(sceZlibAdler32(sceZlibAdler32(1, p, 4), p + 4, 5), 0x11E60398u);
    EXPECT_EQ(sceGzipCrc32(sceGzipCrc32(0, p, 4), p + 4, 5), 0xADAAC02Eu);
}

}  // namespace
