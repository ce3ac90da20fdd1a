#pragma once
// One host start for every benchmark of this program: a second start resets the heaps under
// what an earlier benchmark's battle globals still hold.
#include "tarn/framework/tests/KdStart.h"

namespace aibench {

inline void startHostOnce() {
    static const int started = kdtest::startHost(0);
    (void)started;
}

}  // namespace aibench
