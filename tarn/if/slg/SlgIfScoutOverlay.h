#pragma once
// The scouting overlay of the area selection's map view: its draw has the scouting server draw
// the straight sight lines of the unit the map follows.
#include "tarn/if/IfParts.h"

class SlgIfScoutOverlay : public IfParts {
  public:
    SlgIfScoutOverlay(int16_t id, IfProduct* owner) : IfParts(id, owner, kIfKindSprite) {}
    void Draw(const SvVector* colour, float alpha) override;
};
