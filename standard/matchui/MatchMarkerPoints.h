#pragma once
// MatchMarkerPoints: the screen points of the 22 player markers of a frame (side 0's line-up
// slots 0-10, then side 1's). A slot gets a marker where the engine's position snapshot holds
// a player at the pitch end the side plays to; his position is projected through the camera
// set's current matrices, and he faces right when a step along his facing (16-bit angle, 0
// towards +z) moves right on the screen. The marker animation is 27 for the player who holds
// role 6 of his side and 4 for the others; the squad number and position line feed the number
// plates (-1 and the keeper's line without a player record).
// Module of the match interface; it uses the engine's match core and the screen framework.
#include "standard/matchui/MatchPresentationView.h"

class CameraSet;
class PkbMatchCore;

// The ball's point and its ground point (height 0) through the same matrices, and its speed
// along the ground; not enabled when either point is not in front of the camera.
void MatchBallPoint(PkbMatchCore& core, const CameraSet& cameras,
                    MatchPresentationView::BallPoint* out);
void MatchMarkerPoints(PkbMatchCore& core, const CameraSet& cameras,
                       MatchPresentationView::MarkerPoint points[MatchPresentationView::kMarkers]);
