/*
 * Runs guest threads against the wave, hardware channel, stream and sequence calls on virtual
 * time, then compares the sound that reached the back end with values worked out separately. A
 * test starts its threads, lets the scheduler run until all have ended, and only then looks at the
 * output. That output is interleaved stereo, so frame i has its left sample at 2 * i and its right
 * one at 2 * i + 1. Threads wait for their grains to play before they end, as time stops with the
 * last thread. Tests that loop over cases reset kernel and audio for each one, so that frame 0 is
 * again the start of the sound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/tests/AudioCapture.h"
#include "platform/audio/tests/AudioTestUtil.h"
#include "platform/backend/Backend.h"
#include "platform/base/HostOptions.h"
#include "platform/kernel/Kernel.h"

namespace {

using audiotest::CaptureBackend;
using AudioOutputTest = audiotest::AudioCaptureTest;

}  // namespace

TEST_F(AudioOutputTest, BlockingWaveOutputPacesOnVirtualTime) {
    constexpr int kGrain = 1024;
    constexpr int kGrains = 8;
    std::vector<uint64_t> returned;
    uint64_t drained = 0;
    host::startGuestThread("sound", [&] {
        EXPECT_EQ(sceWaveInit(), 0);
        EXPECT_EQ(sceWaveStart(16), 0);
        // Has to come after sceWaveInit, which puts every port back to the default count and,
        // until it has run, leaves the port calls refused.
        EXPECT_EQ(sceWaveAudioSetSample(2, kGrain), 0);
        std::vector<int16_t> buf(2 * kGrain);
        for (int g = 0; g < kGrains; ++g) {
            // Each grain has its own constant level, 100 to 800, so the output shows which grain a
            // frame came from. The buffer is refilled as soon as the write returns, while the
            // grain just written has yet to play, so the check at the end also shows that a write
            // takes its own copy.
            std::fill(buf.begin(), buf.end(), static_cast<int16_t>(100 * (g + 1)));
            EXPECT_EQ(sceWaveAudioWriteBlocking(2, 0x8000, 0x8000, buf.data()), 0);
            returned.push_back(host::nowUs());
        }
        // The last write returns with its grain still to play. Polling every 100 us is what sets
        // the 100 us of slack allowed for `drained`.
        while (sceWaveAudioGetRestSample(2) > 0) {
            sceKernelDelayThread(100);
        }
        drained = host::nowUs();
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // The first grain is taken at once, each further one once the grain before it has played.
    ASSERT_EQ(returned.size(), size_t{kGrains});
    // Multiples of 1024 / 44100 s, which is 23219.95 us, rounded up to whole microseconds.
    const uint64_t grainEnds[kGrains] = {0, 23220, 46440, 69660, 92880, 116100, 139320, 162540};
    for (int g = 0; g < kGrains; ++g) {
        EXPECT_GE(returned[g], grainEnds[g]) << g;
        EXPECT_LE(returned[g], grainEnds[g] + 60) << g;  // calls may cost the clock a little
    }
    // N grains take N x grain / 44100 s.
    EXPECT_GE(drained, host::audioFrameTimeUs(uint64_t{kGrains} * kGrain));
    EXPECT_LT(drained, host::audioFrameTimeUs(uint64_t{kGrains} * kGrain) + 100);
    ASSERT_GE(captured.size(), size_t{2 * kGrains * kGrain});
    // Volume 0x8000 is unity, so levels come through unchanged: frame 1023 is still 100 and frame
    // 1024 is 200.
    for (int i = 0; i < kGrains * kGrain; ++i) {
        ASSERT_EQ(captured[2 * i], 100 * (i / kGrain + 1)) << i;
    }
}

TEST_F(AudioOutputTest, HardwareChannelsReserveVolumesAndBusy) {
    host::startGuestThread("t", [&] {
        EXPECT_EQ(sceAudioChReserve(0, 100, PSP_AUDIO_FORMAT_STEREO), kErrorAudioInvalidSize);
        EXPECT_EQ(sceAudioChReserve(0, 256, 0x20), kErrorAudioInvalidFormat);
        // The channel is checked before the buffer: both calls pass null, yet the errors are about
        // the channel.
        EXPECT_EQ(sceAudioOutput(0, 0x8000, nullptr), kErrorAudioChannelNotInit);
        EXPECT_EQ(sceAudioOutput(9, 0x8000, nullptr), kErrorAudioInvalidChannel);
        // Asking for the next free channel hands out the highest one first.
        const int ch = sceAudioChReserve(PSP_AUDIO_NEXT_CHANNEL, 256, PSP_AUDIO_FORMAT_MONO);
        EXPECT_EQ(ch, 7);
        // Size and format are good here; the call fails because the channel is already taken.
        EXPECT_EQ(sceAudioChReserve(ch, 256, PSP_AUDIO_FORMAT_STEREO), kErrorAudioInvalidChannel);
        std::vector<int16_t> mono(256, 2000);
        EXPECT_EQ(sceAudioOutputPanned(ch, 0x4000, 0x8000, mono.data()), 256);
        // The first grain is still queued, and the call that does not block fails at once. It adds
        // nothing, as the remaining length stays 256 and not 512.
        EXPECT_EQ(sceAudioOutputPanned(ch, 0x4000, 0x8000, mono.data()), kErrorAudioChannelBusy);
        EXPECT_EQ(sceAudioGetChannelRestLen(ch), 256);
        EXPECT_EQ(sceAudioOutputPannedBlocking(ch, 0x4000, 0x8000, mono.data()), 256);
        // 256 frames at 44100 Hz last 5805 us, the time the blocking call had to wait.
        EXPECT_GE(host::nowUs(), 5805u);  // once the first 256 frames have played
        EXPECT_LE(host::nowUs(), 5805u + 60);
        // The second grain plays out before the release, since the output check counts on all 512
        // frames.
        while (sceAudioGetChannelRestLen(ch) > 0) {
            sceKernelDelayThread(1000);
        }
        EXPECT_EQ(sceAudioChRelease(ch), 0);
        EXPECT_EQ(sceAudioGetChannelRestLen(ch), kErrorAudioChannelNotInit);
        sceKernelDelayThread(10000);
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    host::audioCatchUp();
    // Two grains of 256 frames and one more frame, to see the silence after them.
    ASSERT_GE(captured.size(), size_t{2 * 513});
    EXPECT_EQ(captured[0], 1000);  // left at half volume
    EXPECT_EQ(captured[1], 2000);
    EXPECT_EQ(captured[2 * 511 + 1], 2000);
    EXPECT_EQ(captured[2 * 512 + 1], 0);  // two grains
}

TEST_F(AudioOutputTest, ChannelLengthAndVolumeApplyToFollowingGrains) {
    host::startGuestThread("t", [&] {
        const int ch = sceAudioChReserve(0, 256, PSP_AUDIO_FORMAT_MONO);
        EXPECT_EQ(ch, 0);
        // Channel 1 was never reserved, so even a good length is refused.
        EXPECT_EQ(sceAudioSetChannelDataLen(1, 128), kErrorAudioChannelNotInit);
        // Not a multiple of 64. This and the refused volume below must leave the channel as it
        // was.
        EXPECT_EQ(sceAudioSetChannelDataLen(ch, 100), kErrorAudioInvalidSize);
        EXPECT_EQ(sceAudioChangeChannelVolume(ch, 0x10000, 0), kErrorAudioInvalidVolume);
        EXPECT_EQ(sceAudioSetChannelDataLen(ch, 128), 0);
        EXPECT_EQ(sceAudioChangeChannelVolume(ch, 0x4000, -1), 0);  // left halved, right kept
        // 128 samples are enough only because the length was cut from the 256 reserved.
        std::vector<int16_t> mono(128, 2000);
        // Asks for full volume on both sides, yet the left comes out as 1000: the channel's own
        // volume applies on top of the one given with the grain.
        EXPECT_EQ(sceAudioOutputPannedBlocking(ch, 0x8000, 0x8000, mono.data()), 128);
        EXPECT_EQ(sceAudioGetChannelRestLen(ch), 128);
        while (sceAudioGetChannelRestLen(ch) > 0) {
            sceKernelDelayThread(1000);
        }
        EXPECT_EQ(sceAudioChRelease(ch), 0);
        sceKernelDelayThread(10000);  // until the mixer has sent it on
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    ASSERT_GE(captured.size(), size_t{2 * 256});
    EXPECT_EQ(captured[0], 1000);
    EXPECT_EQ(captured[1], 2000);
    EXPECT_EQ(captured[2 * 127], 1000);
    EXPECT_EQ(captured[2 * 128], 0);  // the grain was 128 samples long
}

// Every sample of a grain is scaled by its side's volume, (sample x volume) >> 15, for mono
// grains (one sample on both sides) and stereo ones, from buffers at any byte address, over
// samples of every size and sign and grains of odd lengths.
TEST_F(AudioOutputTest, GrainSamplesAreScaledOneByOne) {
    // One grain to play: its format, length, volumes and the buffer's misalignment.
    struct Case {
        bool mono;
        int samples;
        int left, right;
        size_t offset;  // bytes from an aligned address
    };
    // The volumes include 0, 1 and unity. With volume 1 every negative sample must become -1 and
    // the others 0, since the shift rounds down and not towards zero.
    const Case cases[] = {{false, 256, 0x8000, 0x4000, 0},  {false, 64, 0x7FFF, 0x1234, 1},
                          {true, 192, 0x2000, 0x8000, 0},   {true, 1088, 0x6543, 0x0001, 3},
                          {false, 4032, 0x0000, 0x8000, 2}, {true, 64, 0x8000, 0x8000, 1}};
    for (const Case& c : cases) {
        captured.clear();
        host::resetKernel();
        host::resetAudio();
        const int per = c.mono ? 1 : 2;
        std::vector<int16_t> samples(static_cast<size_t>(per * c.samples));
        uint32_t seed = static_cast<uint32_t>(c.samples * 7 + c.left);
        for (size_t i = 0; i < samples.size(); ++i) {
            // A plain generator seeded from the case, so a failure shows up again with the same
            // samples. The upper half of the state is used, as the low bits of such a generator
            // vary little.
            seed = seed * 1103515245u + 12345u;
            samples[i] = static_cast<int16_t>(seed >> 16);
        }
        // Puts the lowest and highest values at the very ends of the grain, where a loop handling
        // samples in blocks is most likely to go wrong.
        samples[0] = -32768;
        samples[samples.size() - 1] = 32767;
        // The 8 spare bytes leave room for the offset, 3 at most. The samples are copied in
        // bytewise because the target may be at an odd address.
        std::vector<uint8_t> bytes(samples.size() * 2 + 8);
        std::memcpy(bytes.data() + c.offset, samples.data(), samples.size() * 2);
        host::startGuestThread("t", [&] {
            const int ch = sceAudioChReserve(
                0, c.samples, c.mono ? PSP_AUDIO_FORMAT_MONO : PSP_AUDIO_FORMAT_STEREO);
            EXPECT_EQ(ch, 0);
            EXPECT_EQ(sceAudioOutputPannedBlocking(ch, c.left, c.right, bytes.data() + c.offset),
                      c.samples);
            while (sceAudioGetChannelRestLen(ch) > 0) {
                sceKernelDelayThread(1000);
            }
            EXPECT_EQ(sceAudioChRelease(ch), 0);
            sceKernelDelayThread(10000);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        ASSERT_GE(captured.size(), size_t(2 * c.samples)) << c.samples;
        for (int i = 0; i < c.samples; ++i) {
            const int l = samples[size_t(per * i)];
            // In mono `per` is 1, so both sides read sample i; in stereo they read 2 * i and 2 * i
            // + 1.
            const int r = samples[size_t(per * i + per - 1)];
            ASSERT_EQ(captured[size_t(2 * i)], (l * c.left) >> 15) << c.samples << " " << i;
            ASSERT_EQ(captured[size_t(2 * i + 1)], (r * c.right) >> 15) << c.samples << " " << i;
        }
    }
}

TEST_F(AudioOutputTest, StreamSourcesAreResampledAndPanned) {
    int pulled = 0;
    host::startGuestThread("t", [&] {
        host::AudioStreamSource src;
        src.sampleRate = 22050;
        src.channels = 1;
        src.volume = 0.5f;
        src.pan = -1.0f;
        src.pull = [&](int16_t* out, size_t frames) {
            // Gives 4410 frames in all, then 0, which is how a source reports that it has run dry.
            const size_t n = std::min<size_t>(frames, 4410 - pulled);
            std::fill(out, out + n, 1000);
            pulled += static_cast<int>(n);
            return n;
        };
        const host::AudioStreamId id = host::addAudioStream(src);
        EXPECT_GT(id, 0);
        // A source left at its defaults is turned down with id 0, which is why a good id has to be
        // above 0.
        EXPECT_EQ(host::addAudioStream(host::AudioStreamSource{}), 0);
        // 300 ms are 13230 output frames, enough for the 8820 of the stream and the silence after
        // it.
        sceKernelDelayThread(300000);
        host::removeAudioStream(id);
        EXPECT_FALSE(host::audioStreamExists(id));
        return 0;
    });
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(pulled, 4410);
    // 4410 frames at 22050 Hz last 8820 output frames: left at half volume, right silent.
    ASSERT_GE(captured.size(), size_t{2 * 9000});
    // 1000 at volume 0.5 gives 500, and a pan of -1 shuts off the right side. Frame 8810 is just
    // before the end of the stream and frame 8900 beyond it.
    EXPECT_EQ(captured[2 * 100], 500);
    EXPECT_EQ(captured[2 * 100 + 1], 0);
    EXPECT_EQ(captured[2 * 8810], 500);
    EXPECT_EQ(captured[2 * 8900], 0);
}

// Streams mono and stereo, at the output's rate and others, at several gains, fed by pulls of
// many sizes (short ones, and empty ones, each of which gives one silent frame): output frame k
// interpolates the two input frames about its time (at the output's rate: the k-th frame the
// pulls gave), scaled by the stream's gains, then silence once the source is dry.
TEST_F(AudioOutputTest, StreamsPlayEachFrameInterpolatedAndScaled) {
    // A stream's format and gains, how its pulls are cut up, and the fixed-point gains expected
    // from volume and pan.
    struct Case {
        int rate, channels;
        float volume, pan;
        std::vector<int> pulls;   // frames each pull gives at most (a pull asks for 1024)
        int gainLeft, gainRight;  // Q15
    };
    const std::vector<int> mixed = {1, 2, 0, 3, 1024, 5, 0, 0, 700, 2, 1, 1, 333, 0, 1024};
    // Pan lowers the side it turns away from and leaves the other at the full volume. In the first
    // case the right gain is 0.5 x 32768 = 16384 and the left is half of that, 8192. Results are
    // cut to whole numbers: 0.9 x 32768 = 29491.2 gives 29491.
    const Case cases[] = {
        {44100, 2, 0.5f, 0.5f, {1024, 1024, 952}, 8192, 16384},
        {44100, 1, 1.0f, -0.25f, mixed, 32768, 24576},
        {44100, 2, 1.0f, 0.0f, {7, 1024, 0, 1024, 3, 255, 256, 257}, 32768, 32768},
        {44100, 1, 0.75f, 1.0f, {2, 2, 2, 1024, 1000}, 0, 24576},
        {44100, 2, 0.0f, 0.0f, {1024, 1024}, 0, 0},
        {32000, 1, 1.0f, 0.5f, mixed, 16384, 32768},
        {22050, 2, 0.5f, -1.0f, mixed, 16384, 0},
        {8000, 1, 0.25f, 0.0f, {1, 0, 1024}, 8192, 8192},
        {48000, 2, 1.0f, 0.1f, mixed, 29491, 32768},
        {96000, 1, 1.0f, -0.5f, {1024, 1024, 0, 1024, 1024, 1024, 1024, 1024, 1024}, 32768, 16384},
        {96000, 2, 0.9f, 0.0f, mixed, 29491, 29491},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rate << " " << c.channels << " " << c.volume << " " << c.pan);
        host::resetKernel();
        host::resetAudio();
        captured.clear();
        // Loud samples too: the full 16-bit range, its ends included, at unity gain.
        auto sample = [](int k, int side) {
            if (k % 97 == 0)
                return static_cast<int16_t>(side == 0 ? -32768 : 32767);
            return static_cast<int16_t>((uint32_t(k + side * 7777) * 2654435761u) >> 16);
        };
        std::vector<int16_t> given;  // the frames pulled, as stereo
        size_t pull = 0;
        int pulled = 0;
        host::startGuestThread("t", [&] {
            host::AudioStreamSource src;
            src.sampleRate = c.rate;
            src.channels = c.channels;
            src.volume = c.volume;
            src.pan = c.pan;
            src.pull = [&](int16_t* out, size_t frames) {
                const size_t n =
                    pull < c.pulls.size() ? std::min<size_t>(frames, size_t(c.pulls[pull])) : 0;
                ++pull;
                for (size_t i = 0; i < n; ++i) {
                    for (int side = 0; side < c.channels; ++side)
                        out[i * size_t(c.channels) + size_t(side)] = sample(pulled, side);
                    given.push_back(sample(pulled, 0));
                    // For mono this is side 0 again, so both halves of the logged frame are equal.
                    given.push_back(sample(pulled, c.channels - 1));
                    ++pulled;
                }
                // Logs the silent frame that an empty pull stands for. This goes on after the list
                // of pulls is used up, so `given` also holds the silence that follows the sound.
                if (n == 0) {
                    given.push_back(0);
                    given.push_back(0);
                }
                return n;
            };
            const host::AudioStreamId id = host::addAudioStream(src);
            // 100 ms are 4410 output frames, which covers the 4300 compared below.
            sceKernelDelayThread(100000);
            host::removeAudioStream(id);
            return 0;
        });
        EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
        ASSERT_GE(captured.size(), size_t{2 * 4300});
        // Output frame k lies phase / 44100 of the way from input frame `at` to the next.
        size_t at = 0;
        // Kept in whole numbers so that no rounding error builds up. At 22050 Hz the phase goes 0,
        // 22050, 0, so every second output frame is halfway between two input frames. At 96000 Hz
        // the first step moves on 2 frames and leaves 7800.
        uint32_t phase = 0;
        for (size_t k = 0; k < 4300; ++k) {
            // The interpolation also reads the frame after `at`, whose right sample is at 2 * at +
            // 3.
            ASSERT_LT(2 * at + 3, given.size());
            for (size_t side = 0; side < 2; ++side) {
                // 64 bits are needed: a step of 65535 times a phase of 44099 is about 2.9 thousand
                // million, too much for a signed 32-bit number.
                const int64_t a = given[2 * at + side], b = given[2 * at + 2 + side];
                const int64_t v = a + (b - a) * phase / 44100;
                ASSERT_EQ(captured[2 * k + side], (v * (side ? c.gainRight : c.gainLeft)) >> 15)
                    << k << " side " << side;
            }
            phase += uint32_t(c.rate);
            at += phase / 44100;
            phase %= 44100;
        }
    }
}

// The writer has priority 20 and the main thread 30, and the lower number runs first. So the
// writer queues one grain and blocks on the second before the main thread gets to call
// sceWaveExit, which must end that wait with an error.
TEST_F(AudioOutputTest, WaveExitReleasesABlockedWriter) {
    // Starts at 1, which is neither success nor the expected error, so a write that never returned
    // would be noticed.
    int result = 1;
    host::startGuestThread(
        "writer",
        [&] {
            sceWaveInit();
            std::vector<int16_t> buf(512, 1);
            sceWaveAudioWriteBlocking(0, 0x8000, 0x8000, buf.data());
            result = sceWaveAudioWriteBlocking(0, 0x8000, 0x8000, buf.data());
            return 0;
        },
        20);
    host::startGuestThread(
        "main",
        [&] {
            sceWaveExit();
            return 0;
        },
        30);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    EXPECT_EQ(result, kErrorWaitDelete);
    EXPECT_EQ(sceWaveAudioGetRestSample(0), kErrorWaveNotInitialized);
}

namespace {

// A scripted run in the shape of the games' sound threads: the main thread starts the
// libraries, then a render thread synthesises grains and writes them blocking while the main
// thread plays music and effects at set times.
// With `wav` empty the output is captured and returned; otherwise the default (null) back end
// writes it to that WAV file.
std::vector<int16_t> scriptedRun(const std::string& wav = "") {
    std::vector<int16_t> out;
    host::resetKernel();
    host::resetAudio();
    if (wav.empty()) {
        // The back end keeps a pointer to the local `out`, so it has to be replaced before this
        // function returns.
        host::setBackend(std::make_unique<CaptureBackend>(&out));
    } else {
        host::HostOptions opts;
        opts.wavFile = wav;
        host::setOptions(opts);
        host::setBackend(nullptr);
    }
    auto bank = audiotest::twoProgramBank();
    void* header = audiotest::toGuest(guest::kUserBase, bank.header());
    void* body = audiotest::toGuest(guest::kUserBase + 0x10000, bank.body());
    void* midi = audiotest::toGuest(guest::kUserBase + 0x20000, audiotest::halfSecondNote());
    bool running = true;
    auto soundThread = [&] {
        int16_t buf[2][512];
        // Flips between 0 and 1, so synthesis fills one buffer while the grain last written stays
        // untouched in the other.
        int h = 0;
        while (running) {
            if (sceSsSynthesis(buf[h]) == 0) {
                // The blocking write is what paces this loop; it also lets the main thread run,
                // which has the weaker priority 32 against 16.
                sceWaveAudioWriteBlocking(0, 0x8000, 0x8000, buf[h]);
            }
            h ^= 1;
        }
        return 0;
    };
    host::startGuestThread(
        "main",
        [&] {
            EXPECT_EQ(sceWaveInit(), 0);
            EXPECT_EQ(sceSsInit(32, 256), 0);
            const SceSsEffectParam fx{15, 2, 10, 40, 2048, 2048, 1, 1};
            EXPECT_EQ(sceSsSetEffect(&fx), 0);
            const int sd = sceSsBindSoundData(nullptr, header, body);
            const int seq = sceSsSMFBind(nullptr, midi, sd);
            sceSsSMFPlay(seq, 100, 40, 127, 64, SCE_SS_LOOP_ENDLESS);
            // Started last, because the thread uses both libraries from its first pass on.
            host::startGuestThread("sound thread", soundThread, 16);
            for (int i = 0; i < 12; ++i) {
                // Waits of 33, 34 and so on up to 44 ms, 462 ms in all, so notes start at shifting
                // places within the grains.
                sceKernelDelayThread(33000 + 1000 * i);
                const SceSsNoteAttr attr{
                    static_cast<SceUChar8>(60 + i), static_cast<SceUChar8>(10 * i), {127, 64}};
                sceSsNoteOn(sd, i & 1, 48 + i, 0x70000000u + i, &attr);
                // At i = 2, 5, 8 and 11 this releases notes 0, 3, 6 and 9 by tag; the others get
                // no note-off.
                if (i % 3 == 2) {
                    sceSsNoteOffByTag(0x70000000u + i - 2);
                }
            }
            sceKernelDelayThread(200000);
            // Read by the sound thread at the top of its loop, so it finishes the grain in hand
            // and then ends. Without this the scheduler would not run out of threads.
            running = false;
            return 0;
        },
        32);
    EXPECT_EQ(host::runScheduler(), host::StopReason::AllThreadsEnded);
    // Mixes what is due up to the present time, and so must come before the back end is taken
    // away.
    host::audioCatchUp();
    host::setBackend(nullptr);  // flushes and closes a WAV
    // Puts the default options back, so that the WAV path does not carry over into later tests.
    host::setOptions(host::HostOptions{});
    return out;
}

}  // namespace

TEST_F(AudioOutputTest, ScriptedRunIsRepeatable) {
    const auto first = scriptedRun();
    const auto second = scriptedRun();
    // Half a second of stereo, 22050 frames. The script lasts at least 662 ms, about 29194 frames.
    ASSERT_GT(first.size(), size_t{2 * 44100 / 2});
    EXPECT_EQ(first, second);
    int nonZero = 0;
    for (int16_t s : first) {
        nonZero += s != 0;
    }
    // Two silent runs would be equal as well, so a good part of the samples must be nonzero.
    EXPECT_GT(nonZero, 20000);
}

TEST_F(AudioOutputTest, ScriptedRunWritesTheSameWavTwice) {
    const std::string dir = TEST_TMP_ROOT;
    std::filesystem::create_directories(dir);
    scriptedRun(dir + "/run1.wav");
    // Both values are read before the second run, which resets the audio and the kernel.
    const uint64_t frames = host::audioFramesMixed();
    const uint64_t endUs = host::nowUs();
    scriptedRun(dir + "/run2.wav");
    auto read = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), {});
    };
    const auto a = read(dir + "/run1.wav");
    const auto b = read(dir + "/run2.wav");
    // A 44-byte header, then 4 bytes for each frame of two 16-bit samples.
    ASSERT_EQ(a.size(), 44 + 4 * frames);
    EXPECT_EQ(a, b);
    // The file lasts as long as the run, to the frame.
    EXPECT_EQ(frames, endUs * 44100 / 1000000);
}
