#include "tarn/if/slg/SlgIfPartFactory.h"

#include <new>

#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfPartsLabel.h"

namespace {

constexpr int32_t kLabelVariant = 100;

}  // namespace

SlgIfPartFactory& SlgIfPartFactory::Instance() {
    static SlgIfPartFactory factory;
    return factory;
}

IfParts* SlgIfPartFactory::CreateSprite(const IfPartsDesc& d) {
    if (d.word == kLabelVariant)
        return new (std::nothrow) IfPartsLabel(d.id, d.owner, d.sprite, d.texture);
    return IfPartsFactoryEx::CreateSprite(d);
}

IfParts* SlgIfPartFactory::CreateText(const IfPartsDesc& d) {
    return new (std::nothrow) IfPartsFontText(d.id, d.owner, nullptr, nullptr, 60, 1);
}

IfParts* SlgIfPartFactory::CreateListGroup(const IfPartsDesc& d) {
    return new (std::nothrow) SlgIfRecordGroup(d.id, d.owner, d.sprite, d.texture);
}
