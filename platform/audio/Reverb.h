#pragma once
// The voice core's effect: a deterministic stereo feedback delay standing in for the console's
// room reverbs. Type -1 is off; types 0..7 pick a base delay that the delay parameter lengthens.
// Part of platform/audio; uses only the C++ standard library.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/HostAllocator.h"

namespace host {

class Reverb {
  public:
    static constexpr int kTypes = 8;
    static constexpr int kMaxDelay = 1 << 15;

    Reverb();
    // Back to a new effect's settings and an empty line.
    void reset();
    // Returns false for a type outside -1..7 (nothing changes).
    bool setType(int type);
    int type() const { return type_; }
    // Delay and feedback 0..127 (clamped).
    void setParam(int delay, int feedback);
    // Wet volumes, 0x1000 = unity (clamped to -0x1000..0x1000).
    void setVolume(int left, int right);
    void setSwitch(bool dry, bool wet);
    bool dry() const { return dry_; }
    bool wet() const { return wet_ && type_ >= 0; }
    int delaySamples() const { return delay_; }

    // Runs `frames` stereo frames of effect send (null: silence) through the delay and adds
    // the wet output to `out` (both interleaved).
    void process(const int32_t* send, int32_t* out, int frames);
    void clear();

  private:
    struct FreeLine {
        void operator()(int32_t* p) const noexcept;
    };
    using Line = std::unique_ptr<int32_t[], FreeLine>;
    explicit Reverb(Line line);
    static Line mapLine();
    void updateDelay();
    // Interleaved stereo ring of 2 * kMaxDelay cells, zero from the allocation on (its pages
    // are touched only once the effect runs).
    Line line_;
    int pos_ = 0;
    int type_ = -1;
    int delayParam_ = 0;
    int feedback_ = 0;
    int delay_ = 0;
    int volLeft_ = 0x1000;
    int volRight_ = 0x1000;
    int nonZero_ = 0;  // cells of the line that hold something (none: silence in, silence out)
    bool dry_ = true;
    bool wet_ = false;
};

}  // namespace host
