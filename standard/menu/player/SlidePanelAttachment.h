#pragma once
// SlidePanelAttachment: the slide-in of a side panel, bound to the part that carries the panel.
// Each draw moves its step one towards 5 while open and one towards 0 while closed, and draws
// the part 118 x step / 5 pixels wide of its 118.
#include <cstdint>

#include "standard/ui/PartModifier.h"

class SlidePanelAttachment : public PartModifier {
  public:
    static constexpr int32_t kSteps = 5;
    static constexpr int32_t kExtent = 118;

    // The slide starts again from nothing, opening.
    void Restart() {
        counter = 0;
        open = 1;
    }
    void Close() { open = 0; }
    // One step, as a draw takes it.
    void Step();
    // The drawn width in pixels.
    int32_t Width() const { return kExtent * counter / kSteps; }
    void Apply(QlvPart* part) override;

    int32_t counter = 0;
    int32_t open = 0;
};
