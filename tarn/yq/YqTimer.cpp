/*
 * Stores one start time per stopwatch and subtracts it from the current system time. A bad index
 * starts nothing, though YqTimerStart still returns 1, and reads as 0 elapsed.
 */
#include "tarn/yq/YqTimer.h"

#include "platform/kernel/Kernel.h"

namespace {
uint64_t g_timerStart[kYqTimerCount] = {};

bool validIndex(int index) {
    return index >= 0 && index < kYqTimerCount;
}
}  // namespace

int YqTimerStart(int index) {
    if (validIndex(index))
        g_timerStart[index] = sceKernelGetSystemTimeWide();
    return 1;
}

uint64_t YqTimerGetElapsed(int index) {
    if (!validIndex(index))
        return 0;
    return sceKernelGetSystemTimeWide() - g_timerStart[index];
}

uint64_t YqTimerToMicroseconds(uint64_t value) {
    return value;
}
