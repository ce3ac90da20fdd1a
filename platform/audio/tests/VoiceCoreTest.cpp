#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/audio/AdpcmBlockCache.h"
#include "platform/audio/AdpcmDecoder.h"
#include "platform/audio/AdsrEnvelope.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/VoiceCore.h"
#include "platform/audio/tests/AudioTestUtil.h"

using host::AdpcmDecoder;

TEST(AdpcmDecoder, BlocksDecodeToHandComputedSamples) {
    AdpcmDecoder dec;
    int16_t out[28];

    // Filter 0, shift 12: each nibble is its own sign-extended value.
    uint8_t a[16] = {0x0C, 0x00, 0x21, 0xF8};
    a[15] = 0x77;  // samples 26 and 27 are 7
    EXPECT_EQ(dec.decodeBlock(a, out), 0);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], -8);
    EXPECT_EQ(out[3], -1);
    EXPECT_EQ(out[4], 0);
    EXPECT_EQ(out[26], 7);
    EXPECT_EQ(out[27], 7);

    // Filter 1 (60/64 of the previous sample), shift 8, history 7, 7:
    // 0 + (7*60+32)>>6 = 7; (1<<12)>>8 = 16 plus 7 = 23; then (23*60+32)>>6 = 22, 21.
    uint8_t b[16] = {0x18, 0x02, 0x10};
    EXPECT_EQ(dec.decodeBlock(b, out), 0x02);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 23);
    EXPECT_EQ(out[2], 22);
    EXPECT_EQ(out[3], 21);

    // Filter 0, shift 0: nibble 7 is 28672, nibble 8 is -32768.
    uint8_t c[16] = {0x00, 0x00, 0x87};
    c[15] = 0x77;
    dec.decodeBlock(c, out);
    EXPECT_EQ(out[0], 28672);
    EXPECT_EQ(out[1], -32768);
    EXPECT_EQ(out[27], 28672);

    // Filter 4 (122, -60) on history 28672, 28672: 28672 + 27776 clamps to 32767; then
    // (32767*122 - 28672*60 + 32)>>6 = 35582 clamps; then (32767*62 + 32)>>6 = 31743.
    uint8_t d[16] = {0x40, 0x01, 0x07};
    EXPECT_EQ(dec.decodeBlock(d, out), host::kAdpcmFlagEnd);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[2], 31743);
}

TEST(AdpcmDecoder, NegativePredictionRoundsDown) {
    AdpcmDecoder dec;
    int16_t out[28];
    uint8_t a[16] = {0x0C};
    a[15] = 0xF0;  // last sample -1
    dec.decodeBlock(a, out);
    ASSERT_EQ(out[27], -1);
    // (-1*60 + 32) >> 6 = -28 >> 6 = -1 (a division toward zero would give 0).
    uint8_t b[16] = {0x1C};
    dec.decodeBlock(b, out);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
}

// Streams of random blocks (every filter and shift byte, the out-of-range ones included, and
// blocks of extreme nibbles that clamp) decode, with the history carried from block to block,
// to the samples of the decoder's rule worked out sample by sample.
TEST(AdpcmDecoder, RandomBlockStreamsFollowTheRuleSampleBySample) {
    const int filters[5][2] = {{0, 0}, {60, 0}, {115, -52}, {98, -55}, {122, -60}};
    uint32_t seed = 2024;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int stream = 0; stream < 64; ++stream) {
        AdpcmDecoder dec;
        int h1 = 0, h2 = 0;
        for (int n = 0; n < 64; ++n) {
            uint8_t block[16];
            for (uint8_t& b : block)
                b = static_cast<uint8_t>(next());
            if (stream % 4 == 1)  // loud nibbles (7 and 8) that push the sum past 16 bits
                for (int i = 2; i < 16; ++i)
                    block[i] = (next() & 1) ? 0x77 : 0x88;
            if (stream % 4 == 2)
                block[0] = static_cast<uint8_t>((n % 5) << 4 | (next() % 3));
            int16_t out[28];
            EXPECT_EQ(dec.decodeBlock(block, out), block[1]);
            const int filter = std::min(block[0] >> 4, 4), shift = std::min(block[0] & 15, 12);
            for (int i = 0; i < 28; ++i) {
                const int nibble = (block[2 + i / 2] >> ((i & 1) * 4)) & 15;
                const int scaled =
                    static_cast<int16_t>(static_cast<uint16_t>(nibble << 12)) >> shift;
                int s = scaled + ((h1 * filters[filter][0] + h2 * filters[filter][1] + 32) >> 6);
                s = std::clamp(s, -32768, 32767);
                ASSERT_EQ(out[i], s) << stream << " " << n << " " << i;
                h2 = h1;
                h1 = s;
            }
        }
    }
}

