#pragma once
// The game's option settings: the block of option words the options screen writes (word 7 the
// typing speed of typed texts, word 8 the subtitle switch). All 0 until something writes them.
#include <cstdint>

constexpr int32_t kBmGameOptionWords = 16;
constexpr int32_t kBmGameOptionTyping = 7;
constexpr int32_t kBmGameOptionSubtitles = 8;

struct BmGameOptions {
    int32_t words[kBmGameOptionWords];
};

BmGameOptions* BmGameOptionsGet();
// Word `index` (0 outside the block).
int32_t BmGameOptionsGetWord(int32_t index);
