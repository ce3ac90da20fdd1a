/*
 * Advances the slide one step per Apply, even with a null part, then scales the part horizontally:
 * step 2 gives 47 / 118.
 */
#include "standard/menu/player/SlidePanelAttachment.h"

#include "standard/ui/QlvPart.h"

void SlidePanelAttachment::Step() {
    if (open != 0) {
        counter = counter < kSteps ? counter + 1 : kSteps;
    } else {
        counter = counter > 0 ? counter - 1 : 0;
    }
}

void SlidePanelAttachment::Apply(QlvPart* part) {
    Step();
    if (part != nullptr) {
        part->SetFloatProperty(QlvPart::kScaleX, static_cast<float>(Width()) / kExtent);
    }
}
