#pragma once
// The sprite part (kind 3) of the extended factory: draws its sprite, or without one a
// rectangle of its width, height and colour word (the fade panel is one).
#include "tarn/if/IfPartsSpriteBase.h"

class IfPartsVertexSprite : public IfPartsSpriteBase {
  public:
    using IfPartsSpriteBase::IfPartsSpriteBase;
    void Draw(const SvVector* colour, float alpha) override;
};
