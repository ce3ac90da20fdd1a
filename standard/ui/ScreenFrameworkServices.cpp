/*
 * Lets screen code reach the scene link, the draw depth and the 2D context through sources the
 * application sets, with a fallback for each while none is there.
 */
#include "standard/ui/ScreenFrameworkServices.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/IntrusiveList.h"

namespace {

float (*gDrawDepthSource)() = nullptr;
void (*gSceneLink)(const IntrusiveList&) = nullptr;

}  // namespace

void ScreenSceneLinkSetSource(void (*link)(const IntrusiveList& objects)) {
    gSceneLink = link;
}

void ScreenSceneLink(const IntrusiveList& objects) {
    if (gSceneLink != nullptr) {
        gSceneLink(objects);
    }
}

Draw2DContext& ScreenDraw2D() {
    if (gDraw2DContext != nullptr) {
        return *gDraw2DContext;
    }
    // Built on the first call that finds no shared context, then kept for later ones.
    static Draw2DContext own;
    return own;
}

void ScreenDrawDepthSetSource(float (*depth)()) {
    gDrawDepthSource = depth;
}

float ScreenDrawDepth() {
    return gDrawDepthSource != nullptr ? gDrawDepthSource() : -1.0f;
}

// Leaves enabled as it is, so resetting a light in use doesn't switch it off.
void LightRecord::Reset() {
    type = 0x10000;
    reserved = 0;
    components = 0;
    direction[0] = 0.0f;
    direction[1] = 0.0f;
    direction[2] = -1.0f;
    for (int i = 0; i < 3; ++i) {
        ambient[i] = 0.0f;
        diffuse[i] = 1.0f;
        specular[i] = 1.0f;
    }
    alpha = 1.0f;
    intensity = 1.0f;
}
