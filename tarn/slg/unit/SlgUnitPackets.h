#pragma once
// The units' handlers of the battle command packets: the selection the leader grants, the end
// of a unit's action and the loss of a unit, and what START_UNIT_ACTION, MOVE and OCCUPY ask of
// units and map objects.
// `SlgUnitLink` installs them.
class SlgUnit;
struct SlgNetTransform;

void SlgInstallUnitPacketHandlers();
// A packet's transform block: the unit's position and rotation.
void SlgApplyUnitTransform(SlgUnit* unit, const SlgNetTransform& t);
