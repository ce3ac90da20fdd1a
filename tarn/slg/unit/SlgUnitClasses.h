#pragma once
// The concrete battle units the unit system creates, each a unit class with its display set
// (the member's models, switched for the level of detail):
//   "SECH" `SlgEnCharacter`      a soldier, with the character display set of its record;
//   "SEVE" `SlgEnVehicle`        a vehicle whose record carries flag 0x40 (one body model);
//   "SEVE" `SlgEnTurretVehicle`  every other vehicle (a separate turret model).
// Both vehicle classes carry the same tag: only the class tells them apart.
#include "tarn/framework/BmUnitModelSet.h"
#include "tarn/slg/unit/BmUnitLink.h"
#include "tarn/slg/unit/SlgCharacter.h"
#include "tarn/slg/unit/SlgSingleModelVehicle.h"
#include "tarn/slg/unit/SlgTurretVehicle.h"

class SlgEnCharacter : public SlgCharacter {
  public:
    SlgEnCharacter(Task* parent, BmMember* member);
    ~SlgEnCharacter() override;
    // Applies the level to the body (the display set's own model first, when it holds one), the
    // second model objects (levels 0 to 2: the set's and the body's second part) and the weapon
    // model.
    void SetDetailLevel(int32_t level, float a, float b) override;
    // The body, then its second part posed by the body's nodes.
    void DrawEntity() override;
    // The body model's palette slots that still hold the soldier's palettes go empty.
    void Kill() override;
    // A soldier's collision is item 2 of its body's container (resources[1]), not of the model
    // container.
    int32_t GetItemIndexB() override { return 2; }
    KdMlxResource* GetModelContainer() override;
    // The character display set of the member's record, made when first asked for (its model
    // objects live in the graphics object manager).
    BmUnitModelSet* GetDisplaySet();
    BmUnitCharacterLink characterLink;

  private:
    BmUnitModelSet* displaySet_ = nullptr;
};

class SlgEnVehicle : public SlgSingleModelVehicle {
  public:
    SlgEnVehicle(Task* parent, BmMember* member);
    void SetDetailLevel(int32_t level, float a, float b) override;
    BmUnitVehicleLink vehicleLink;
};

class SlgEnTurretVehicle : public SlgTurretVehicle {
  public:
    SlgEnTurretVehicle(Task* parent, BmMember* member);
    // As the single-model vehicle, then the level on each part model there is.
    void SetDetailLevel(int32_t level, float a, float b) override;
    BmUnitVehicleLink vehicleLink;
};
