#pragma once
// One output queue of the mixer (a hardware channel or a wave port): grains written by guest
// threads, already scaled by their volumes, placed on the output's time line (frame n plays at
// n / 44100 s of virtual time) where the queued ones end, or now when the queue has run dry;
// writers block on its queue until the grain before theirs has played.
// Part of platform/audio (internal).
#include <cstdint>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kernel/Kernel.h"

namespace host {

// Output frame playing at the current virtual time.
uint64_t audioNowFrame();

class OutputChannel {
  public:
    bool reserved = false;
    int sampleCount = 256;
    bool mono = false;
    int volLeft = 0x8000;  // the channel's own volumes
    int volRight = 0x8000;
    int outLeft = 0x8000;  // the volumes of the last output call (a negative volume keeps them)
    int outRight = 0x8000;
    // Rate of the grains in Hz; other than 44100 they are converted as they are queued.
    int inputRate = 44100;
    WaitQueue waiters;

    // Frames queued that have not played by now.
    int rest() const;
    // The next grain is taken once every queued one has played.
    bool canTake() const { return rest() == 0; }
    // First frame after the queued ones.
    uint64_t endFrame() const { return start_ + frames(); }
    // Queues one grain of `sampleCount` frames scaled by the volumes (0x8000 = unity);
    // `data` nullptr queues silence.
    void push(const int16_t* data, int leftVol, int rightVol);
    // Adds the queued frames of [first, first + count) into `acc` (stereo) and drops every
    // queued frame before first + count.
    void mixInto(int32_t* acc, uint64_t first, int count);
    void clear();

  private:
    size_t frames() const { return (buf_.size() - read_) / 2; }
    void append(int32_t left, int32_t right);

    HostVector<int32_t> buf_;
    size_t read_ = 0;           // index in buf_ of frame start_
    uint64_t start_ = 0;        // output frame of buf_[read_]
    int32_t last_[2] = {0, 0};  // rate conversion: the last input frame, and the phase
    uint32_t phase_ = 0;        // in 1/44100 of an input frame
};

// Blocks the calling guest thread until `ch` can take a grain, then queues it (nothing for a
// NULL `data` when `nullWaits`, else silence) and keeps the mixer running. Returns the sample
// count, `busyError` when the channel is not free and the call must not block (or runs on a
// host thread), or the wait's error.
int writeOutput(OutputChannel& ch, int leftVol, int rightVol, const void* data, bool blocking,
                int busyError, bool nullWaits = false);

// Mixer hooks (AudioMixer.cpp): outputs register once; a write keeps the mixer ticking.
void mixerAddOutput(OutputChannel* ch);
void mixerKick();

}  // namespace host
