#pragma once
// The one host the battle benchmarks share: a second platform reset would pull the memory from
// under another benchmark's objects, which live until the program ends.
#include "tarn/framework/tests/KdStart.h"

namespace battlebench {

inline void startHost() {
    static const int made = kdtest::startHost(0);
    (void)made;
}

}  // namespace battlebench
