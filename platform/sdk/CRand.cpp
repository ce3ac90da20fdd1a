/*
 * crand steps one shared 64-bit state, which csrand and resetCRand overwrite.
 */
#include "platform/sdk/CRand.h"

namespace sdk {

namespace {

uint64_t gState = 1;

}  // namespace

int32_t crand() {
    // From state 1 the first result is 0x5851F42D.
    gState = gState * 6364136223846793005ull + 1u;
    return static_cast<int32_t>((gState >> 32) & static_cast<uint64_t>(kCRandMax));
}

void csrand(uint32_t seed) {
    gState = seed;
}

void resetCRand() {
    gState = 1;
}

}  // namespace sdk
