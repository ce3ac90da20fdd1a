#pragma once
// The voice core's calls: one core of up to 32 ADPCM voices, rendered a grain at a time into
// stereo 16-bit samples. The sound sequence library drives the same core.
// Part of platform/audio.
#include <cstdint>

#include "platform/base/Types.h"

constexpr int kErrorSasInvalidGrain = static_cast<int>(0x80420001);
constexpr int kErrorSasInvalidVoiceCount = static_cast<int>(0x80420002);
constexpr int kErrorSasInvalidOutputMode = static_cast<int>(0x80420003);
constexpr int kErrorSasInvalidSampleRate = static_cast<int>(0x80420004);
constexpr int kErrorSasNotInitialized = static_cast<int>(0x80420005);
constexpr int kErrorSasInvalidVoice = static_cast<int>(0x80420010);
constexpr int kErrorSasInvalidAddress = static_cast<int>(0x80420011);
constexpr int kErrorSasInvalidSize = static_cast<int>(0x80420012);
constexpr int kErrorSasInvalidPitch = static_cast<int>(0x80420013);
constexpr int kErrorSasInvalidVolume = static_cast<int>(0x80420018);
constexpr int kErrorSasInvalidLoopPosition = static_cast<int>(0x80420015);
constexpr int kErrorSasInvalidAdsrFlag = static_cast<int>(0x80420016);
constexpr int kErrorSasInvalidAdsrRate = static_cast<int>(0x80420017);
constexpr int kErrorSasInvalidAdsrCurve = static_cast<int>(0x80420018);
constexpr int kErrorSasInvalidSustainLevel = static_cast<int>(0x80420019);
constexpr int kErrorSasInvalidPause = static_cast<int>(0x8042001A);
constexpr int kErrorSasInvalidEffectType = static_cast<int>(0x80420020);
constexpr int kErrorSasInvalidEffectParam = static_cast<int>(0x80420021);

constexpr int SCE_SAS_VOICE_MAX = 32;
constexpr int SCE_SAS_GRAIN_MIN = 64;
constexpr int SCE_SAS_GRAIN_MAX = 2048;
constexpr int SCE_SAS_PITCH_BASE = 0x1000;  // one wave sample per 44.1 kHz output sample
constexpr int SCE_SAS_PITCH_MAX = 0x4000;
constexpr int SCE_SAS_VOLUME_MAX = 0x1000;
constexpr int SCE_SAS_ENVELOPE_MAX = 0x7FFF;
constexpr int SCE_SAS_EFFECT_OFF = -1;
constexpr int SCE_SAS_PCM_SAMPLES_MAX = 0x10000;
constexpr int SCE_SAS_LOOP_NONE = -1;

// Flag word of the rate-form envelope calls: which phases a call sets.
constexpr int SCE_SAS_ADSR_ATTACK = 1;
constexpr int SCE_SAS_ADSR_DECAY = 2;
constexpr int SCE_SAS_ADSR_SUSTAIN = 4;
constexpr int SCE_SAS_ADSR_RELEASE = 8;
// Envelope curves. Attack takes the increases and direct, decay and release the decreases and
// direct, sustain any.
constexpr int SCE_SAS_CURVE_LINEAR_INCREASE = 0;
constexpr int SCE_SAS_CURVE_LINEAR_DECREASE = 1;
constexpr int SCE_SAS_CURVE_BENT_LINEAR_INCREASE = 2;
constexpr int SCE_SAS_CURVE_EXPONENTIAL_DECREASE = 3;
constexpr int SCE_SAS_CURVE_EXPONENTIAL_INCREASE = 4;
constexpr int SCE_SAS_CURVE_DIRECT = 5;

// Grain 64..2048 samples (a multiple of 32), 1..32 voices, output mode 0 (stereo) or 1
// (multichannel, rendered as the same stereo mix here), 44100 Hz.
int sceSasInit(int grainSamples, int maxVoices, int outputMode, int sampleRate);
int sceSasExit();
// Renders one grain of every sounding voice into `out` (grain x 2 interleaved samples).
int sceSasCore(int16_t* out);
// Wave of a voice: `size` bytes of whole 16-byte ADPCM blocks; `loop` honours the loop flags.
int sceSasSetVoice(int voice, const void* data, int size, int loop);
// PCM wave of a voice: `samples` 16-bit mono samples (1..SCE_SAS_PCM_SAMPLES_MAX) played at
// the voice's pitch; `loopPosition` 0..samples-1 repeats from that sample after the last,
// SCE_SAS_LOOP_NONE plays once.
int sceSasSetVoicePCM(int voice, const void* data, int samples, int loopPosition);
int sceSasSetPitch(int voice, int pitch);
// Direct and effect-send volumes, -0x1000..0x1000.
int sceSasSetVolume(int voice, int left, int right, int effectLeft, int effectRight);
// The envelope in its two published 16-bit words.
int sceSasSetSimpleADSR(int voice, SceUInt32 adsr1, SceUInt32 adsr2);
// The envelope by phases. Rates 0..0x7FFFFFFF are the height change per sample in 1/0x8000 of
// a height unit (heights 0..0x7FFF); for a direct curve the rate is the height it jumps to,
// in the same units. Only the phases whose SCE_SAS_ADSR_* bit is in `flags` change.
int sceSasSetADSR(int voice, int flags, SceUInt32 attack, SceUInt32 decay, SceUInt32 sustain,
                  SceUInt32 release);
int sceSasSetADSRMode(int voice, int flags, int attack, int decay, int sustain, int release);
// Sustain level, the height 0..0x7FFF at which decay gives way to sustain.
int sceSasSetSL(int voice, int level);
int sceSasSetKeyOn(int voice);
int sceSasSetKeyOff(int voice);
// Bit n set: voice n is not sounding.
SceUInt32 sceSasGetEndFlag();
// Envelope level 0..0x7FFF of a voice (negative: error).
int sceSasGetEnvelopeHeight(int voice);
// Envelope levels of all SCE_SAS_VOICE_MAX voices into `heights` (0 past the voice count).
int sceSasGetAllEnvelopeHeights(SceInt32* heights);
// Pauses (`pause` 1) or resumes (0) the voices whose bits are set in `voiceBits`: a paused voice
// keeps its position and envelope and is silent; it is still counted as sounding. Key-on and
// key-off of a paused voice apply and take effect when it resumes.
int sceSasSetPause(SceUInt32 voiceBits, int pause);
// Bit n set: voice n is paused.
SceUInt32 sceSasGetPauseFlag();
// Effect: type -1 (off) or 0..7; delay and feedback 0..127; wet volumes -0x1000..0x1000; the
// dry and wet switches.
int sceSasSetEffectType(int type);
int sceSasSetEffectParam(int delay, int feedback);
int sceSasSetEffectVolume(int left, int right);
int sceSasSetEffect(int drySwitch, int wetSwitch);
