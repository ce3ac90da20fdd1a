#pragma once
// The ribbon: a camera-facing textured band along a key curve through control points (local,
// world, matrix-relative or at a model node, each with a jitter), sampled at a fixed number of
// points, each with its own width, colour and jitter; the colours run from the head through
// the middle to the tail, and the band is cut into segments that take the texture's entries in
// turn.
#include "tarn/ferrolin/nodes/FrNodeParams.h"
#include "tarn/sv/SvPrim.h"
#include "tarn/yq/YqCurve.h"

class SvTexture;

class FrRibbonNode : public FrParamNode {
  public:
    struct Point {
        SvVector position;
        SvVector jitter;
        SvVector final;
        int32_t group;  // the jitter record: 0 head, 1 middle, 2 tail
        float width;
        float colour[4];
        int32_t phase;  // -1 head, 1 tail, 0 between
    };
    struct ColourGroup {
        float current[4];
        float base[4];
        float range[4];
    };
    static constexpr uint32_t kBuilt = 0x1;
    static constexpr uint32_t kRandomWidth = 0x10;
    static constexpr uint32_t kControlRefresh = 0x20;
    static constexpr uint32_t kAttributeRefresh = 0x40;

    FrRibbonNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrRibbonNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    int32_t blendMode = 0;
    YqCurve curve;
    YqCurveKey* keys = nullptr;
    int32_t controlCount = 0;
    SvVector* controls = nullptr;
    SvTexturedVertex* vertices = nullptr;  // two per point
    SvTexturedVertex* scratch = nullptr;   // one segment with its texture coordinates
    Point* points = nullptr;
    int32_t pointCount = 0;
    float width = 0.0f, widthRange = 0.0f;
    ColourGroup groups[3] = {};
    SvMatrix inverse{};
    int32_t segments = 0;
    int32_t perSegment = 0;
    int32_t pull = 0;
    SvVector middle{}, pullOffset{};
    float controlTimer = 0.0f, attributeTimer = 0.0f;
    float headLength = 0.0f, tailLength = 0.0f;
    float textureLength = 0.0f;

  private:
    void release();
    void buildControls(const SvMatrix* m, bool redraw);
    void computeAttributes();
    void buildVertices();
    uint32_t groupRecord(int32_t g) const;
};
