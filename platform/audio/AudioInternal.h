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

// Tells the sequence library that a voice was taken over through the voice core's own calls.
void sequenceForgetVoice(int voice);

}  // namespace host
