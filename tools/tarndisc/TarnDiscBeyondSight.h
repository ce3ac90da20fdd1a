#pragma once
// The sample disc's beyond-sight variant of the first mission: the house grows into a block
// of 24 units a side (kSightBlockingHouse) whose collision box is an "MPCR" shape, which the
// visibility rays test, and a second computer soldier
// (instance 108, placement id 4) stands behind it at (kBeyondSightX, kBeyondSightZ), out of
// the sight of both of the player's start points.
// Module of the tools; it may use tools/kitbuilders and tools/tarnfixtures.
#include <vector>

#include "tools/kitbuilders/KitBuilders.h"

constexpr float kBeyondSightX = 56.0f;
constexpr float kBeyondSightZ = 40.0f;

// Replaces the mission's map database and the house's collision among `files`; false when
// either file is missing.
bool applyBeyondSightSoldier(std::vector<kitbuild::CpkFile>& files);
