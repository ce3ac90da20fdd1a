#pragma once
// The battle AI and scouting: the AI server of a battle with its grid, route search and
// scripts, the battle's native script commands, the units' scout markers and which side has
// discovered which unit, and the least unit-side grid the units still place themselves on.
// Uses the framework, the game information, the script machine, the graphics library's maths
// and the platform services; what it needs of the battle above it comes through hooks.
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/AIScript.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/ai/SlgBattleScriptModule.h"
#include "tarn/slg/ai/SlgScoutServer.h"
