#pragma once
// ADSR envelope of one voice in the published two-word form: ADSR1 = attack mode (bit 15),
// attack shift (14-10) and step (9-8), decay shift (7-4), sustain level (3-0); ADSR2 = sustain
// mode (15), direction (14, 1 = decrease), shift (12-8) and step (7-6), release mode (5) and
// shift (4-0). Levels run 0..0x7FFF and advance once per output sample at 44.1 kHz.
// Part of platform/audio; uses only the C++ standard library.
#include <algorithm>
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

// Inline: the voice core calls tick() once per voice and sample.
inline void AdsrEnvelope::stepLevel(const Rate& rate) {
    if (wait_ > 0) {
        --wait_;
        return;
    }
    int cycles = 1 << std::max(0, rate.shift - 11);
    int step = rate.step * (1 << std::max(0, 11 - rate.shift));
    if (rate.exponential && !rate.decrease && level_ > 0x6000) {
        cycles *= 4;
    }
    if (rate.exponential && rate.decrease) {
        // Keep at least one unit per step so a slow fall still ends.
        step = std::min(step * level_ / 0x8000, -1);
    }
    level_ = std::clamp(level_ + step, 0, kMaxLevel);
    wait_ = cycles - 1;
}

inline int AdsrEnvelope::tick() {
    switch (phase_) {
        case Phase::Off:
            break;
        case Phase::Attack:
            stepLevel(attack_);
            if (level_ >= kMaxLevel) {
                enter(Phase::Decay);
            }
            break;
        case Phase::Decay:
            if (level_ <= sustainLevel_) {
                enter(Phase::Sustain);
                stepLevel(sustain_);
                break;
            }
            stepLevel(decay_);
            if (level_ <= sustainLevel_) {
                enter(Phase::Sustain);
            }
            break;
        case Phase::Sustain:
            stepLevel(sustain_);
            break;
        case Phase::Release:
            stepLevel(release_);
            if (level_ == 0) {
                stop();
            }
            break;
    }
    return level_;
}

}  // namespace host
