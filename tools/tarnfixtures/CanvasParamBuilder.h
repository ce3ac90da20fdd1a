#pragma once
// Builder of the canvas's parameter files: "TCCP" (canvas) and "TCRP" (render) chunks of a
// payload, as the game writes them (header, payload, "EOFC"), and the version-1 payloads of
// both blocks from their fields.
// Tool module; it may use tarn/sv.
#include <cstdint>
#include <string>

#include "tools/tarnfixtures/ChunkBuilder.h"

namespace tarnfix {

// A parameter file: the 32-byte header (second header form), the payload and the end chunk.
Bytes canvasParamFile(const std::string& tag, const Bytes& payload);

struct CanvasV1Desc {
    int32_t filterOn = 1;
    float power = 0.8f;
    float blur = 0.175f;
    int32_t frameMode = 0;
    float framePower = 0.8f;
    float frameStep = 4.0f;
    uint32_t level = 2;
    int32_t ditherOff = 0;
    float bloomPower = 0.2f;
    float bloomRate = 0.2f;
    float bloomBright = 0.55f;
};
// The 88 bytes of a version-1 canvas payload.
Bytes canvasV1Payload(const CanvasV1Desc& desc);

struct RenderV1Desc {
    float direction[4] = {0.0f, -1.0f, 0.0f, 0.0f};
    float position[4] = {0.0f, -10.0f, 0.0f, 1.0f};
    uint32_t ambient = 0xff808080u;
    uint32_t key = 0xffffffffu;
    uint32_t back = 0xff404040u;
    int32_t fogOn = 1;
    float fogNear = 50.0f;
    float fogFar = 900.0f;
    uint32_t fogColour = 0xff102030u;
    float lod[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
};
// The 116 bytes of a version-1 render payload.
Bytes renderV1Payload(const RenderV1Desc& desc);

}  // namespace tarnfix
