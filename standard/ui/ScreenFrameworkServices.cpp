#include "standard/ui/ScreenFrameworkServices.h"

CameraSet::CameraSet() {
    wqMatIdentity(&view_);
}

void CameraSet::SetCamera(int slot, Camera3D* camera) {
    if (slot >= 0 && slot < 8) {
        cameras_[slot] = camera;
    }
}

const WqMatrix& CameraSet::Apply(int) {
    // Without a camera bound to the slot the view is the identity.
    return view_;
}

void LightSetTable::SetLights(int slot, LightSet* set) {
    if (slot >= 0 && slot < 8) {
        sets_[slot] = set;
    }
}

void LightSetTable::Apply(int) {}
