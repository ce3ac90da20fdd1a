#pragma once
// StyleGridModifier: the style grid marker, laid out in the rectangle from its first anchor
// part to its second in the first part's colour and drawn there.
// Module of the club management menus; it uses the style grid marker.
#include "standard/ui/CardPartModifier.h"
#include "standard/ui/StyleGridMarker.h"

class StyleGridModifier : public CardPartModifier {
  public:
    void Apply(QlvPart* anchor, QlvPart* second) override;
    void DrawContents() const override { marker.Draw(); }

    StyleGridMarker marker;
};
