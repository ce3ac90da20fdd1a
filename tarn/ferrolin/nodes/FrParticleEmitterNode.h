#pragma once
// The particle emitter node (type 100): a particle system built at start from the parameter
// cells, moved along an optional path of random keys, fed the node's time every update and
// drawn once per instance under the instance's own matrix.
#include <cstdint>

#include "tarn/ferrolin/FrNode.h"
#include "tarn/ferrolin/FrParticleSystem.h"

class FrParticleEmitterNode : public FrNode {
  public:
    static constexpr int32_t kType = 100;
    // Path bits of the flags word.
    static constexpr uint32_t kPathRunning = 0x1;
    static constexpr uint32_t kPathFinished = 0x2;

    FrParticleEmitterNode(FrEffectContext* context, FrEntityBlock* entityBlock,
                          FrElementBlock* elementBlock, const FrNodeDef* def);
    ~FrParticleEmitterNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t OnFinish(SvMatrix* m, float dt) override;
    int32_t OnDraw(const SvMatrix* m, float dt) override;

    FrParticleSystem* system = nullptr;
    int32_t textureEntry = 0;
    int32_t blendMode = 4;
    SvMatrix* instanceMatrices = nullptr;
    int32_t instanceCount = 0;
    uint32_t currentKey = 0;  // the key record's cells
    SvVector pathVelocity{0, 0, 0, 1};
    SvVector pathValue{0, 0, 0, 1};
    SvVector pathFrom{0, 0, 0, 1};
    SvVector pathTo{0, 0, 0, 1};
    int32_t keyIndex = 0;
    float keyDuration = 0.0f;
    float keyRemaining = 0.0f;
    float pendingStep = 0.0f;
    float curveExponent = 0.0f;

  private:
    // 1 for a key with time, 0 for one of duration 0.
    int selectKey(int32_t i, bool newDuration);
    void pathStep(float dt);
    void release();
};
