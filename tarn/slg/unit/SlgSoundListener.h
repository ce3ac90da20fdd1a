#pragma once
// Where the sound listener stands during a battle: while another side's unit moves (battle state
// MOVE, the turn not the local player's), halfway from the acting unit towards the camera, so
// the unit is heard as near as the camera sees it; otherwise on the camera. The sound server
// calls it each frame once `SlgUnitLink` has installed it.
void SlgPlaceSoundListener();
