/*
 * Converts the positions of two parts into the marker's origin and size in whole units.
 */
#include "standard/menu/club/StyleGridModifier.h"

#include "standard/ui/QlvPart.h"

void StyleGridModifier::Apply(QlvPart* anchor, QlvPart* second) {
    float x0 = 0, y0 = 0;
    anchor->GetPosition(&x0, &y0);
    // Without a second part the corner stays on the anchor, giving size 0 by 0.
    float x1 = x0, y1 = y0;
    if (second != nullptr) {
        second->GetPosition(&x1, &y1);
    }
    float tint[4];
    PartTint(anchor, tint);
    marker.Layout(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                  static_cast<int32_t>(y1 - y0), tint);
}
