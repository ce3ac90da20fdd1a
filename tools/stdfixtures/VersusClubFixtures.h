#pragma once
// Fixtures of versus club making: its message file (347) with a label text for every message
// the steps show.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/stdfixtures/StdFixtures.h"

namespace stdfix {

constexpr int32_t kVsclubMessageFile = 347;

// File 347: the guides and notices of the player step (4010-4012, 100, 110, 201), the manager
// step (5010) and the finishing menu (7010-7013); each text "F347.T0.<id>".
Bytes vsclubMessageFile();

// The sample disc's files of versus club making by id.
std::vector<std::pair<int32_t, Bytes>> vsclubMenuFiles();

}  // namespace stdfix
