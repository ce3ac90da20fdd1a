// Pacing, volumes and channel codes of the hardware output channels and the voice core.
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/audio/tests/AudioCapture.h"

namespace {

using AudioPacing = audiotest::AudioCaptureTest;

constexpr int code(uint32_t c) {
    return static_cast<int>(c);
}

// Time of output frame n, to the microsecond: ceil(n * 1e6 / 44100).
constexpr uint64_t kFrame1024Us = 23220;
constexpr uint64_t kFrame2048Us = 46440;
constexpr uint64_t kFrame3072Us = 69660;
constexpr uint64_t kFrame4096Us = 92880;
// Calls may cost the clock a little; a return "at" a time is within this much after it.
constexpr uint64_t kSlackUs = 60;

void expectAt(uint64_t actual, uint64_t expected, const char* what) {
    EXPECT_GE(actual, expected) << what;
    EXPECT_LE(actual, expected + kSlackUs) << what;
}

// An idle channel takes a grain at once; each further blocking output waits until the grain
// before it has played; the rest drains with time; NULL waits for the last grain.
TEST_F(AudioPacing, BlockingOutputWaitsForTheQueuedGrain) {
    std::vector<uint64_t> returned;
    int restAfterDelay = 0;
    int busy = 0;
    uint64_t drainedAt = 0;
    runGuest([&] {
        const int ch = sceAudioChReserve(0, 1024, PSP_AUDIO_FORMAT_STEREO);
        EXPECT_EQ(ch, 0);
        std::vector<int16_t> buf(2 * 1024);
        for (int g = 0; g < 4; ++g) {
            std::fill(buf.begin(), buf.end(), static_cast<int16_t>(100 * (g + 1)));
            EXPECT_EQ(sceAudioOutputBlocking(ch, 0x8000, buf.data()), 1024);
            returned.push_back(host::nowUs());
            if (g == 0) {
                busy = sceAudioOutput(ch, 0x8000, buf.data());
            }
        }
        sceKernelDelayThread(11610);  // half a grain
        restAfterDelay = sceAudioGetChannelRestLen(ch);
        EXPECT_EQ(sceAudioOutputBlocking(ch, 0x8000, nullptr), 1024);
        drainedAt = host::nowUs();
        EXPECT_EQ(sceAudioGetChannelRestLen(ch), 0);
        EXPECT_EQ(sceAudioOutput(ch, 0x8000, nullptr), 1024);  // nothing queued: at once
        sceKernelDelayThread(10000);
        return 0;
    });
    host::audioCatchUp();
    ASSERT_EQ(returned.size(), 4u);
    const uint64_t expected[] = {0, kFrame1024Us, kFrame2048Us, kFrame3072Us};
    for (int g = 0; g < 4; ++g)
        expectAt(returned[g], expected[g], "grain");
    EXPECT_EQ(busy, code(0x80260002));
    EXPECT_NEAR(restAfterDelay, 512, 4);
    expectAt(drainedAt, kFrame4096Us, "drained");
    // The grains follow each other without a gap; nothing is queued for NULL.
    ASSERT_GE(captured.size(), size_t{2 * 4200});
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(captured[2 * i], 100 * (i / 1024 + 1)) << i;
    EXPECT_EQ(captured[2 * 4100], 0);
}

TEST_F(AudioPacing, VolumesAndChannelCodes) {
    runGuest([&] {
        // The channel volume keeps a side for a negative value; the panned blocking output
        // takes none.
        struct Volume {
            int left, right, code, panned;
        };
        const Volume volumes[] = {
            {0, 0, 0, 64},
            {0xFFFF, 0xFFFF, 0, 64},
            {-1, -1, 0, code(0x8026000B)},
            {-1, 0x8000, 0, code(0x8026000B)},
            {INT_MIN, -2, 0, code(0x8026000B)},
            {0x10000, 0, code(0x8026000B), code(0x8026000B)},
            {0, 0x10000, code(0x8026000B), code(0x8026000B)},
        };
        const int ch = sceAudioChReserve(0, 64, PSP_AUDIO_FORMAT_MONO);
        std::vector<int16_t> mono(64, 1000);
        for (const Volume& v : volumes) {
            EXPECT_EQ(sceAudioChangeChannelVolume(ch, v.left, v.right), v.code)
                << v.left << " " << v.right;
            EXPECT_EQ(sceAudioOutputPannedBlocking(ch, v.left, v.right, mono.data()), v.panned)
                << v.left << " " << v.right;
        }
        EXPECT_EQ(sceAudioOutputBlocking(ch, -1, mono.data()), 64);  // the last call's volumes
        EXPECT_EQ(sceAudioChRelease(ch), 0);                         // while it plays

        // Any negative channel takes the highest free one.
        const int reserves[][2] = {{-1, 7}, {-2, 6}, {INT_MIN, 5}};
        for (const auto& r : reserves)
            EXPECT_EQ(sceAudioChReserve(r[0], 64, PSP_AUDIO_FORMAT_STEREO), r[1]) << r[0];
        struct Call {
            const char* what;
            int result;
            int code;
        };
        const Call calls[] = {
            {"release unreserved", sceAudioChRelease(3), code(0x80260008)},
            {"config unreserved", sceAudioChangeChannelConfig(3, PSP_AUDIO_FORMAT_MONO),
             code(0x80260008)},
            {"volume unreserved", sceAudioChangeChannelVolume(3, 0x8000, 0x8000), 0},
            {"release reserved", sceAudioChRelease(7), 0},
            {"release again", sceAudioChRelease(7), code(0x80260008)},
        };
        for (const Call& c : calls)
            EXPECT_EQ(c.result, c.code) << c.what;
        sceKernelDelayThread(10000);  // the last grain plays out after the release
        return 0;
    });
    // Refused outputs queue nothing; a volume of -1 keeps the side's last one: the third grain
    // plays as the second.
    ASSERT_GE(captured.size(), size_t{2 * 64 * 4});
    EXPECT_EQ(captured[2 * 0], 0);
    const int16_t full = 1999;  // 1000 at 0xFFFF / 0x8000
    EXPECT_EQ(captured[2 * 64], full);
    EXPECT_EQ(captured[2 * 128], full);
    EXPECT_EQ(captured[2 * 128 + 1], full);
    EXPECT_EQ(captured[2 * 192], 0);
}

TEST_F(AudioPacing, ChannelDataLengthCodes) {
    runGuest([] {
        const int ch = sceAudioChReserve(0, 256, PSP_AUDIO_FORMAT_STEREO);
        struct Case {
            int channel, samples, code;
        };
        const Case cases[] = {
            {8, 128, code(0x80260006)},    {-1, 128, code(0x80260006)},
            {8, 100, code(0x80260006)},    {1, 128, code(0x80260001)},
            {1, 100, code(0x80260001)},    {ch, 100, code(0x80260006)},
            {ch, 65536, code(0x80260006)}, {ch, 128, 0},
        };
        for (const Case& c : cases)
            EXPECT_EQ(sceAudioSetChannelDataLen(c.channel, c.samples), c.code)
                << c.channel << " " << c.samples;
        std::vector<int16_t> buf(2 * 256, 5);
        EXPECT_EQ(sceAudioOutputBlocking(ch, 0x8000, buf.data()), 128);
        return 0;
    });
}

// A refused output queues nothing: the first grain goes at once, the second waits one grain of
// 4096 frames at 44.1 kHz, and after 94 ms of silence nothing is left.
TEST_F(AudioPacing, PannedBlockingOutputAfterARefusedVolume) {
    std::vector<uint64_t> returned;
    int restAfterRefusal = -1;
    int restAfterIdle = -1;
    runGuest([&] {
        const int ch = sceAudioChReserve(2, 4096, PSP_AUDIO_FORMAT_STEREO);
        std::vector<int16_t> buf(2 * 4096, 64);
        EXPECT_EQ(sceAudioOutputPannedBlocking(ch, -1, 0x8000, buf.data()), code(0x8026000B));
        restAfterRefusal = sceAudioGetChannelRestLen(ch);
        const uint64_t t0 = host::nowUs();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(sceAudioOutputPannedBlocking(ch, 0x8000, 0x8000, buf.data()), 4096);
            returned.push_back(host::nowUs() - t0);
        }
        sceKernelDelayThread(2 * 94000);
        restAfterIdle = sceAudioGetChannelRestLen(ch);
        return 0;
    });
    EXPECT_EQ(restAfterRefusal, 0);
    ASSERT_EQ(returned.size(), 2u);
    expectAt(returned[0], 0, "first");
    expectAt(returned[1], kFrame4096Us, "second");
    EXPECT_EQ(restAfterIdle, 0);
}

