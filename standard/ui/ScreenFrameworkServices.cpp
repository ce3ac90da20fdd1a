#include "standard/ui/ScreenFrameworkServices.h"

#include "standard/ui/Camera3D.h"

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
