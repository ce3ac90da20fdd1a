#pragma once
// ControlTextBox: a text box of the cursor controls: two parts of the control's main layout
// instance (the first gives the top-left corner, the colour and the attachment, the second the
// bottom-right corner) and the font the instance draws at the first part.
// Module of the screen framework; it uses the fonts.
#include <cstdint>

#include "standard/sys/Font.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/QlvSprite.h"

struct ControlTextBox : AttachedDrawable {
    // Drawn by the attachment at part a's place in the sort order.
    void Draw() override { font.Draw(); }
    // The font at part a, sized to part b, in part a's text colour.
    void Place() {
        float ax, ay, bx, by;
        a->GetPosition(&ax, &ay);
        b->GetPosition(&bx, &by);
        font.SetPosition(static_cast<int32_t>(ax), static_cast<int32_t>(ay));
        font.SetBoxSize(static_cast<int32_t>(bx - ax), static_cast<int32_t>(by - ay));
        font.SetColour(a->GetTextColor());
    }
    QlvPart* a = nullptr;
    QlvPart* b = nullptr;
    Font font;
};