// The second output channel and the sample-rate converting one share one extra channel.
TEST_F(AudioPacing, Output2AndRateConvertingChannel) {
    std::vector<uint64_t> returned;
    runGuest([&] {
        struct Reserve {
            int samples, freq, channels, code;
        };
        const Reserve bad[] = {
            {16, 44100, 2, code(0x80000104)},  {4112, 44100, 2, code(0x80000104)},
            {512, 12345, 2, code(0x8026000A)}, {512, 22050, 4, code(0x80000003)},
            {512, 22050, 3, code(0x80000104)}, {512, 22050, 1, code(0x80000104)},
            {512, 22050, 0, code(0x80000104)},
        };
        for (const Reserve& r : bad)
            EXPECT_EQ(sceAudioSRCChReserve(r.samples, r.freq, r.channels), r.code)
                << r.samples << " " << r.channels;
        // One channel for both: taken by one, refused to both; either release frees it.
        struct Step {
            const char* what;
            int (*call)();
            int code;
        };
        const Step steps[] = {
            {"output2 release, free", [] { return sceAudioOutput2Release(); }, code(0x80260008)},
            {"src release, free", [] { return sceAudioSRCChRelease(); }, code(0x80260008)},
            {"output2 16", [] { return sceAudioOutput2Reserve(16); }, code(0x80000104)},
            {"output2 4112", [] { return sceAudioOutput2Reserve(4112); }, code(0x80000104)},
            {"output2", [] { return sceAudioOutput2Reserve(1024); }, 0},
            {"output2 again", [] { return sceAudioOutput2Reserve(1024); }, code(0x80268002)},
            {"src over output2", [] { return sceAudioSRCChReserve(1024, 44100, 2); },
             code(0x80268002)},
            {"src release of output2", [] { return sceAudioSRCChRelease(); }, 0},
            {"src", [] { return sceAudioSRCChReserve(512, 22050, 2); }, 0},
            {"src again", [] { return sceAudioSRCChReserve(512, 22050, 2); }, code(0x80268002)},
            {"output2 over src", [] { return sceAudioOutput2Reserve(512); }, code(0x80268002)},
            {"output2 release of src", [] { return sceAudioOutput2Release(); }, 0},
            {"src release, freed", [] { return sceAudioSRCChRelease(); }, code(0x80260008)},
            {"output2 again after", [] { return sceAudioOutput2Reserve(1024); }, 0},
            {"output2 length 16", [] { return sceAudioOutput2ChangeLength(16); }, code(0x80000104)},
        };
        for (const Step& step : steps)
            EXPECT_EQ(step.call(), step.code) << step.what;
        std::vector<int16_t> buf(2 * 1024, 300);
        EXPECT_EQ(sceAudioOutput2OutputBlocking(0x8000, buf.data()), 1024);
        EXPECT_EQ(sceAudioOutput2GetRestSample(), 1024);
        EXPECT_EQ(sceAudioOutput2OutputBlocking(0x10000, buf.data()), code(0x8026000B));
        EXPECT_EQ(sceAudioOutput2OutputBlocking(0x8000, buf.data()), 1024);
        returned.push_back(host::nowUs());
        EXPECT_EQ(sceAudioOutput2ChangeLength(512), 0);
        EXPECT_EQ(sceAudioOutput2OutputBlocking(0x8000, nullptr), 512);  // drains
        returned.push_back(host::nowUs());
        EXPECT_EQ(sceAudioOutput2Release(), 0);

        // 512 frames at 22050 Hz play as 1024 output frames.
        EXPECT_EQ(sceAudioSRCChReserve(512, 22050, 2), 0);
        std::vector<int16_t> half(2 * 512, 700);
        const uint64_t t0 = host::nowUs();
        EXPECT_EQ(sceAudioSRCOutputBlocking(0x8000, half.data()), 512);
        EXPECT_EQ(sceAudioSRCOutputBlocking(0x8000, half.data()), 512);
        returned.push_back(host::nowUs() - t0);
        EXPECT_EQ(sceAudioSRCOutputBlocking(0x8000, nullptr), 512);
        EXPECT_EQ(sceAudioSRCChRelease(), 0);
        EXPECT_EQ(sceAudioSRCChRelease(), code(0x80260008));
        return 0;
    });
    ASSERT_EQ(returned.size(), 3u);
    expectAt(returned[0], kFrame1024Us, "second grain");
    expectAt(returned[1], kFrame2048Us, "drained");
    EXPECT_NEAR(static_cast<double>(returned[2]), kFrame1024Us, 2 * kSlackUs);
    ASSERT_GE(captured.size(), size_t{2 * (2048 + 2048)});
    EXPECT_EQ(captured[0], 300);
    EXPECT_EQ(captured[2 * 2047 + 1], 300);
    // The converted grains: 700 throughout, after the converter's first frame.
    const size_t srcStart = 2048;
    for (size_t i = srcStart + 2; i < srcStart + 2040; ++i)
        ASSERT_EQ(captured[2 * i], 700) << i;
}

TEST_F(AudioPacing, VoiceCoreVolumeRangeAndOutputMode) {
    EXPECT_EQ(sceSasInit(256, 32, 1, 44100), 0);  // multichannel output mode
    struct Volume {
        int value, code;
    };
    const Volume volumes[] = {
        {0x1000, 0}, {-0x1000, 0}, {0x1001, code(0x80420018)}, {-0x1001, code(0x80420018)}};
    for (const Volume& v : volumes) {
        EXPECT_EQ(sceSasSetVolume(0, v.value, 0, 0, 0), v.code) << v.value;
        EXPECT_EQ(sceSasSetVolume(0, 0, 0, 0, v.value), v.code) << v.value;
        EXPECT_EQ(sceSasSetEffectVolume(v.value, 0), v.code) << v.value;
    }
    EXPECT_EQ(sceSasInit(256, 32, 2, 44100), code(0x80420003));
    EXPECT_EQ(sceSasExit(), 0);
}

}  // namespace
