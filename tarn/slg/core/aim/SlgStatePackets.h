#pragma once
// The battle command packets the unit-action states send about their units.
#include <cstdint>

#include "tarn/slg/core/network/NetworkProcess.h"
#include "tarn/slg/core/packet/SlgNetCmd.h"
#include "tarn/slg/unit/SlgUnit.h"

// The unit's id, position and rotation (an empty block without a unit).
inline void SlgFillNetTransform(SlgNetTransform* t, SlgUnit* u) {
    t->Init();
    if (!u)
        return;
    t->unitId = u->GetUnitId();
    const SvVector* p = u->GetPositionRef();
    t->position[0] = p->x;
    t->position[1] = p->y;
    t->position[2] = p->z;
    const SvRot* r = u->GetRotationRef();
    t->rotation[0] = r->x;
    t->rotation[1] = r->y;
    t->rotation[2] = r->z;
}

// Weapon select {unit, slot (255 for a change by the square button), word 1} to the others.
inline void SlgSendWeaponSelect(int32_t unitId, int32_t slot) {
    SlgNetCmdWeaponSelect packet;
    packet.Init();
    packet.unitId = unitId;
    packet.weaponSlot = static_cast<int8_t>(slot);
    packet.alternative = 1;
    NetworkSendPacketToOthers(&packet.header);
}

// Target mark {on, unit} to every member.
inline void SlgSendTargetMark(int32_t on, int32_t unitId) {
    SlgNetCmdStatusFlagA packet;
    packet.Init();
    packet.on = on;
    packet.unitId = unitId;
    NetworkSendPacket(&packet.header);
}
