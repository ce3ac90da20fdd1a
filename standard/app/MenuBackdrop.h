#pragma once
// MenuBackdrop: the half-transparent black quad the menu task lays behind its front screens,
// on scene layer 13, sorted by a key whose top byte is the layer it lies at. It is the resident
// screens' full-screen quad with an on/off switch; the scene skips it while it is off.
#include <cstdint>

#include "standard/ui/ResidentScreenBase.h"

class MenuBackdrop : public ResidentQuad {
  public:
    MenuBackdrop() { colour = 0x00000080; }  // 0xRRGGBBAA: black at alpha 128

    bool IsEnabled() const override { return enabled != 0; }

    int32_t enabled = 0;
};
