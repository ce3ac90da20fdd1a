#include "tarn/sv/object/SvLightSet.h"

#include "tarn/sv/system/SvGraphicsState.h"

void SvLightSet::Init(SvLightSet* set) {
    set->enableMask = 1023;
    set->spare[0] = set->spare[1] = set->spare[2] = 0;
}

void SvLightSet::Load(const SvLightSet* set, uint32_t mask, const SvMatrix*) {
    Enable(set, mask);
}

void SvLightSet::Enable(const SvLightSet* set, uint32_t mask) {
    const uint32_t on = set ? set->enableMask & mask : 0;
    for (int slot = 1; slot <= 10; ++slot)
        SvGeLightEnable(slot, (on >> (slot - 1)) & 1);
}
