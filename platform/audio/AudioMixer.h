#pragma once
// The audio mixer: every output channel, wave port and registered stream is mixed into one
// 44.1 kHz stereo 16-bit stream, one grain of kMixGrain frames per tick of virtual time, and
// handed to the back end (`host::backend().queueAudio`). Ticks run as host timers only while
// something is queued or a stream is registered; when mixing resumes after a pause, the gap is
// filled with silence, so sample n of the output always plays at virtual time n / 44100 s.
// Part of platform/audio; uses platform/kernel (timers) and platform/backend.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/base/HostAllocator.h"

namespace host {

constexpr int kAudioRate = 44100;
constexpr int kMixGrain = 256;

// A PCM stream that other platform modules (stream decoders) feed into the mixer. `pull` is
// called between guest threads, from the mixer's tick, and must not block nor add or remove
// streams; it writes up to `frames` frames of `channels` interleaved 16-bit samples at
// `sampleRate` and returns how many it wrote (fewer: the rest of the request is silence, the
// stream stays registered and is asked again next time). The mixer resamples to 44.1 kHz.
struct AudioStreamSource {
    HostFunction<size_t(int16_t* out, size_t frames)> pull;
    int sampleRate = kAudioRate;  // 8000..96000
    int channels = 2;             // 1 or 2
    float volume = 1.0f;          // linear 0..1 (clamped; above 1 is 1)
    float pan = 0.0f;             // -1 left .. 0 centre .. +1 right
};

using AudioStreamId = int;

// Registers a stream; returns its id (> 0), or 0 for a source without `pull` or with a rate or
// channel count out of range.
AudioStreamId addAudioStream(AudioStreamSource source);
// Unregisters a stream (safe from inside its own pull; takes effect after the tick).
void removeAudioStream(AudioStreamId id);
void setAudioStreamVolume(AudioStreamId id, float volume);
void setAudioStreamPan(AudioStreamId id, float pan);
bool audioStreamExists(AudioStreamId id);

// Frames handed to the back end since the last reset.
uint64_t audioFramesMixed();
// Pads the output with silence up to the current virtual time (the program calls this before
// it flushes the back end at the end of a run, so the WAV lasts as long as the run).
void audioCatchUp();
// Drops every channel, port, stream, voice, bank and sequence, and the mixer's position (tests
// call this after host::resetKernel).
void resetAudio();

// Time in microseconds at which output frame `frame` starts (rounded up).
constexpr uint64_t audioFrameTimeUs(uint64_t frame) {
    return (frame * 1000000 + kAudioRate - 1) / kAudioRate;
}

}  // namespace host
