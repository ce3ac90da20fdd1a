/*
 * Turns the application's random streams into the engine's draws. Two mode flags pick the current
 * stream, and every integer draw goes through Draw, which compares that mode with the caller's
 * home mode. Entering or leaving a mode thus changes which sequence later draws advance, floats
 * included.
 */
#include "standard/pkb/core/PkbAppLink.h"

#include "standard/core/RandomStreams.h"

namespace {

constexpr int32_t kBoundCap = 32767;

}  // namespace

int32_t PkbRandom::CurrentMode() const {
    if (modeA_ != 0) {
        return kModeA;
    }
    return modeB_ != 0 ? kModeB : kModeNone;
}

int32_t PkbRandom::CurrentStream() const {
    switch (CurrentMode()) {
        case kModeA:
            return 2;
        case kModeB:
            return 3;
        default:
            return 5;
    }
}

// RandS4(10) takes stream 4 while no mode is set, but stream 2 in mode A.
uint32_t PkbRandom::Draw(int32_t n, int32_t homeMode, int32_t ownStream) const {
    if (CurrentMode() == homeMode) {
        if (n < 1) {
            return 0;
        }
        // In mode A, RandA(40000) yields 0 to 32766; outside it the same call can reach 39999.
        const uint32_t bound = static_cast<uint32_t>(n < kBoundCap ? n : kBoundCap);
        return RandomStreams::Next(ownStream) % bound;
    }
    const uint32_t value = RandomStreams::Next(CurrentStream());
    return n == 0 ? value : value % static_cast<uint32_t>(n);
}

uint32_t PkbRandom::Rand(int32_t n) {
    return Draw(n, kModeNone, 5);
}
uint32_t PkbRandom::RandA(int32_t n) {
    return Draw(n, kModeA, 2);
}
uint32_t PkbRandom::RandS4(int32_t n) {
    return Draw(n, kModeNone, 4);
}
uint32_t PkbRandom::RandS6(int32_t n) {
    return Draw(n, kModeNone, 6);
}
uint32_t PkbRandom::RandB(int32_t n) {
    return Draw(n, kModeB, 3);
}
float PkbRandom::RandFloat() {
    return RandomStreams::NextFloat(CurrentStream());
}
float PkbRandom::RandAFloat() {
    return RandomStreams::NextFloat(CurrentStream());
}
float PkbRandom::RandBFloat() {
    return RandomStreams::NextFloat(CurrentStream());
}
// Modes do not nest: entering A, then B, then leaving B ends in no mode, not back in A.
void PkbRandom::EnterModeA() {
    modeA_ = 1;
    modeB_ = 0;
}
void PkbRandom::LeaveModeA() {
    modeA_ = 0;
}
void PkbRandom::EnterModeB() {
    modeB_ = 1;
    modeA_ = 0;
}
void PkbRandom::LeaveModeB() {
    modeB_ = 0;
}
