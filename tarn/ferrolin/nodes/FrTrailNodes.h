#pragma once
// Trails behind moving elements: a camera-facing ribbon through the history of one sampled
// point (a locator of the entity's motion source or the element's position), the surface a
// blade's two edge points sweep, and a ribbon along key points fixed to nodes of the entity's
// model. Each draws one textured strip of 24-byte vertices.
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/yq/YqCurve.h"

class SvTexture;

// The ribbon trail: tapering from its head, faded along its points and after the emission end,
// optionally cut into texture tiles.
class FrRibbonTrailNode : public FrParamNode {
  public:
    FrRibbonTrailNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrRibbonTrailNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    // Selector 0 moves every sample by the offset.
    int32_t Command(int32_t code, int32_t argument) override;
    void Shift(const SvVector& offset);

    int32_t blendMode = 3;
    int32_t vertexCount = 0;
    int32_t pointCount = 0;  // N
    int32_t fill = 0;
    int32_t capacity = 0;  // M
    int32_t pointsPerTile = 0;
    int32_t tiles = 0;
    float trailTime = 0.0f;
    float fadeRate = 0.0f;
    float halfWidth = 0.0f;
    float widthStep = 0.0f;
    float viewW = 0.0f, viewH = 0.0f;
    float uRange = 0.0f, vRange = 0.0f;
    int32_t curveOn = 0;
    int32_t drawable = 0;  // 1 once two samples exist
    const SvTexture* texture = nullptr;
    SvTexturedVertex* vertices = nullptr;
    YqCurveKey* keys = nullptr;
    int32_t* valid = nullptr;
    SvVector* history = nullptr;
    SvVector* points = nullptr;
    float* times = nullptr;
    YqCurve* curve = nullptr;
    float (*baseColours)[4] = nullptr;

  private:
    void release();
    void initialise();
    SvVector head(const SvMatrix* m) const;
    void build(const SvMatrix* m, float step);
    void colourPass(bool fading);
};

// The blade trail: the strip between the histories of two edge points, each with its colour,
// alpha and extension.
class FrBladeTrailNode : public FrParamNode {
  public:
    FrBladeTrailNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrBladeTrailNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    SvTexturedVertex* vertices = nullptr;
    const SvTexture* texture = nullptr;
    int32_t* baseAlpha = nullptr;  // 2 N: A, B per pair
    YqCurve* curves[2] = {};
    YqCurveKey* keys[2] = {};
    SvVector* history[2] = {};
    float* times = nullptr;
    int32_t* valid = nullptr;
    int32_t vertexCount = 0;
    int32_t pointCount = 0;  // N
    int32_t fill = 0;
    int32_t capacity = 0;  // M
    int32_t fadeStep = 0;
    int32_t blendMode = 3;
    float trailTime = 0.0f;
    float lastWhole = 0.0f;
    float viewW = 0.0f, viewH = 0.0f;
    float uRange = 0.0f, vRange = 0.0f;
    SvVector offsetA{}, offsetB{};
    int32_t drawable = 0;

  private:
    void release();
    void initialise();
    void edges(const SvMatrix* m, SvVector* a, SvVector* b) const;
    void build(const SvMatrix* m, float step);
    void fade();
};

// The key ribbon: N samples of positions along the key sequence (key index and fraction),
// evaluated again from the model's pose every update; the head sweeps to the last key, the tail
// catches up and the sweep starts over.
class FrKeyRibbonNode : public FrParamNode {
  public:
    struct Key {
        int32_t node;
        float halfWidth;
        SvVector offset;
        float colour[4];  // r, g, b, a
    };
    struct Sample {
        int32_t key;
        float fraction;
    };
    FrKeyRibbonNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrKeyRibbonNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    void Step(float dt);

    const SvTexture* texture = nullptr;
    SvTexturedVertex* vertices = nullptr;
    Key* keyPoints = nullptr;
    Sample* samples = nullptr;
    int32_t currentKey = 0;
    int32_t keyCount = 0;
    int32_t stepsPerKey = 0;
    int32_t counter = 0;
    int32_t count = 0;  // N
    int32_t preRoll = 0;
    float cameraOffset = 0.0f;
    int32_t blendMode = 0;
    int32_t ending = 0;
    int32_t countdown = 0;

  private:
    void reset();
    SvVector keyPoint(int32_t k, const SvMatrix* m) const;
};
