#pragma once
// The unit entity as the framework sees it: an entity that answers the queries effects and
// coordinate entities ask of a unit (its weapon object and weapon model, the weapon's matrix,
// its world and own matrices, whether it is drawn). The battle's units derive from it and
// answer from their parts; the defaults describe a unit without a weapon that is drawn. It also
// holds the fields its parts may set: the part flag, the motion state (the display mode), three
// rebuild flags and the name.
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
    // The node followers take when they name none.
    virtual int32_t GetDefaultNode() { return 0; }
    // The draw-settings word of the unit's model object (0 without one).
    uint32_t GetModelWord() const;

    int32_t partFlag = 0;
    int32_t motionState = -1;
    int32_t rebuild[3] = {};
    char name[56] = {};
};
