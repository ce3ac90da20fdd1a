#include "platform/audio/AdsrEnvelope.h"

#include <algorithm>

namespace host {

void AdsrEnvelope::setWords(uint16_t adsr1, uint16_t adsr2) {
    adsr1_ = adsr1;
    adsr2_ = adsr2;
    attack_ = {(adsr1 & 0x8000) != 0, false, (adsr1 >> 10) & 0x1F, 7 - ((adsr1 >> 8) & 3)};
    decay_ = {true, true, (adsr1 >> 4) & 0x0F, -8};
    sustainLevel_ = std::min(((adsr1 & 0x0F) + 1) * 0x800, kMaxLevel);
    const bool sustainDown = (adsr2 & 0x4000) != 0;
    const int sustainStep = (adsr2 >> 6) & 3;
    sustain_ = {(adsr2 & 0x8000) != 0, sustainDown, (adsr2 >> 8) & 0x1F,
                sustainDown ? -8 + sustainStep : 7 - sustainStep};
    release_ = {(adsr2 & 0x20) != 0, true, adsr2 & 0x1F, -8};
}

void AdsrEnvelope::enter(Phase phase) {
    phase_ = phase;
    wait_ = 0;
}

void AdsrEnvelope::keyOn() {
    level_ = 0;
    enter(Phase::Attack);
}

void AdsrEnvelope::keyOff() {
    if (phase_ != Phase::Off) {
        enter(Phase::Release);
    }
}

void AdsrEnvelope::stop() {
    level_ = 0;
    enter(Phase::Off);
}

void AdsrEnvelope::stepLevel(const Rate& rate) {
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

int AdsrEnvelope::tick() {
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