// Blocks decoded through the cache give the samples, flag bytes and history of the decoder
// alone: blocks drawn again and again from a pool (more than the cache keeps, so entries are
// replaced), the same bytes after different histories, loud blocks that clamp, and a cleared
// cache.
TEST(AdpcmBlockCache, GivesTheDecodersSamplesFlagsAndHistory) {
    uint32_t seed = 77;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    std::vector<std::vector<uint8_t>> pool(3000, std::vector<uint8_t>(16));
    for (size_t i = 0; i < pool.size(); ++i) {
        for (uint8_t& b : pool[i])
            b = static_cast<uint8_t>(next());
        pool[i][0] = static_cast<uint8_t>((i % 5) << 4 | (next() % 13));
        if (i % 7 == 0)
            for (int k = 2; k < 16; ++k)
                pool[i][k] = (next() & 1) ? 0x77 : 0x88;
    }
    host::AdpcmBlockCache cache;
    uint64_t repeatedAfterOtherHistory = 0;
    for (int stream = 0; stream < 40; ++stream) {
        if (stream == 20)
            cache.clear();
        AdpcmDecoder plain, cached;
        // Short streams from a few blocks (each met again after other histories), longer ones
        // from the whole pool.
        const size_t from = stream % 2 ? pool.size() : 4;
        for (int n = 0; n < 400; ++n) {
            const std::vector<uint8_t>& block = pool[next() % from];
            int16_t a[28], b[28];
            const uint8_t fa = plain.decodeBlock(block.data(), a);
            const uint8_t fb = cache.decode(cached, block.data(), b);
            ASSERT_EQ(fa, fb) << stream << " " << n;
            ASSERT_TRUE(std::equal(a, a + 28, b)) << stream << " " << n;
            ASSERT_EQ(plain.history1(), cached.history1());
            ASSERT_EQ(plain.history2(), cached.history2());
            repeatedAfterOtherHistory += from == 4 ? 1 : 0;
        }
    }
    EXPECT_GT(repeatedAfterOtherHistory, 1000u);
}

TEST(AdsrEnvelope, PhasesFollowTheWords) {
    host::AdsrEnvelope env;
    env.setWords(audiotest::kAdsr1, audiotest::kAdsr2);
    env.keyOn();
    // Attack shift 0 step 0 rises 7 << 11 per sample: full after 3 samples, then sustain.
    env.tick();
    env.tick();
    EXPECT_EQ(env.tick(), host::AdsrEnvelope::kMaxLevel);
    for (int i = 0; i < 10000; ++i) {
        env.tick();
    }
    EXPECT_EQ(env.phase(), host::AdsrEnvelope::Phase::Sustain);
    EXPECT_EQ(env.level(), host::AdsrEnvelope::kMaxLevel);
    // Linear release, shift 10: -16 per sample, so 2048 samples from full to off.
    env.keyOff();
    int samples = 0;
    while (env.active()) {
        env.tick();
        ++samples;
    }
    EXPECT_EQ(samples, 2048);

    // Exponential release with a long shift still ends.
    env.setWords(0x000F, 0x1FC0 | 0x20 | 20);
    env.keyOn();
    env.keyOff();
    int guard = 0;
    while (env.active() && guard < 50'000'000) {
        env.tick();
        ++guard;
    }
    EXPECT_FALSE(env.active());
}

namespace {

// Renders `frames` frames of the core and returns the left channel.
std::vector<int32_t> renderLeft(host::VoiceCore& core, int frames) {
    std::vector<int32_t> buf(2 * frames, 0);
    core.render(buf.data(), frames);
    std::vector<int32_t> left(frames);
    for (int i = 0; i < frames; ++i) {
        left[i] = buf[2 * i];
    }
    return left;
}

}  // namespace

