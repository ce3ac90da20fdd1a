#pragma once
// What the tactics screens ask of a manager: whether he has mastered a formation system.
// Module of the season data.
#include <cstdint>

struct ManagerMaster;

// True when the manager's record marks formation system 0..7 (its skill byte is set); false
// outside 0..7 or without a record.
bool sim_manager_masters_system(const ManagerMaster* manager, int system);
