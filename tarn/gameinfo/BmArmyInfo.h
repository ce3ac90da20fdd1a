#pragma once
// The player's army as far as the game information's life cycle needs it: its save slice with
// the money and the unit group, the class record and its save hooks.
#include <cstdint>

#include "tarn/gameinfo/BmSlgGameInfo.h"

struct BmSaveStream;

constexpr uint32_t kBmArmySaveSize = 7872;
constexpr uint32_t kBmArmyUnitGroup = 5776;
constexpr uint32_t kBmArmyMoney = 7840;
constexpr uint32_t kBmArmyUnusedExperience = 7844;
constexpr uint32_t kBmArmyLeaderMax = 7849;
constexpr int32_t kBmMoneyMax = 99999999;

class BmArmyInfo {
  public:
    void Init(uint8_t* slice);
    void Term();
    void PreSave() {}
    int Save(BmSaveStream* stream);
    int Load(BmSaveStream* stream);
    void StepMemberList() {}
    void SetClassRecord(const uint8_t* record);

    uint8_t* GetSave() const { return save_; }
    BmUnitGroup& GetUnitGroup() { return group_; }
    const uint8_t* GetClassRecord() const { return classRecord_; }
    int32_t GetMoney() const;
    void SetMoney(int32_t value);

  private:
    uint8_t* save_ = nullptr;
    const uint8_t* classRecord_ = nullptr;
    BmUnitGroup group_;
};
