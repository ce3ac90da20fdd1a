#pragma once
// NewGameSetup: the new-game set-up record that the set-up screens fill and the new-game
// mission reads by position. gNewGameSetup points at the one the running new-game mission
// holds (null otherwise).
#include <cstddef>
#include <cstdint>

struct NewGameSetup {
    void Clear() { *this = NewGameSetup(); }

    int32_t clubId = 0;
    uint8_t block[320] = {};
    uint8_t reserved324[32] = {};
    char16_t clubName[16] = {};  // +356
    char16_t longText[64] = {};  // +388
    char16_t textB[16] = {};     // +516
    char16_t textA[22] = {};     // +548
    int32_t word592 = 0;         // +592
    int32_t existingClub = 0;    // +596
    int32_t words600[4] = {};    // +600 .. +612
};
static_assert(sizeof(NewGameSetup) == 616);
static_assert(offsetof(NewGameSetup, block) == 4);
static_assert(offsetof(NewGameSetup, clubName) == 356);
static_assert(offsetof(NewGameSetup, longText) == 388);
static_assert(offsetof(NewGameSetup, textB) == 516);
static_assert(offsetof(NewGameSetup, textA) == 548);
static_assert(offsetof(NewGameSetup, word592) == 592);
static_assert(offsetof(NewGameSetup, existingClub) == 596);
static_assert(offsetof(NewGameSetup, words600) == 600);

extern NewGameSetup* gNewGameSetup;
