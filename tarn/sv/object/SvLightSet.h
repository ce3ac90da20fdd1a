#pragma once
// The light set a draw entry captures: an enable mask over the ten GE light slots. The lights
// themselves are not built yet; loading and enabling only record the mask.
#include <cstdint>

#include "tarn/sv/SvMath.h"

struct SvLightSet {
    uint32_t enableMask;
    uint32_t spare[3];

    static void Init(SvLightSet* set);
    // Loads the lights selected by mask for the view matrix; switches the slots.
    static void Load(const SvLightSet* set, uint32_t mask, const SvMatrix* view);
    static void Enable(const SvLightSet* set, uint32_t mask);
};
