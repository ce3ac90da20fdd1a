#include "standard/ui/ScreenFrameworkServices.h"

#include "standard/core/AppGlobals.h"
#include "standard/core/IntrusiveList.h"
#include "standard/ui/Camera3D.h"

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
    static Draw2DContext own;
    return own;
}

void ScreenDrawDepthSetSource(float (*depth)()) {
    gDrawDepthSource = depth;
}

float ScreenDrawDepth() {
    return gDrawDepthSource != nullptr ? gDrawDepthSource() : -1.0f;
}

CameraSet::CameraSet() {
    wqMatIdentity(&view_);
}

void CameraSet::SetCamera(int slot, Camera3D* camera) {
    if (slot >= 0 && slot < 8) {
        cameras_[slot] = camera;
    }
}

const WqMatrix& CameraSet::Apply(int slot) {
    // Without a camera bound to the slot the view is the identity.
    if (slot >= 0 && slot < 8 && cameras_[slot] != nullptr) {
        cameras_[slot]->Apply(&view_);
    } else {
        wqMatIdentity(&view_);
    }
    return view_;
}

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