TEST(VoiceCore, OneShotSoundsForItsWaveLength) {
    host::VoiceCore core;
    const auto wave = audiotest::constantWave(10, false);
    core.setWave(3, wave.data(), static_cast<int>(wave.size()), false);
    core.setAdsr(3, audiotest::kAdsr1, audiotest::kAdsr2);
    core.keyOn(3);
    EXPECT_EQ(core.endFlags() & (1u << 3), 0u);
    const auto left = renderLeft(core, 400);
    // 280 samples of 16384 at full volume, after the 3-sample attack; then silence.
    EXPECT_EQ(left[10], 16383);
    EXPECT_EQ(left[279], 16383);
    for (int i = 280; i < 400; ++i) {
        ASSERT_EQ(left[i], 0) << i;
    }
    EXPECT_NE(core.endFlags() & (1u << 3), 0u);
    EXPECT_EQ(core.envelopeHeight(3), 0);
}

TEST(VoiceCore, LoopingVoiceSoundsUntilReleaseEnds) {
    host::VoiceCore core;
    const auto wave = audiotest::constantWave(2, true);
    core.setWave(0, wave.data(), static_cast<int>(wave.size()), true);
    core.setAdsr(0, audiotest::kAdsr1, audiotest::kAdsr2);
    core.setPitch(0, 0x2000);  // twice as fast through the loop
    core.keyOn(0);
    auto held = renderLeft(core, 10000);
    for (int i = 3; i < 10000; ++i) {
        ASSERT_EQ(held[i], 16383) << i;
    }
    EXPECT_EQ(core.envelopeHeight(0), host::AdsrEnvelope::kMaxLevel);
    core.keyOff(0);
    auto rel = renderLeft(core, 3000);
    EXPECT_GT(rel[0], 16000);
    EXPECT_GT(rel[1000], 7000);
    EXPECT_LT(rel[1000], 9000);
    for (int i = 2048; i < 3000; ++i) {
        ASSERT_EQ(rel[i], 0) << i;
    }
    EXPECT_EQ(core.endFlags(), 0xFFFFFFFFu);
}

TEST(VoiceCore, VolumesPanAndEffect) {
    host::VoiceCore core;
    const auto wave = audiotest::constantWave(2, true);
    core.setWave(1, wave.data(), 32, true);
    core.setAdsr(1, audiotest::kAdsr1, audiotest::kAdsr2);
    core.setVolume(1, 0x800, 0, 0x1000, 0x1000);
    core.keyOn(1);
    std::vector<int32_t> buf(2 * 100, 0);
    core.render(buf.data(), 100);
    EXPECT_EQ(buf[2 * 50], 8191);
    EXPECT_EQ(buf[2 * 50 + 1], 0);

    // With the effect on (wet only), the send comes back after the delay.
    core.reverb().setType(0);
    core.reverb().setSwitch(false, true);
    const int delay = core.reverb().delaySamples();
    std::vector<int32_t> wet(2 * (delay + 10), 0);
    core.render(wet.data(), delay + 10);
    EXPECT_EQ(wet[0], 0);
    EXPECT_EQ(wet[2 * (delay - 1)], 0);
    EXPECT_EQ(wet[2 * (delay + 5)], 16383);
    EXPECT_EQ(wet[2 * (delay + 5) + 1], 16383);
}

// One impulse into the effect at half feedback: its echoes come back every delay, crossing
// sides and halving, also while the send stays silent; then nothing.
TEST(Reverb, EchoesGoOnThroughSilentSends) {
    host::Reverb rv;
    rv.setType(0);  // 441 samples
    rv.setParam(0, 64);
    rv.setSwitch(false, true);
    std::vector<int32_t> send(2 * 256, 0), out(2 * 256);
    std::vector<std::pair<int, int32_t>> heard;  // (sample index, value), left even, right odd
    for (int block = 0; block < 16; ++block) {
        std::fill(send.begin(), send.end(), 0);
        if (block == 0) {
            send[0] = 1000;
        }
        std::fill(out.begin(), out.end(), 0);
        rv.process(block % 2 == 1 ? nullptr : send.data(), out.data(), 256);  // null: silence
        for (int i = 0; i < 2 * 256; ++i) {
            if (out[i] != 0) {
                heard.emplace_back(block * 512 + i, out[i]);
            }
        }
    }
    const std::vector<std::pair<int, int32_t>> expected = {
        {2 * 441, 1000},     {2 * 882 + 1, 500}, {2 * 1323, 250},
        {2 * 1764 + 1, 125}, {2 * 2205, 62},     {2 * 2646 + 1, 31},
        {2 * 3087, 15},      {2 * 3528 + 1, 7},  {2 * 3969, 3}};
    EXPECT_EQ(heard, expected);
}

