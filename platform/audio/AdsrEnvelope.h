#pragma once
// ADSR envelope of one voice in the published two-word form: ADSR1 = attack mode (bit 15),
// attack shift (14-10) and step (9-8), decay shift (7-4), sustain level (3-0); ADSR2 = sustain
// mode (15), direction (14, 1 = decrease), shift (12-8) and step (7-6), release mode (5) and
// shift (4-0). Levels run 0..0x7FFF and advance once per output sample at 44.1 kHz.
// Part of platform/audio; uses only the C++ standard library.
#include <cstdint>

namespace host {

class AdsrEnvelope {
  public:
    enum class Phase : uint8_t { Off, Attack, Decay, Sustain, Release };
    static constexpr int kMaxLevel = 0x7FFF;

    void setWords(uint16_t adsr1, uint16_t adsr2);
    uint16_t adsr1() const { return adsr1_; }
    uint16_t adsr2() const { return adsr2_; }

    void keyOn();
    void keyOff();  // enters the release phase (nothing when already off)
    void stop();    // silent at once

    // Advances by one sample and returns the new level.
    int tick();

    int level() const { return level_; }
    Phase phase() const { return phase_; }
    bool active() const { return phase_ != Phase::Off; }

  private:
    struct Rate {
        bool exponential = false;
        bool decrease = false;
        int shift = 0;
        int step = 0;  // 7..4 rising, -8..-5 falling
    };
    void enter(Phase phase);
    void stepLevel(const Rate& rate);

    uint16_t adsr1_ = 0;
    uint16_t adsr2_ = 0;
    Rate attack_, decay_, sustain_, release_;
    int sustainLevel_ = 0;
    int level_ = 0;
    int wait_ = 0;  // samples left before the next step
    Phase phase_ = Phase::Off;
};

}  // namespace host
