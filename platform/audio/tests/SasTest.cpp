/*
 * Takes the SAS calls from refused arguments through init, voice setup and key on to two rendered
 * grains and exit. The calls share global state, so the order matters and the test resets it at
 * both ends.
 */
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/tests/AudioTestUtil.h"

TEST(Sas, CallsCheckArgumentsAndRenderGrains) {
    host::resetAudio();
    struct InitCase {
        int grain, voices, mode, rate, expected;
    };
    // Each row breaks one argument and keeps the others valid, so only that check can give the
    // code.
    const InitCase inits[] = {
        {32, 32, 0, 44100, kErrorSasInvalidGrain},
        {100, 32, 0, 44100, kErrorSasInvalidGrain},
        {256, 0, 0, 44100, kErrorSasInvalidVoiceCount},
        {256, 33, 0, 44100, kErrorSasInvalidVoiceCount},
        {256, 32, 2, 44100, kErrorSasInvalidOutputMode},
        {256, 32, 0, 48000, kErrorSasInvalidSampleRate},
    };
    for (const InitCase& c : inits) {
        EXPECT_EQ(sceSasInit(c.grain, c.voices, c.mode, c.rate), c.expected) << c.grain;
    }
    int16_t out[2 * 256];
    EXPECT_EQ(sceSasCore(out), kErrorSasNotInitialized);
    ASSERT_EQ(sceSasInit(256, 8, 0, 44100), 0);

    const auto wave = audiotest::constantWave(10, false);
    // Init asked for 8 voices, so index 8 is the first out of range.
    EXPECT_EQ(sceSasSetVoice(8, wave.data(), 160, 0), kErrorSasInvalidVoice);
    EXPECT_EQ(sceSasSetVoice(0, nullptr, 160, 0), kErrorSasInvalidAddress);
    EXPECT_EQ(sceSasSetVoice(0, wave.data(), 150, 0), kErrorSasInvalidSize);
    EXPECT_EQ(sceSasSetPitch(0, 0x4001), kErrorSasInvalidPitch);
    EXPECT_EQ(sceSasSetVolume(0, 0x1001, 0, 0, 0), kErrorSasInvalidVolume);
    EXPECT_EQ(sceSasSetEffectType(8), kErrorSasInvalidEffectType);
    EXPECT_EQ(sceSasSetEffectParam(128, 0), kErrorSasInvalidEffectParam);

    EXPECT_EQ(sceSasGetEndFlag(), 0xFFFFFFFFu);
    ASSERT_EQ(sceSasSetVoice(2, wave.data(), 160, 0), 0);
    ASSERT_EQ(sceSasSetSimpleADSR(2, audiotest::kAdsr1, audiotest::kAdsr2), 0);
    ASSERT_EQ(sceSasSetVolume(2, 0x1000, 0x800, 0, 0), 0);
    ASSERT_EQ(sceSasSetKeyOn(2), 0);
    EXPECT_EQ(sceSasGetEndFlag() & 4u, 0u);
    ASSERT_EQ(sceSasCore(out), 0);
    // Left volume 0x1000 is unity; right volume 0x800 gives 16383 * 0x800 >> 12 = 8191.
    EXPECT_EQ(out[2 * 100], 16383);
    EXPECT_EQ(out[2 * 100 + 1], 8191);
    EXPECT_EQ(sceSasGetEnvelopeHeight(2), SCE_SAS_ENVELOPE_MAX);
    ASSERT_EQ(sceSasCore(out), 0);  // the 280-sample wave ended in the second grain
    // Only 280 - 256 = 24 samples were left for this grain, so frame 30 is already silent.
    EXPECT_EQ(out[2 * 30], 0);
    EXPECT_NE(sceSasGetEndFlag() & 4u, 0u);
    EXPECT_EQ(sceSasExit(), 0);
    host::resetAudio();
}
