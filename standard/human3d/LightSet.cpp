/*
 * Copies sets of four light records into table slots and pushes one chosen set into the 3D
 * library's lights. LightSetTable::Apply hands over to LightSet::Apply, which sets the state of
 * each light first and uploads last. The world stack is a single pointer shared by every set, so
 * it must be current when a set is applied.
 */
#include "standard/human3d/LightSet.h"

#include "standard/wq/wqFrame.h"
#include "standard/wq/wqLight.h"

namespace {

wqMatrixStack* gWorldStack = nullptr;

}  // namespace

wqMatrixStack* LightSet::WorldStack() {
    return gWorldStack;
}

void LightSet::SetWorldStack(wqMatrixStack* stack) {
    gWorldStack = stack;
}

void LightSet::Reset() {
    for (LightRecord& r : records) {
        r.Reset();
        r.enabled = 0;
    }
}

void LightSet::Apply() {
    for (int i = 0; i < 4; ++i) {
        const LightRecord& r = records[i];
        // Only an enabled value of exactly 1 turns the light on; a kWqLightDirectionalFull record
        // also loads its description, while other types pass just alpha and intensity.
        if (r.enabled == 1) {
            if (r.type == kWqLightDirectionalFull) {
                wqSetLightFromDesc(i, r.Desc(), kWqLightDirectionalFull);
            }
            wqSetLightAlpha(i, r.alpha);
            wqSetLightIntensity(i, r.intensity);
            wqSetLightEnable(i, 1);
        } else {
            wqSetLightEnable(i, 0);
        }
    }
    wqSetLightViewMatrix(gWorldStack != nullptr ? wqMatStackTop(gWorldStack) : nullptr);
    wqUploadLights();
}

void LightSetTable::SetLights(int slot, const LightSet* lights) {
    // Slots run from 0 to 7, so slot 8 or a null set is reported and leaves the table unchanged.
    if (slot < 0 || slot >= 8 || lights == nullptr) {
        wqReportError("LightSetTable::SetLights: no slot %d\n", slot);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        const LightRecord& from = lights->records[i];
        LightRecord& to = sets_[slot].records[i];
        to.type = from.type;
        to.reserved = from.reserved;
        to.components = from.components;
        for (int k = 0; k < 3; ++k) {
            to.direction[k] = from.direction[k];
            to.ambient[k] = from.ambient[k];
            to.diffuse[k] = from.diffuse[k];
            to.specular[k] = from.specular[k];
        }
        to.alpha = from.alpha;
        to.intensity = from.intensity;
        to.enabled = from.enabled;
    }
}

void LightSetTable::Apply(int slot) {
    if (slot < 0 || slot >= 8) {
        wqReportError("LightSetTable::Apply: no slot %d\n", slot);
        return;
    }
    sets_[slot].Apply();
}
