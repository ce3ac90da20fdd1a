#pragma once
// One entry of a match-engine component's short queue (at most 12): six states, two targets, a
// value, a code pair and a time window that can be shifted.
#include <cstdint>

class PkbQueueEntry {
  public:
    PkbQueueEntry() { Reset(); }

    void Reset();
    // The removal path's reset.
    void Clear() { Reset(); }
    // State 1: the targets, codeA from c's low 16 bits and codeB from d's low 8 bits (signed).
    void SetQueued(int32_t a, int32_t b, int32_t c, int32_t d);
    void SetAssigned(int32_t v);
    void SetWindow(float start, float end);
    void SetState4() { state = 4; }
    void SetState5() { state = 5; }
    // Remembers the window, then moves it by x.
    void Shift(float x);

    int32_t state;
    int32_t value;
    int32_t targetA;
    int32_t targetB;
    float start;
    float spare;
    float end;
    float previousStart;
    float previousEnd;
    uint8_t windowStarted;
    uint8_t finished;
    float extra;
    int16_t codeA;
    int8_t codeB;
};
