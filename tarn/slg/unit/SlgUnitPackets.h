#pragma once
// The units' handlers of the battle command packets: the selection the leader grants, the end
// of a unit's action and the loss of a unit, and what START_UNIT_ACTION and MOVE ask of units.
// `SlgUnitLink` installs them.
void SlgInstallUnitPacketHandlers();
