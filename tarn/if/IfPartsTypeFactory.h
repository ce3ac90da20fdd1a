#pragma once
// The parts factory that makes its picture parts by the request's type word: 100 a plain
// sprite part, 101 an image part with four float fields, 102 an image part with a colour
// factor; any other type an image part over the request's texture.
#include "tarn/if/IfPartsFactory.h"

class IfPartsTypeFactory : public IfPartsFactoryEx {
  public:
    IfParts* CreateSprite(const IfPartsDesc& desc) override;
};