// Runs `send` (interleaved) through `rv`, then silence for `blocks` - 1 blocks as long; the
// output samples that are not zero, as (sample index, value) with left even and right odd.
std::vector<std::pair<int, int32_t>> echoesHeard(host::Reverb& rv, const std::vector<int32_t>& send,
                                                 int blocks) {
    const int frames = int(send.size() / 2);
    std::vector<int32_t> out(send.size());
    std::vector<std::pair<int, int32_t>> heard;
    for (int block = 0; block < blocks; ++block) {
        std::fill(out.begin(), out.end(), 0);
        rv.process(block == 0 ? send.data() : nullptr, out.data(), frames);
        for (int i = 0; i < 2 * frames; ++i) {
            if (out[i] != 0) {
                heard.emplace_back(block * 2 * frames + i, out[i]);
            }
        }
    }
    return heard;
}

// A change of type empties the line: echoes held in it are not heard under the new type, and
// a new impulse comes back after the new delay alone.
TEST(Reverb, AnotherTypeStartsFromAnEmptyLine) {
    host::Reverb rv;
    rv.setType(0);  // 441 samples
    rv.setParam(0, 127);
    rv.setSwitch(false, true);
    std::vector<int32_t> send(2 * 600, 0), out(2 * 600, 0);
    send[0] = 1000;
    rv.process(send.data(), out.data(), 600);  // the first echo is out, the line holds more
    EXPECT_EQ(out[2 * 441], 1000);
    rv.setType(1);  // 882 samples
    std::fill(send.begin(), send.end(), 0);
    send[2 * 10 + 1] = 700;
    const auto heard = echoesHeard(rv, send, 3);
    // The impulse on the right comes back after 882 samples, its feedback on the left after
    // 882 more (at 127/128: 700 * 127 >> 7 = 694).
    const std::vector<std::pair<int, int32_t>> expected = {{2 * 892 + 1, 700}, {2 * 1774, 694}};
    EXPECT_EQ(heard, expected);
}

// A reset is a new effect: off, dry on, wet off, unity volumes, no feedback, and nothing left
// of the echoes the line held.
TEST(Reverb, ResetForgetsSettingsAndEchoes) {
    host::Reverb rv;
    rv.setType(5);
    rv.setParam(100, 127);
    rv.setVolume(-0x800, 0x400);
    rv.setSwitch(false, true);
    std::vector<int32_t> send(2 * 4096, 0), out(2 * 4096, 0);
    send[0] = 1000;
    send[1] = -1000;
    rv.process(send.data(), out.data(), 4096);
    rv.reset();
    EXPECT_EQ(rv.type(), -1);
    EXPECT_TRUE(rv.dry());
    EXPECT_FALSE(rv.wet());
    EXPECT_EQ(rv.delaySamples(), 441);
    rv.setType(0);  // 441 samples, feedback 0
    rv.setSwitch(false, true);
    std::fill(send.begin(), send.end(), 0);
    send[2 * 3] = 900;
    const auto heard = echoesHeard(rv, send, 4);
    const std::vector<std::pair<int, int32_t>> expected = {{2 * 444, 900}};
    EXPECT_EQ(heard, expected);
}

