/*
 * Checks ADSR envelopes, 16-bit PCM voices and voice pausing at three levels: an envelope stepped
 * on its own, a local voice core rendered directly, and the guest's sceSas calls. The envelope
 * tests choose curves and rates, key on, then tick once per sample and compare heights with a
 * formula or with a second envelope. The voice tests compare rendered samples with the source PCM
 * scaled by the envelope's top height. The sceSas tests work on one shared core, so they reset it
 * before sceSasInit and again at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/audio/AdsrEnvelope.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioInternal.h"
#include "platform/audio/VoiceCore.h"
#include "platform/audio/tests/AudioTestUtil.h"

using host::AdsrEnvelope;
using Curve = AdsrEnvelope::Curve;
using Phase = AdsrEnvelope::Phase;

namespace {

// Raw levels carry 15 fraction bits below the height that tick() returns, so dividing by 32768
// turns the ideal values below into heights.
constexpr double kTop = AdsrEnvelope::kRawMax;  // 0x7FFF << 15
constexpr double kBend = AdsrEnvelope::kRawBend;

// An envelope at the top of its sustain (holding), ready to show a release curve.
AdsrEnvelope heldAtTop(Curve release, uint32_t rate) {
    // Attack and decay are both direct jumps to the top and take one tick each, so exactly two
    // ticks reach the sustain. Its rate of 0 keeps the level there until the caller keys off, and
    // the release then starts from a known height.
    AdsrEnvelope env;
    env.setCurves(0xF, Curve::Direct, Curve::Direct, Curve::LinearIncrease, release);
    env.setRates(0xF, AdsrEnvelope::kRawMax, AdsrEnvelope::kRawMax, 0, rate);
    env.keyOn();
    env.tick();
    env.tick();
    EXPECT_EQ(env.phase(), Phase::Sustain);
    EXPECT_EQ(env.level(), AdsrEnvelope::kMaxLevel);
    return env;
}

}  // namespace

// Each curve runs from a known end of the range and is compared at every sample with a closed
// formula, so an error in a single step shows at the sample where it happens.
TEST(AdsrEnvelope, EachCurveFollowsItsFormula) {
    struct Case {
        const char* name;
        Curve curve;
        bool attack;  // shown in the attack from 0, else in the release from the top
        uint32_t rate;
        // Ideal raw height after n samples, and how far (in raw units per sample) the stepwise
        // rounding may drift from it.
        std::function<double(int)> ideal;
        double drift;
    };
    const uint32_t lin = 0x100000;  // 2^20 raw per sample: about 1024 samples end to end
    // Divisible by 4, so the quarter step above the bend, 0x60000, is exact and the formula needs
    // no drift allowance.
    const uint32_t bent = 0x180000;
    const uint32_t ex = 0x200000;  // 2^21: a factor e per 512 samples
    // The rate is a fraction of 2^30: 2^21 / 2^30 is 1/512, so each sample keeps 511/512 of the
    // distance still to go.
    const double k = 1.0 - ex / 1073741824.0;
    // Rounded up because the step size depends on the height before the step: the sample that
    // reaches or crosses the bend still takes a full step, and the quarter steps start with the
    // one after it.
    const double bendAt = std::ceil(kBend / bent);
    const Case cases[] = {
        {"linear increase", Curve::LinearIncrease, true, lin,
         [&](int n) { return std::min(double(n) * lin, kTop); }, 0},
        {"linear decrease", Curve::LinearDecrease, false, lin,
         [&](int n) { return std::max(kTop - double(n) * lin, 0.0); }, 0},
        {"bent-linear increase", Curve::BentLinearIncrease, true, bent,
         [&](int n) {
             const double v =
                 n <= bendAt ? n * double(bent) : bendAt * bent + (n - bendAt) * (bent / 4);
             return std::min(v, kTop);
         },
         0},
        {"exponential decrease", Curve::ExponentialDecrease, false, ex,
         [&](int n) { return kTop * std::pow(k, n); }, 1},
        {"exponential increase", Curve::ExponentialIncrease, true, ex,
         [&](int n) { return kTop - kTop * std::pow(k, n); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsrEnvelope env;
        if (c.attack) {
            // Only the attack is flagged here; the run stops on the sample that enters the decay,
            // so the other phases are not stepped.
            env.setCurves(AdsrEnvelope::kAttack, c.curve, Curve::Direct, Curve::Direct,
                          Curve::Direct);
            env.setRates(AdsrEnvelope::kAttack, c.rate, 0, 0, 0);
            env.keyOn();
        } else {
            env = heldAtTop(c.curve, c.rate);
            env.keyOff();
        }
        bool ended = false;
        // The linear curves leave early: 1023 steps of 2^20 stay short of the top and the 1024th
        // passes it. The exponential ones only approach their end and run through all 6000
        // samples.
        for (int n = 1; n <= 6000 && !ended; ++n) {
            const int got = env.tick();
            const double want = c.ideal(n);
            // One height unit covers the fraction lost when the raw level becomes a whole height.
            // The exponential curves may also drift by one raw unit per sample, which after 6000
            // samples adds just 0.18 of a height.
            ASSERT_NEAR(got, want / 32768.0, 1.0 + c.drift * n / 32768.0) << "sample " << n;
            if (c.attack && want >= kTop) {
                // The attack ends on the sample that reaches the top.
                ASSERT_EQ(env.phase(), Phase::Decay) << n;
                ended = true;
            } else if (!c.attack && want < 32768.0 && c.drift == 0) {
                ASSERT_FALSE(env.active()) << n;  // a release ends below one height unit
                ended = true;
            }
        }
        // Curves with exact steps must have reached their end within the loop; the exponential
        // ones are excused.
        EXPECT_TRUE(ended || c.drift != 0);
    }

    // Direct: the phase jumps to the rate's height and is over.
    AdsrEnvelope env;
    env.setCurves(0xF, Curve::Direct, Curve::LinearDecrease, Curve::LinearIncrease, Curve::Direct);
    // For a direct curve the rate is the target level in raw units, not a step. The sustain level
    // set next is a plain height, without the 15-bit shift.
    env.setRates(0xF, 0x4000u << 15, 1u << 20, 0, 0);
    env.setSustainLevel(0x1000);
    env.keyOn();
    EXPECT_EQ(env.tick(), 0x4000);
    EXPECT_EQ(env.phase(), Phase::Decay);
    // Decay falls 32 per sample from 0x4000 to the sustain level 0x1000: 384 samples.
    int n = 0;
    while (env.phase() == Phase::Decay) {
        env.tick();
        ++n;
    }
    // The tick that lands on the sustain level is counted too, since the phase changes within that
    // same tick.
    EXPECT_EQ(n, (0x4000 - 0x1000) / 32);
    EXPECT_EQ(env.level(), 0x1000);
    for (int i = 0; i < 1000; ++i) {
        env.tick();
    }
    EXPECT_EQ(env.level(), 0x1000);  // sustain rate 0 holds
    // The release is direct with rate 0, so its target is silence and a single tick ends the
    // envelope.
    env.keyOff();
    env.tick();
    EXPECT_FALSE(env.active());
}

TEST(AdsrEnvelope, HoldingIsASustainWhoseStepsChangeNothing) {
    // A sustain at a height (set by a direct decay), its curve and rate: holding or not, and a
    // holding envelope keeps its height and phase over many steps.
    constexpr uint32_t kMax = AdsrEnvelope::kRawMax, kBendRaw = AdsrEnvelope::kRawBend;
    struct Case {
        Curve curve;
        uint32_t rate, raw;
        bool holding;
    };
    // The cases sit on both sides of each limit. With 2^20 as the rate, an exponential step is
    // 1/1024 of the distance: for a distance of 8 or 1 that is less than one raw unit, yet the
    // level must still move, so such a step may not round to nothing. A direct target above the
    // maximum counts as the maximum.
    const Case cases[] = {
        {Curve::LinearIncrease, 0, 0x1000 << 15, true},
        {Curve::LinearIncrease, 5, kMax, true},
        {Curve::LinearIncrease, 5, kMax - 1, false},
        {Curve::ExponentialIncrease, 0, 0x1000 << 15, true},
        {Curve::ExponentialIncrease, 1 << 20, kMax, true},
        {Curve::ExponentialIncrease, 1 << 20, kMax - 8, false},
        {Curve::BentLinearIncrease, 3, kBendRaw, true},  // a quarter of 3 is 0 above the bend
        {Curve::BentLinearIncrease, 3, kBendRaw - 1, false},
        {Curve::BentLinearIncrease, 4, kBendRaw, false},
        {Curve::BentLinearIncrease, 4, kMax, true},
        {Curve::LinearDecrease, 0, 0x2000 << 15, true},
        {Curve::LinearDecrease, 7, 0, true},
        {Curve::LinearDecrease, 7, 0x2000 << 15, false},
        {Curve::ExponentialDecrease, 0, 0x2000 << 15, true},
        {Curve::ExponentialDecrease, 1 << 20, 0, true},
        {Curve::ExponentialDecrease, 1 << 20, 1, false},
        {Curve::Direct, 0x3000 << 15, 0x3000 << 15, true},
        {Curve::Direct, kMax + 100, kMax, true},
        {Curve::Direct, 0x3000 << 15, 0x2000 << 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "curve " << int(c.curve) << " rate " << c.rate << " raw " << c.raw);
        AdsrEnvelope env;
        env.setCurves(0xF, Curve::Direct, Curve::Direct, c.curve, Curve::LinearDecrease);
        // The first tick jumps to the top and the second drops straight to the case's raw level,
        // so the sustain starts there without passing through other heights.
        env.setRates(0xF, kMax, c.raw, c.rate, 1);
        env.keyOn();
        EXPECT_FALSE(env.holding());  // attack
        env.tick();
        env.tick();
        ASSERT_EQ(env.phase(), Phase::Sustain);
        ASSERT_EQ(env.rawLevel(), c.raw);
        EXPECT_EQ(env.holding(), c.holding);
        env.tick();
        // Checked in both directions: an envelope that reports holding must not move, and one that
        // does not must move on the very next step. Code that skips the steps of a holding
        // envelope depends on the first half.
        EXPECT_EQ(env.rawLevel() == c.raw, c.holding);
        if (c.holding) {
            for (int i = 0; i < 1000; ++i)
                env.tick();
            EXPECT_EQ(env.rawLevel(), c.raw);
            EXPECT_TRUE(env.holding());
        }
        env.keyOff();
        EXPECT_FALSE(env.holding());  // release
    }
}

TEST(AdsrEnvelope, WordsAreTheRateFormOfThePublishedTable) {
    // The same envelope set by words and by rates gives the same heights, sample by sample.
    // ADSR1: exponential attack shift 12 step 1 (6 << 14), decay shift 6, sustain level 7;
    // ADSR2: linear falling sustain shift 20 step 2 (6 << 6), exponential release shift 9.
    const uint16_t adsr1 = 0x8000 | 12 << 10 | 1 << 8 | 6 << 4 | 7;
    // Both words follow one rule, rate = step << (26 - shift). The attack's step is 7 - 1 = 6,
    // giving 6 << 14; the falling sustain's is 8 - 2 = 6, giving 6 << 6. Decay and release use a
    // fixed 8, giving 8 << 20 and 8 << 17. The sustain level is (7 + 1) * 0x800 = 0x4000.
    const uint16_t adsr2 = 0x4000 | 20 << 8 | 2 << 6 | 0x20 | 9;
    AdsrEnvelope words;
    words.setWords(adsr1, adsr2);
    AdsrEnvelope rates;
    rates.setCurves(0xF, Curve::BentLinearIncrease, Curve::ExponentialDecrease,
                    Curve::LinearDecrease, Curve::ExponentialDecrease);
    rates.setRates(0xF, 6u << 14, 8u << 20, 6u << 6, 8u << 17);
    rates.setSustainLevel(8 * 0x800);
    words.keyOn();
    rates.keyOn();
    // Key-off leaves 15000 samples for the release. At 8 << 17 it loses 1/1024 per sample, so even
    // from the top it needs roughly 10650 samples to fall below one height unit, and both
    // envelopes finish inside the loop.
    for (int i = 0; i < 40000; ++i) {
        if (i == 25000) {
            words.keyOff();
            rates.keyOff();
        }
        ASSERT_EQ(words.tick(), rates.tick()) << i;
        ASSERT_EQ(words.phase(), rates.phase()) << i;
    }
    EXPECT_FALSE(words.active());
}

TEST(Sas, RateFormCallsSetOnlyTheFlaggedPhases) {
    host::resetAudio();
    ASSERT_EQ(sceSasInit(64, 4, 0, 44100), 0);
    // A reference into the shared core, so each read below sees what the preceding calls stored.
    const AdsrEnvelope& env = host::voiceCore().envelope(1);
    ASSERT_EQ(
        sceSasSetADSRMode(1, 0xF, SCE_SAS_CURVE_BENT_LINEAR_INCREASE, SCE_SAS_CURVE_LINEAR_DECREASE,
                          SCE_SAS_CURVE_EXPONENTIAL_INCREASE, SCE_SAS_CURVE_DIRECT),
        0);
    ASSERT_EQ(sceSasSetADSR(1, 0xF, 100, 200, 300, 400), 0);
    // The mask picks which arguments count: decay becomes 2 and release 4, while the 1 and 3 are
    // ignored and attack and sustain keep 100 and 300.
    ASSERT_EQ(sceSasSetADSR(1, SCE_SAS_ADSR_DECAY | SCE_SAS_ADSR_RELEASE, 1, 2, 3, 4), 0);
    // The 9s belong to phases that are not flagged; the call must still succeed, so they are not
    // checked as curves.
    ASSERT_EQ(sceSasSetADSRMode(1, SCE_SAS_ADSR_SUSTAIN, 9, 9, SCE_SAS_CURVE_LINEAR_DECREASE, 9),
              0);
    ASSERT_EQ(sceSasSetSL(1, 0x1234), 0);
    EXPECT_EQ(env.rate(Phase::Attack), 100u);
    EXPECT_EQ(env.rate(Phase::Decay), 2u);
    EXPECT_EQ(env.rate(Phase::Sustain), 300u);
    EXPECT_EQ(env.rate(Phase::Release), 4u);
    EXPECT_EQ(env.curve(Phase::Attack), Curve::BentLinearIncrease);
    EXPECT_EQ(env.curve(Phase::Decay), Curve::LinearDecrease);
    EXPECT_EQ(env.curve(Phase::Sustain), Curve::LinearDecrease);
    EXPECT_EQ(env.curve(Phase::Release), Curve::Direct);
    EXPECT_EQ(env.sustainLevel(), 0x1234);

    struct Bad {
        int got, want;
    };
    const int inc = SCE_SAS_CURVE_LINEAR_INCREASE, dec = SCE_SAS_CURVE_LINEAR_DECREASE;
    // The calls run while the array is built, and the loop below compares their results. With 4
    // voices, voice 4 is the first invalid one. Attack refuses a falling curve, decay a rising one
    // and release the bent-linear one; a rate may not have its top bit set, and a sustain level
    // must lie in 0 to 0x7FFF.
    const Bad bad[] = {
        {sceSasSetADSR(4, 1, 0, 0, 0, 0), kErrorSasInvalidVoice},
        {sceSasSetADSR(0, 0x10, 0, 0, 0, 0), kErrorSasInvalidAdsrFlag},
        {sceSasSetADSR(0, SCE_SAS_ADSR_SUSTAIN, 0, 0, 0x80000000u, 0), kErrorSasInvalidAdsrRate},
        {sceSasSetADSRMode(0, SCE_SAS_ADSR_ATTACK, dec, 0, 0, 0), kErrorSasInvalidAdsrCurve},
        {sceSasSetADSRMode(0, SCE_SAS_ADSR_DECAY, inc, inc, inc, inc), kErrorSasInvalidAdsrCurve},
        {sceSasSetADSRMode(0, SCE_SAS_ADSR_RELEASE, dec, dec, dec,
                           SCE_SAS_CURVE_BENT_LINEAR_INCREASE),
         kErrorSasInvalidAdsrCurve},
        {sceSasSetADSRMode(0, SCE_SAS_ADSR_SUSTAIN, inc, dec, 6, dec), kErrorSasInvalidAdsrCurve},
        {sceSasSetSL(0, 0x8000), kErrorSasInvalidSustainLevel},
        {sceSasSetSL(0, -1), kErrorSasInvalidSustainLevel},
    };
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(bad[i].got, bad[i].want) << i;
    }
    // A refused call changes nothing, not even its valid parts.
    EXPECT_EQ(sceSasSetADSR(1, 0x3, 7, 0x80000000u, 0, 0), kErrorSasInvalidAdsrRate);
    EXPECT_EQ(env.rate(Phase::Attack), 100u);
    host::resetAudio();
}

namespace {

// Moves the core on by that many frames and keeps the left side of the interleaved stereo output.
// Consecutive calls continue where the last one stopped, so some tests call it just to let time
// pass.
std::vector<int32_t> renderLeft(host::VoiceCore& core, int frames) {
    std::vector<int32_t> buf(2 * frames, 0);
    core.render(buf.data(), frames);
    std::vector<int32_t> left(frames);
    for (int i = 0; i < frames; ++i) {
        left[i] = buf[2 * i];
    }
    return left;
}

// Height as the voice core applies it at the top of the envelope.
int atTop(int sample) {
    // The top height is just under 1.0, so the shift takes a little off and rounds downwards: 4000
    // becomes 3999, while -2000 stays -2000.
    return (sample * AdsrEnvelope::kMaxLevel) >> 15;
}

}  // namespace

TEST(VoiceCore, PcmVoicePlaysOnceOrLoopsFromItsLoopPosition) {
    constexpr int kSamples = 10;
    std::vector<int16_t> pcm(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Size and sign differ from one sample to the next (1000, -2000, 3000, ...), so reading a
        // wrong position cannot give the expected value.
        pcm[i] = static_cast<int16_t>((i + 1) * 1000 * (i % 2 ? -1 : 1));
    }
    // Stored at an odd address: the samples are read as bytes.
    std::vector<uint8_t> bytes(1 + 2 * kSamples);
    std::memcpy(bytes.data() + 1, pcm.data(), 2 * kSamples);
    // This pointer is only handed to the core; the expected values come from the aligned pcm copy,
    // as reading an int16_t through an odd address is undefined in C++.
    const auto* data = reinterpret_cast<const int16_t*>(bytes.data() + 1);

    host::VoiceCore core;
    // Instant attack: the envelope is at the top from the first sample.
    core.envelope(0).setCurves(0xF, Curve::Direct, Curve::Direct, Curve::LinearIncrease,
                               Curve::LinearDecrease);
    core.envelope(0).setRates(0xF, AdsrEnvelope::kRawMax, AdsrEnvelope::kRawMax, 0, 1u << 20);
    // A loop position of -1 means play once: the voice must fall silent after sample 9 and stop
    // sounding without a key-off.
    core.setPcm(0, data, kSamples, -1);
    core.keyOn(0);
    auto once = renderLeft(core, 40);
    for (int i = 0; i < kSamples; ++i) {
        ASSERT_EQ(once[i], atTop(pcm[i])) << i;
    }
    for (int i = kSamples; i < 40; ++i) {
        ASSERT_EQ(once[i], 0) << i;
    }
    EXPECT_FALSE(core.sounding(0));

    // Looping from sample 4 at twice the speed: positions 0, 2, .., 8, then 4 + (p - 10) % 6.
    core.setPcm(0, data, kSamples, 4);
    core.setPitch(0, 0x2000);
    core.keyOn(0);
    auto looped = renderLeft(core, 1000);
    for (int i = 0; i < 1000; ++i) {
        const int p = 2 * i;
        // Frame 5 has p = 10 and wraps to 4, frame 7 has p = 14 and reads 8, and frame 8 has p =
        // 16 and is back at 4. Every step lands on a whole sample, so no value between two samples
        // is involved.
        const int pos = p < kSamples ? p : 4 + (p - kSamples) % (kSamples - 4);
        ASSERT_EQ(looped[i], atTop(pcm[pos])) << i;
    }
    EXPECT_TRUE(core.sounding(0));
    // Key-off releases it like any voice.
    core.keyOff(0);
    // The release falls 2^20 raw per sample and needs 1024 samples from the top, so 1100 frames
    // are enough to end it.
    renderLeft(core, 1100);
    EXPECT_FALSE(core.sounding(0));

    // A voice whose envelope was never set sounds at once and ends after key-off.
    core.setPcm(1, data, kSamples, 0);
    core.keyOn(1);
    // Voice 1 still has its initial pitch, one sample per frame, so with the loop at 0 frame 15
    // reads position 15 - 10 = 5.
    EXPECT_EQ(renderLeft(core, 20)[15], atTop(pcm[5]));
    core.keyOff(1);
    renderLeft(core, 2048);
    EXPECT_FALSE(core.sounding(1));
}

TEST(Sas, PcmVoiceCallChecksItsArguments) {
    host::resetAudio();
    ASSERT_EQ(sceSasInit(64, 8, 0, 44100), 0);
    const int16_t pcm[4] = {1000, 2000, 3000, 4000};
    struct Case {
        int voice;
        const void* data;
        int samples, loop, want;
    };
    const Case cases[] = {
        {8, pcm, 4, -1, kErrorSasInvalidVoice},
        {0, nullptr, 4, -1, kErrorSasInvalidAddress},
        {0, pcm, 0, -1, kErrorSasInvalidSize},
        {0, pcm, SCE_SAS_PCM_SAMPLES_MAX + 1, -1, kErrorSasInvalidSize},
        {0, pcm, 4, 4, kErrorSasInvalidLoopPosition},
        {0, pcm, 4, -2, kErrorSasInvalidLoopPosition},
        {0, pcm, 4, 3, 0},
    };
    // The order matters: the last case is the valid one and leaves voice 0 loaded, looping on its
    // fourth sample, for the key-on below. A loop position may run from -1 to one less than the
    // sample count.
    for (const Case& c : cases) {
        EXPECT_EQ(sceSasSetVoicePCM(c.voice, c.data, c.samples, c.loop), c.want) << c.samples;
    }
    ASSERT_EQ(sceSasSetSimpleADSR(0, audiotest::kAdsr1, audiotest::kAdsr2), 0);
    ASSERT_EQ(sceSasSetKeyOn(0), 0);
    int16_t out[2 * 64];
    ASSERT_EQ(sceSasCore(out), 0);
    // Past the 3-sample attack the loop of the last sample holds 4000.
    EXPECT_EQ(out[2 * 10], atTop(4000));
    EXPECT_EQ(out[2 * 63], atTop(4000));
    host::resetAudio();
}

TEST(Sas, PauseFreezesPositionAndEnvelopeAndResumesExactly) {
    // A looping ramp under a slow linear attack: both position and envelope move every sample.
    std::vector<int16_t> ramp(300);
    for (int i = 0; i < 300; ++i) {
        ramp[i] = static_cast<int16_t>(i * 100 - 15000);
    }
    // Both runs begin with this same reset and setup, which is what allows their grains to be
    // compared for exact equality.
    auto start = [&] {
        host::resetAudio();
        ASSERT_EQ(sceSasInit(64, 8, 0, 44100), 0);
        ASSERT_EQ(sceSasSetVoicePCM(5, ramp.data(), 300, 0), 0);
        ASSERT_EQ(
            sceSasSetADSRMode(5, 0xF, SCE_SAS_CURVE_LINEAR_INCREASE, SCE_SAS_CURVE_LINEAR_DECREASE,
                              SCE_SAS_CURVE_LINEAR_INCREASE, SCE_SAS_CURVE_LINEAR_DECREASE),
            0);
        // The attack needs about 2^30 / 2^18 = 4096 samples, and 20 grains are 1280, so the
        // envelope is still rising in every grain compared.
        ASSERT_EQ(sceSasSetADSR(5, 0xF, 1u << 18, 0, 0, 1u << 18), 0);
        // One and a half samples per frame, so a pause must also preserve the fractional part of
        // the position.
        ASSERT_EQ(sceSasSetPitch(5, 0x1800), 0);
        ASSERT_EQ(sceSasSetKeyOn(5), 0);
    };
    int16_t out[2 * 64];
    auto grain = [&] {
        // EXPECT rather than ASSERT, because GoogleTest's fatal checks can only be used in
        // functions that return void.
        EXPECT_EQ(sceSasCore(out), 0);
        return std::vector<int16_t>(out, out + 2 * 64);
    };

    // Reference: 20 grains straight through.
    start();
    std::vector<std::vector<int16_t>> ref;
    for (int g = 0; g < 20; ++g) {
        ref.push_back(grain());
    }

    start();
    for (int g = 0; g < 7; ++g) {
        ASSERT_EQ(grain(), ref[g]);
    }
    // Seven grains are 448 samples of the 4096-sample attack, so the height must lie strictly
    // between silence and the top; at either end a frozen envelope could not be told from a
    // finished one.
    const int height = sceSasGetEnvelopeHeight(5);
    ASSERT_GT(height, 0);
    ASSERT_LT(height, SCE_SAS_ENVELOPE_MAX);
    // The first argument is a mask of voices, the second pauses or resumes them. Voice 2 was not
    // keyed on, yet its flag is kept as well, which later shows that resuming voice 5 leaves other
    // voices paused.
    EXPECT_EQ(sceSasSetPause(1u << 5 | 1u << 2, 1), 0);
    EXPECT_EQ(sceSasGetPauseFlag(), 1u << 5 | 1u << 2);
    for (int g = 0; g < 30; ++g) {
        const auto silent = grain();
        ASSERT_EQ(silent, std::vector<int16_t>(2 * 64, 0)) << g;
    }
    EXPECT_EQ(sceSasGetEnvelopeHeight(5), height);
    EXPECT_EQ(sceSasGetEndFlag() & (1u << 5), 0u);  // still a sounding voice
    SceInt32 heights[SCE_SAS_VOICE_MAX];
    // Filled with -1 so that a zero read back proves the call wrote that entry, including those
    // beyond the 8 voices in use. The array therefore needs room for SCE_SAS_VOICE_MAX entries.
    std::fill(std::begin(heights), std::end(heights), -1);
    ASSERT_EQ(sceSasGetAllEnvelopeHeights(heights), 0);
    EXPECT_EQ(heights[5], height);
    EXPECT_EQ(heights[0], 0);
    EXPECT_EQ(heights[31], 0);  // past the voice count

    EXPECT_EQ(sceSasSetPause(1u << 5, 0), 0);
    EXPECT_EQ(sceSasGetPauseFlag(), 1u << 2);
    // The next grain must be number 7 of the reference: the 30 silent grains may not use up a
    // single sample of the wave or the attack.
    for (int g = 7; g < 20; ++g) {
        ASSERT_EQ(grain(), ref[g]) << g;
    }

    // With 8 voices, bit 8 is the first one outside the range; the pause argument accepts 0 or 1,
    // so 2 is refused.
    EXPECT_EQ(sceSasSetPause(1u << 8, 1), kErrorSasInvalidVoice);
    EXPECT_EQ(sceSasSetPause(1, 2), kErrorSasInvalidPause);
    EXPECT_EQ(sceSasGetAllEnvelopeHeights(nullptr), kErrorSasInvalidAddress);
    host::resetAudio();
}
