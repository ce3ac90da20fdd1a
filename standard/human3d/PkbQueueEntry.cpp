/*
 * Sets the fields of a queue entry together with its state number; no setter checks the state it
 * comes from, so the order is up to the caller.
 */
#include "standard/human3d/PkbQueueEntry.h"

#include <limits>

void PkbQueueEntry::Reset() {
    state = 0;
    value = -1;
    targetA = -1;
    targetB = -1;
    start = 0.0f;
    spare = 0.0f;
    end = 0.0f;
    // The smallest normal float marks a window never set.
    previousStart = std::numeric_limits<float>::min();
    previousEnd = std::numeric_limits<float>::min();
    windowStarted = 0;
    finished = 0;
    extra = 0.0f;
    codeA = -1;
    codeB = -1;
}

void PkbQueueEntry::SetQueued(int32_t a, int32_t b, int32_t c, int32_t d) {
    state = 1;
    targetA = a;
    targetB = b;
    // The narrowing keeps the sign bit of the low part: c = 0xFFFF gives -1, the value of an unset
    // code, and d = 200 gives -56.
    codeA = static_cast<int16_t>(static_cast<uint16_t>(c & 0xFFFF));
    codeB = static_cast<int8_t>(static_cast<uint8_t>(d & 0xFF));
    spare = 0.0f;
}

void PkbQueueEntry::SetAssigned(int32_t v) {
    state = 2;
    value = v;
}

void PkbQueueEntry::SetWindow(float s, float e) {
    state = 3;
    start = s;
    end = e;
}

void PkbQueueEntry::Shift(float x) {
    // Saved before the move: 10 to 15 shifted by 2 becomes 12 to 17, with 10 and 15 remembered.
    previousStart = start;
    previousEnd = end;
    start += x;
    end += x;
}
