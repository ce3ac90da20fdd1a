/*
 * Checks ADX header parsing and block decoding against one block worked out by hand and against
 * streams from the kit's own encoder, which also returns the samples a decoder must produce. Each
 * case parses a header, resets a decoder with it and pulls PCM in chunks. The decoder keeps its
 * place and prediction history between calls, so chunk size, waits for data and loop jumps must
 * not change a sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/AdxStream.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

// Interleaved PCM, two sines per channel; the first sine's pitch rises with the channel number, so
// swapped channels show up. The peaks add to at most 12000, so this input stays well inside 16
// bits.
std::vector<int16_t> tone(uint32_t frames, int channels) {
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i) * channels + c] =
                int16_t(9000 * std::sin(0.05 * i * (c + 1)) + 3000 * std::sin(0.31 * i));
    }
    return pcm;
}

// The frame limit is tested between chunks, so the output can pass it by up to one chunk less a
// frame. The limit is what stops a looping stream; without looping, callers pass one beyond the
// stream's length and the decoder's own result ends the loop.
std::vector<int16_t> decodeAll(const kitbuild::Bytes& f, bool loop, size_t frames, int chunk) {
    kit::AdxHeader h;
    EXPECT_TRUE(kit::parseAdxHeader(f.data(), f.size(), h));
    kit::AdxDecoder d;
    d.reset(h);
    std::vector<int16_t> out;
    std::vector<int16_t> buf(size_t(chunk) * h.channels);
    while (out.size() < frames * h.channels) {
        kit::AdxDecoder::Result why;
        const int n = d.decode(f.data(), f.size(), buf.data(), chunk, loop, why);
        out.insert(out.end(), buf.begin(), buf.begin() + n * h.channels);
        if (why != kit::AdxDecoder::Result::Ok)
            break;
    }
    return out;
}

TEST(AdxStream, HandDecodedBlock) {
    // High-pass 0 makes the coefficients exactly 2 and -1: s = nibble * scale + 2 h1 - h2.
    std::vector<uint8_t> f(0x38 + 18, 0);
    // Fields are big-endian: data offset 0x34 plus 4 gives 0x38, where the block starts, and the
    // total is 5 samples. An 18-byte block holds 32, so the total has to cut the output.
    const uint8_t head[] = {0x80, 0x00, 0x00, 0x34, 3, 18, 4, 1, 0, 0,
                            0xAC, 0x44, 0,    0,    0, 5,  0, 0, 3, 0};
    std::memcpy(f.data(), head, sizeof head);
    std::memcpy(f.data() + 0x32, "(c)CRI", 6);
    f[0x38] = 0;
    f[0x39] = 2;     // scale 2
    f[0x3A] = 0x10;  // nibbles 1, 0
    f[0x3B] = 0x0F;  // nibbles 0, -1
    kit::AdxHeader h;
    ASSERT_TRUE(kit::parseAdxHeader(f.data(), f.size(), h));
    EXPECT_EQ(h.coef1, 8192);
    EXPECT_EQ(h.coef2, -4096);
    EXPECT_EQ(h.totalSamples, 5u);
    EXPECT_FALSE(h.loop);
    // With h1 and h2 starting at 0: 2, then 2*2 = 4, 2*4 - 2 = 6, -2 + 2*6 - 4 = 6, and 2*6 - 6 =
    // 6.
    EXPECT_EQ(decodeAll(f, false, 100, 64), (std::vector<int16_t>{2, 4, 6, 6, 6}));
}

TEST(AdxStream, EncodedStreamsDecodeToTheEncodersSamples) {
    // A full-scale square wave drives the prediction past the 16-bit range: each channel's
    // samples clip on their own.
    for (const int channels : {1, 2}) {
        std::vector<int16_t> square(size_t(600) * channels);
        // Channel 0 flips every 7 frames and channel 1 every 8, so at frame 7 they sit at opposite
        // extremes and clipping one must not touch the other.
        for (size_t i = 0; i < square.size(); ++i)
            square[i] = (i / size_t(channels) / (7 + i % size_t(channels)) % 2) ? 32767 : -32768;
        const kitbuild::AdxEncoded e = kitbuild::encodeAdx(square, channels, 44100);
        EXPECT_NE(std::count(e.decoded.begin(), e.decoded.end(), int16_t(32767)), 0);
        EXPECT_EQ(decodeAll(e.file, false, 5000, 64), e.decoded) << channels;
    }
    for (const int channels : {1, 2}) {
        const std::vector<int16_t> pcm = tone(1000, channels);
        const kitbuild::AdxEncoded e = kitbuild::encodeAdx(pcm, channels, 44100);
        // 1 and 37 split the 32-sample blocks across calls; 4096 takes the whole stream in one.
        for (const int chunk : {1, 37, 4096}) {
            const std::vector<int16_t> got = decodeAll(e.file, false, 5000, chunk);
            ASSERT_EQ(got, e.decoded) << channels << " " << chunk;
        }
        // Matching the encoder's own samples proves nothing if both are wrong, so the error energy
        // must also stay below 1% of the input's.
        double err = 0, power = 0;
        for (size_t i = 0; i < pcm.size(); ++i) {
            err += std::pow(double(e.decoded[i]) - pcm[i], 2);
            power += double(pcm[i]) * pcm[i];
        }
        EXPECT_LT(err / power, 0.01) << "encoder too far from its input";
    }
}

TEST(AdxStream, LoopsBackWithTheStateItHadAtTheLoopStart) {
    const std::vector<int16_t> pcm = tone(2000, 2);
    for (const uint32_t loopStart : {320u, 333u}) {  // on and off a block boundary
        const uint32_t loopEnd = 1500;
        const kitbuild::AdxEncoded e = kitbuild::encodeAdx(pcm, 2, 44100, loopStart, loopEnd);
        kit::AdxHeader h;
        ASSERT_TRUE(kit::parseAdxHeader(e.file.data(), e.file.size(), h));
        ASSERT_TRUE(h.loop);
        EXPECT_EQ(h.loopStart, loopStart);
        const std::vector<int16_t> got = decodeAll(e.file, true, 4000, 100);
        ASSERT_EQ(got.size(), 4000u * 2);
        for (size_t i = 0; i < 4000; ++i) {
            // The loop end is exclusive: with a start of 320, frame 1500 plays source frame 320,
            // frame 2679 plays 1499 and frame 2680 plays 320 again.
            const size_t src = i < loopEnd ? i : loopStart + (i - loopEnd) % (loopEnd - loopStart);
            ASSERT_EQ(got[i * 2], e.decoded[src * 2]) << "frame " << i;
            ASSERT_EQ(got[i * 2 + 1], e.decoded[src * 2 + 1]) << "frame " << i;
        }
        // Without looping the same stream plays to its end.
        EXPECT_EQ(decodeAll(e.file, false, 9000, 100), e.decoded);
    }
}

TEST(AdxStream, WaitsForDataAndRefusesBadHeaders) {
    const kitbuild::AdxEncoded e = kitbuild::encodeAdx(tone(640, 1), 1, 22050);
    kit::AdxHeader h;
    ASSERT_TRUE(kit::parseAdxHeader(e.file.data(), e.file.size(), h));
    kit::AdxDecoder d;
    d.reset(h);
    std::vector<int16_t> out(640);
    kit::AdxDecoder::Result why;
    // Only the first block's bytes are there: 32 samples, then a request for more.
    EXPECT_EQ(d.decode(e.file.data(), 0x38 + 18, out.data(), 640, false, why), 32);
    EXPECT_EQ(why, kit::AdxDecoder::Result::NeedData);
    // The need is given as a size from the start of the file, the end of the second block, not as
    // the count of missing bytes.
    EXPECT_EQ(d.bytesNeeded(), 0x38u + 36u);
    EXPECT_EQ(d.decode(e.file.data(), e.file.size(), out.data() + 32, 640, false, why), 608);
    EXPECT_EQ(why, kit::AdxDecoder::Result::End);
    EXPECT_EQ(out, e.decoded);

    struct Bad {
        size_t at;
        uint8_t value;
    };
    for (const Bad b : {Bad{0, 0x00}, Bad{4, 2}, Bad{5, 9}, Bad{7, 0}, Bad{7, 3}, Bad{18, 5},
                        Bad{0x32, 'x'}, Bad{2, 0xFF}}) {
        kitbuild::Bytes f = e.file;
        f[b.at] = b.value;
        EXPECT_FALSE(kit::parseAdxHeader(f.data(), f.size(), h)) << b.at;
    }
    EXPECT_FALSE(kit::parseAdxHeader(e.file.data(), 0x20, h));
}

}  // namespace
