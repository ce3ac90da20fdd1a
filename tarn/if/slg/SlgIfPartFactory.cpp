/*
 * Creates the parts of the battle screens from layout descriptions. Variants it does not know go
 * to the extended factory; the parts created here come back null when memory runs out.
 */
#include "tarn/if/slg/SlgIfPartFactory.h"

#include <new>

#include "tarn/if/IfPartsImageForms.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfPartsLabel.h"

namespace {

constexpr int32_t kLabelVariant = 100;

}  // namespace

SlgIfPartFactory& SlgIfPartFactory::Instance() {
    static SlgIfPartFactory factory;
    return factory;
}

// The variant numbers belong to this factory alone: 102 to 104 mean other classes in
// SlgIfOverlayPartFactory, so a layout must be built with its own factory.
IfParts* SlgIfPartFactory::CreateSprite(const IfPartsDesc& d) {
    switch (d.word) {
        case kLabelVariant:
            return new (std::nothrow) IfPartsLabel(d.id, d.owner, d.sprite, d.texture);
        case 102:
            return new (std::nothrow) IfPartsImageTint(d.id, d.owner, d.sprite, d.texture);
        case 103:
            return new (std::nothrow) IfPartsImageQuad(d.id, d.owner, d.sprite, d.texture);
        case 104:
            return new (std::nothrow) SlgIfListText(d.id, d.owner, d.sprite, d.texture);
        default:
            return IfPartsFactoryEx::CreateSprite(d);
    }
}

IfParts* SlgIfPartFactory::CreateText(const IfPartsDesc& d) {
    // The description's sprite and texture are left out; the line is font text.
    return new (std::nothrow) IfPartsFontText(d.id, d.owner, nullptr, nullptr, 60, 1);
}

IfParts* SlgIfPartFactory::CreateListGroup(const IfPartsDesc& d) {
    return new (std::nothrow) SlgIfRecordGroup(d.id, d.owner, d.sprite, d.texture);
}
