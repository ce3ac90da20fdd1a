/*
 * Keeps the values not yet drawn in the front count_ - drawn_ slots of an array, from which Draw
 * picks. Init must come first; if its allocation fails, the count stays 0 and Draw gives -1.
 */
#include "tarn/slg/battle/SlgRandomBag.h"

#include <new>

#include "tarn/sv/SvMath.h"

SlgRandomBag::~SlgRandomBag() {
    delete[] values_;
}

void SlgRandomBag::Init(int32_t n, int32_t base) {
    delete[] values_;
    values_ = nullptr;
    count_ = 0;
    if (n > 0)
        values_ = new (std::nothrow) int32_t[static_cast<uint32_t>(n)];
    if (values_)
        count_ = n;
    base_ = base;
    for (int32_t i = 0; i < count_; ++i)
        values_[i] = base + i;
    last_ = -1;
    drawn_ = 0;
}

void SlgRandomBag::Refill(bool avoidLast) {
    for (int32_t i = 0; i < count_; ++i)
        values_[i] = base_ + i;
    drawn_ = 0;
    if (avoidLast && last_ >= 0 && last_ < count_ && count_ > 1) {
        values_[last_] = values_[count_ - 1];
        drawn_ = 1;
    }
}

int32_t SlgRandomBag::Draw() {
    const int32_t left = count_ - drawn_;
    if (left <= 0)
        return -1;
    const auto i = static_cast<int32_t>(SvRandInt(static_cast<uint32_t>(left)));
    const int32_t value = values_[i];
    // The last undrawn value fills the gap: drawing index 1 from 5, 6, 7, 8 leaves 5, 8, 7.
    values_[i] = values_[left - 1];
    last_ = i;
    ++drawn_;
    return value;
}