TEST(VoiceCore, FullMixWithFeedbackStaysBounded) {
    // 32 loud voices into the effect at full feedback: sums saturate, nothing overflows.
    host::VoiceCore core;
    std::vector<uint8_t> wave(32, 0x77);
    wave[0] = wave[16] = 0x00;
    wave[1] = host::kAdpcmFlagLoopStart;
    wave[17] = host::kAdpcmFlagEnd | host::kAdpcmFlagRepeat;
    for (int v = 0; v < host::VoiceCore::kVoices; ++v) {
        core.setWave(v, wave.data(), 32, true);
        core.setAdsr(v, audiotest::kAdsr1, audiotest::kAdsr2);
        core.setVolume(v, 0x1000, -0x1000, 0x1000, 0x1000);
        core.keyOn(v);
    }
    core.reverb().setType(0);
    core.reverb().setParam(0, 127);
    core.reverb().setVolume(0x1000, 0x1000);
    core.reverb().setSwitch(true, true);
    std::vector<int32_t> buf(2 * 4096);
    for (int g = 0; g < 20; ++g) {
        std::fill(buf.begin(), buf.end(), 0);
        core.render(buf.data(), 4096);
    }
    EXPECT_GT(buf[0], 32767);
    EXPECT_LT(buf[0], 1 << 24);
}

TEST(VoiceCore, LoopStartsAtTheFlaggedBlock) {
    // Intro block of 4096s, then a loop of 8192s and 12288s: with the loop honoured the voice
    // plays intro, then the loop for ever; without, it ends after the loop's end block.
    std::vector<uint8_t> wave(48);
    for (int b = 0; b < 3; ++b) {
        wave[16 * b] = 0x00;
        std::fill(wave.begin() + 16 * b + 2, wave.begin() + 16 * b + 16,
                  static_cast<uint8_t>(0x11 * (b + 1)));
    }
    wave[17] = host::kAdpcmFlagLoopStart;
    wave[33] = host::kAdpcmFlagEnd | host::kAdpcmFlagRepeat;
    for (bool loop : {true, false}) {
        host::VoiceCore core;
        core.setWave(0, wave.data(), 48, loop);
        core.setAdsr(0, audiotest::kAdsr1, audiotest::kAdsr2);
        core.keyOn(0);
        const auto left = renderLeft(core, 200);
        EXPECT_EQ(left[27], 4095);
        EXPECT_EQ(left[28], 8191);
        EXPECT_EQ(left[56], 12287);
        EXPECT_EQ(left[84], loop ? 8191 : 0);
        EXPECT_EQ(left[112], loop ? 12287 : 0);
        EXPECT_EQ(left[196], loop ? 8191 : 0);
        EXPECT_EQ(core.sounding(0), loop);
    }
}

// Voices of varied samples at one sample a frame, panned apart (one side inverted), mixed in
// renders of odd lengths: each output is the sum over the voices of the sample times the
// envelope's level (>> 15) times the side's volume (>> 12).
namespace {

// `frames` frames of the core's mix, rendered in calls of the given lengths and then the rest.
std::vector<int32_t> renderInCalls(host::VoiceCore& core, int frames,
                                   std::initializer_list<int> calls) {
    std::vector<int32_t> out(2 * size_t(frames), 0);
    int at = 0;
    for (int n : calls) {
        core.render(out.data() + 2 * at, n);
        at += n;
    }
    core.render(out.data() + 2 * at, frames - at);
    return out;
}

}  // namespace

TEST(VoiceCore, EverySampleIsMixedByItsVoicesVolumes) {
    constexpr int kFrames = 600;
    struct Setup {
        int voice, left, right;
    };
    const Setup setups[] = {{0, 0x1000, 0x0400}, {5, 0x0123, 0x0fff}, {9, 0x0800, -0x0300}};
    std::vector<std::vector<int16_t>> data;
    for (int k = 0; k < 3; ++k) {
        std::vector<int16_t> d(kFrames + 2);
        for (int i = 0; i < kFrames + 2; ++i)
            d[size_t(i)] = int16_t((i * 7919 + k * 104729) % 60001 - 30000);
        data.push_back(d);
    }
    host::VoiceCore core;
    for (int k = 0; k < 3; ++k) {
        const Setup& s = setups[k];
        core.setPcm(s.voice, data[size_t(k)].data(), kFrames + 2, -1);
        core.setAdsr(s.voice, audiotest::kAdsr1, audiotest::kAdsr2);
        core.setVolume(s.voice, s.left, s.right, 0, 0);
        core.keyOn(s.voice);
    }
    const std::vector<int32_t> out =
        renderInCalls(core, kFrames, {1, 2, 3, 5, 7, 13, 64, 4, 9, 100, 255});
    host::AdsrEnvelope env;
    env.setWords(audiotest::kAdsr1, audiotest::kAdsr2);
    env.keyOn();
    for (int i = 0; i < kFrames; ++i) {
        const int level = env.tick();
        int32_t left = 0, right = 0;
        for (int k = 0; k < 3; ++k) {
            const int s = (data[size_t(k)][size_t(i)] * level) >> 15;
            left += (s * setups[k].left) >> 12;
            right += (s * setups[k].right) >> 12;
        }
        ASSERT_EQ(out[size_t(2 * i)], left) << i;
        ASSERT_EQ(out[size_t(2 * i + 1)], right) << i;
    }
}

