#pragma once
// The parts' sound effects: played through the game's sound interface, with the number of
// effects asked for and the last id kept for the debug tools.
#include <cstdint>

void IfPlaySe(int32_t id);
int32_t IfSePlayCount();
int32_t IfLastSe();
void IfResetSeCount();
