#pragma once
// ADSR envelope of one voice. The model is the rate form: each of the four phases has a curve
// and a rate, plus a sustain level. The height runs 0..0x7FFF and is kept internally in
// 1/0x8000 units (raw 0..0x3FFF8000); it advances once per output sample at 44.1 kHz:
//   linear increase / decrease   raw += rate / raw -= rate
//   bent-linear increase         raw += rate below 0x6000 (raw 0x30000000), rate / 4 above
//   exponential decrease         raw -= max(1, raw * rate >> 30)          (rate 0: holds)
//   exponential increase         raw += max(1, (max - raw) * rate >> 30)  (rate 0: holds)
//   direct                       raw = rate (clamped), and the phase is over
// Attack ends at the top, decay at the sustain level, sustain lasts until key-off, release
// ends (and the voice with it) when the height falls to 0.
// The published two-word form maps onto it: ADSR1 = attack mode (bit 15), attack shift (14-10)
// and step (9-8), decay shift (7-4), sustain level (3-0); ADSR2 = sustain mode (15), direction
// (14, 1 = decrease), shift (12-8) and step (7-6), release mode (5) and shift (4-0). A shift s
// and step k (7..4 rising, 8..5 falling) give the rate k << (26 - s) (at least 1 for a nonzero
// step); the exponential attack and rising sustain are bent-linear.
// Part of platform/audio; uses only the C++ standard library.
#include <algorithm>
#include <cstdint>

namespace host {

class AdsrEnvelope {
  public:
    enum class Phase : uint8_t { Off, Attack, Decay, Sustain, Release };
    enum class Curve : uint8_t {
        LinearIncrease = 0,
        LinearDecrease = 1,
        BentLinearIncrease = 2,
        ExponentialDecrease = 3,
        ExponentialIncrease = 4,
        Direct = 5,
    };
    static constexpr int kMaxLevel = 0x7FFF;
    static constexpr int kRawShift = 15;
    static constexpr uint32_t kRawMax = uint32_t{kMaxLevel} << kRawShift;
    static constexpr uint32_t kRawBend = uint32_t{0x6000} << kRawShift;
    static constexpr uint32_t kMaxRate = 0x7FFFFFFF;

    // Bits of the flag word of the rate-form calls.
    static constexpr int kAttack = 1;
    static constexpr int kDecay = 2;
    static constexpr int kSustain = 4;
    static constexpr int kRelease = 8;

    // A voice's envelope until it is set: the fastest attack, sustain at the top, and a linear
    // release of 2048 samples from the top.
    static constexpr uint16_t kDefaultAdsr1 = 0x000F;
    static constexpr uint16_t kDefaultAdsr2 = 0x1FC0 | 10;

    AdsrEnvelope() { setWords(kDefaultAdsr1, kDefaultAdsr2); }

    void setWords(uint16_t adsr1, uint16_t adsr2);
    uint16_t adsr1() const { return adsr1_; }
    uint16_t adsr2() const { return adsr2_; }

    // Rate-form settings; the phases named in `flags` take the value given for them.
    void setRates(int flags, uint32_t attack, uint32_t decay, uint32_t sustain, uint32_t release);
    void setCurves(int flags, Curve attack, Curve decay, Curve sustain, Curve release);
    void setSustainLevel(int level);  // 0..0x7FFF
    // Curves a phase accepts: attack rises, decay and release fall, sustain any; all direct.
    static bool curveAllowed(int phaseFlag, int curve);

    uint32_t rate(Phase phase) const { return stage(phase).rate; }
    Curve curve(Phase phase) const { return stage(phase).curve; }
    int sustainLevel() const { return static_cast<int>(sustainRaw_ >> kRawShift); }

    void keyOn();
    void keyOff();  // enters the release phase (nothing when already off)
    void stop();    // silent at once

    // Advances by one sample and returns the new level.
    int tick();

    // Whether tick() leaves the envelope as it is: a sustain whose step holds the height.
    bool holding() const;

