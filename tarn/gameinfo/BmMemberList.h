#pragma once
// Member lists: fixed arrays of members with their save slices, the owner (a battle player)
// and its influence and country. The army roster holds 111 members on the army's save slice;
// the battle players' lists hold 20 (players 0..3) or 64 (player 4) on blocks of their own.
#include <cstdint>

#include "tarn/gameinfo/BmMember.h"

class BmSlgPlayer;
struct BmCountryEntry;
struct BmSquad;

class BmMemberList {
  public:
    virtual ~BmMemberList() = default;
    virtual int32_t GetCapacity() const = 0;

    BmMember* GetMember(int32_t index) const;
    BmMember* FindMemberById(int32_t memberId) const;
    BmMember* FindMemberByCharId(int32_t charId) const;
    BmMember* FindMemberByVehicleId(int32_t vehicleId) const;
    BmMember* FindFreeMember() const;
    BmMember* AddFixedChar(BmFixedCharEntry* entry);
    BmMember* AddFixedVehicle(BmFixedVehicleEntry* entry);
    BmMember* AddFromUnitRecord(const uint8_t* unitRecord);
    BmMember* AddCharacter(int32_t charId);
    BmMember* AddVehicle(int32_t vehicleId);
    int32_t CountActiveCharacters(bool withStandby) const;
    int32_t CountActiveMembers(bool withStandby) const;
    void CopyStatesFrom(const BmMemberList& source);
    void Bind(BmMember* members, uint8_t* saveSlices, int32_t count, BmSlgPlayer* owner);
    void Unbind();

    BmSlgPlayer* GetOwner() const { return owner_; }
    int32_t GetInfluence() const { return influence_; }
    BmCountryEntry* GetCountry() const { return country_; }
    uint8_t* GetSaveSlices() const { return saves_; }

  private:
    // A free slot made into a member by `create`; a failed creation frees the slot again.
    template <typename F>
    BmMember* add(F create);

    BmMember* members_ = nullptr;
    uint8_t* saves_ = nullptr;
    BmSlgPlayer* owner_ = nullptr;
    int32_t influence_ = -1;
    BmCountryEntry* country_ = nullptr;
};

class BmArmyMemberList : public BmMemberList {
  public:
    int32_t GetCapacity() const override { return 111; }
    virtual int Save();
    virtual int Load();
    void Bind(uint8_t* armySave);
    void ResetStates();

  private:
    BmMember members_[111];
};

class BmSlgPlayerMemberList : public BmMemberList {
  public:
    BmSlgPlayerMemberList();
    int32_t GetCapacity() const override { return 20; }
    void Bind(BmSlgPlayer* player);
    // Copies the squad's members from the roster by MemberId; 0 when the roster is unbound.
    int LoadFromSquad(const BmArmyMemberList& roster, const BmSquad& squad);
    void ResetAllForBattle();

  private:
    uint8_t block_[20 * 52];
    BmMember members_[20];
};

class BmSlgLargePlayerMemberList : public BmMemberList {
  public:
    BmSlgLargePlayerMemberList();
    int32_t GetCapacity() const override { return 64; }
    void Bind(BmSlgPlayer* player);

  private:
    uint8_t block_[64 * 52];
    BmMember members_[64];
};
