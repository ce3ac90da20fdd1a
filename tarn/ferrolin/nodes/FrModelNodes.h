#pragma once
// Nodes that tie an element to models: a bone of a model played with a motion carries the
// element, the element's model switches by camera distance, and a time raises the element's
// end request.
#include "tarn/ferrolin/nodes/FrNodeParams.h"

class SvModel;
class SvMotion;

// The element's end request (value 4 of its flags halfword) once the time of a kind reaches a
// threshold.
class FrEndTriggerNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    int32_t done = 0;
};

// The element matrix on a bone of a model at the frame of a motion; the bone is drawn from the
// element's seed (node 0 only for a one-node model).
class FrBoneAttachNode : public FrParamNode {
  public:
    FrBoneAttachNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    SvModel* model = nullptr;
    SvMotion* motion = nullptr;
    int32_t bone = 0;
    float frame = 0.0f;
    float endFrame = 0.0f;
};

// The element's model by camera distance: the first level whose open range (near, far) holds
// the distance and that is not the current one takes over.
class FrDistanceSwitchNode : public FrParamNode {
  public:
    struct Level {
        int32_t model;
        float nearDistance;
        float farDistance;
        int32_t settingCount;
    };
    FrDistanceSwitchNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                         const FrNodeDef* d);
    ~FrDistanceSwitchNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t levelCount = 0;
    int32_t current = -1;
    Level* levels = nullptr;
};
