/*
 * Places and submits layout objects, each variant working out a position and passing on to the
 * simpler one.
 */
#include "standard/matchui/MatchDrawPlacement.h"

#include "standard/ui/Draw2DContext.h"
#include "standard/ui/DrawObjectQlvBase.h"
#include "standard/ui/QlvPart.h"
#include "standard/ui/ScreenFrameworkServices.h"

void MatchSubmit(DrawObjectQlvBase* o, uint8_t layer, uint8_t priority) {
    if (o == nullptr) {
        return;
    }
    // Sort values are set before the object is updated and added to the scene. The current 2D
    // transform is used as it stands.
    o->SetPartsSortLayer(layer);
    o->SetPartsSortPriority(priority);
    o->Update();
    o->AddToScene();
}

void MatchSubmitAt(DrawObjectQlvBase* o, float x, float y, uint8_t layer, uint8_t priority) {
    if (o == nullptr) {
        return;
    }
    Draw2DContext& ctx = ScreenDraw2D();
    // Without the reset the offset would add to the last one: (40, 12) after (10, 0) would land at
    // (50, 12).
    ctx.ResetTransform();
    ctx.Translate(x, y);
    MatchSubmit(o, layer, priority);
}

void MatchPartPosition(const DrawObjectQlvBase* carrier, int32_t part, float* x, float* y) {
    *x = 0;
    *y = 0;
    // Both outputs are already zero, so a missing carrier or part leaves the origin.
    if (const QlvPart* p = carrier != nullptr ? carrier->FindPartById(part) : nullptr) {
        p->GetPosition(x, y);
    }
}

void MatchSubmitAtPart(DrawObjectQlvBase* o, const DrawObjectQlvBase* carrier, int32_t part,
                       uint8_t layer, uint8_t priority) {
    if (o == nullptr) {
        return;
    }
    float x, y;
    MatchPartPosition(carrier, part, &x, &y);
    MatchSubmitAt(o, x, y, layer, priority);
}
