#pragma once
// The lens flare of a light source at the element: sprites on the screen line from the source
// through the screen centre, sized and faded by their screen distance from the source and by
// the camera distance (and optionally by the viewing angle), each in a colour of its own; and
// an additive glare over the screen that grows as the source nears the centre.
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/SvPrim.h"

class SvTexture;

class FrLensFlareNode : public FrParamNode {
  public:
    FrLensFlareNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrLensFlareNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    const SvTexture* texture = nullptr;
    SvTexturedVertex vertices[4] = {};  // the last sprite drawn
    SvVector source{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t count = 0;
    int32_t entry = 0;
    float sizeFactor = 1.0f;
    float depthOffset = 0.0f;
    float flareTime = 0.0f;
    float (*colours)[4] = nullptr;
    float* linePositions = nullptr;
    uint32_t glareAlpha = 0;  // the last glare's alpha byte
};
