#pragma once
// The ticker's queue of texts still to show: up to 11 shared strings, first in first out.
#include <cstdint>

#include "tarn/sv/layers/WjString.h"

class IfTickerQueue {
  public:
    static constexpr int32_t kSlots = 11;

    // 1, or 0 when the queue is full (the text is dropped). An empty or null text takes a slot
    // as an empty text; so does one whose buffer could not be allocated (logged by WjString).
    int Push(const char* text);
    // 1 with the first text in `out` (empty for an empty slot) and the rest moved forward; 0
    // when the queue is empty (`out` untouched).
    int Pop(WjString* out);
    int32_t GetCount() const { return count_; }
    const WjString& GetSlot(int32_t i) const { return slots_[i >= 0 && i < kSlots ? i : 0]; }

  private:
    int32_t count_ = 0;
    WjString slots_[kSlots];
};
