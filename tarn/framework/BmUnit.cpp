#include "tarn/framework/BmUnit.h"

BmUnit::BmUnit(Task* parent) : KdEntity(parent) {}

BmUnit* BmUnit::FromEntity(KdEntity* entity) {
    return dynamic_cast<BmUnit*>(entity);
}
