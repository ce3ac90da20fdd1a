#pragma once
// Game-side animation helpers over the 3D library's motions: a player that keeps a time and a
// speed and samples a motion (optionally blended with a second one) into a model's poses, the
// all-node sampler and palette walk of the 22-node human skeleton, the mirror of left/right
// node pairs and visibility shortcuts over the library's view-volume tests.
#include <cstdint>

#include "standard/wq/wqMotion.h"
#include "standard/wq/wqNode.h"

constexpr int32_t kSkeletonNodes = 22;

struct MotionPlayerSetup {
    const void* target;  // WqNodeSet, or WqObject for target kind 1
    WqPose* poses;
    const WqMotion* motion;
    int32_t targetKind;
    WqPose* secondPoses;
};

class MotionPlayer {
  public:
    MotionPlayer() { Reset(); }
    virtual ~MotionPlayer() = default;

    void Reset();
    void Setup(const MotionPlayerSetup* description);
    void SetMotion(const WqMotion* motion, float time);
    void SetSecondMotion(const WqMotion* motion) { secondMotion = motion; }
    void SetBlend(float first, float second, float factor);
    void SetBlending(int on) { blending = on; }
    void Advance();
    float StartFrame() const;
    float EndFrame() const;
    void Apply();
    void ApplyNode(int32_t i);
    void ApplyNodeAt(WqPose* out, int32_t i, float at);
    void Blend();

    float time;
    float speed;
    WqPose* poses;
    const void* target;
    const WqMotion* motion;
    const WqMotion* secondMotion;
    WqPose* secondPoses;
    uint32_t mode;
    int32_t targetKind;
    int32_t blending;
    float firstBlendTime;
    float secondBlendTime;
    float blendFactor;

  private:
    void SampleInto(WqPose* out, const WqMotion* m, float at);
};

struct MotionSampler {
    static int MapTime(float* out, uint32_t mode, float start, float end, float t);
    static void Sample(WqPose* poses, const WqObject* object, const WqMotion* motion, float t);
    static void RestPoses(WqPose* poses, const WqObject* object);
    static int32_t SampleNode(WqPose* pose, const WqTreeNode* node, const WqMotion* motion,
                              int32_t first, float t);
    static void Blend(WqPose* out, const WqPose* a, const WqPose* b, void* spare, float f);
};

struct SkeletonPalette {
    static void Build(WqMatrix* palette, void* spare, const WqObject* object, const WqPose* poses,
                      const WqMatrix* rootMatrix, wqMatrixStack* stack);
    static void Walk(const WqTreeNode* node);
};

struct PoseMirror {
    static void MirrorPair(WqPose* poses, int32_t a, int32_t b);
    static void SwapMirrored(WqPose* poses, int32_t a, int32_t b);
};

struct ModelVisibility {
    static int RestVisible(const WqNodeSet* set, const WqMatrix* m);
    static int MotionVisible(const WqNodeSet* set, const WqMatrix* m, const WqMotion* motion,
                             float t);
    static int AnyNodeBoxVisible(const WqNodeSet* set, const WqMatrix* m, int32_t first);
    static int NodeBoxVisible(const WqNode* node, const WqMatrix* m);
    static int SphereVisible(const WqNodeSet* set, const WqMatrix* m, float scale);
    static int SphereVisibleBeyondNear(const WqNodeSet* set, const WqMatrix* m, float scale);
};
