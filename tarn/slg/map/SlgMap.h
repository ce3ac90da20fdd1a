#pragma once
// The battle map's objects as the units see them: the collision object every battle unit and
// gimmick entity derives from, and the map data objects (strongholds and other areas) found by
// their instance id (read from the mission's map file, whose placement points fill the battle's
// placement and sortie records), the influence unit lists and the item and control services,
// and the interception manager that the unit system reaches through its hooks.
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgInterceptManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"
