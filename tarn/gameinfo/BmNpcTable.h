#pragma once
// The mission's computer-side equipment: six slots of arms kind or vehicle with their NPC kind,
// and the weapon and clothes codes of each slot for the two level sets (0: the mission's NPC
// level, 1: that level plus the unit common information's leader bonus).
#include <cstdint>

class BmNpcTable {
  public:
    BmNpcTable() { Reset(); }
    void Reset();
    // Battle end: the table counts as unbound.
    void Unbind() { bound_ = 0; }
    int IsBound() const { return bound_; }

    int32_t GetCharValue(int32_t slot) const;
    int32_t GetVehicleId(int32_t slot) const;
    int32_t GetKind(int32_t slot) const;
    int32_t GetWeaponCode(int32_t levelSet, int32_t slot, int32_t weapon) const;
    // The slot's weapon code, or else the unit record's own weapon number (16-bit, five from
    // byte `weaponsAt`) when it lies in 0..376; -1 when neither gives one.
    int32_t GetWeaponCodeOr(int32_t levelSet, int32_t slot, int32_t weapon, const uint8_t* record,
                            uint32_t weaponsAt) const;
    int32_t GetClothesCode(int32_t levelSet, int32_t slot) const;
    // The first bound slot of that arms kind or vehicle, -1 when none.
    int32_t FindArmsKindSlot(int32_t armsKind) const;
    int32_t FindVehicleSlot(int32_t vehicleId) const;
    // Draws a unit of an NPC kind: 0 character (arms kind out), 1 vehicle (id out), -1 none.
    int32_t DrawByKind(int32_t kind, int32_t* charValue, int32_t* vehicleId) const;

    // Bind callbacks of the three package records.
    void BindArmsKindTable(const uint8_t* record);
    void BindWeaponTable(const uint8_t* record);
    void BindClothesTable(const uint8_t* record);

  private:
    int32_t findSlot(int32_t group, int32_t value) const;

    int32_t slots_[4][6];
    int16_t weapons_[2][6][5];
    int16_t clothes_[2][6];
    int32_t bound_ = 0;
};

BmNpcTable* BmGetNpcEquipTable();
// The NPC level of the current mission (-1 when no mission record is bound).
int32_t BmGetMissionNpcLevel();
// The country of the computer side: the first bound influence not played by humans; -1 none.
int32_t BmGetNpcCountry();
