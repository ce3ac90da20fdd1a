#pragma once
// The screen quad node: one textured quadrilateral in screen space whose four corners each
// have a screen anchor, a timed move and a timed colour fade; its texture rectangle can be
// jittered and scrolled, and it can sit at the projected position of its matrix (turned by it).
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/SvPrim.h"

// A timed move of four components from `start` to `end` over [startTime, endTime].
struct FrFade {
    int32_t active = 0;
    float start[4] = {};
    float end[4] = {};
    float current[4] = {};
    float delta[4] = {};
    float startTime = 0.0f;
    float endTime = 0.0f;
    float duration = 0.0f;
    float remaining = 0.0f;
    float lastStep = 0.0f;

    void Init();
    // At time t after a step x. A fade whose end equals its start jumps once t passes it.
    void Advance(float t, float x);
};

class FrScreenQuadNode : public FrParamNode {
  public:
    FrScreenQuadNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    // Corner order: (left, top), (left, bottom), (right, top), (right, bottom).
    SvTexturedVertex vertices[4] = {};
    int32_t anchors[4][4] = {};  // x mode, x scaled, y mode, y scaled
    FrFade moves[4];
    FrFade colours[4];
    float rect[4] = {};  // left u, right u, top v, bottom v
    float scroll[2] = {};
    int32_t rejitter = 0;
    int32_t mode = 0;  // 0 screen, 1 projected point, 3 projected and turned
    int32_t priorityOffset = 0;
    float depthOffset = 0.0f;
    int32_t blendMode = 0;
    int32_t half = 0;
    float scrollSpeed[2] = {};
    int32_t scrollStart = 0;
    int32_t scrollEnd = 0;
    int32_t filter = 0;
    int32_t visible = 0;
    int32_t elementColour = 0;

  private:
    void computeRect();
    void build(const SvMatrix* m, bool scrolling);
    bool anchorNode(SvVector* p) const;
};
