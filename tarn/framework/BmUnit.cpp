#include "tarn/framework/BmUnit.h"

#include "tarn/sv/object/SvModel.h"

BmUnit::BmUnit(Task* parent) : KdEntity(parent) {}

BmUnit* BmUnit::FromEntity(KdEntity* entity) {
    return dynamic_cast<BmUnit*>(entity);
}

uint32_t BmUnit::GetModelWord() const {
    const SvModelObject* o = GetModelObject();
    return o ? o->drawOption : 0;
}
