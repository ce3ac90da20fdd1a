#pragma once
// Save layouts of the army: the 52-byte member slice, the 128-byte squad slice and the army
// slice (7,872 bytes at save +656) that holds them.
#include <cstddef>
#include <cstdint>

struct BmMemberSave {
    int32_t id;             // CharId of a character, VehicleId of a vehicle; -1 unset
    int16_t word4;          // character: clothes (packed); vehicle: growth type id
    int16_t word6;          // character: growth type id; vehicle: fixed-vehicle slot
    int16_t fixedIndex;     // character: fixed-character entry index, -1 none
    int16_t potential3;     // character: potential slot 3
    uint8_t usedArmsKinds;  // character: bit per index in the job group
    uint8_t job;            // 255 unset
    uint8_t armsKind;       // 255 unset
    uint8_t reserved15;
    uint32_t status;
    uint16_t weapons[5];  // bits 0-10 number, 11-14 level; 0xFFFF empty
    int16_t memberId;
    uint16_t sorties;
    uint8_t potentialArg;
    int8_t state;
    int8_t kind;  // 0 character, 1 vehicle, -1 none
    uint8_t byte37;
    uint8_t level;
    uint8_t inUse;
    uint8_t reserved40[12];
};
static_assert(sizeof(BmMemberSave) == 52);
static_assert(offsetof(BmMemberSave, status) == 16 && offsetof(BmMemberSave, weapons) == 20 &&
              offsetof(BmMemberSave, memberId) == 30 && offsetof(BmMemberSave, state) == 35 &&
              offsetof(BmMemberSave, kind) == 36 && offsetof(BmMemberSave, level) == 38 &&
              offsetof(BmMemberSave, inUse) == 39);
static_assert(offsetof(BmMemberSave, fixedIndex) == 8 && offsetof(BmMemberSave, job) == 13 &&
              offsetof(BmMemberSave, armsKind) == 14 && offsetof(BmMemberSave, sorties) == 32 &&
              offsetof(BmMemberSave, potentialArg) == 34);

struct BmSquadSave {
    int16_t parts[7];  // the vehicle build's part codes, -1 none
    char buildName[32];
    uint16_t unused46;
    int16_t leaders[3];
    int16_t members[20];
    int16_t count;
    char name[32];
};
static_assert(sizeof(BmSquadSave) == 128);
static_assert(offsetof(BmSquadSave, buildName) == 14 && offsetof(BmSquadSave, leaders) == 48 &&
              offsetof(BmSquadSave, members) == 54 && offsetof(BmSquadSave, count) == 94 &&
              offsetof(BmSquadSave, name) == 96);

struct BmArmySave {
    BmMemberSave members[111];
    uint32_t reserved5772;
    uint8_t unitGroup[16];
    BmSquadSave squads[16];
    int32_t money;
    uint32_t unusedExperience;
    int8_t currentSquad;
    uint8_t byte7849;
    uint8_t reserved7850[2];
    uint32_t word7852;
    uint32_t word7856;
    uint8_t reserved7860[12];
};
static_assert(sizeof(BmArmySave) == 7872);
static_assert(offsetof(BmArmySave, unitGroup) == 5776 && offsetof(BmArmySave, squads) == 5792 &&
              offsetof(BmArmySave, money) == 7840 &&
              offsetof(BmArmySave, unusedExperience) == 7844 &&
              offsetof(BmArmySave, currentSquad) == 7848 &&
              offsetof(BmArmySave, byte7849) == 7849 && offsetof(BmArmySave, word7852) == 7852 &&
              offsetof(BmArmySave, word7856) == 7856);

constexpr uint16_t kBmNoWeapon = 0xFFFF;
constexpr uint32_t kBmStatusDeployed = 0x1;
constexpr uint32_t kBmStatusRetired = 0x2;
constexpr uint32_t kBmStatusCreated = 0x4000;
constexpr uint32_t kBmStatusOutcome5 = 0x20000;
