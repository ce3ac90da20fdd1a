/*
 * Pairs package records with save bytes for each kind of game data, and turns some records into
 * ready-to-use values. The pointer-holding entries start null and free nothing, so whoever binds
 * them must keep the record and save memory alive while they are in use. Entries with a Fill
 * method, such as BmPotentialEntry and BmOrderEntry, have value fields of their own. The potential
 * sources share one interface, and two of them can hold a link to another source.
 */
#pragma once
// The entries of the game-information tables: each pairs a record bound in place from a loaded
// package (null while unbound) with, where the data persist, its slice of the save area.
// Records are read through the field helpers below at the offsets their formats give.
#include <cstdint>
#include <cstring>

// Little-endian field reads of a record.
inline int32_t BmRd32(const void* record, uint32_t offset) {
    // The copy through memcpy allows a field at an odd offset, where a cast pointer could break
    // alignment and aliasing rules. The bytes are taken in the machine's own order, so the result
    // is right on a little-endian machine.
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
    return v;
}
inline int16_t BmRd16(const void* record, uint32_t offset) {
    int16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 2);
    return v;
}
inline int8_t BmRd8(const void* record, uint32_t offset) {
    // The byte is sign-extended: 0xFF comes back as -1, the usual mark for none. A field that runs
    // to 255 has to be cast to uint8_t by its reader.
    return static_cast<int8_t>(static_cast<const uint8_t*>(record)[offset]);
}
inline float BmRdF(const void* record, uint32_t offset) {
    float v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, 4);
    return v;
}
// A text a record names by guest address; null when the address holds no text.
const char* BmRecordText(uint32_t address);

struct BmCharacterEntry {
    // The 248 characters of BmGameInfo take 248 * 32 = 7936 bytes, which from offset 26508 ends
    // exactly at the clothes block, 34444. A larger slice would run into it.
    uint8_t* save = nullptr;  // 32 bytes
    const uint8_t* record = nullptr;
    const uint8_t* resource = nullptr;

    const char* GetName(int kind) const;
    void GetScale(float out[3]) const;
    int IsShared() const;
    int32_t GetArmsLevel(int32_t armsKind) const;
    void SetArmsLevel(int32_t armsKind, int32_t level);
    int IsArmsKindOpen(int32_t armsKind) const;
    void SetArmsKindOpen(int32_t armsKind, int on);
    int32_t GetCounter(int32_t index) const;
    void SetCounter(int32_t index, int32_t value);
    void AddCounter(int32_t index, int32_t n);
};

struct BmCharacterCommon {
    const uint8_t* record = nullptr;
    float vector[4] = {0, 0, 0, 1};
    float GetFloat(int set, int index) const;
};

struct BmFixedCharEntry {
    const uint8_t* fixed = nullptr;  // 160-byte fixed-character record
    // Points to writable memory, unlike the fixed record. BmGameInfo has room for eight custom
    // records of 160 bytes against 96 fixed-character entries, so most entries can have none of
    // their own.
    uint8_t* custom = nullptr;       // custom copy, or null
    void SetRecord(const uint8_t* record);
    const char* GetCustomName(int kind) const;
    int32_t GetCustomWeapon(int slot) const;
};

struct BmFixedVehicleEntry {
    const uint8_t* fixed = nullptr;
    uint8_t* custom = nullptr;
};

struct BmVehicleEntry {
    const uint8_t* record = nullptr;
    const uint8_t* resource = nullptr;
    // Both limits hold a value before a record is bound; BmArmsKindEntry starts with the same
    // pair.
    int32_t turnLimitA = 16384;
    int32_t turnLimitB = 910;
};

struct BmRecordSlot {
    const uint8_t* record = nullptr;
};

struct BmSavedSlot {
    uint8_t* save = nullptr;
    const uint8_t* record = nullptr;
};

// Counts of development materials, tickets and weapon-development parts (one save byte).
struct BmCountEntry : BmSavedSlot {
    // The byte is read unsigned, so a stored 200 counts as 200 and 255 is the highest count. An
    // unbound entry counts as empty.
    int32_t GetCount() const { return save ? save[0] : 0; }
    void SetCount(int32_t value);
    void AddCount(int32_t n);
};

struct BmVehiclePartsDevEntry {
    uint8_t* save = nullptr;
    const uint8_t* first = nullptr;
    const uint8_t* second = nullptr;
    void* spare = nullptr;
};

struct BmJobEntry {
    const uint8_t* record = nullptr;
    uint8_t* save = nullptr;  // {level, experience, 8 reserved}
};

struct BmArmsKindEntry {
    const uint8_t* record = nullptr;
    int32_t turnLimitA = 16384;
    int32_t turnLimitB = 910;
};

struct BmCountryEntry {
    uint8_t* save = nullptr;  // 96 bytes
    const uint8_t* record = nullptr;
    BmJobEntry jobs[6];
    BmArmsKindEntry armsKinds[36];
};

