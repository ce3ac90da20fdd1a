/*
 * Turns envelope settings into a curve and a rate per phase, which the inline tick() in the header
 * applies sample by sample. Settings come either as the two packed words or phase by phase through
 * the flag-selected setters, and both write the same stages. None of the setters touches the
 * height or the phase, so a change made during a note acts from the next tick.
 */
#include "platform/audio/AdsrEnvelope.h"

#include <algorithm>

namespace host {

namespace {

// Rate of a published shift and step magnitude: step << (26 - shift), at least 1.
uint32_t wordRate(int shift, int step) {
    if (step == 0) {
        return 0;
    }
    // Shift 10 with step 8 gives 8 << 16 = 0x80000, which falls from the top to 0 in 2048 samples.
    // Shift 31 with step 4 gives 4 >> 5 = 0, which the floor below raises to 1 so the phase still
    // moves.
    const uint32_t r = shift <= 26 ? static_cast<uint32_t>(step) << (26 - shift)
                                   : static_cast<uint32_t>(step) >> (shift - 26);
    return std::max<uint32_t>(r, 1);
}

}  // namespace

void AdsrEnvelope::setWords(uint16_t adsr1, uint16_t adsr2) {
    adsr1_ = adsr1;
    adsr2_ = adsr2;
    attack_ = {(adsr1 & 0x8000) ? Curve::BentLinearIncrease : Curve::LinearIncrease,
               wordRate((adsr1 >> 10) & 0x1F, 7 - ((adsr1 >> 8) & 3))};
    decay_ = {Curve::ExponentialDecrease, wordRate((adsr1 >> 4) & 0x0F, 8)};
    // Level nibble 0 gives 0x800 and 7 gives 0x4000; 15 would give 0x8000, one above the top,
    // hence the min.
    sustainRaw_ = std::min<uint32_t>(((adsr1 & 0x0F) + 1u) * 0x800u, kMaxLevel) << kRawShift;
    const bool exponential = (adsr2 & 0x8000) != 0;
    const bool down = (adsr2 & 0x4000) != 0;
    const int sustainStep = (adsr2 >> 6) & 3;
    const int sustainShift = (adsr2 >> 8) & 0x1F;
    if (down) {
        sustain_ = {exponential ? Curve::ExponentialDecrease : Curve::LinearDecrease,
                    wordRate(sustainShift, 8 - sustainStep)};
    } else {
        sustain_ = {exponential ? Curve::BentLinearIncrease : Curve::LinearIncrease,
                    wordRate(sustainShift, 7 - sustainStep)};
    }
    release_ = {(adsr2 & 0x20) ? Curve::ExponentialDecrease : Curve::LinearDecrease,
                wordRate(adsr2 & 0x1F, 8)};
}

void AdsrEnvelope::setRates(int flags, uint32_t attack, uint32_t decay, uint32_t sustain,
                            uint32_t release) {
    // Only the rate changes here; the curve stays as setWords() or setCurves() left it, and
    // adsr1()/adsr2() go on returning the last words set.
    if (flags & kAttack) {
        attack_.rate = std::min(attack, kMaxRate);
    }
    if (flags & kDecay) {
        decay_.rate = std::min(decay, kMaxRate);
    }
    if (flags & kSustain) {
        sustain_.rate = std::min(sustain, kMaxRate);
    }
    if (flags & kRelease) {
        release_.rate = std::min(release, kMaxRate);
    }
}

void AdsrEnvelope::setCurves(int flags, Curve attack, Curve decay, Curve sustain, Curve release) {
    if (flags & kAttack) {
        attack_.curve = attack;
    }
    if (flags & kDecay) {
        decay_.curve = decay;
    }
    if (flags & kSustain) {
        sustain_.curve = sustain;
    }
    if (flags & kRelease) {
        release_.curve = release;
    }
}

void AdsrEnvelope::setSustainLevel(int level) {
    // Clamped while still signed: a negative level cast first would become a huge one.
    sustainRaw_ = static_cast<uint32_t>(std::clamp(level, 0, kMaxLevel)) << kRawShift;
}

bool AdsrEnvelope::curveAllowed(int phaseFlag, int curve) {
    // The range is checked on the int, so the cast below yields only declared curves.
    if (curve < 0 || curve > static_cast<int>(Curve::Direct)) {
        return false;
    }
    const auto c = static_cast<Curve>(curve);
    const bool falls = c == Curve::LinearDecrease || c == Curve::ExponentialDecrease;
    switch (phaseFlag) {
        case kAttack:
            return !falls;
        case kDecay:
        case kRelease:
            return falls || c == Curve::Direct;
        default:
            return true;
    }
}

const AdsrEnvelope::Stage& AdsrEnvelope::stage(Phase phase) const {
    switch (phase) {
        case Phase::Attack:
            return attack_;
        case Phase::Decay:
            return decay_;
        case Phase::Sustain:
            return sustain_;
        // Off has no stage of its own and reads as the release one.
        default:
            return release_;
    }
}

void AdsrEnvelope::keyOn() {
    // A new note starts from 0 even when the last one is still sounding.
    raw_ = 0;
    phase_ = Phase::Attack;
}

void AdsrEnvelope::keyOff() {
    if (phase_ != Phase::Off) {
        // The height is kept, so the release falls from wherever the note stood, even in
        // mid-attack.
        phase_ = Phase::Release;
    }
}

void AdsrEnvelope::stop() {
    raw_ = 0;
    phase_ = Phase::Off;
}

}  // namespace host
