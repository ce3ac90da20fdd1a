#pragma once
// The unit entity as the framework sees it: an entity that answers the queries effects and
// coordinate entities ask of a unit (its weapon object and weapon model, the weapon's matrix,
// its world and own matrices, whether it is drawn). The battle's units derive from it and
// answer from their parts; the defaults describe a unit without a weapon that is drawn.
#include "tarn/framework/KdEntity.h"

class SvModelObject;

class BmUnit : public KdEntity {
  public:
    explicit BmUnit(Task* parent);
    ~BmUnit() override = default;

    // The unit that an entity is, or null.
    static BmUnit* FromEntity(KdEntity* entity);

    // The weapon object handed to effect nodes built for the unit (null: none).
    virtual const void* GetWeaponObject() { return nullptr; }
    // The model object of the unit's weapon (null: none).
    virtual SvModelObject* GetWeaponModel() { return nullptr; }
    // The world matrix the weapon's nodes are placed by (null: the unit gives none).
    virtual const SvMatrix* GetWeaponMatrix() { return nullptr; }
    virtual const SvMatrix* GetUnitWorldMatrix() { return GetMatrix(); }
    virtual const SvMatrix* GetOwnMatrix() { return GetMatrix(); }
    virtual int IsDrawn() { return 1; }
};
