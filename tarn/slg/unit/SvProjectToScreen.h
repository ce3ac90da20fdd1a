#pragma once
// World points to 2D screen coordinates for screen elements placed over units and objects.
#include "tarn/sv/SvMath.h"

class SvScreen;

// `point` (null: `out` itself) through `viewMatrix` and the screen's projection; out = (x, y, 0)
// in screen units. A point behind the eye is placed 0.01 beyond the near plane.
void SvProjectToScreen(SvVector* out, const SvScreen* screen, const SvMatrix* viewMatrix,
                       const SvVector* point);
// The same with the environment server's first screen and first camera.
void SvProjectToScreenMain(SvVector* out, const SvVector* point);
