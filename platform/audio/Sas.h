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
constexpr int kErrorSasInvalidVolume = static_cast<int>(0x80420014);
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

// Grain 64..2048 samples (a multiple of 32), 1..32 voices, output mode 0 (stereo), 44100 Hz.
int sceSasInit(int grainSamples, int maxVoices, int outputMode, int sampleRate);
int sceSasExit();
// Renders one grain of every sounding voice into `out` (grain x 2 interleaved samples).
int sceSasCore(int16_t* out);
// Wave of a voice: `size` bytes of whole 16-byte ADPCM blocks; `loop` honours the loop flags.
int sceSasSetVoice(int voice, const void* data, int size, int loop);
int sceSasSetPitch(int voice, int pitch);
// Direct and effect-send volumes, -0x1000..0x1000.
int sceSasSetVolume(int voice, int left, int right, int effectLeft, int effectRight);
// The envelope in its two published 16-bit words.
int sceSasSetSimpleADSR(int voice, SceUInt32 adsr1, SceUInt32 adsr2);
int sceSasSetKeyOn(int voice);
int sceSasSetKeyOff(int voice);
// Bit n set: voice n is not sounding.
SceUInt32 sceSasGetEndFlag();
// Envelope level 0..0x7FFF of a voice (negative: error).
int sceSasGetEnvelopeHeight(int voice);
// Effect: type -1 (off) or 0..7; delay and feedback 0..127; wet volumes -0x1000..0x1000; the
// dry and wet switches.
int sceSasSetEffectType(int type);
int sceSasSetEffectParam(int delay, int feedback);
int sceSasSetEffectVolume(int left, int right);
int sceSasSetEffect(int drySwitch, int wetSwitch);
