#pragma once
// DigitEntryValue: the number of a digit-wheel entry, one decimal digit per wheel (units
// first), held within a minimum and a maximum. A wheel stepped up past 9 carries into the next
// and one stepped down below 0 borrows from it; the result is then held to the range. The
// maximum is never above what the wheels can show (999,999 for six).
// Module of the screen framework.
#include <cstdint>

class DigitEntryValue {
  public:
    static constexpr int32_t kMaxDigits = 6;

    // 1..6 wheels.
    explicit DigitEntryValue(int32_t digits);

    // The maximum is capped at 10^digits - 1, the minimum held to 0..maximum; the value is
    // brought into the new range.
    void SetRange(int32_t minimum, int32_t maximum);
    // Brought into the range, then spread over the wheels.
    void SetValue(int32_t value);
    int32_t GetValue() const;
    int32_t GetDigit(int32_t i) const { return i >= 0 && i < count_ ? digits_[i] : 0; }
    int32_t Digits() const { return count_; }
    int32_t Minimum() const { return minimum_; }
    int32_t Maximum() const { return maximum_; }
    bool IsAtMinimum() const { return minimum_ >= GetValue(); }
    bool IsAtMaximum() const { return GetValue() >= maximum_; }
    // Wheel i one up (one down) unless the value is at the maximum (minimum); false when
    // nothing moved.
    bool Up(int32_t i);
    bool Down(int32_t i);

  private:
    void Spread(int32_t value);

    int32_t count_;
    int32_t digits_[kMaxDigits] = {};
    int32_t minimum_ = 0;
    int32_t maximum_ = 0;
};
