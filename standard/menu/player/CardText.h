#pragma once
// cardtext::Builder: the card pages' short texts built in a fixed buffer: texts and integers
// appended in turn, cut at the buffer's end and always terminated.
// Module of the player management screens; it uses the text formatter.
#include <cstddef>
#include <cstdint>

#include "standard/ui/TextFormat.h"

namespace cardtext {

class Builder {
  public:
    template <size_t N>
    explicit Builder(char16_t (&out)[N]) : out_(out), capacity_(N) {
        out_[0] = 0;
    }
    // A null text appends nothing.
    Builder& Text(const char16_t* text) {
        for (; text != nullptr && *text != 0 && used_ + 1 < capacity_; ++text) {
            out_[used_++] = *text;
        }
        out_[used_] = 0;
        return *this;
    }
    Builder& Int(int32_t value) {
        char16_t digits[16];
        FormatInt(digits, sizeof digits / sizeof digits[0], value);
        return Text(digits);
    }

  private:
    char16_t* out_;
    size_t capacity_;
    size_t used_ = 0;
};

}  // namespace cardtext
