#pragma once
// Where the computer's forces come from during a battle: strongholds and strategic
// reinforcements, each a spawn source that draws its units from NPC kinds (through the
// mission's NPC table) or from a fixed list, with the AI scripts its units run.
#include <cstdint>

#include "tarn/gameinfo/BmAIInfo.h"

class BmSpawnSource {
  public:
    void Reset();
    // Binds a stronghold or reinforcement record: its AI scripts and its kind or fixed count.
    void BindSource(const uint8_t* record);
    // Releases the AI scripts and clears record, counts and counters.
    void UnbindSource();
    // 0 character (value out), 1 vehicle (id out), -1 none.
    int32_t DrawUnit(int32_t* charValue, int32_t* vehicleId);
    int32_t GetRecordId() const;

    const uint8_t* record = nullptr;
    BmAIUnitParam ai;
    int32_t kindCount = 0;
    int32_t fixedCount = 0;
    int32_t drawCounter = 0;
    int32_t produced = 0;
};

// A map object's position (x, y, z, 0) from its floats at `at`; zeros without one.
void BmReadMapObjectPosition(const uint8_t* mapObject, uint32_t at, float out[4]);

struct BmStrongholdEntry : BmSpawnSource {
    const uint8_t* stronghold = nullptr;
    const uint8_t* mapObject = nullptr;  // set by the map
    uint8_t flags = 0;
    int32_t heldTurns = 0;  // phases ended with an owner (counted by the end of each phase)

    void Reset();
    int8_t GetOwnerInfluence() const;
    void GetPosition(float out[4]) const { BmReadMapObjectPosition(mapObject, 24, out); }
    void GetSecondPosition(float out[4]) const { BmReadMapObjectPosition(mapObject, 36, out); }
};

struct BmReinforceEntry : BmSpawnSource {
    const uint8_t* reinforcement = nullptr;
    const uint8_t* mapObject = nullptr;  // set by the map; the entry is placed once it is
    int32_t words[3] = {};

    void Reset();
    void GetPosition(float out[4]) const { BmReadMapObjectPosition(mapObject, 24, out); }
    void GetSecondPosition(float out[4]) const { BmReadMapObjectPosition(mapObject, 36, out); }
    int32_t GetMapObjectByte() const { return mapObject ? mapObject[17] : -1; }
};

// The map installs how a stronghold's map object names its owner influence (-1 for objects
// that are no stronghold); without it every owner reads as -1.
void BmSetStrongholdInfluenceQuery(int8_t (*query)(const uint8_t* mapObject));

BmStrongholdEntry* BmFindStronghold(int32_t id);
BmReinforceEntry* BmFindReinforcement(int32_t id);
