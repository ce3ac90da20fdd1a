#pragma once
// SubstitutionState: the substitution the match task is putting together: the pairs that may
// be chosen now, the pairs fixed by the last confirmation, the outgoing line-up slots and
// incoming bench indices picked so far (-1 where empty) and which list comes next (0 none, 1
// the starters, 2 the bench). The substitution controls only read it.
// Module of the match interface.
#include <cstdint>

struct SubstitutionState {
    static constexpr int32_t kPairs = 3;
    int32_t maxCount = 0;
    int32_t confirmedCount = 0;
    int32_t outCount = 0;
    int32_t inCount = 0;
    int32_t outSlots[kPairs] = {-1, -1, -1};
    int32_t inSlots[kPairs] = {-1, -1, -1};
    int32_t listSide = 0;

    void Reset() { *this = SubstitutionState{}; }
};
