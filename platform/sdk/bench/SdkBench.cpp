/*
 * Measures the throughput of the inflate paths, MD5 and the SFMT generator with Google Benchmark.
 * The inflate runs unpack the same gzip member, made once from plain(), so the two back ends and
 * the unsized console call can be compared directly. Their rates count unpacked bytes, not
 * compressed ones.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/mem/GuestMemory.h"
#include "platform/sdk/Deflate.h"
#include "platform/sdk/Md5.h"
#include "platform/sdk/Sfmt11213.h"

namespace {

constexpr size_t kSize = 2 * 1024 * 1024;

// Game-like data: runs of repeated records with some noise, compressing to about a third.
const std::vector<uint8_t>& plain() {
    static const std::vector<uint8_t> data = [] {
        std::vector<uint8_t> d(kSize);
        uint32_t x = 1;
        for (size_t i = 0; i < kSize; ++i) {
            x = x * 1664525u + 1013904223u;
            // One value in eight has its top three bits clear and gives a noise byte; the others
            // follow a ramp that repeats every 64 bytes.
            d[i] = (x >> 29) == 0 ? uint8_t(x >> 16) : uint8_t((i * 7) % 64);
        }
        return d;
    }();
    return data;
}

const std::vector<uint8_t>& gzipped() {
    static const std::vector<uint8_t> packed = [] {
        z_stream z{};
        // Window bits 31 are 15 for the largest window plus 16 for a gzip wrapper.
        deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
        // deflateBound lets a single Z_FINISH call write the whole stream, so no output loop is
        // needed.
        std::vector<uint8_t> out(deflateBound(&z, kSize));
        z.next_in = const_cast<Bytef*>(plain().data());
        z.avail_in = uInt(kSize);
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }();
    return packed;
}

void BM_InflateGzipLibdeflate(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    // Taken before the loop so that building the packed data on first use is not timed.
    const auto& in = gzipped();
    for (auto _ : state) {
        auto r = host::inflate(host::InflateFormat::Gzip, out.data(), kSize, in.data(), in.size());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_InflateGzipLibdeflate);

void BM_InflateGzipZlib(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    const auto& in = gzipped();
    for (auto _ : state) {
        // Hands over up to 1 MiB of input per step.
        auto r = host::inflateStream(host::InflateFormat::Gzip, out.data(), kSize, in.data(),
                                     in.size(), 1 << 20);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_InflateGzipZlib);

// The console call, given no length, on data outside guest memory (host buffers).
void BM_InflateGzipUnsizedHost(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    const auto& in = gzipped();
    for (auto _ : state) {
        const int n = sceGzipDecompress(out.data(), SceSize(kSize), in.data(), nullptr);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_InflateGzipUnsizedHost);

// The same call on data in guest memory, bounded by its region.
void BM_InflateGzipUnsizedGuest(benchmark::State& state) {
    std::vector<uint8_t> out(kSize);
    const auto& in = gzipped();
    uint8_t* g = guest::toHost<uint8_t>(guest::kUserBase);
    // Copied once before timing; the output stays in a host buffer, so only the source location
    // differs from the host run.
    std::memcpy(g, in.data(), in.size());
    for (auto _ : state) {
        const int n = sceGzipDecompress(out.data(), SceSize(kSize), g, nullptr);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_InflateGzipUnsizedGuest);

void BM_Md5(benchmark::State& state) {
    SceUChar8 digest[16];
    for (auto _ : state) {
        sceMd5Digest(plain().data(), SceSize(kSize), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}
BENCHMARK(BM_Md5);

void BM_Sfmt11213GenRand32(benchmark::State& state) {
    SceSfmt11213Context ctx;
    sceSfmt11213InitGenRand(&ctx, 5);
    // One draw in 352 also regenerates the state, so the figure is an average over cheap and
    // costly draws.
    for (auto _ : state)
        benchmark::DoNotOptimize(sceSfmt11213GenRand32(&ctx));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Sfmt11213GenRand32);

}  // namespace

BENCHMARK_MAIN();
