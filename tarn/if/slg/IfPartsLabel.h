#pragma once
// The label (kind 3): a text-free picture part of the battle screens' factories, drawn from its
// sprite set with its texture. Without sprite data its states end at once, so a screen still
// runs through its open and close states.
#include "tarn/if/menu/BmIfMenuKit.h"

class IfPartsLabel : public BmIfMenuSprite {
  public:
    using BmIfMenuSprite::BmIfMenuSprite;
};
