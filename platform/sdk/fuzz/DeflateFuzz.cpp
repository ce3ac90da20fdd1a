// The SDK's decompressors over arbitrary bytes, in each format: the whole-buffer and the
// streaming back ends must agree whenever both succeed, and the unsized console calls (which
// are given no source length) must never read past what the stream needs: in guest memory
// the input ends where the region ends, on the host it is followed by zero bytes that any
// stream reaching into them fails on.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/sdk/Deflate.h"
#include "tools/fuzzdriver/FuzzSeeds.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pack(const Bytes& data, int windowBits, int level, int strategy) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, strategy);
    Bytes out(deflateBound(&z, uLong(data.size())) + 16);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A gzip member with the optional header fields (extra, name, comment, header CRC).
Bytes gzipWithFields(const Bytes& data) {
    Bytes out = {0x1F, 0x8B, 8, 0x04 | 0x08 | 0x10 | 0x02, 0, 0, 0, 0, 0, 3};
    out.insert(out.end(), {4, 0, 'a', 'b', 'c', 'd'});
    for (const char* s : {"name.bin", "comment"})
        out.insert(out.end(), s, s + std::strlen(s) + 1);
    const uint32_t hcrc = crc32(0, out.data(), uInt(out.size())) & 0xFFFF;
    out.push_back(uint8_t(hcrc));
    out.push_back(uint8_t(hcrc >> 8));
    const Bytes body = pack(data, -15, 6, Z_DEFAULT_STRATEGY);
    out.insert(out.end(), body.begin(), body.end());
    const uint32_t crc = crc32(0, data.data(), uInt(data.size()));
    const uint32_t n = uint32_t(data.size());
    for (const uint32_t w : {crc, n})
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(w >> (8 * i)));
    return out;
}

constexpr size_t kCapacity = 1 << 16;
constexpr size_t kHostPad = (1 << 17) + 64;  // longer than any one stored block

struct Outcome {
    host::InflateResult r;
    Bytes out;
};

Outcome sized(host::InflateFormat f, const Bytes& in, size_t chunk) {
    Outcome o;
    o.out.resize(kCapacity);
    o.r = chunk == 0 ? host::inflate(f, o.out.data(), kCapacity, in.data(), in.size())
                     : host::inflateStream(f, o.out.data(), kCapacity, in.data(), in.size(), chunk);
    return o;
}

int unsizedCall(host::InflateFormat f, uint8_t* dst, const uint8_t* src, const void** next) {
    switch (f) {
        case host::InflateFormat::Raw:
            return sceDeflateDecompress(dst, SceSize(kCapacity), src, next);
        case host::InflateFormat::Zlib:
            return sceZlibDecompress(dst, SceSize(kCapacity), src, nullptr);
        default:
            return sceGzipDecompress(dst, SceSize(kCapacity), src, nullptr);
    }
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

}  // namespace

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    Bytes text(6000);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = uint8_t((i / 400) % 2 ? "stream of words "[i % 16] : (i * 2654435761u) >> 24);
    const Bytes small(text.begin(), text.begin() + 300);
    return {
        pack(text, -15, 9, Z_DEFAULT_STRATEGY),    // raw, dynamic blocks
        pack(small, -15, 6, Z_FIXED),              // raw, fixed blocks
        pack(small, -15, 0, Z_DEFAULT_STRATEGY),   // raw, stored blocks
        pack(text, 15, 6, Z_DEFAULT_STRATEGY),     // zlib
        pack(small, 15, 1, Z_HUFFMAN_ONLY),        // zlib, literals only
        pack(text, 31, 9, Z_DEFAULT_STRATEGY),     // gzip
        pack(Bytes(), 31, 6, Z_DEFAULT_STRATEGY),  // gzip of nothing
        gzipWithFields(small),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes input(data, data + size);  // exact size: any overread of our own code is caught
    static uint8_t* const guestEnd = guest::toHost<uint8_t>(guest::kMainEnd - 1) + 1;
    const bool fitsGuest = size != 0 && size <= (1u << 20);
    Bytes padded(input);
    padded.resize(size + kHostPad, 0);
    Bytes dst(kCapacity);
    for (const auto f :
         {host::InflateFormat::Raw, host::InflateFormat::Zlib, host::InflateFormat::Gzip}) {
        const Outcome whole = sized(f, input, 0);
        const Outcome streamed = sized(f, input, 7);
        if (whole.r.ok() && streamed.r.ok()) {
            check(whole.r.written == streamed.r.written &&
                  whole.r.consumed == streamed.r.consumed && whole.r.check == streamed.r.check);
            check(std::memcmp(whole.out.data(), streamed.out.data(), whole.r.written) == 0);
        }
        host::InflateResult tiny = host::inflate(f, dst.data(), 5, input.data(), input.size());
        check(tiny.ok() ? tiny.written <= 5 : tiny.status < 0);

        // In guest memory, right before the end of main memory: bounded by the region.
        if (fitsGuest) {
            uint8_t* src = guestEnd - size;
            std::memcpy(src, input.data(), size);
            const void* next = nullptr;
            const int n = unsizedCall(f, dst.data(), src, &next);
            check(n == (whole.r.ok() ? int(whole.r.written) : whole.r.status));
            if (whole.r.ok() && f == host::InflateFormat::Raw)
                check(next == src + whole.r.consumed);
        }
        // On the host, followed by zeros: a stream that ends in the input decodes as it does
        // with its size known to the same (streaming) decoder.
        const void* next = nullptr;
        const int n = unsizedCall(f, dst.data(), padded.data(), &next);
        if (streamed.r.ok()) {
            check(n == int(streamed.r.written));
            check(std::memcmp(dst.data(), streamed.out.data(), streamed.r.written) == 0);
            if (f == host::InflateFormat::Raw)
                check(next == padded.data() + streamed.r.consumed);
        }
        sceZlibIsValid(padded.data());
        sceGzipIsValid(padded.data());
    }
    return 0;
}
