#pragma once
// The battle AI and scouting: the AI server of a battle with its grid, route search and
// scripts, the force, area-group, unit and stronghold AIs that play a computer phase with the
// scripts' action nodes, the battle's native script commands, the units' scout markers and
// which side has discovered which unit, and the least unit-side grid the units still place
// themselves on. Uses the framework, the game information, the script machine, the network
// process, the graphics library's maths and the platform services; what it needs of the
// battle above it (the battle system, the units, the map) comes through hooks.
#include "tarn/slg/ai/AIAreaGroup.h"
#include "tarn/slg/ai/AIForce.h"
#include "tarn/slg/ai/AIGroupList.h"
#include "tarn/slg/ai/AIRouteTask.h"
#include "tarn/slg/ai/AIScript.h"
#include "tarn/slg/ai/AIStronghold.h"
#include "tarn/slg/ai/AISystem.h"
#include "tarn/slg/ai/AIThinkTask.h"
#include "tarn/slg/ai/AIUnit.h"
#include "tarn/slg/ai/AIWeaponTable.h"
#include "tarn/slg/ai/FieldEval.h"
#include "tarn/slg/ai/SlgAiGrid.h"
#include "tarn/slg/ai/SlgBattleScriptModule.h"
#include "tarn/slg/ai/SlgScoutServer.h"
