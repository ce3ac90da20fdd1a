/*
 * Computes the frames between an old and a new set of growth values, and picks the message variant
 * of a growth talk. SetOld resets the counter and start flag, so Start has to come after it for
 * Step to do anything.
 */
#include "standard/menu/event/GrowthBlend.h"

namespace {

int32_t Blend(int32_t from, int32_t to, double x) {
    return from + static_cast<int32_t>(static_cast<double>(to - from) * x);
}

uint8_t BlendRating(int32_t from, int32_t to, double x) {
    // Held to the range before the narrowing cast: 200 to 255 at step 21 gives 200 + 57 = 257,
    // which would wrap to 1 in a byte.
    const int32_t v = Blend(from, to, x);
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

void GrowthBlend::Reset() {
    counter_ = 0;
    started_ = 0;
    shown_ = old_;
}

void GrowthBlend::Step() {
    if (started_ == 0) {
        return;
    }
    if (counter_ >= kSteps) {
        shown_ = new_;
        return;
    }
    ++counter_;
    const double x = static_cast<double>(counter_) / 20.0;
    for (int32_t i = 0; i < 6; ++i) {
        shown_.ratings[i] = BlendRating(old_.ratings[i], new_.ratings[i], x);
    }
    shown_.progress = Blend(old_.progress, new_.progress, x);
    for (int32_t i = 0; i < 2; ++i) {
        shown_.marker[i] = Blend(old_.marker[i], new_.marker[i], x);
    }
}

int32_t GrowthTalkVariant(int32_t amount, int32_t ownClass, int32_t recordClass, bool belowBase) {
    int32_t base = 4;
    if (belowBase) {
        // Amount 35 with own class 2 against 4 gives 1 here, and the bucket adds 5, so the variant
        // is 6.
        base = ownClass < recordClass ? (amount >= 31 ? 1 : 0) : ownClass == recordClass ? 2 : 3;
    }
    const int32_t bucket = amount < 30   ? 0
                           : amount < 50 ? 5
                           : amount < 70 ? 10
                           : amount < 90 ? 15
                                         : 20;
    return base + bucket;
}
