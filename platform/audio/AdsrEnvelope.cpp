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

}  // namespace host
