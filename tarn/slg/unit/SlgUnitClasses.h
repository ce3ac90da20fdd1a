#pragma once
// The concrete battle units the unit system creates: the soldier (tag "SECH") with its
// character link, and the vehicle (tag "SEVE") with its vehicle link, in one of the two vehicle
// classes its record's flag 0x40 picks (both over the turret vehicle: the other class adds
// nothing of its own yet).
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"
#include "tarn/slg/unit/SlgUnit.h"

class SlgCharacterUnit : public SlgUnit {
  public:
    SlgCharacterUnit(Task* parent, BmMember* member);
    BmUnitCharacterLink characterLink;
};

class SlgVehicleUnit : public SlgTurretVehicle {
  public:
    // `vehicleClass` 1 (record flag 0x40 set) or 2.
    SlgVehicleUnit(Task* parent, BmMember* member, int32_t vehicleClass);
    int32_t GetVehicleClass() const { return vehicleClass_; }
    BmUnitVehicleLink vehicleLink;

  private:
    int32_t vehicleClass_;
};
