#pragma once
// The part factory of the aiming overlay screen (41): for layout type 3, variant 100 is a
// label, 101 the route strip, 102 the range ring, 103 the reticle and 104 the trail ribbon;
// any other variant goes to the extended factory's creator. Its numbers (the readouts) are font
// text. One instance for the program's life.
#include "tarn/if/IfPartsFactory.h"

class SlgIfOverlayPartFactory : public IfPartsFactoryEx {
  public:
    static SlgIfOverlayPartFactory& Instance();

    IfParts* CreateSprite(const IfPartsDesc& desc) override;
    IfParts* CreateNumber(const IfPartsDesc& desc) override;
};
