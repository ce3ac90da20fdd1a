#pragma once
// Two microsecond stopwatches over the system time.
#include <cstdint>

constexpr int kYqTimerCount = 2;

int YqTimerStart(int index);
uint64_t YqTimerGetElapsed(int index);
uint64_t YqTimerToMicroseconds(uint64_t value);
