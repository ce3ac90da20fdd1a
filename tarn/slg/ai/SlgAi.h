#pragma once
// The battle AI and scouting as the units ask them: whether the AI thinks for a force, the
// units' scout markers, which side has discovered which unit, and the AI grid. Uses nothing of
// the battle.
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/ai/SlgScoutServer.h"
