#pragma once
// A standard MIDI file (format 0 or 1, ticks per quarter note) read into one time-ordered list
// of channel events and tempo changes. Every length is checked against the bytes available;
// SMPTE time division, format 2 and malformed tracks are refused. Marker meta events (type 6)
// with the texts "loopStart" and "loopEnd", in any track, mark a section to repeat: the first
// loopStart, and the first loopEnd after it (the end of the sequence without one).
// Part of platform/audio; uses only the C++ standard library.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host {

class SmfSequence {
  public:
    enum class Result { Ok, Unknown, Corrupt };

    struct Event {
        uint64_t tick;
        uint8_t status;  // 0x80..0xEF channel message; 0xFF tempo (value in `tempo`)
        uint8_t data1;
        uint8_t data2;
        uint32_t tempo;  // microseconds per quarter note
    };

    static constexpr size_t kMaxEvents = 1 << 20;

    Result load(const uint8_t* data, size_t avail);

    int division() const { return division_; }
    const HostVector<Event>& events() const { return events_; }
    // Tick of the end of the longest track.
    uint64_t endTick() const { return endTick_; }

    // The marked loop section [loopStartTick, loopEndTick), when there is one.
    bool hasLoop() const { return hasLoop_; }
    uint64_t loopStartTick() const { return loopStart_; }
    uint64_t loopEndTick() const { return loopEnd_; }
    // Index of the first event of the section, and the tempo in force where it starts.
    size_t loopStartIndex() const { return loopIndex_; }
    uint32_t loopTempo() const { return loopTempo_; }

  private:
    int division_ = 96;
    HostVector<Event> events_;
    uint64_t endTick_ = 0;
    bool hasLoop_ = false;
    uint64_t loopStart_ = 0;
    uint64_t loopEnd_ = 0;
    size_t loopIndex_ = 0;
    uint32_t loopTempo_ = 500000;
};

}  // namespace host
