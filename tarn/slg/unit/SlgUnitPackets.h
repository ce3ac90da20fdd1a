#pragma once
// The units' handlers of the battle command packets: the selection the leader grants, the end
// of a unit's action and the loss of a unit, and START_UNIT_ACTION's unit steps. `SlgUnitLink`
// installs them.
void SlgInstallUnitPacketHandlers();
