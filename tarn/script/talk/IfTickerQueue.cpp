/*
 * Keeps the waiting texts packed at the front of a fixed array: Push fills slot count_, while Pop
 * takes slot 0 and shifts the rest down, so slot 0 is the oldest.
 */
#include "tarn/script/talk/IfTickerQueue.h"

#include <utility>

int IfTickerQueue::Push(const char* text) {
    if (count_ >= kSlots)
        return 0;
    WjString& slot = slots_[count_];
    slot.Release();
    if (text && *text)
        slot.Set(text);
    ++count_;
    return 1;
}

int IfTickerQueue::Pop(WjString* out) {
    if (count_ <= 0)
        return 0;
    WjString first = std::move(slots_[0]);
    for (int32_t i = 1; i < kSlots; ++i)
        slots_[i - 1] = std::move(slots_[i]);
    slots_[kSlots - 1].Release();
    --count_;
    if (out)
        *out = std::move(first);
    return 1;
}
