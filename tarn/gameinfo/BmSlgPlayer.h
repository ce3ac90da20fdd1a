#pragma once
// A battle player: one of up to four human players (the army kind, 20 members) or the computer
// player (the large kind, 64 members), with the influence it commands and its own unit group.
#include <cstdint>

#include "tarn/gameinfo/BmMemberList.h"
#include "tarn/gameinfo/BmUnitGroup.h"

struct BmInfluenceInfo;

class BmSlgPlayer {
  public:
    virtual const BmMemberList& GetMemberList() const = 0;
    virtual BmMemberList& GetMemberList() = 0;
    virtual int IsArmyPlayer() const = 0;
    virtual int IsLargePlayer() const = 0;
    // Binds the member list's members to their slices.
    virtual void OnSetup() = 0;
    // The battle states' notifications; neither kind acts on them.
    virtual void OnNotifyA() {}
    virtual void OnNotifyB() {}
    virtual void OnNotifyC() {}

    void Reset();
    // Takes slot and influence when the influence's entry exists and is bound.
    void Setup(int8_t slot, int8_t influence);
    void Release();
    int IsInUse() const { return slot != -1; }
    // Influence number and side of the commanded influence; -1 without one.
    int8_t GetInfluence() const;
    int8_t GetSide() const;
    int32_t GetCountryId() const;

    BmUnitGroupSave groupRecord = {};
    BmUnitGroup group;
    int8_t slot = -1;
    int32_t controller = 0;  // 0 none, 1 human, 2 computer
    BmInfluenceInfo* influence = nullptr;
    int32_t commandPoints = 0;
    int32_t memberId = -1;
    int32_t reserved = -1;
    // The unit the player operates now (-1 none).
    int32_t operatedUnitId = -1;
    uint8_t openingByte = 0;
    // The player's handicap level (signed; the damage its units take shrinks by level x step %).
    int8_t handicapLevel = 0;

  protected:
    BmSlgPlayer() = default;
    ~BmSlgPlayer() = default;
};

class BmSlgArmyPlayer : public BmSlgPlayer {
  public:
    BmSlgArmyPlayer() { Reset(); }
    const BmMemberList& GetMemberList() const override { return list_; }
    BmMemberList& GetMemberList() override { return list_; }
    int IsArmyPlayer() const override { return 1; }
    int IsLargePlayer() const override { return 0; }
    void OnSetup() override { list_.Bind(this); }
    BmSlgPlayerMemberList& List() { return list_; }

  private:
    BmSlgPlayerMemberList list_;
};

class BmSlgLargePlayer : public BmSlgPlayer {
  public:
    BmSlgLargePlayer() { Reset(); }
    const BmMemberList& GetMemberList() const override { return list_; }
    BmMemberList& GetMemberList() override { return list_; }
    int IsArmyPlayer() const override { return 0; }
    int IsLargePlayer() const override { return 1; }
    void OnSetup() override { list_.Bind(this); }

  private:
    BmSlgLargePlayerMemberList list_;
};

BmSlgPlayer* BmGetSlgPlayer(int8_t slot);
