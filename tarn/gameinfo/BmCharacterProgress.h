#pragma once
// The character progress records of the story (ids 0 to 288): a count, a mark word and four
// state bytes each, reset and raised by the academy's story steps.
#include <cstdint>

struct BmCharacterProgress {
    int32_t count;
    uint32_t mark;
    uint8_t state[4];
};

constexpr int32_t kBmCharacterProgressCount = 289;
constexpr int32_t kBmCharacterProgressMaxCount = 99;

// The record of an id, or null outside 0..288.
BmCharacterProgress* BmGetCharacterProgress(int32_t id);
// Every record: count 0, state bytes 0, 255, 0, 255.
void ResetCharacterProgress();
// For up to n ids, stopping at the first 0: mark bit 1, count raised by 1 within 0..99, state
// bytes 1, 0, 1, 0. Ids without a record are skipped.
void RaiseCharacterProgress(const uint16_t* ids, int32_t n);