// Voices with one side or both of their dry and effect volumes zero, under each switch of the
// effect: every output is the dry mix plus the delay line fed by the effect sends, frame by
// frame (line cell = send + crossed feedback, clamped to 24 bits; output += delayed * volume).
TEST(VoiceCore, ZeroVolumesAndSendsMixAsTheRuleGivesThem) {
    constexpr int kFrames = 1400;
    struct Setup {
        int voice, left, right, effLeft, effRight;
    };
    const Setup setups[] = {{0, 0, 0x0400, 0x0800, 0},
                            {5, 0x0123, 0, 0, 0x0fff},
                            {9, 0, 0, 0, 0},
                            {12, 0x0800, -0x0300, 0, 0},
                            {20, 0, 0, -0x0700, 0x0200}};
    constexpr int kVoices = 5;
    struct Switch {
        bool dry, wet;
        int sends;  // bit k: setup k keeps its effect volumes
    };
    for (const Switch sw :
         {Switch{true, true, 0x1F}, Switch{false, true, 0x1F}, Switch{true, false, 0x1F},
          Switch{true, true, 0}, Switch{true, true, 0x02}}) {
        SCOPED_TRACE(testing::Message() << sw.dry << sw.wet << sw.sends);
        std::vector<std::vector<int16_t>> data;
        for (int k = 0; k < kVoices; ++k) {
            std::vector<int16_t> d(kFrames + 2);
            for (int i = 0; i < kFrames + 2; ++i)
                d[size_t(i)] = int16_t((i * 7919 + k * 104729) % 60001 - 30000);
            data.push_back(d);
        }
        host::VoiceCore core;
        core.reverb().setType(0);
        core.reverb().setParam(0, 100);
        core.reverb().setVolume(0x0C00, -0x0900);
        core.reverb().setSwitch(sw.dry, sw.wet);
        const int delay = core.reverb().delaySamples();
        for (int k = 0; k < kVoices; ++k) {
            const Setup& s = setups[k];
            core.setPcm(s.voice, data[size_t(k)].data(), kFrames + 2, -1);
            core.setAdsr(s.voice, audiotest::kAdsr1, audiotest::kAdsr2);
            const bool sends = (sw.sends >> k) & 1;
            core.setVolume(s.voice, s.left, s.right, sends ? s.effLeft : 0, sends ? s.effRight : 0);
            core.keyOn(s.voice);
        }
        const std::vector<int32_t> out =
            renderInCalls(core, kFrames, {1, 2, 3, 5, 7, 13, 64, 4, 9, 100, 255, 256, 300});
        host::AdsrEnvelope env;
        env.setWords(audiotest::kAdsr1, audiotest::kAdsr2);
        env.keyOn();
        std::vector<int32_t> line(2 * size_t(delay), 0);
        for (int i = 0; i < kFrames; ++i) {
            const int level = env.tick();
            int32_t left = 0, right = 0, sendLeft = 0, sendRight = 0;
            for (int k = 0; k < kVoices; ++k) {
                const int s = (data[size_t(k)][size_t(i)] * level) >> 15;
                left += (s * setups[k].left) >> 12;
                right += (s * setups[k].right) >> 12;
                if ((sw.sends >> k) & 1) {
                    sendLeft += (s * setups[k].effLeft) >> 12;
                    sendRight += (s * setups[k].effRight) >> 12;
                }
            }
            if (!sw.dry)
                left = right = 0;
            if (sw.wet) {
                int32_t* cell = &line[2 * size_t(i % delay)];
                const int32_t dl = cell[0], dr = cell[1];
                cell[0] = std::clamp(sendLeft + ((dr * 100) >> 7), -0x7FFFFF, 0x7FFFFF);
                cell[1] = std::clamp(sendRight + ((dl * 100) >> 7), -0x7FFFFF, 0x7FFFFF);
                left += (dl * 0x0C00) >> 12;
                right += (dr * -0x0900) >> 12;
            }
            ASSERT_EQ(out[size_t(2 * i)], left) << i;
            ASSERT_EQ(out[size_t(2 * i + 1)], right) << i;
        }
    }
}

