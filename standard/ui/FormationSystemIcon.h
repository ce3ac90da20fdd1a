#pragma once
// FormationSystemIconName: the item name of a formation (0..7, larger values read 7) in the
// common pack's "system_icon" layout, large or small.
// Module of the screen framework.
#include <cstdint>

const char* FormationSystemIconName(int32_t formation, int32_t small);