struct BmClothesEntry {
    // Ten pairs make 20 bytes; the 12 clothes take 240 bytes from offset 34444 and end where the
    // bonds begin, at 34684.
    uint8_t* save = nullptr;  // 10 pairs {value, flags}
    const uint8_t* record = nullptr;
    BmRecordSlot* type = nullptr;

    int32_t GetLevelValue(int32_t level) const;
    void SetLevelValue(int32_t value, int32_t level);
    int IsDeveloped(int32_t level) const;
    void SetDeveloped(int32_t level);
    float GetValue(int kind, int32_t level) const;
    int32_t GetValue3(int32_t level) const;
    int32_t GetValue4(int32_t level) const;
    int32_t GetRank3(int32_t level) const;
    int32_t GetRank4(int32_t level) const;
};

struct BmClothesRef {
    int16_t id = -1;
    int16_t level = 0;
    void Reset() {
        id = -1;
        level = 0;
    }
    int SetPacked(int32_t value);
};

struct BmWeaponEntry {
    uint8_t* save = nullptr;
    const uint8_t* record = nullptr;
    int32_t number = 0;

    int32_t MaxLevel() const;
    float GetSpread(int32_t level) const;
    float GetPowerVsPerson(int32_t level) const;
    float GetPowerVsArmor(int32_t level) const;
    int32_t GetLegAbnormal(int32_t level) const;
    int32_t GetAbnormal(int32_t level) const;
    int32_t GetShotsPerAttack(int32_t level) const;
    float GetZoom(int32_t level) const;
    int32_t GetLegAbnormalRank(int32_t level) const;
    int32_t GetStock(int32_t level) const;
    void SetStock(int32_t count, int32_t level);
    void AddStock(int32_t delta, int32_t level);
    int IsObtained(int32_t level) const;
    void SetObtained(int32_t level);
    void SetNew(int32_t level);

  private:
    int32_t value(int index, int32_t level) const;
    uint8_t* pair(int32_t level) const;
};

struct BmWeaponTypeEntry {
    const uint8_t* record = nullptr;
    uint8_t* save = nullptr;  // 16 bytes; 16-bit current weapon code at 0
};

struct BmWeaponSlot {
    // Points to an entry held elsewhere; the slot does not own it, and null goes with the -1
    // defaults of an empty slot.
    BmWeaponEntry* entry = nullptr;
    int16_t displayKind = -1;
    int16_t number = -1;
    uint8_t level = 0;
    void Clear();
    int SetFromCode(int32_t code);
};

struct BmWeaponDevEntry {
    uint8_t* save = nullptr;
    const uint8_t* record = nullptr;
    int32_t weapon = 0;
    int CanDevelop(int32_t level) const;
};

struct BmClothesDevEntry {
    uint8_t* save = nullptr;
    const uint8_t* record = nullptr;
    int32_t clothes = 0;
    int CanDevelop(int32_t level) const;
};

struct BmConsumeItemHolder {
    // The 45 values of 16 bits fill 90 bytes, from save offset 55598 to 55688, just below the side
    // relations at 55692.
    int16_t* values = nullptr;  // 5 rows of 9
    const uint8_t* record = nullptr;
};

struct BmOsmeraHolder {
    const uint8_t* record = nullptr;
    uint8_t* save = nullptr;
};

struct BmPotentialEntry {
    int16_t id = -1;
    int8_t polarity = -1;
    int8_t category = -1;
    int32_t value = 0;
    uint8_t parameters[8] = {};
    int8_t effectType = -1;
    int8_t condition = -1;
    int8_t scope = -1;
    uint8_t chance = 10;
    uint8_t limited = 0;
    void Fill(const uint8_t* record);
    // Turns a percentage into a factor: the default 10 gives 0.1. Nothing is clamped here, so a
    // byte above 100 gives a factor above 1.
    float GetChance() const { return chance * 0.01f; }
};

struct BmRateEntry {
    int8_t index = -1;
    int16_t rates[6] = {};
    void Fill(const uint8_t* record);
    int IsValid() const { return index != -1; }
    // The unsigned index lets one comparison cover both ends: -1 converts to 4294967295, fails the
    // test and yields 0, as does 6.
    int32_t GetRate(uint32_t i) const { return i < 6 ? rates[i] : 0; }
};

struct BmPotentialDefine {
    int16_t values[17];
    // The array has no initialiser of its own, so this Reset is what makes each value read -1
    // until Fill runs.
    BmPotentialDefine() { Reset(); }
    void Reset() {
        // The loop variable must be a reference; a plain int16_t would set copies and leave the
        // array as it was.
        for (int16_t& v : values)
            v = -1;
    }
    void Fill(const uint8_t* record);
};