// Voices whose envelope holds, at pitches that step over zero, one or more input samples per
// output sample (and the same pitch after a change), rendered in calls of many lengths: every
// output is the interpolation of its sample pair, as the rule gives it sample by sample, and
// after every call the voice sounds as long as the rule's; one-shot waves (PCM and ADPCM) stop
// where they end, in any call, and looping ones go on.
TEST(VoiceCore, HeldVoicesInterpolateTheirSamplesAtAnyPitch) {
    using Curve = host::AdsrEnvelope::Curve;
    constexpr uint32_t kHeld = 0x3000u << 15;
    auto holdingEnvelope = [](host::AdsrEnvelope& env) {
        env.setCurves(0xF, Curve::Direct, Curve::Direct, Curve::Direct, Curve::LinearDecrease);
        env.setRates(0xF, host::AdsrEnvelope::kRawMax, kHeld, kHeld, 1);
    };
    // An ADPCM wave of 9 blocks (the last with the end flag) and its samples.
    std::vector<uint8_t> adpcm(9 * 16);
    uint32_t seed = 5;
    for (uint8_t& b : adpcm) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    std::vector<int> adpcmSamples;
    AdpcmDecoder dec;
    for (int k = 0; k < 9; ++k) {
        adpcm[size_t(16 * k)] = static_cast<uint8_t>((k % 5) << 4 | 6);
        adpcm[size_t(16 * k + 1)] = k == 8 ? host::kAdpcmFlagEnd : 0;
        int16_t out[28];
        dec.decodeBlock(&adpcm[size_t(16 * k)], out);
        adpcmSamples.insert(adpcmSamples.end(), out, out + 28);
    }
    std::vector<int16_t> pcm(301);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t((int(i) * 7919) % 60001 - 30000);
    struct Case {
        int pitch, pitchLater;  // the pitch from frame 700 on
        int kind;               // 0 PCM once, 1 PCM looping from 40, 2 ADPCM once
    };
    const Case cases[] = {{3444, 3444, 0},     {2733, 2733, 1}, {4096, 4096, 0}, {1, 1, 1},
                          {0x4000, 0x4000, 1}, {6000, 6000, 2}, {2298, 4871, 2}, {0, 3068, 1},
                          {4097, 2047, 0},     {4095, 4095, 0}, {5000, 5000, 0}};
    constexpr int kFrames = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << " kind " << c.kind);
        // The rule, sample by sample: each output and whether the voice sounds after it.
        std::vector<int> wave =
            c.kind == 2 ? adpcmSamples : std::vector<int>(pcm.begin(), pcm.end());
        size_t pos = 0;
        bool ended = false;
        auto fetch = [&](int& sample) {
            if (ended)
                return false;
            sample = wave[pos];
            if (++pos >= wave.size()) {
                if (c.kind == 1)
                    pos = 40;
                else
                    ended = true;
            }
            return true;
        };
        host::AdsrEnvelope env;
        holdingEnvelope(env);
        env.keyOn();
        int s0 = 0, s1 = 0;
        bool valid0 = fetch(s0), valid1 = valid0 && fetch(s1), on = valid0;
        if (!valid1)
            s1 = 0;
        uint32_t frac = 0;
        std::vector<int32_t> expected(2 * kFrames, 0);
        std::vector<bool> soundsAfter(kFrames);
        for (int i = 0; i < kFrames; ++i) {
            if (on) {
                const int level = env.tick();
                const int scaled = ((s0 + (((s1 - s0) * int(frac)) >> 12)) * level) >> 15;
                expected[size_t(2 * i)] = (scaled * 0x1000) >> 12;
                expected[size_t(2 * i + 1)] = (scaled * 0x0800) >> 12;
                frac += uint32_t(i >= 700 ? c.pitchLater : c.pitch);
                while (frac >= 4096 && on) {
                    frac -= 4096;
                    s0 = s1;
                    valid0 = valid1;
                    if (!valid0) {
                        on = false;
                        break;
                    }
                    valid1 = fetch(s1);
                    if (!valid1)
                        s1 = 0;
                }
            }
            soundsAfter[size_t(i)] = on;
        }
        if (c.kind != 1 && c.pitch > 1) {
            EXPECT_FALSE(on);  // the one-shot waves end inside the frames
        }

        // Calls of 1 to 246 frames, or of one frame each (a wave's last sample then often
        // comes at the end of a call), one call ending at frame 700.
        for (bool single : {false, true}) {
            SCOPED_TRACE(single ? "calls of one frame" : "calls of many lengths");
            host::VoiceCore core;
            if (c.kind == 2)
                core.setWave(3, adpcm.data(), int(adpcm.size()), false);
            else
                core.setPcm(3, pcm.data(), int(pcm.size()), c.kind == 1 ? 40 : -1);
            holdingEnvelope(core.envelope(3));
            core.setPitch(3, c.pitch);
            core.setVolume(3, 0x1000, 0x0800, 0, 0);
            core.keyOn(3);
            std::vector<int32_t> out(2 * kFrames, 0);
            int at = 0;
            for (int i = 0; at < kFrames; ++i) {
                int n = single || i % 4 == 0 ? 1 : (i * 37 + 1) % 97 + (i % 3 == 0 ? 0 : 150);
                n = std::min(n, (at < 700 ? 700 : kFrames) - at);
                core.render(out.data() + 2 * at, n);
                at += n;
                ASSERT_EQ(core.sounding(3), soundsAfter[size_t(at - 1)])
                    << "after frame " << at - 1;
                if (at == 700)
                    core.setPitch(3, c.pitchLater);
            }
            for (int i = 0; i < 2 * kFrames; ++i)
                ASSERT_EQ(out[size_t(i)], expected[size_t(i)]) << "frame " << i / 2;
        }
    }
}