    int level() const { return static_cast<int>(raw_ >> kRawShift); }
    uint32_t rawLevel() const { return raw_; }
    Phase phase() const { return phase_; }
    bool active() const { return phase_ != Phase::Off; }

  private:
    struct Stage {
        Curve curve = Curve::LinearIncrease;
        uint32_t rate = 0;
    };
    const Stage& stage(Phase phase) const;
    // Applies the curve once; returns true when a direct curve ended the phase.
    bool step(const Stage& s);

    uint16_t adsr1_ = 0;
    uint16_t adsr2_ = 0;
    Stage attack_{Curve::LinearIncrease, 0};
    Stage decay_{Curve::ExponentialDecrease, 0};
    Stage sustain_{Curve::LinearIncrease, 0};
    Stage release_{Curve::ExponentialDecrease, 0};
    uint32_t sustainRaw_ = 0;
    uint32_t raw_ = 0;
    Phase phase_ = Phase::Off;
};

// Inline: the voice core calls tick() once per voice and sample.
inline bool AdsrEnvelope::step(const Stage& s) {
    const uint64_t raw = raw_;
    switch (s.curve) {
        case Curve::LinearIncrease:
            raw_ = static_cast<uint32_t>(std::min<uint64_t>(raw + s.rate, kRawMax));
            break;
        case Curve::LinearDecrease:
            raw_ = raw > s.rate ? static_cast<uint32_t>(raw - s.rate) : 0;
            break;
        case Curve::BentLinearIncrease: {
            const uint64_t add = raw < kRawBend ? s.rate : s.rate / 4;
            raw_ = static_cast<uint32_t>(std::min<uint64_t>(raw + add, kRawMax));
            break;
        }
        case Curve::ExponentialDecrease: {
            const uint64_t sub = s.rate ? std::max<uint64_t>((raw * s.rate) >> 30, 1) : 0;
            raw_ = raw > sub ? static_cast<uint32_t>(raw - sub) : 0;
            break;
        }
        case Curve::ExponentialIncrease: {
            const uint64_t add =
                s.rate ? std::max<uint64_t>(((kRawMax - raw) * s.rate) >> 30, 1) : 0;
            raw_ = static_cast<uint32_t>(std::min<uint64_t>(raw + add, kRawMax));
            break;
        }
        case Curve::Direct:
            raw_ = std::min(s.rate, kRawMax);
            return true;
    }
    return false;
}

inline bool AdsrEnvelope::holding() const {
    if (phase_ != Phase::Sustain)
        return false;
    const uint32_t rate = sustain_.rate;
    switch (sustain_.curve) {
        case Curve::LinearIncrease:
        case Curve::ExponentialIncrease:
            return rate == 0 || raw_ == kRawMax;
        case Curve::BentLinearIncrease:
            return raw_ == kRawMax || (raw_ < kRawBend ? rate : rate / 4) == 0;
        case Curve::LinearDecrease:
        case Curve::ExponentialDecrease:
            return rate == 0 || raw_ == 0;
        case Curve::Direct:
            return raw_ == std::min(rate, kRawMax);
    }
    return false;
}

inline int AdsrEnvelope::tick() {
    switch (phase_) {
        case Phase::Off:
            break;
        case Phase::Attack:
            if (step(attack_) || raw_ >= kRawMax) {
                phase_ = Phase::Decay;
            }
            break;
        case Phase::Decay:
            if (decay_.curve == Curve::Direct) {
                step(decay_);
                phase_ = Phase::Sustain;
            } else if (raw_ <= sustainRaw_) {
                phase_ = Phase::Sustain;
                step(sustain_);
            } else {
                step(decay_);
                if (raw_ <= sustainRaw_) {
                    phase_ = Phase::Sustain;
                }
            }
            break;
        case Phase::Sustain:
            step(sustain_);
            break;
        case Phase::Release:
            step(release_);
            if (raw_ >> kRawShift == 0) {
                stop();
            }
            break;
    }
    return level();
}

}  // namespace host
