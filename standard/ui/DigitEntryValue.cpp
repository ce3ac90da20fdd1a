/*
 * Keeps a number as decimal digits, units first, and works on it as a whole: changes are summed,
 * clamped and spread back, which restores the digits to 0..9.
 */
#include "standard/ui/DigitEntryValue.h"

#include <algorithm>

namespace {

int32_t Power10(int32_t n) {
    int32_t p = 1;
    for (int32_t i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

}  // namespace

DigitEntryValue::DigitEntryValue(int32_t digits) : count_(std::clamp(digits, 1, kMaxDigits)) {
    maximum_ = Power10(count_) - 1;
}

void DigitEntryValue::SetRange(int32_t minimum, int32_t maximum) {
    maximum_ = std::clamp(maximum, 0, Power10(count_) - 1);
    // Clamped against the maximum just settled, so on two wheels (50, 20) becomes 20..20.
    minimum_ = std::clamp(minimum, 0, maximum_);
    SetValue(GetValue());
}

void DigitEntryValue::Spread(int32_t value) {
    for (int32_t i = 0; i < count_; ++i) {
        digits_[i] = value / Power10(i) % 10;
    }
}

void DigitEntryValue::SetValue(int32_t value) {
    Spread(std::clamp(value, minimum_, maximum_));
}

int32_t DigitEntryValue::GetValue() const {
    int32_t v = 0;
    for (int32_t i = 0; i < count_; ++i) {
        v += digits_[i] * Power10(i);
    }
    return v;
}

bool DigitEntryValue::Up(int32_t i) {
    if (i < 0 || i >= count_ || IsAtMaximum()) {
        return false;
    }
    // The digit may reach 10 here: 199 stepped at wheel 0 sums to 100 + 90 + 10 = 200, and Spread
    // writes the carry.
    ++digits_[i];
    Spread(std::min(GetValue(), maximum_));
    return true;
}

bool DigitEntryValue::Down(int32_t i) {
    if (i < 0 || i >= count_ || IsAtMinimum()) {
        return false;
    }
    --digits_[i];
    Spread(std::max(GetValue(), minimum_));
    return true;
}
