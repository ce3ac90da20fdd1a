#pragma once
// Battle squad preparation: before a battle the army's current squad takes the members who fight
// (the mission's fixed participants, then the customisable vehicle, then random members of the
// army until the squad is full), at most the smaller of the army's size and 20. No unit is made.
#include <cstdint>

void BmPrepareBattleSquad(int32_t withFixed);
