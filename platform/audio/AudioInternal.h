#pragma once
// Shared state of the audio module's parts (internal).
// Part of platform/audio.
#include <cstddef>
#include <cstdint>

#include "platform/audio/VoiceCore.h"

namespace host {

// The one voice core that the voice core's calls and the sequence library drive.
VoiceCore& voiceCore();

// Resets of the module's parts, called by resetAudio.
void resetAudioChannels();
void resetWave();
void resetSas();
void resetSoundSequence();

// Mixed samples clamped to 16 bits: out[i] = clamp(in[i], -32768, 32767).
void saturate16(const int32_t* in, size_t n, int16_t* out);
// dst[i] += src[i] for the n samples.
void addSamples(const int32_t* src, size_t n, int32_t* dst);

// `count` frames of 16-bit samples (stereo, or mono for both sides; read as bytes, any
// alignment) scaled by the volumes: side c of frame i is (sample * vol_c) >> 15 in 32 bits
// (the product must fit). scaleFrames stores the frames in `to`, addScaledFrames adds them.
void scaleFrames(const uint8_t* bytes, bool mono, int count, int leftVol, int rightVol,
                 int32_t* to);
void addScaledFrames(const uint8_t* bytes, bool mono, int count, int leftVol, int rightVol,
                     int32_t* to);

// Tells the sequence library that a voice was taken over through the voice core's own calls.
void sequenceForgetVoice(int voice);

}  // namespace host
