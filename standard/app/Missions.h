#pragma once
// The mission classes of the game flow by kind, and the idle mission. Kinds 0-12, 14-17 and
// 19-25 are built here (no request selects kind 14).
#include <cstdint>

#include "standard/app/MissionBase.h"
#include "standard/app/MissionManager.h"

// Kind 25 (requests 4, 18 and 20): no behaviour of its own.
class MissionIdle : public MissionBase {};

// The class this folder builds for a kind, or null.
MissionManager::Factory BuiltInMission(int32_t kind);
