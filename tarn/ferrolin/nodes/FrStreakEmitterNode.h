#pragma once
// The streak emitter node (type 102): particles that drag a fixed-length history of positions
// behind them, drawn as line strips or camera-facing ribbons through it, coloured by keys over
// the particle's age.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"

class SvVertexBuffer;
struct SvTexturedVertex;

struct FrStreak {
    FrStreak* prev;
    FrStreak* next;
    int32_t dead;
    SvVector* points;
    int32_t pointCount;  // history points (at least 2)
    int32_t drawMode;
    SvVector acceleration;
    SvVector velocity;
    float age;
    float life;  // remaining
    float growth;
    int32_t clamp;
    float halfWidth;
};

class FrStreakEmitterNode : public FrNode {
  public:
    FrStreakEmitterNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                        FrElementBlock* elementBlock, const FrNodeDef* def);
    ~FrStreakEmitterNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;
    int32_t LiveCount() const;

    const SvTexture* texture = nullptr;
    SvVertexBuffer* buffer = nullptr;
    FrStreak* head = nullptr;
    int32_t writeVertices = 0;
    float spawnTimer = 0.0f;
    int32_t counter = 0;  // particles written by the last update
    int32_t textureEntry = 0;
    int32_t blendMode = 3;
    float colourTime = 0.0f;
    int32_t capacity = 0;  // history points the buffer holds

  private:
    bool spawn();
    void advance(FrStreak& p, float s, const SvVector& view, SvTexturedVertex* out);
    uint32_t colourAt(float t) const;
    void release();
    int32_t verticesPerPoint() const;
};
