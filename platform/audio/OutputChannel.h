#pragma once
// One output queue of the mixer (a hardware channel or a wave port): grains written by guest
// threads, already scaled by their volumes, waiting to be mixed; writers block on its queue.
// Part of platform/audio (internal).
#include <cstdint>
#include <vector>

#include "platform/base/HostAllocator.h"
#include "platform/kernel/Kernel.h"

namespace host {

class OutputChannel {
  public:
    bool reserved = false;
    int sampleCount = 256;
    bool mono = false;
    int volLeft = 0x8000;
    int volRight = 0x8000;
    WaitQueue waiters;

    // Frames queued and not yet mixed.
    int rest() const { return static_cast<int>((buf_.size() - read_) / 2); }
    // A grain fits while at most one grain is still queued (one plays, one waits).
    bool canTake() const { return rest() <= sampleCount; }
    // Queues one grain of `sampleCount` frames scaled by the volumes (0x8000 = unity);
    // `data` nullptr queues silence.
    void push(const int16_t* data, int leftVol, int rightVol);
    // Adds up to `frames` queued frames into `acc` (stereo) and drops them from the queue.
    void mixInto(int32_t* acc, int frames);
    void clear();

  private:
    HostVector<int32_t> buf_;
    size_t read_ = 0;
};

// Blocks the calling guest thread until `ch` can take a grain, then queues it and keeps the
// mixer running. Returns the sample count, kErrorAudioChannelBusy-like `busyError` from a host
// thread when the channel is full, or the wait's error.
int writeOutput(OutputChannel& ch, int leftVol, int rightVol, const void* data, bool blocking,
                int busyError);

// Mixer hooks (AudioMixer.cpp): outputs register once; a write keeps the mixer ticking.
void mixerAddOutput(OutputChannel* ch);
void mixerKick();

}  // namespace host
