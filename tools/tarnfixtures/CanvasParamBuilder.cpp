/*
 * Builds parameter files as header, payload and an empty "EOFC" header, and fills the two
 * fixed-size payloads field by field. Payloads start zeroed, so offsets that are not written stay
 * 0, and both begin with the version word 1. The payload functions return bare bytes that
 * canvasParamFile wraps under the caller's tag.
 */
#include "tools/tarnfixtures/CanvasParamBuilder.h"

#include <cstring>

namespace tarnfix {

namespace {

void putFloat(Bytes& b, size_t at, float v) {
    uint32_t w;
    std::memcpy(&w, &v, 4);
    putU32(b, at, w);
}

// Appends at the current end, so calls must follow file order. The size is stored at both +4 and
// +20 and excludes the 32 header bytes; the end header carries 0 in both.
void header(Bytes& b, const char* tag, uint32_t size) {
    const size_t at = b.size();
    b.resize(at + 32, 0);
    std::memcpy(b.data() + at, tag, 4);
    putU32(b, at + 4, size);
    putU32(b, at + 8, 32);
    putU32(b, at + 12, 0x10000000u);
    putU32(b, at + 20, size);
}

}  // namespace

Bytes canvasParamFile(const std::string& tag, const Bytes& payload) {
    Bytes b;
    header(b, tag.c_str(), uint32_t(payload.size()));
    b.insert(b.end(), payload.begin(), payload.end());
    header(b, "EOFC", 0);
    return b;
}

Bytes canvasV1Payload(const CanvasV1Desc& d) {
    Bytes b(88, 0);
    putU32(b, 0, 1);
    putU32(b, 16, uint32_t(d.filterOn));
    putFloat(b, 20, d.power);
    putFloat(b, 36, d.blur);
    putU32(b, 40, uint32_t(d.frameMode));
    putFloat(b, 44, d.framePower);
    putFloat(b, 48, d.frameStep);
    putU32(b, 52, d.level);
    putU32(b, 60, uint32_t(d.ditherOff));
    putFloat(b, 76, d.bloomPower);
    putFloat(b, 80, d.bloomRate);
    putFloat(b, 84, d.bloomBright);
    return b;
}

Bytes renderV1Payload(const RenderV1Desc& d) {
    Bytes b(116, 0);
    putU32(b, 0, 1);
    for (int i = 0; i < 4; ++i) {
        putFloat(b, 16 + 4 * size_t(i), d.direction[i]);
        putFloat(b, 32 + 4 * size_t(i), d.position[i]);
    }
    putU32(b, 48, d.ambient);
    putU32(b, 52, d.key);
    putU32(b, 56, d.back);
    putU32(b, 64, uint32_t(d.fogOn));
    putFloat(b, 68, d.fogNear);
    putFloat(b, 72, d.fogFar);
    putU32(b, 76, d.fogColour);
    for (int i = 0; i < 9; ++i)
        putFloat(b, 80 + 4 * size_t(i), d.lod[i]);
    return b;
}

}  // namespace tarnfix
