#pragma once
// Shared by the text input tests: the volatile memory given back to the program after a run,
// whatever state the keyboard's hand-over left it in, and unlocked for the next test.
#include "standard/app/VolatileHeap.h"

inline void ReturnVolatileMemory() {
    VolatileHeap& memory = GetVolatileHeap();
    if (memory.GetDialogRequest() == 1) {
        memory.Step();
    }
    if (memory.IsReleasedForDialog()) {
        memory.EndDialogRelease();
        memory.Step();
    }
    memory.Unlock();
}
