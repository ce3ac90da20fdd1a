#include "tarn/slg/unit/SlgUnitClasses.h"

#include "tarn/gameinfo/BmMember.h"
#include "tarn/yq/YqTag.h"

SlgCharacterUnit::SlgCharacterUnit(Task* parent, BmMember* m)
    : SlgUnit(parent, m), characterLink(this, m ? m->GetCharId() : -1, 0) {
    SetTag(YqMakeTag("SECH"));
    link = &characterLink;
}

SlgVehicleUnit::SlgVehicleUnit(Task* parent, BmMember* m, int32_t vehicleClass)
    : SlgTurretVehicle(parent, m),
      vehicleLink(this, m ? m->GetVehicleId() : -1, 0),
      vehicleClass_(vehicleClass) {
    SetTag(YqMakeTag("SEVE"));
    link = &vehicleLink;
}
