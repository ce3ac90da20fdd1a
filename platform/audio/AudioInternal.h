#pragma once
// Shared state of the audio module's parts (internal).
// Part of platform/audio.
#include "platform/audio/VoiceCore.h"

namespace host {

// The one voice core that the voice core's calls and the sequence library drive.
VoiceCore& voiceCore();

// Resets of the module's parts, called by resetAudio.
void resetAudioChannels();
void resetWave();
void resetSas();
void resetSoundSequence();

// Tells the sequence library that a voice was taken over through the voice core's own calls.
void sequenceForgetVoice(int voice);

}  // namespace host
