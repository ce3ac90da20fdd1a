#pragma once
// The battle's native commands of the event scripts (ids 0x6000 to 0x6018, module slot 2 of
// the script server): the mission, the battle conditions, turns, units, members and leaders,
// and changes of squads, arms kinds, organisation states, game rule bits and character ids.
// The units, the map, the battle system and the network are reached through hooks the battle
// installs.
#include <cstdint>

#include "tarn/script/vm/ScriptInstructionSet.h"

// A battle unit as the commands read it.
struct SlgBattleScriptUnit {
    int32_t isCharacter = 0;
    int32_t charId = -1;
    // For a vehicle: its vehicle id and its driver's character id (-1 none).
    int32_t vehicleId = -1;
    int32_t driverCharId = -1;
    // The unit's name of form 2.
    const char* name = nullptr;
};

struct SlgBattleScriptHooks {
    int (*findUnit)(int32_t unitId, SlgBattleScriptUnit* out) = nullptr;
    // The owner byte of a stronghold map object; -1 when there is no such object.
    int32_t (*strongholdOwner)(int32_t objectId) = nullptr;
    // The battle system notes the squad changed; records a member's arms state.
    void (*squadChanged)() = nullptr;
    void (*recordArmsState)(int32_t memberId) = nullptr;
    // The local player's command points while the battle system exists, else -1.
    int32_t (*commandPoints)() = nullptr;
    int (*isConnected)() = nullptr;
    int32_t (*myInfluence)() = nullptr;
};
void SlgBattleScriptSetHooks(const SlgBattleScriptHooks* hooks);

class SlgBattleScriptModule : public ScriptInstructionSet {
  public:
    ScriptInstructionRow* GetTable() override;
    ScriptInstruction* CreateInstruction() override;
};
