#pragma once
// What the action button offers a battle unit while MOVE runs, from its map-object contacts:
// the highest-ranked contact wins (drop out at the own stronghold over occupation over a switch
// over a repair over standing up), then hiding or getting up.
struct SlgMoveOffer;
class SlgUnit;

void SlgEvaluateMoveOffer(SlgUnit* unit, SlgMoveOffer* out);
