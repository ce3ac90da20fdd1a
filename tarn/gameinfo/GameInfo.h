#pragma once
// Game data tables of tarn_psp: the game-information singleton with its save area, the type
// tables that bind package records into it, the manager process that loads the packages, and
// the standing tables (characters, countries, development, potentials, orders, weapons).
// May use tarn/framework, tarn/yq, tarn/sv and platform/mem.
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoMan.h"
#include "tarn/gameinfo/BmGameInfoTypeTable.h"