TEST(VoiceCore, MixedSamplesClampToSixteenBits) {
    const int32_t values[] = {INT32_MIN, -40000, -32769, -32768, -32767, -1,       0,
                              1,         32766,  32767,  32768,  40000,  INT32_MAX};
    // Every length up to two groups of sixteen, one of eight and a tail, from every start of the
    // table.
    for (size_t n = 0; n <= 43; ++n) {
        for (size_t start = 0; start < std::size(values); ++start) {
            std::vector<int32_t> in(n);
            for (size_t i = 0; i < n; ++i)
                in[i] = values[(start + i) % std::size(values)];
            std::vector<int16_t> out(n + 1, 0x5A5A);
            host::saturate16(in.data(), n, out.data());
            for (size_t i = 0; i < n; ++i) {
                const int32_t want = in[i] < -32768 ? -32768 : in[i] > 32767 ? 32767 : in[i];
                ASSERT_EQ(out[i], want) << "n " << n << " start " << start << " at " << i;
            }
            EXPECT_EQ(out[n], 0x5A5A) << "n " << n;  // nothing past the end
        }
    }
}

TEST(VoiceCore, AddedSamplesSumLaneByLane) {
    for (size_t n = 0; n <= 27; ++n) {
        std::vector<int32_t> src(n), dst(n + 1, 0x5A5A5A), want(n);
        for (size_t i = 0; i < n; ++i) {
            src[i] = int32_t(i * 2654435761u % 2000001) - 1000000;
            dst[i] = int32_t(i * 40503u % 3000001) - 1500000;
            want[i] = dst[i] + src[i];
        }
        host::addSamples(src.data(), n, dst.data());
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst[i], want[i]) << "n " << n << " at " << i;
        EXPECT_EQ(dst[n], 0x5A5A5A) << "n " << n;  // nothing past the end
    }
}
