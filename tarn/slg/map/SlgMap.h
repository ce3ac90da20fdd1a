#pragma once
// The battle map's objects as the units see them: the collision object every battle unit and
// gimmick entity derives from, and the map data objects (strongholds and other areas) found by
// their instance id, the influence unit lists and the item and control services. Uses the
// framework only.
#include "tarn/slg/map/SlgCollisionObject.h"
#include "tarn/slg/map/SlgForceManager.h"
#include "tarn/slg/map/SlgMapDataServer.h"
