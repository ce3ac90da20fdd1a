#pragma once
// The player's army as far as the game information's life cycle needs it: its save slice with
// the money and the unit group, the class record and its save hooks.
#include <cstdint>

#include "tarn/gameinfo/BmArmySave.h"
#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmSlgGameInfo.h"
#include "tarn/gameinfo/BmVehicleParts.h"

struct BmSaveStream;

constexpr uint32_t kBmArmySaveSize = 7872;
constexpr uint32_t kBmArmyUnitGroup = 5776;
constexpr uint32_t kBmArmyMoney = 7840;
constexpr uint32_t kBmArmyUnusedExperience = 7844;
constexpr uint32_t kBmArmyLeaderMax = 7849;
constexpr int32_t kBmMoneyMax = 99999999;

// A squad: who goes into battle (up to 20 members, three leader slots) and its vehicle build.
struct BmSquad {
    BmVehicleBuild build;
    BmSquadSave* save = nullptr;
    uint8_t number = 255;

    void Init(BmSquadSave* slice, int32_t n);
    void ClearMembers();
    int32_t GetMemberId(int32_t index) const;
    int32_t GetCount() const { return save ? save->count : 0; }
    int AddMember(int32_t memberId);
    int RemoveAt(int32_t index);
    int RemoveMember(int32_t memberId);
    int IsLeader(int32_t memberId) const;
    void AddLeader(int32_t memberId);
    void ClearLeader(int32_t memberId);
    int CopyOut(uint8_t* buffer) const;
    void CopyIn(const uint8_t* buffer);
};

class BmArmyInfo {
  public:
    virtual ~BmArmyInfo() = default;
    virtual int Save(BmSaveStream* stream);
    virtual int Load(BmSaveStream* stream);

    void Init(uint8_t* slice);
    void Term();
    void PreSave() {}
    void EndMission() { members_.ResetStates(); }
    void StepMemberList() { EndMission(); }
    void SetClassRecord(const uint8_t* record);

    uint8_t* GetSave() const { return save_; }
    BmArmySave* GetArmySave() const { return reinterpret_cast<BmArmySave*>(save_); }
    BmUnitGroup& GetUnitGroup() { return group_; }
    BmArmyMemberList& GetMemberList() { return members_; }
    const uint8_t* GetClassRecord() const { return classRecord_; }
    BmSquad* GetSquad(int32_t n);
    BmSquad* GetCurrentSquad();
    void SelectSquad(int32_t n);
    int32_t GetMoney() const;
    void SetMoney(int32_t value);
    void AddMoney(int32_t amount);
    uint32_t GetUnusedExp() const;
    void AddUnusedExp(int32_t amount);
    // The battle's copy of the force's army data, bound by the interface server: its id base
    // (force x 1024), the buffer and two values.
    void BindArmyData(int32_t base, uint8_t* data, float x, float y);
    uint8_t* GetBoundArmyData() const { return boundData_; }
    int32_t GetBoundArmyBase() const { return boundBase_; }
    float GetBoundArmyValue(int i) const { return i == 0 ? boundX_ : boundY_; }

  private:
    BmSquad squads_[16];
    uint8_t* save_ = nullptr;
    const uint8_t* classRecord_ = nullptr;
    BmArmyMemberList members_;
    BmUnitGroup group_;
    uint8_t* boundData_ = nullptr;
    int32_t boundBase_ = -1;
    float boundX_ = 0.0f;
    float boundY_ = 0.0f;
};

BmSquad* BmGetSquad(int32_t n);
BmSquad* BmGetCurrentSquad();
// Adds a member made from a bound fixed entry to each squad when it is available.
void BmArmyAddToSquads(BmMember* member);
