/*
 * Drives the ADXT player from memory and from AFS partitions, mostly into a sink whose samples the
 * test pulls by hand. adxf_ExecServer moves a stream from status to status, while pulling from the
 * sink consumes the sound, so the tests alternate the two to reach each state. The last test swaps
 * the sink for the real mixer and runs the player on a scheduled guest thread.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/kernel/Kernel.h"
#include "platform/kit/AdxPlayer.h"
#include "platform/kit/KitAudioSink.h"
#include "platform/kit/tests/KitTestSupport.h"
#include "tools/kitbuilders/KitBuilders.h"

namespace {

// Samples are interleaved. The channel number shifts the phase, so swapped or merged channels
// would not compare equal.
std::vector<int16_t> tone(uint32_t frames, int channels) {
    std::vector<int16_t> pcm(size_t(frames) * channels);
    for (uint32_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i) * channels + c] = int16_t(8000 * std::sin(0.03 * i + c));
    }
    return pcm;
}

// A sink the test pulls by hand.
class TestSink : public host::KitAudioSink {
  public:
    struct Stream {
        int rate, channels;
        Pull pull;
        float volume = 1, pan = 0;
        bool open = true;
    };
    int open(int rate, int channels, Pull pull) override {
        // Ids start at 1 because last is raised first; the tests reach the first stream as
        // streams[1].
        streams[++last] = Stream{rate, channels, std::move(pull)};
        return last;
    }
    // The entry stays in the map, so a test can still see that its stream was closed.
    void close(int id) override { streams[id].open = false; }
    void setVolume(int id, float v) override { streams[id].volume = v; }
    void setPan(int id, float p) override { streams[id].pan = p; }
    // Pulls up to `frames` frames of the last stream opened.
    std::vector<int16_t> take(size_t frames) {
        Stream& s = streams[last];
        std::vector<int16_t> out(frames * size_t(s.channels));
        // pull returns the frames it delivered. Cutting the buffer to that count lets callers see
        // a dry or ended stream as a short result.
        out.resize(s.pull(out.data(), frames) * size_t(s.channels));
        return out;
    }
    // A map keeps references to its elements valid when more streams are added.
    std::map<int, Stream> streams;
    int last = 0;
};

class AdxPlayerTest : public KitMedia {
  protected:
    void SetUp() override {
        KitMedia::SetUp();
        // The sink is in place before the player starts, and TearDown takes it away only after
        // adxt_Finish.
        host::setKitAudioSink(&sink_);
        adxt_Init();
        work_.resize(size_t(adxt_CalcWorkSize(2, 2, 44100)));
    }
    void TearDown() override {
        adxt_Finish();
        host::setKitAudioSink(nullptr);
        KitMedia::TearDown();
    }
    // Each handle gets the same work buffer, so handles made here should not play at the same
    // time. The AFS test creates its second one after the first has played out.
    ADXT create(int ch = 2) { return adxt_Create(ch, work_.data(), int32_t(work_.size())); }
    // Runs the server until the status leaves `from` (at most a few steps); returns it.
    int32_t stepUntilNot(ADXT h, int32_t from) {
        // Returns without a step when the status is already another one. The cap makes a stuck
        // player fail an expectation and not hang the test.
        for (int i = 0; i < 50 && adxt_GetStat(h) == from; ++i)
            adxf_ExecServer();
        return adxt_GetStat(h);
    }
    TestSink sink_;
    std::vector<uint8_t> work_;
};

TEST_F(AdxPlayerTest, WorkSizesAndCreation) {
    // These exact figures pin the size formula that callers use to allocate their buffers.
    EXPECT_EQ(adxt_CalcWorkSize(2, 2, 44100), 184804);
    EXPECT_EQ(adxt_CalcWorkSize(1, 2, 22050), 55588);
    // One byte below the minimum is refused, as are three channels and a null buffer.
    EXPECT_EQ(adxt_Create(2, work_.data(), adxt_MinWorkSize(2) - 1), nullptr);
    EXPECT_EQ(adxt_Create(3, work_.data(), int32_t(work_.size())), nullptr);
    EXPECT_EQ(adxt_Create(1, nullptr, 100000), nullptr);
    ADXT h = create();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(adxt_GetStat(h), ADXT_STAT_STOP);
}

TEST_F(AdxPlayerTest, MemoryStreamGoesThroughPreparingPlayingAndEnd) {
    const kitbuild::AdxEncoded e = kitbuild::encodeAdx(tone(3000, 2), 2, 44100);
    ADXT h = create();
    ASSERT_EQ(adxt_StartMem(h, e.file.data(), int32_t(e.file.size())), 0);
    EXPECT_EQ(adxt_GetStat(h), ADXT_STAT_DECINFO);
    EXPECT_EQ(stepUntilNot(h, ADXT_STAT_DECINFO), ADXT_STAT_PREP);
    EXPECT_EQ(stepUntilNot(h, ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    ASSERT_EQ(sink_.streams.size(), 1u);
    EXPECT_EQ(sink_.streams[1].rate, 44100);
    EXPECT_EQ(sink_.streams[1].channels, 2);
    // The two pulls ask for 6000 frames of a 3000-frame sound, so the second returns 2000.
    std::vector<int16_t> got = sink_.take(1000);
    const std::vector<int16_t> rest = sink_.take(5000);  // short: the stream ends
    got.insert(got.end(), rest.begin(), rest.end());
    // Compared with the encoder's own decoded samples, since ADX is lossy and the original tone
    // would not match.
    EXPECT_EQ(got, e.decoded);
    EXPECT_EQ(adxt_GetDecNumSmpl(h), 3000);
    // The end takes two statuses: decoding is over first, then playback, and by then the sink
    // stream is closed.
    EXPECT_EQ(stepUntilNot(h, ADXT_STAT_PLAYING), ADXT_STAT_DECEND);
    EXPECT_EQ(stepUntilNot(h, ADXT_STAT_DECEND), ADXT_STAT_PLAYEND);
    EXPECT_FALSE(sink_.streams[1].open);
    EXPECT_EQ(adxt_GetErrCode(h), ADXT_ERR_OK);
}

TEST_F(AdxPlayerTest, AfsStreamRefillsAndLoops) {
    const kitbuild::AdxEncoded plain = kitbuild::encodeAdx(tone(20000, 1), 1, 22050);
    // The loop runs from frame 1024 to frame 5000, which leaves the last 1000 frames unplayed
    // while it repeats.
    const kitbuild::AdxEncoded looped = kitbuild::encodeAdx(tone(6000, 2), 2, 44100, 1024, 5000);
    put("STREAM.AFS", kitbuild::buildAfs({{"a", plain.file}, {"b", looped.file}}));
    std::vector<uint8_t> info(size_t(adxf_PartitionInfoSize(2)));
    ASSERT_EQ(adxf_LoadPartition(1, "STREAM.AFS", info.data(), 2), 0);
    adxf_ExecServer();

    ADXT mono = create(1);
    ASSERT_EQ(adxt_SetReloadSct(mono, 1), 0);
    ASSERT_EQ(adxt_StartAfs(mono, 1, 0), 0);
    EXPECT_EQ(stepUntilNot(mono, ADXT_STAT_DECINFO), ADXT_STAT_PREP);
    EXPECT_EQ(stepUntilNot(mono, ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    // Pull faster than one sector a step refills: the player runs dry and goes on where it
    // stopped, so the samples still come out whole and in order.
    std::vector<int16_t> got;
    int shortPulls = 0;
    // The limit of 200 rounds ends the loop if the stream never leaves the playing status.
    for (int i = 0; i < 200 && adxt_GetStat(mono) == ADXT_STAT_PLAYING; ++i) {
        const std::vector<int16_t> part = sink_.take(8000);
        shortPulls += part.size() < 8000 ? 1 : 0;
        got.insert(got.end(), part.begin(), part.end());
        adxf_ExecServer();
    }
    EXPECT_EQ(got, plain.decoded);
    // 20000 frames in pulls of 8000 would give just one short pull, the last. More than two prove
    // that the player really ran dry midway.
    EXPECT_GT(shortPulls, 2);
    EXPECT_EQ(stepUntilNot(mono, ADXT_STAT_DECEND), ADXT_STAT_PLAYEND);

    ADXT stereo = create(2);
    ASSERT_EQ(adxt_StartAfs(stereo, 1, 1), 0);
    stepUntilNot(stereo, ADXT_STAT_DECINFO);
    ASSERT_EQ(stepUntilNot(stereo, ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    // The first pass ends at frame 5000 and each repeat adds 3976, so the jumps back come at 5000
    // and 8976. The next would be at 12952, beyond the 12000 pulled, hence two loops.
    const std::vector<int16_t> loopOut = sink_.take(12000);
    ASSERT_EQ(loopOut.size(), 24000u);
    EXPECT_EQ(adxt_GetNumLoops(stereo), 2);
    // Frame 5000 of the output must be frame 1024 of the sound; the factor 2 skips both channels.
    EXPECT_EQ(loopOut[2 * 5000], looped.decoded[2 * 1024]);
    // A looping stream does not end by itself, so it still plays after another step and has to be
    // stopped.
    adxf_ExecServer();
    EXPECT_EQ(adxt_GetStat(stereo), ADXT_STAT_PLAYING);
    EXPECT_EQ(adxt_Stop(stereo), 0);
    EXPECT_EQ(adxt_GetStat(stereo), ADXT_STAT_STOP);
    EXPECT_FALSE(sink_.streams[sink_.last].open);
}

TEST_F(AdxPlayerTest, BadStreamsEndInTheErrorStatus) {
    const kitbuild::AdxEncoded stereo = kitbuild::encodeAdx(tone(500, 2), 2, 44100);
    kitbuild::Bytes junk(4096, 0x11);
    // The handle takes one channel at most and is used for each case in turn, so a start must also
    // work after an error.
    ADXT h = create(1);
    struct Case {
        const void* data;
        int32_t size;
        int32_t error;
    };
    const Case cases[] = {
        {junk.data(), int32_t(junk.size()), ADXT_ERR_DATA},
        {stereo.file.data(), int32_t(stereo.file.size()), ADXT_ERR_DATA},  // 2 channels > 1
        {stereo.file.data(), 200, ADXT_ERR_DATA},  // the stream is cut short
    };
    for (const Case& c : cases) {
        ASSERT_EQ(adxt_StartMem(h, c.data, c.size), 0);
        EXPECT_EQ(stepUntilNot(h, ADXT_STAT_DECINFO), ADXT_STAT_ERROR);
        EXPECT_EQ(adxt_GetErrCode(h), c.error);
    }
    // The start itself returns 0, and the failure shows in the status at once, without a server
    // step.
    ASSERT_EQ(adxt_StartAfs(h, 7, 0), 0);  // no such partition
    EXPECT_EQ(adxt_GetStat(h), ADXT_STAT_ERROR);
    EXPECT_EQ(adxt_GetErrCode(h), ADXT_ERR_FILE);
    EXPECT_EQ(adxt_StartMem2(h, junk.data()), ADXT_ERR_PARAM);  // host memory has no bound
    EXPECT_EQ(adxt_StartMem(nullptr, junk.data(), 10), ADXT_ERR_PARAM);
    // None of the failed starts may have opened a stream in the sink.
    EXPECT_TRUE(sink_.streams.empty());
}

TEST_F(AdxPlayerTest, LevelInTenthsOfADecibelAndPan) {
    const kitbuild::AdxEncoded e = kitbuild::encodeAdx(tone(500, 1), 1, 22050);
    ADXT h = create(1);
    EXPECT_EQ(adxt_SetOutVol(h, 50), 0);
    EXPECT_EQ(adxt_GetOutVol(h), 0);  // limited to 0..-960
    // Set before the start, so this also checks that level and pan carry over to the stream opened
    // later.
    adxt_SetOutVol(h, -200);
    adxt_SetOutPan(h, 0, -15);
    EXPECT_EQ(adxt_SetOutPan(h, 0, 16), ADXT_ERR_PARAM);
    adxt_StartMem(h, e.file.data(), int32_t(e.file.size()));
    stepUntilNot(h, ADXT_STAT_DECINFO);
    ASSERT_EQ(stepUntilNot(h, ADXT_STAT_PREP), ADXT_STAT_PLAYING);
    TestSink::Stream& s = sink_.streams[sink_.last];
    // -200 tenths are -20 dB, and 10 to the power of -20/20 is 0.1.
    EXPECT_NEAR(s.volume, 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(s.pan, -1.0f);
    // The level is limited to -960, and that floor counts as silence: the gain must be exactly 0,
    // not the 0.000016 that -96 dB works out to.
    adxt_SetOutVol(h, -2000);
    EXPECT_EQ(adxt_GetOutVol(h), -960);
    EXPECT_EQ(s.volume, 0.0f);
    adxt_SetOutPan(h, 0, ADXT_PAN_AUTO);
    EXPECT_EQ(s.pan, 0.0f);
}

TEST_F(AdxPlayerTest, PlaysThroughTheMixerFromAGuestThread) {
    // Without the test sink the sound goes to the host mixer, whose counters are reset so that
    // they cover this test alone.
    host::setKitAudioSink(nullptr);
    host::resetAudio();
    const kitbuild::AdxEncoded e = kitbuild::encodeAdx(tone(4410, 2), 2, 44100);
    put("BGM.AFS", kitbuild::buildAfs({{"bgm", e.file}}));
    std::vector<int32_t> seen;
    // The player runs on a guest thread because the delay below suspends the caller while the
    // scheduler goes on. The body captures locals by reference, so runScheduler has to finish
    // before the test returns.
    host::startGuestThread(
        "sound",
        [&] {
            std::vector<uint8_t> info(size_t(adxf_PartitionInfoSize(1)));
            adxf_LoadPartition(1, "BGM.AFS", info.data(), 1);
            // One step loads the partition, which must be done before a stream can start from it.
            adxf_ExecServer();
            ADXT h = create(2);
            adxt_StartAfs(h, 1, 0);
            // 120 rounds of 16683 microseconds are about two seconds, ample for a tenth of a
            // second of sound and still a bound if playback never ends.
            for (int frame = 0; frame < 120; ++frame) {
                adxf_ExecServer();
                const int32_t s = adxt_GetStat(h);
                // Only changes are recorded. The first look comes after a server step, so the
                // expected list starts at ADXT_STAT_PREP.
                if (seen.empty() || seen.back() != s)
                    seen.push_back(s);
                if (s == ADXT_STAT_PLAYEND)
                    break;
                sceKernelDelayThread(16683);
            }
            return 0;
        },
        32);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // A tenth of a second of sound plays out over a handful of frames.
    EXPECT_EQ(seen, (std::vector<int32_t>{ADXT_STAT_PREP, ADXT_STAT_PLAYING, ADXT_STAT_DECEND,
                                          ADXT_STAT_PLAYEND}));
    // A lower bound: the 4410 frames of the sound must all have been mixed, and more are allowed.
    EXPECT_GE(host::audioFramesMixed(), 4410u);
    host::resetAudio();
}

}  // namespace
