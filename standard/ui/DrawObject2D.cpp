/*
 * Suspends the shared sprite batch, sets untextured primitive state and submits the vertices in a
 * single polygon call, unless skip is set.
 */
#include "standard/ui/DrawObject2D.h"

#include "standard/ui/ScreenFrameworkServices.h"
#include "standard/ui/SpriteBatch.h"
#include "standard/wq/wqPrim.h"

void DrawObject2D::Draw() const {
    if (skip != 0) {
        return;
    }
    SharedSpriteBatch().Suspend();
    wqSetPrimTexture(nullptr, -1);
    wqSetPrimBlendMode(1);
    wqBeginPrim(1, 1);
    wqDrawPrimPolygon(0, vertices, kVertices, ScreenDrawDepth());
    wqEndPrim();
}
