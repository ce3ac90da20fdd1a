/*
 * Reads the GE's viewport registers back and decodes them to floats, so a captured copy goes stale
 * once a later list changes the viewport.
 */
#include "standard/sys/GeViewport.h"

#include <cstring>

#include "platform/ge/Ge.h"
#include "platform/ge/GeCommands.h"

namespace {

// The GE keeps its viewport values as the top 24 bits of a float.
float Float24(int command) {
    const uint32_t bits = (sceGeGetCmd(command) & 0xFFFFFF) << 8;
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Screen offsets are fixed point with four fraction bits: 0x7000 gives 1792.0.
float Offset(int command) {
    return static_cast<float>(sceGeGetCmd(command) & 0xFFFF) / 16.0f;
}

}  // namespace

void GeViewport::Capture() {
    scaleX = Float24(ge::VPXSCALE);
    scaleY = Float24(ge::VPYSCALE);
    scaleZ = Float24(ge::VPZSCALE);
    translateX = Float24(ge::VPXCENTER);
    translateY = Float24(ge::VPYCENTER);
    translateZ = Float24(ge::VPZCENTER);
    offsetX = Offset(ge::OFFSETX);
    offsetY = Offset(ge::OFFSETY);
}
