#pragma once
// MatchDrawPlacement: how the in-match interface submits a layout draw object: the 2D
// transform reset and moved to a point (or to the drawn position of a part of another object,
// the origin when either is missing), the object's parts sorted by layer and priority, updated
// and added to the scene. A null object is skipped.
// Module of the match interface; it uses the screen framework's 2D context and layout parts.
#include <cstdint>

class DrawObjectQlvBase;

void MatchSubmit(DrawObjectQlvBase* o, uint8_t layer, uint8_t priority);
void MatchSubmitAt(DrawObjectQlvBase* o, float x, float y, uint8_t layer, uint8_t priority);
void MatchSubmitAtPart(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
                       uint8_t layer, uint8_t priority);
// The drawn position of a part of the carrier; (0, 0) without either.
void MatchPartPosition(const DrawObjectQlvBase* carrier, int32_t part, float* x, float* y);
