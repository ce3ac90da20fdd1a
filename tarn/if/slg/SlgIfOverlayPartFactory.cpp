/*
 * Creates the parts of the aiming overlay from layout descriptions, choosing the class by the
 * description's variant word. Creation does not throw when memory runs out: the cases handled here
 * return null, so the caller must check the result.
 */
#include "tarn/if/slg/SlgIfOverlayPartFactory.h"

#include <new>

#include "tarn/if/IfPartsNumber.h"
#include "tarn/if/slg/IfPartsLabel.h"
#include "tarn/if/slg/SlgIfRangeRing.h"
#include "tarn/if/slg/SlgIfReticle.h"
#include "tarn/if/slg/SlgIfRouteStrip.h"
#include "tarn/if/slg/SlgIfTrailRibbon.h"

// The factory is built on the first call, and later calls return the same object.
SlgIfOverlayPartFactory& SlgIfOverlayPartFactory::Instance() {
    static SlgIfOverlayPartFactory factory;
    return factory;
}

IfParts* SlgIfOverlayPartFactory::CreateSprite(const IfPartsDesc& d) {
    switch (d.word) {
        case 100:
            return new (std::nothrow) IfPartsLabel(d.id, d.owner, d.sprite, d.texture);
        case 101:
            // The strip, reticle and ribbon take a texture surface, not a sprite, so the
            // description's texture is converted first.
            return new (std::nothrow) SlgIfRouteStrip(d.id, d.owner, IfTextureSurfaceOf(d.texture));
        case 102:
            return new (std::nothrow) SlgIfRangeRing(d.id, d.owner);
        case 103:
            return new (std::nothrow) SlgIfReticle(d.id, d.owner, IfTextureSurfaceOf(d.texture));
        case 104:
            return new (std::nothrow)
                SlgIfTrailRibbon(d.id, d.owner, IfTextureSurfaceOf(d.texture));
        default:
            return IfPartsFactoryEx::CreateSprite(d);
    }
}

IfParts* SlgIfOverlayPartFactory::CreateNumber(const IfPartsDesc& d) {
    // The sprite and texture of the description are not passed on, since the digits are drawn as
    // font text.
    return new (std::nothrow) IfPartsFontNumber(d.id, d.owner, nullptr, nullptr);
}
