#pragma once
// CardPartModifier: the base of the charts screens draw on a layout item: attached to
// a view's anchor part, it lays its drawable out at the anchor each time the part is drawn
// (apply, with the anchor's position and colour), then draws it.
// Module of the screen framework; it uses the layout parts.
#include <cstdint>

#include "standard/ui/QlvSprite.h"

class QlvPart;
class FourAxisChart;

class CardPartModifier : public AttachedDrawable {
  public:
    ~CardPartModifier() override = default;
    // The anchor part (and a second one for a rectangle); none draws nothing.
    void SetAnchors(QlvPart* first, QlvPart* second = nullptr) {
        anchor_ = first;
        second_ = second;
    }
    QlvPart* Anchor() const { return anchor_; }
    QlvPart* SecondAnchor() const { return second_; }
    void Draw() override;
    // Lays the drawable out at the anchors.
    virtual void Apply(QlvPart* anchor, QlvPart* second) = 0;
    virtual void DrawContents() const = 0;

    // The part's drawn colour as a tint of 0..255 a channel.
    static void PartTint(const QlvPart* part, float out4[4]);
    // A four-axis chart laid out at the part's position in the part's colour.
    static void LayoutChart(FourAxisChart& chart, const QlvPart* part);

  private:
    QlvPart* anchor_ = nullptr;
    QlvPart* second_ = nullptr;
};
