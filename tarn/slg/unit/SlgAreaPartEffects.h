#pragma once
// The per-area effect of special vehicle parts: each battle area's effect flags are made again
// for the turn, then a custom vehicle on the field cancels the flag its parts name in its area.

// Called at a turn's start; also when a unit is deployed or lost.
void SlgRefreshAreaPartEffects();
