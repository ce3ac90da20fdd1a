#pragma once
// Game data tables of tarn_psp: the game-information singleton with its save area, the type
// tables that bind package records into it, the manager process that loads the packages, the
// standing tables (characters, countries, development, potentials, orders, weapons), the army,
// and the battle information of the current mission (influences, players, areas, spawn
// sources, placements, AI scripts, battle parameters, result and rewards).
// May use tarn/framework, tarn/yq, tarn/sv, tarn/script/vm (the script flags) and platform/mem.
// The battle folders link this one; where the tables need the battle, the battle installs a
// hook (BmSetStrongholdInfluenceQuery).
#include "tarn/gameinfo/BmCharacterProgress.h"
#include "tarn/gameinfo/BmGameInfo.h"
#include "tarn/gameinfo/BmGameInfoMan.h"
#include "tarn/gameinfo/BmGameInfoTypeTable.h"
#include "tarn/gameinfo/BmMapSceneInfo.h"
