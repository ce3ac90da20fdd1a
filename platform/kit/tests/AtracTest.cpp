/*
 * Covers ATRAC3plus from header to playback: parsing the AT3 file, decoding single frames, and the
 * ADXATR player on top of both. The player tests have no audio device; a fake sink keeps the pull
 * callback and the test asks it for samples. Player status moves on when adxf_ExecServer runs, so
 * the tests alternate server ticks with pulls and check each state on the way. All good frames are
 * silence, so playback is judged by sample counts, not by sound.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/AtracPlayer.h"
#include "platform/kit/AtracStream.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/tests/KitTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

using kitbuild::Bytes;
constexpr uint16_t kFrameBytes = 0x180;

// No ATRAC3plus encoder is at hand, so the tests use frames of the one kind that can be
// written by hand: a start bit, a channel unit of the stream's type holding no coded units
// (all its fields zero) and the terminator. Where that unit ends is found by trying each
// length with the codec itself; the frame decodes to 2048 samples of silence per channel.
Bytes silentFrame(int channels) {
    // Starts from all ones and clears one more bit each round, so the shortest unit the codec
    // accepts wins. A fresh decoder per round keeps a failed try from affecting the next.
    for (int zeros = 0; zeros < 400; ++zeros) {
        Bytes f(kFrameBytes, 0xFF);  // ones after the unit: the terminator
        // The start bit, then the unit type in two bits: 0 for mono, 1 for stereo.
        const std::vector<int> head = {0, 0, channels == 1 ? 0 : 1};
        // Bits count from the top of each byte. For stereo with zeros = 5, bit 2 stays set and the
        // rest of the first byte is cleared, giving 0x20.
        for (size_t i = 0; i < head.size() + size_t(zeros); ++i) {
            if (i >= head.size() || head[i] == 0)
                f[i / 8] &= uint8_t(~(0x80 >> (i % 8)));
        }
        const Bytes file = kitbuild::buildAt3(channels, 44100, kFrameBytes, f, 2048);
        kit::AtracHeader h;
        kit::AtracDecoder d;
        std::vector<int16_t> out;
        if (kit::parseAtracHeader(file.data(), file.size(), h) && d.open(h) &&
            d.decodeFrame(file.data() + h.dataOffset, out))
            return f;
    }
    // Empty means that none of the 400 lengths decoded.
    return {};
}

// A bad frame has the normal size, so the frames after it stay aligned. The default of -1 matches
// no index.
Bytes frames(int channels, int count, int badAt = -1) {
    const Bytes one = silentFrame(channels);
    Bytes all;
    for (int i = 0; i < count; ++i) {
        if (i == badAt)
            all.insert(all.end(), kFrameBytes, 0x5A);
        else
            all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

TEST(AtracStream, HeaderFieldsAndRefusals) {
    // The frames are zeros because this test reads only the header: 5000 samples, 184 to skip, and
    // a loop from 1000 to 3999.
    const Bytes f =
        kitbuild::buildAt3(2, 44100, kFrameBytes, Bytes(kFrameBytes * 3, 0), 5000, 184, 1000, 3999);
    kit::AtracHeader h;
    ASSERT_TRUE(kit::parseAtracHeader(f.data(), f.size(), h));
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.sampleRate, 44100u);
    EXPECT_EQ(h.blockAlign, kFrameBytes);
    EXPECT_EQ(h.frameCount(), 3u);
    EXPECT_EQ(h.totalSamples, 5000u);
    EXPECT_EQ(h.skipSamples, 184u);
    EXPECT_TRUE(h.loop);
    EXPECT_EQ(h.loopStart, 1000u);
    EXPECT_EQ(h.loopEnd, 3999u);
    EXPECT_EQ(h.streamBytes(), f.size());

    struct Bad {
        const char* what;
        size_t at;
        uint8_t value;
    };
    // The fmt body follows 12 bytes of RIFF header and 8 of chunk header; its own size field is at
    // 16.
    const size_t fmtBody = 20;
    for (const Bad b : {Bad{"riff", 0, 'X'}, Bad{"wave", 8, 'X'}, Bad{"tag", fmtBody, 0x01},
                        Bad{"codec id", fmtBody + 24, 0x00}, Bad{"channels", fmtBody + 2, 9},
                        Bad{"frame size", fmtBody + 12, 0}, Bad{"fmt size", 16, 0xFF}}) {
        Bytes bad = f;
        bad[b.at] = b.value;
        // The frame size 0x0180 is little-endian, so clearing the low byte alone would leave 256,
        // a nonzero size.
        if (b.at == fmtBody + 12)
            bad[b.at + 1] = 0;
        EXPECT_FALSE(kit::parseAtracHeader(bad.data(), bad.size(), h)) << b.what;
    }
    EXPECT_FALSE(kit::parseAtracHeader(f.data(), 40, h));
}

TEST(AtracStream, CodecDecodesFramesAndRejectsJunk) {
    for (const int ch : {1, 2}) {
        const Bytes f = kitbuild::buildAt3(ch, 44100, kFrameBytes, frames(ch, 2), 4096);
        kit::AtracHeader h;
        ASSERT_TRUE(kit::parseAtracHeader(f.data(), f.size(), h));
        kit::AtracDecoder d;
        ASSERT_TRUE(d.open(h));
        std::vector<int16_t> out;
        ASSERT_TRUE(d.decodeFrame(f.data() + h.dataOffset, out));
        EXPECT_EQ(out.size(), 2048u * ch);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0), std::ptrdiff_t(out.size()));
        // A full-length frame, so the refusal has to come from its contents.
        const Bytes junk(kFrameBytes, 0x5A);
        EXPECT_FALSE(d.decodeFrame(junk.data(), out));
    }
}

// Runs one player handle against a fake sink. The sink is installed before the player library
// starts and taken out after it finishes, because closing a stream may still call it and it is
// destroyed with the fixture.
class AtracPlayerTest : public KitMedia {
  protected:
    class Sink : public host::KitAudioSink {
      public:
        int open(int rate, int ch, Pull p) override {
            rate_ = rate, channels = ch, pull = std::move(p), opened = true;
            return 1;
        }
        void close(int) override { opened = false; }
        void setVolume(int, float v) override { volume = v; }
        void setPan(int, float) override {}
        // Plays the part of the audio device: asks for n frames and returns how many came. It
        // needs an earlier open, which supplies the callback and channel count.
        size_t take(size_t n) {
            std::vector<int16_t> buf(n * size_t(channels));
            return pull(buf.data(), n);
        }
        int rate_ = 0, channels = 0;
        Pull pull;
        bool opened = false;
        float volume = 1;
    };
    void SetUp() override {
        KitMedia::SetUp();
        host::setKitAudioSink(&sink_);
        ADXATR_Init();
        work_.resize(ADXATR_WORK_SIZE_ON_MEMORY);
        h_ = ADXATR_Create(2, work_.data(), int32_t(work_.size()), 1);
        ASSERT_NE(h_, nullptr);
    }
    void TearDown() override {
        ADXATR_Finish();
        host::setKitAudioSink(nullptr);
        KitMedia::TearDown();
    }
    // Runs at most 50 server ticks and returns the first status that differs, or the old one if
    // the player is stuck. Stopping at each change lets a test check the order of states.
    int32_t stepUntilNot(int32_t from) {
        for (int i = 0; i < 50 && ADXATR_GetStat(h_) == from; ++i)
            adxf_ExecServer();
        return ADXATR_GetStat(h_);
    }
    Sink sink_;
    std::vector<uint8_t> work_;
    ADXATR h_ = nullptr;
};

TEST_F(AtracPlayerTest, MemoryStreamPlaysToItsEnd) {
    // Three frames decode to 6144 samples per channel; 100 are skipped and 5000 play, so the last
    // 1044 must not be heard.
    const Bytes f = kitbuild::buildAt3(2, 44100, kFrameBytes, frames(2, 3), 5000, 100);
    // Volume is in tenths of a decibel: -200 is -20 dB, a factor of 10^(-20/20) = 0.1.
    ADXATR_SetOutVol(h_, -200);
    ASSERT_EQ(ADXATR_StartMem(h_, f.data(), int32_t(f.size())), 0);
    EXPECT_EQ(ADXATR_GetStat(h_), ADXT_STAT_DECINFO);
    EXPECT_EQ(stepUntilNot(ADXT_STAT_DECINFO), ADXT_STAT_PREP);
    EXPECT_EQ(stepUntilNot(ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    EXPECT_EQ(sink_.rate_, 44100);
    EXPECT_NEAR(sink_.volume, 0.1f, 1e-6);
    EXPECT_EQ(sink_.take(3000), 3000u);
    EXPECT_EQ(sink_.take(3000), 2000u);  // 5000 samples after the 100 skipped
    EXPECT_EQ(ADXATR_GetNumSmpl(h_), 5000);
    EXPECT_EQ(stepUntilNot(ADXT_STAT_PLAYING), ADXT_STAT_DECEND);
    EXPECT_EQ(stepUntilNot(ADXT_STAT_DECEND), ADXT_STAT_PLAYEND);
    EXPECT_FALSE(sink_.opened);
}

TEST_F(AtracPlayerTest, LoopsWhenSwitchedOnAndFailsOnABadFrame) {
    const Bytes looped =
        kitbuild::buildAt3(2, 44100, kFrameBytes, frames(2, 3), 6000, 0, 1000, 3999);
    ASSERT_EQ(ADXATR_SetLoopSw(h_, 1), 0);
    ADXATR_StartMem(h_, looped.data(), int32_t(looped.size()));
    stepUntilNot(ADXT_STAT_DECINFO);
    ASSERT_EQ(stepUntilNot(ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    // The stream holds only 6000 samples, so a full 20000 needs several jumps back.
    EXPECT_EQ(sink_.take(20000), 20000u);
    adxf_ExecServer();
    EXPECT_EQ(ADXATR_GetStat(h_), ADXT_STAT_PLAYING);

    const Bytes bad = kitbuild::buildAt3(2, 44100, kFrameBytes, frames(2, 3, 1), 6000);
    put("VOICE.AFS", kitbuild::buildAfs({{"v", bad}}));
    std::vector<uint8_t> info(size_t(adxf_PartitionInfoSize(1)));
    ASSERT_EQ(adxf_LoadPartition(2, "VOICE.AFS", info.data(), 1), 0);
    // The partition's table is loaded by the server, so a tick is needed before a stream can start
    // from it.
    adxf_ExecServer();
    // Restarts the handle while the looped stream is still playing, now from entry 0 of partition
    // 2.
    ASSERT_EQ(ADXATR_StartAfs(h_, 2, 0), 0);
    stepUntilNot(ADXT_STAT_DECINFO);
    ASSERT_EQ(stepUntilNot(ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    EXPECT_EQ(sink_.take(6000), 2048u);  // the second frame does not decode
    // The failed decode happens inside the sink's pull; the status is read after the next tick,
    // which also has to close the sink.
    adxf_ExecServer();
    EXPECT_EQ(ADXATR_GetStat(h_), ADXT_STAT_ERROR);
    EXPECT_EQ(ADXATR_GetErrCode(h_), ADXT_ERR_DATA);
    EXPECT_FALSE(sink_.opened);

    Bytes notAtrac(256, 0);
    ADXATR_StartMem(h_, notAtrac.data(), int32_t(notAtrac.size()));
    EXPECT_EQ(stepUntilNot(ADXT_STAT_DECINFO), ADXT_STAT_ERROR);
    EXPECT_EQ(ADXATR_Create(2, work_.data(), ADXATR_WORK_SIZE_ON_MEMORY - 1, 1), nullptr);
    EXPECT_EQ(ADXATR_Create(2, work_.data(), ADXATR_WORK_SIZE_ON_MEMORY, ADXATR_DECODER_SLOTS),
              nullptr);
}

}  // namespace