// A character's potential equipment source.
class BmPotentialSource {
  public:
    virtual ~BmPotentialSource() = default;
    virtual int32_t GetCount() const { return 0; }
    virtual int32_t GetSpecial(int32_t position, int32_t alternative) const = 0;
    virtual int32_t GetNormal(int32_t group, int32_t position, int32_t set) const = 0;
    // The Ilvane and Petrok sources keep this 0, even when they are linked to a source that
    // answers 1.
    virtual int IsSpecialEnabled() const { return 0; }
    virtual int32_t GetValue(int32_t position, int32_t alternative) const = 0;
};

class BmFixedPotentialEquip : public BmPotentialSource {
  public:
    // The byte fields below have no initialisers, so they depend on Reset for their first values.
    BmFixedPotentialEquip() { Reset(); }
    void Reset();
    void Fill(const uint8_t* record);
    // The field is unsigned, so the empty mark has to be compared as 255; a comparison with -1
    // would never match after promotion to int.
    int HasFourthSpecial() const { return special3 != 255; }
    int32_t GetSpecial(int32_t position, int32_t alternative) const override;
    int32_t GetNormal(int32_t group, int32_t position, int32_t set) const override;
    int IsSpecialEnabled() const override { return specialEnabled != 0; }
    int32_t GetValue(int32_t position, int32_t alternative) const override;

    uint8_t special0, special1, special2[2], special3, specialEnabled;
    uint8_t values[5];
    uint8_t defaultNormal;
    uint8_t normal1[7], normal2[7];
};

class BmFixedPotentialEquipIlvane : public BmPotentialSource {
  public:
    void Reset();
    void Fill(const uint8_t* record);
    int32_t GetCount() const override;
    int32_t GetSpecial(int32_t position, int32_t alternative) const override;
    int32_t GetNormal(int32_t group, int32_t position, int32_t set) const override;
    int32_t GetValue(int32_t position, int32_t alternative) const override;
    int16_t potentials[2] = {-1, -1};
    uint8_t values[2] = {};
    // Not owned: destroying this object leaves the linked source alone, so the link must be
    // cleared or replaced before that source goes away.
    BmPotentialSource* link = nullptr;
};

class BmFixedPotentialEquipPetrok : public BmPotentialSource {
  public:
    BmFixedPotentialEquipPetrok() { Reset(); }
    void Reset();
    void Fill(const uint8_t* record);
    // The count comes from the linked source through its virtual method, or is 0 without a link.
    // Links must not form a ring, or this call would never return.
    int32_t GetCount() const override { return link ? link->GetCount() : 0; }
    int32_t GetSpecial(int32_t position, int32_t alternative) const override;
    int32_t GetNormal(int32_t group, int32_t position, int32_t set) const override;
    int32_t GetValue(int32_t position, int32_t alternative) const override;
    uint8_t defaults[4];
    uint8_t set1[4][7], set2[4][7];
    BmPotentialSource* link = nullptr;
};

struct BmOrderEntry {
    // The 40 orders share one 64-bit word: the save area has only 12 bytes between the order bits
    // at 26496 and the characters at 26508.
    uint64_t* learned = nullptr;
    int8_t number = -1;
    uint8_t scope = 0;
    int16_t targetFlags = 0;
    int8_t bonusIndex = -1;
    int8_t extraByte = -1;
    int16_t bonusValue = 0;
    int16_t effectFlags = 0;
    uint8_t cost = 0;
    uint8_t icon = 0;
    int8_t extraSigned = 0;
    uint8_t listPosition = 0;
    int32_t extraWord = 0;
    int32_t learnValue = 0;
    uint8_t learnKind = 0;
    int8_t learnByte = 0;

    void Fill(const uint8_t* record);
    void FillLearn(const uint8_t* record);
    int IsValid() const { return number != -1; }
    int IsLearned() const;
};

struct BmAceEntry {
    uint8_t* save = nullptr;
    const uint8_t* record = nullptr;
    // Binding also clears the byte, so it has to happen before saved data are put into the save
    // area; binding again later would wipe the ace's state. A null pointer is accepted and leaves
    // the entry without save data. The record is not touched.
    void Bind(uint8_t* byte) {
        save = byte;
        if (save)
            *save = 0;
    }
    // Drops both pointers but leaves the saved byte as it is.
    void Unbind() {
        save = nullptr;
        record = nullptr;
    }
    const char* GetName(int kind) const;
};

struct BmStringPool {
    uint16_t used = 0;
    char bytes[256] = {};
};

struct BmSlotState {
    int16_t slots[16];
    uint8_t bytes[16];
    // Neither array has an initialiser, so Reset has to run before the first read. A slot is empty
    // at -1, since 0 is a possible value, while the bytes start at 0.
    void Reset() {
        for (int16_t& s : slots)
            s = -1;
        std::memset(bytes, 0, sizeof(bytes));
    }
};
