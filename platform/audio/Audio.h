#pragma once
// Audio of the host layer: the hardware output channels (sceAudio*), the wave output library
// (sceWave*, ports written by the games' sound threads), the voice core (Sas.h), the sound
// sequence library (SoundSequence.h) and the mixer that sends everything to the back end
// (AudioMixer.h). Blocking output waits on virtual time until the queued grain has played.
// Module of the host layer; it may use platform/base, platform/mem, platform/kernel and
// platform/backend.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Sas.h"
#include "platform/audio/SoundSequence.h"
#include "platform/base/Types.h"

// ---- Error codes ----
constexpr int kErrorAudioChannelNotInit = static_cast<int>(0x80260001);
constexpr int kErrorAudioChannelBusy = static_cast<int>(0x80260002);
constexpr int kErrorAudioInvalidChannel = static_cast<int>(0x80260003);
constexpr int kErrorAudioNoChannelsAvailable = static_cast<int>(0x80260005);
constexpr int kErrorAudioInvalidSize = static_cast<int>(0x80260006);
constexpr int kErrorAudioInvalidFormat = static_cast<int>(0x80260007);
constexpr int kErrorAudioChannelNotReserved = static_cast<int>(0x80260008);
constexpr int kErrorAudioInvalidFrequency = static_cast<int>(0x8026000A);
constexpr int kErrorAudioInvalidVolume = static_cast<int>(0x8026000B);
constexpr int kErrorAudioExtraChannelBusy = static_cast<int>(0x80268002);
// The extra channel's argument codes.
constexpr int kErrorAudioUnsupported = static_cast<int>(0x80000003);
constexpr int kErrorAudioBadArgument = static_cast<int>(0x80000104);

constexpr int kErrorWaveNotInitialized = static_cast<int>(0x80440001);
constexpr int kErrorWaveInvalidPort = static_cast<int>(0x80440002);
constexpr int kErrorWaveInvalidSize = static_cast<int>(0x80440003);
constexpr int kErrorWaveInvalidPriority = static_cast<int>(0x80440004);
constexpr int kErrorWaveInvalidVolume = static_cast<int>(0x80440005);

// ---- Hardware output channels ----
constexpr int PSP_AUDIO_CHANNEL_MAX = 8;
constexpr int PSP_AUDIO_NEXT_CHANNEL = -1;  // reserve: take the first free channel
constexpr int PSP_AUDIO_VOLUME_MAX = 0xFFFF;
constexpr int PSP_AUDIO_VOLUME_UNITY = 0x8000;
constexpr int PSP_AUDIO_SAMPLE_MIN = 64;
constexpr int PSP_AUDIO_SAMPLE_MAX = 65472;
constexpr int PSP_AUDIO_FORMAT_STEREO = 0x00;
constexpr int PSP_AUDIO_FORMAT_MONO = 0x10;

// Reserves channel `channel` (or, for any negative one, the highest free one) for grains of
// `sampleCount` samples (64..65472, a multiple of 64); returns the channel.
int sceAudioChReserve(int channel, int sampleCount, int format);
// Releases a channel (kErrorAudioChannelNotReserved when it is not); what it still holds
// plays out.
int sceAudioChRelease(int channel);
// An unreserved channel is kErrorAudioChannelNotInit; then a channel outside 0..7 or a bad
// sample count is kErrorAudioInvalidSize.
int sceAudioSetChannelDataLen(int channel, int sampleCount);
int sceAudioChangeChannelConfig(int channel, int format);
// Volumes 0..0xFFFF (0x8000 = unity) of the following grains; a negative value keeps that side,
// 0x10000 and above give kErrorAudioInvalidVolume. On an unreserved channel: 0, no change.
int sceAudioChangeChannelVolume(int channel, int leftVolume, int rightVolume);
// Queues one grain of the channel's sample count at the call's volumes (negative: the last
// call's; the panned blocking form refuses them with kErrorAudioInvalidVolume). An idle channel
// takes it at once; while a grain is queued the blocking forms wait on virtual time until it has
// played, the others return kErrorAudioChannelBusy. NULL data queues nothing: the blocking forms
// wait until the channel is idle. They return the sample count.
int sceAudioOutput(int channel, int volume, const void* buffer);
int sceAudioOutputBlocking(int channel, int volume, const void* buffer);
int sceAudioOutputPanned(int channel, int leftVolume, int rightVolume, const void* buffer);
int sceAudioOutputPannedBlocking(int channel, int leftVolume, int rightVolume, const void* buffer);
// Samples of the channel not yet played.
int sceAudioGetChannelRestLen(int channel);
int sceAudioGetChannelRestLength(int channel);

// ---- The extra output channel ----
// One more channel beside the eight, taken either as the second output (44.1 kHz) or as the
// sample-rate converting channel; grains of 17..4111 stereo frames (else
// kErrorAudioBadArgument). Reserving it while it is taken, through either call, is
// kErrorAudioExtraChannelBusy; either release call frees it.
constexpr int PSP_AUDIO_OUTPUT2_SAMPLE_MIN = 17;
constexpr int PSP_AUDIO_OUTPUT2_SAMPLE_MAX = 4111;

int sceAudioOutput2Reserve(int sampleCount);
int sceAudioOutput2Release();
int sceAudioOutput2ChangeLength(int sampleCount);
// Paced as sceAudioOutputBlocking; NULL waits for the queued grain.
int sceAudioOutput2OutputBlocking(int volume, const void* buffer);
int sceAudioOutput2GetRestSample();
// `frequency` of the grains: 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 or 48000
// (0: 44100); `channels` 2 (4 is kErrorAudioUnsupported, any other kErrorAudioBadArgument).
// The grains are converted to 44.1 kHz as they are queued.
int sceAudioSRCChReserve(int sampleCount, int frequency, int channels);
int sceAudioSRCChRelease();
int sceAudioSRCOutputBlocking(int volume, const void* buffer);

// ---- Wave output library ----
// Ports 0..7 of stereo 16-bit grains (256 samples unless set), mixed with the hardware channels.
constexpr int SCE_WAVE_PORT_MAX = 8;
constexpr int SCE_WAVE_DEFAULT_SAMPLES = 256;

// Starts the library (reserves its ports). Calling it again is harmless.
int sceWaveInit();
// Ends the library: pending samples are dropped and blocked writers return kErrorWaitDelete.
int sceWaveExit();
// Starts the library's mixing (priority 1..126 of its mixing thread on the console; here the
// mixer runs on virtual-time timers, so output also works without this call).
int sceWaveStart(int threadPriority);
// Grain length of a port, 64..65472 samples in steps of 64.
int sceWaveAudioSetSample(int port, int samples);
// Writes one grain at volumes 0..0xFFFF (0x8000 = unity), waiting until the port can take it.
int sceWaveAudioWriteBlocking(int port, int leftVolume, int rightVolume, const void* buffer);
int sceWaveAudioGetRestSample(int port);
