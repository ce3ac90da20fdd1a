#pragma once
// What the action button offers a battle unit while MOVE runs: a cover attack nearby, riding
// with the selected unit, else its map-object contacts, where the highest-ranked contact wins
// (drop out at the own stronghold over occupation over a switch over a gimmick over a repair
// over standing up; a vehicle's gimmick object), then hiding or getting up.
struct SlgMoveOffer;
class SlgUnit;

void SlgEvaluateMoveOffer(SlgUnit* unit, SlgMoveOffer* out);
