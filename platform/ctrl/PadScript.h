#pragma once
// Scripted pad input for headless runs (--input FILE).
//
// The script is plain text, one event per line; "#" starts a comment, blank lines are skipped.
// A frame is the vertical-blank count (host::vblankCount()) when the pad is sampled.
//
//   N  BUTTONS       from frame N on, hold BUTTONS (until the next event)
//   A-B  BUTTONS     hold BUTTONS on frames A to B, then release everything at frame B+1
//   N  -             from frame N on, hold nothing
//   N  TEXT "..."    at frame N the player types the text (UTF-8; \" and \\ inside) into the
//                    on-screen keyboard; the pad itself is not changed by it
//
// BUTTONS are names separated by spaces or "+", without regard to case:
//   CROSS CIRCLE SQUARE TRIANGLE UP DOWN LEFT RIGHT START SELECT L R (or LTRIGGER RTRIGGER)
//   HOME HOLD NOTE SCREEN VOLUP VOLDOWN
// and the analog stick as LX=n and LY=n (0..255; 128, the centre, when not given).
// Events apply in frame order; of two events on the same frame the later line wins, and any
// event wins over the release that ends a range. Before the first event nothing is held.
// Example:
//
//   30 CROSS          # press cross at frame 30 ...
//   32 -              # ... and let go at frame 32
//   40-100 RIGHT+UP   # hold right and up on frames 40 to 100
//   120 LX=0 LY=128   # stick fully left from frame 120
//
// Part of platform/ctrl; it uses only the C++ standard library.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host {

struct PadSample {
    uint32_t buttons = 0;
    uint8_t lx = 128;
    uint8_t ly = 128;
    friend bool operator==(const PadSample&, const PadSample&) = default;
};

class PadScript {
  public:
    // Replaces the script with the parsed text. On an error keeps nothing and names the line.
    bool parse(const std::string& text, std::string& error);
    // The pad at a frame.
    PadSample at(uint64_t frame) const;
    bool empty() const { return events_.empty() && texts_.empty(); }

    struct TextEvent {
        uint64_t frame;
        host::HostString text;
    };
    // The last text typed on a frame in (after, upTo], or nullptr.
    const TextEvent* lastTextIn(uint64_t after, uint64_t upTo) const;

    // Bit of a button name (case ignored), 0 when unknown.
    static uint32_t buttonBit(const std::string& name);

  private:
    host::HostVector<std::pair<uint64_t, PadSample>> events_;  // by frame, stable
    host::HostVector<TextEvent> texts_;                        // by frame, stable
};

}  // namespace host
