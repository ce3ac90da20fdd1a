#pragma once
// The game-information singleton as far as the program's spine uses it: the save area with the
// sequence words, the play time and the player's name, and the play records bound inside it.
#include <cstdint>

class BmPlayRecords;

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
constexpr uint32_t kBmGameInfoPlayRecords = 43072;  // 13,104 bytes of play records

class BmGameInfo {
  public:
    BmGameInfo();
    ~BmGameInfo();
    BmGameInfo(const BmGameInfo&) = delete;
    BmGameInfo& operator=(const BmGameInfo&) = delete;

    uint8_t* SaveArea() { return save_; }
    int32_t GetWord(uint32_t offset) const;
    void SetWord(uint32_t offset, int32_t value);
    uint64_t GetPlayTime() const;
    void SetPlayTime(uint64_t value);

  private:
    alignas(16) uint8_t save_[kBmGameInfoSaveSize];
    BmPlayRecords* records_;
};

extern BmGameInfo* g_pBmGameInfo;

// Creation (with the play records) and termination of the singleton; 1/0.
int BmGameInfoInit();
void BmGameInfoTerm();
