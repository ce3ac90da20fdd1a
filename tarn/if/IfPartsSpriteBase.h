#pragma once
// The sprite part (kind 3) of the basic factory: the kind's settings (width, height, colour)
// with empty drawing beyond the base's debug marker.
#include "tarn/if/IfParts.h"

class IfPartsSpriteBase : public IfParts {
  public:
    IfPartsSpriteBase(int16_t id, IfProduct* owner, SvSprite* sprite, SvTextureSurface* texture)
        : IfParts(id, owner, kIfKindSprite, sprite, texture) {}
};
