#pragma once
// What the framework reads and writes of the game information: the program's static save area
// (sequence words, play time, the 32 bytes copied into play record 0, the play records bound
// at +8528), and the life cycle that the game-information module installs (without it the
// area is only cleared and its play records bound).
#include <cstdint>

constexpr uint32_t kBmGameInfoSaveSize = 56184;
// Save-area offsets.
constexpr uint32_t kBmGameInfoName = 8;
constexpr uint32_t kBmGameInfoPlayTime = 96;
constexpr uint32_t kBmGameInfoNewGameWordA = 112;
constexpr uint32_t kBmGameInfoNewGameWordB = 116;
constexpr uint32_t kBmGameInfoSequenceId = 236;
constexpr uint32_t kBmGameInfoSequenceArg = 240;
constexpr uint32_t kBmGameInfoNextSequenceId = 244;
constexpr uint32_t kBmGameInfoNextSequenceArg = 248;
constexpr uint32_t kBmGameInfoPlayRecords = 8528;  // 21 x 624 bytes of play records

// The program's save area (static, 16-byte aligned).
uint8_t* BmGameInfoSaveArea();
int32_t BmGameInfoGetWord(uint32_t offset);
void BmGameInfoSetWord(uint32_t offset, int32_t value);
uint64_t BmGameInfoGetPlayTime();
void BmGameInfoSetPlayTime(uint64_t value);

struct BmGameInfoHooks {
    int (*create)();  // creates and initialises the game information; 1/0
    void (*destroy)();
};
void BmGameInfoSetHooks(const BmGameInfoHooks* hooks);

// Application start and end of the game information; whether it exists.
int BmGameInfoInit();
void BmGameInfoTerm();
int BmGameInfoIsCreated();
