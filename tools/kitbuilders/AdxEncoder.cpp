/*
 * Turns interleaved 16-bit PCM into an ADX stream, together with the samples a decoder would
 * produce from it. The encoder writes the header, derives two predictor coefficients from the
 * high-pass frequency and rate, then codes each channel in blocks of 32 samples. For a block it
 * tries a range of scales through encodeBlock and keeps the one with the least squared error. The
 * history left by the chosen block feeds the next block of the same channel, so a channel's blocks
 * must be coded in order.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/kitbuilders/KitBuilders.h"

namespace kitbuild {

namespace {

constexpr uint32_t kSamplesPerBlock = 32;
constexpr size_t kBlockSize = 18;
constexpr size_t kDataOffset = 0x38;

void putBe(Bytes& b, size_t at, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        b[at + i] = uint8_t(v >> (8 * (n - 1 - i)));
}

// The decoder's prediction step; the encoder runs it to stay in step with what it will hear.
int32_t step(int32_t nib, int32_t scale, int32_t c1, int32_t c2, int32_t h1, int32_t h2) {
    // Coefficients are fixed point with 12 fraction bits, hence the shift. The clamp keeps the
    // history in 16-bit range, which also keeps the products inside int32_t.
    return std::clamp(nib * scale + ((c1 * h1 + c2 * h2) >> 12), -32768, 32767);
}

struct BlockResult {
    int32_t scale;
    uint8_t nibbles[kSamplesPerBlock];
    int16_t out[kSamplesPerBlock];
    int32_t h1, h2;
    double error;
};

// Codes one block at one fixed scale without touching the caller's history, so several scales can
// be tried from the same starting point.
BlockResult encodeBlock(const int32_t* x, int32_t c1, int32_t c2, int32_t h1, int32_t h2,
                        int32_t scale) {
    BlockResult r{scale, {}, {}, h1, h2, 0};
    for (uint32_t i = 0; i < kSamplesPerBlock; ++i) {
        const int32_t pred = (c1 * r.h1 + c2 * r.h2) >> 12;
        // Scale 0 means prediction alone: the nibbles are all zero and the division is avoided.
        const double q = scale == 0 ? 0.0 : double(x[i] - pred) / scale;
        const int32_t nib = std::clamp(int32_t(std::lround(q)), -8, 7);
        const int32_t s = step(nib, scale, c1, c2, r.h1, r.h2);
        r.nibbles[i] = uint8_t(nib & 0xF);
        r.out[i] = int16_t(s);
        r.error += double(s - x[i]) * double(s - x[i]);
        // History takes the reconstructed sample, not the input. With x[i] here the encoder would
        // drift away from the decoder, and rounding errors would build up.
        r.h2 = r.h1;
        r.h1 = s;
    }
    return r;
}

}  // namespace

AdxEncoded encodeAdx(const std::vector<int16_t>& pcm, int channels, uint32_t rate,
                     uint32_t loopStart, uint32_t loopEnd, uint16_t highpass) {
    // channels must not be zero. Samples left over after the last full group are dropped.
    const uint32_t total = uint32_t(pcm.size() / size_t(channels));
    const uint32_t blocks = (total + kSamplesPerBlock - 1) / kSamplesPerBlock;
    // A loop that is empty, reversed or runs past the last sample is ignored, and its header
    // fields stay zero.
    const bool loop = loopEnd > loopStart && loopEnd <= total;
    AdxEncoded r;
    r.file.assign(kDataOffset + size_t(blocks) * channels * kBlockSize + kBlockSize, 0);
    Bytes& f = r.file;
    putBe(f, 0, 0x8000, 2);
    putBe(f, 2, kDataOffset - 4, 2);
    f[4] = 3;
    f[5] = kBlockSize;
    f[6] = 4;
    f[7] = uint8_t(channels);
    putBe(f, 8, rate, 4);
    putBe(f, 12, total, 4);
    putBe(f, 16, highpass, 2);
    f[18] = 3;
    if (loop) {
        // Maps a sample to the file offset of the frame that holds it: in stereo, sample 100 lies
        // in block 3, at 56 + 3 * 2 * 18 = 164.
        const auto byteOf = [&](uint32_t s) {
            return kDataOffset + size_t(s / kSamplesPerBlock) * channels * kBlockSize;
        };
        putBe(f, 0x16, 1, 2);
        putBe(f, 0x18, 1, 4);
        putBe(f, 0x1C, loopStart, 4);
        putBe(f, 0x20, byteOf(loopStart), 4);
        putBe(f, 0x24, loopEnd, 4);
        putBe(f, 0x28, byteOf(loopEnd), 4);
    }
    std::memcpy(f.data() + kDataOffset - 6, "(c)CRI", 6);

    // The published coefficients for this high-pass frequency and rate.
    const double a = std::sqrt(2.0) - std::cos(2.0 * M_PI * double(highpass) / double(rate));
    const double b = std::sqrt(2.0) - 1.0;
    const double c = (a - std::sqrt((a + b) * (a - b))) / b;
    // At 500 Hz and 44100 Hz, c is about 0.8953, which gives c1 = 7334 and c2 = -3283.
    const int32_t c1 = int32_t(c * 2.0 * 4096.0), c2 = int32_t(-(c * c) * 4096.0);

    r.decoded.assign(size_t(blocks) * kSamplesPerBlock * channels, 0);
    for (int ch = 0; ch < channels; ++ch) {
        int32_t h1 = 0, h2 = 0;
        for (uint32_t blk = 0; blk < blocks; ++blk) {
            int32_t x[kSamplesPerBlock];
            int32_t peak = 0;
            for (uint32_t i = 0; i < kSamplesPerBlock; ++i) {
                const size_t s = size_t(blk) * kSamplesPerBlock + i;
                x[i] = s < total ? pcm[s * size_t(channels) + size_t(ch)] : 0;
                // Measured against the history at the start of the block, which does not move
                // here, so the peak is only an estimate of the residual the nibbles must cover.
                peak = std::max(peak, std::abs(x[i] - ((c1 * h1 + c2 * h2) >> 12)));
            }
            BlockResult best = encodeBlock(x, c1, c2, h1, h2, 0);
            // A nibble reaches from -8 to 7, so peak / 8 just about covers the peak, and larger
            // scales cover it with coarser steps. A peak of 1000 tries 125, 132, 139 and so on up
            // to at most 502. On equal error the earlier candidate stays, beginning with scale 0.
            for (int32_t scale = std::max(1, peak / 8); scale <= std::min(0x1FFF, peak / 2 + 2);
                 scale += std::max(1, scale / 16)) {
                const BlockResult t = encodeBlock(x, c1, c2, h1, h2, scale);
                if (t.error < best.error)
                    best = t;
            }
            uint8_t* out =
                f.data() + kDataOffset + (size_t(blk) * channels + size_t(ch)) * kBlockSize;
            out[0] = uint8_t(best.scale >> 8);
            out[1] = uint8_t(best.scale);
            for (uint32_t i = 0; i < kSamplesPerBlock; i += 2)
                out[2 + i / 2] = uint8_t(best.nibbles[i] << 4 | best.nibbles[i + 1]);
            for (uint32_t i = 0; i < kSamplesPerBlock; ++i)
                r.decoded[(size_t(blk) * kSamplesPerBlock + i) * channels + size_t(ch)] =
                    best.out[i];
            h1 = best.h1;
            h2 = best.h2;
        }
    }
    // Drops the zero samples that padded the last block: 100 samples fill 4 blocks, or 128
    // samples, and 28 go.
    r.decoded.resize(size_t(total) * channels);
    // End mark after the last frame.
    putBe(f, f.size() - kBlockSize, 0x8001, 2);
    putBe(f, f.size() - kBlockSize + 2, kBlockSize - 4, 2);
    return r;
}

}  // namespace kitbuild
