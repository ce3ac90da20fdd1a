// The entity creators of the map gimmicks, registered once by type name.
#include "tarn/framework/KdEntity.h"
#include "tarn/slg/map/EnMapBreakable.h"
#include "tarn/slg/map/EnMapBuildObject.h"
#include "tarn/slg/map/EnMapEventBoot.h"
#include "tarn/slg/map/EnMapGrass.h"
#include "tarn/slg/map/EnMapGroundHightfield.h"
#include "tarn/slg/map/EnMapMine.h"
#include "tarn/slg/map/EnMapPresetMine.h"
#include "tarn/slg/map/EnMapSandbag.h"
#include "tarn/slg/map/EnMapSkyGlobe.h"
#include "tarn/slg/map/EnMapSkyPlane.h"
#include "tarn/slg/map/EnMapStatic.h"
#include "tarn/slg/map/EnMapStronghold.h"
#include "tarn/slg/map/EnMapTower.h"
#include "tarn/slg/map/EnMapWarpPoint.h"
#include "tarn/slg/map/EnMapWater.h"
#include "tarn/slg/map/EnMapWatermill.h"
#include "tarn/slg/map/SlgUnitPlacementPoint.h"

// Both tables are function-local statics: they outlive the call, and the holders are constructed
// only on the first pass through. A later call skips them but still reaches the mine installation
// at the end.
void SlgMapRegisterGimmickEntities() {
    // Each row ties the type name to the `Create` function that makes it. The name is a plain
    // string, so the compiler won't notice a spelling that differs from the one looked up. The two
    // unit placement points carry 4 in the fifth field, where the other rows have 1. Row order
    // matters only through the indices used by the holders below.
    static KdEntityCreator creators[] = {
        {nullptr, nullptr, "EnMapSandbag", &EnMapSandbag::Create, 1, 0},
        {nullptr, nullptr, "EnMapStronghold", &EnMapStronghold::Create, 1, 0},
        {nullptr, nullptr, "EnMapTower", &EnMapTower::Create, 1, 0},
        {nullptr, nullptr, "EnMapBuildObject", &EnMapBuildObject::Create, 1, 0},
        {nullptr, nullptr, "EnMapBreakable", &EnMapBreakable::Create, 1, 0},
        {nullptr, nullptr, "EnMapTopple", &EnMapTopple::Create, 1, 0},
        {nullptr, nullptr, "EnMapPresetMine", &EnMapPresetMine::Create, 1, 0},
        {nullptr, nullptr, "EnMapWarpPoint", &EnMapWarpPoint::Create, 1, 0},
        {nullptr, nullptr, "EnMapGroundHightfield", &EnMapGroundHightfield::Create, 1, 0},
        {nullptr, nullptr, "EnMapStatic", &EnMapStatic::Create, 1, 0},
        {nullptr, nullptr, "EnMapWater", &EnMapWater::Create, 1, 0},
        {nullptr, nullptr, "EnMapWatermill", &EnMapWatermill::Create, 1, 0},
        {nullptr, nullptr, "EnMapSkyGlobe", &EnMapSkyGlobe::Create, 1, 0},
        {nullptr, nullptr, "EnMapSkyPlane", &EnMapSkyPlane::Create, 1, 0},
        {nullptr, nullptr, "SlgEnNpcUnitPlacementPoint", &SlgEnNpcUnitPlacementPoint::Create, 4, 0},
        {nullptr, nullptr, "SlgEnUserUnitPlacementPoint", &SlgEnUserUnitPlacementPoint::Create, 4,
         0},
        {nullptr, nullptr, "EnMapEventBoot", &EnMapEventBoot::Create, 1, 0},
        {nullptr, nullptr, "EnMapGrass", &EnMapGrass::Create, 1, 0},
    };
    // Holders take row addresses by hand-written index, 0 to 17 for the 18 rows. A new row needs
    // its own holder here: a nineteenth row would be `&creators[18]`, and without that entry it
    // would compile yet have no holder.
    static KdEntityCreatorHolder holders[] = {
        KdEntityCreatorHolder(&creators[0]),  KdEntityCreatorHolder(&creators[1]),
        KdEntityCreatorHolder(&creators[2]),  KdEntityCreatorHolder(&creators[3]),
        KdEntityCreatorHolder(&creators[4]),  KdEntityCreatorHolder(&creators[5]),
        KdEntityCreatorHolder(&creators[6]),  KdEntityCreatorHolder(&creators[7]),
        KdEntityCreatorHolder(&creators[8]),  KdEntityCreatorHolder(&creators[9]),
        KdEntityCreatorHolder(&creators[10]), KdEntityCreatorHolder(&creators[11]),
        KdEntityCreatorHolder(&creators[12]), KdEntityCreatorHolder(&creators[13]),
        KdEntityCreatorHolder(&creators[14]), KdEntityCreatorHolder(&creators[15]),
        KdEntityCreatorHolder(&creators[16]), KdEntityCreatorHolder(&creators[17])};
    // `EnMapMine` has no row above; only `EnMapPresetMine` does, at index 6. This call sits
    // outside the static tables, so it runs on every call of the function.
    SlgMapInstallMineEntity();
}
