// The entity creators of the map gimmicks, registered once by type name.
#include "tarn/framework/KdEntity.h"
#include "tarn/slg/map/EnMapSandbag.h"

void SlgMapRegisterGimmickEntities() {
    static KdEntityCreator sandbag{nullptr, nullptr, "EnMapSandbag", &EnMapSandbag::Create, 1, 0};
    static KdEntityCreatorHolder sandbagHolder(&sandbag);
}
