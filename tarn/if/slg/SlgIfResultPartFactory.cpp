/*
 * Chooses the part class for the result screen's sprite and number entries, giving null when
 * memory runs out.
 */
#include "tarn/if/slg/SlgIfResultPartFactory.h"

#include <new>

#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/IfPartsTextBase.h"
#include "tarn/if/slg/IfPartsLabel.h"
#include "tarn/sv/texture/SvTextureSurface.h"

SlgIfResultPartFactory& SlgIfResultPartFactory::Instance() {
    static SlgIfResultPartFactory factory;
    return factory;
}

IfParts* SlgIfResultPartFactory::CreateSprite(const IfPartsDesc& d) {
    // Only a texture without a sprite set falls through to the text part; the other three
    // combinations become a label.
    if ((d.sprite && d.texture) || !d.texture)
        return new (std::nothrow) IfPartsLabel(d.id, d.owner, d.sprite, d.texture);
    return new (std::nothrow) IfPartsFontText(d.id, d.owner, nullptr, nullptr);
}

IfParts* SlgIfResultPartFactory::CreateNumber(const IfPartsDesc& d) {
    // The sprite set of the description is not passed on.
    return new (std::nothrow) IfPartsCountNumber(d.id, d.owner, nullptr, d.texture);
}
