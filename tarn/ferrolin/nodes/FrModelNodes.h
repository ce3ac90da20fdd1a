#pragma once
// Nodes that tie an element to models: the element's model drawn again at part placements, a
// bone of a model played with a motion carries the element, the element's model switches by
// camera distance, a time raises the element's end request; links that call an operation of a
// model object, put the element on one of its nodes or hand it a resource; and the stencil
// shadow pass.
#include "tarn/ferrolin/nodes/FrNodeParams.h"

class SvModel;
class SvMotion;
class SvObject;
class FrModelHolder;
struct FrModelDrawRecord;

// The element's model and texture drawn again at each placement of the part list, by a holder
// of its own: once per chained part record (616) or once per matrix (617).
class FrModelPartsNode : public FrParamNode {
  public:
    FrModelPartsNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrModelPartsNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdateAfterEnd(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
    int32_t OnDrawCommon(const SvMatrix* m, float dt) override;
    // Frees the records, the matrices and the holder; the node is then `Finished`.
    void ReleaseParts();

    FrModelDrawRecord* records = nullptr;
    SvMatrix* matrices = nullptr;
    FrModelHolder* holder = nullptr;
    int32_t partCount = 0;

  protected:
    bool withRecords_ = true;
};

class FrModelCopiesNode : public FrModelPartsNode {
  public:
    FrModelCopiesNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
};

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
// the distance and that is not the current one takes over, and its settings write their values
// negated into the model object's weight table.
class FrDistanceSwitchNode : public FrParamNode {
  public:
    struct Setting {
        int32_t index;
        float value;
    };
    struct Level {
        int32_t model;
        float nearDistance;
        float farDistance;
        int32_t settingCount;
        Setting* settings;
    };
    FrDistanceSwitchNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b,
                         const FrNodeDef* d);
    ~FrDistanceSwitchNode() override;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t levelCount = 0;
    int32_t current = -1;
    Level* levels = nullptr;

  private:
    void freeLevels();
};

// One call of a model object's operation (two arguments) once a time is reached; a target that
// is not there yet is tried again on the next update.
class FrModelCallNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
};

// The element matrix on a node of the element's or the entity's model, while running.
class FrModelAttachNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdateCommon(SvMatrix* m, float dt) override;
};

// One resource of the element's model list handed to its model object every update; `Command`
// selects another (an index outside the list selects 0).
class FrResourceSelectNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
    int32_t Command(int32_t code, int32_t argument) override;

    SvObject* resource = nullptr;
    int32_t count = 0;
    int32_t index = 0;
};

// A stencil shadow pass of the current draw environment while active: mode 0 with a fill in
// the element's second colour (clamped), 1 without a fill, others none.
class FrShadowPassNode : public FrParamNode {
  public:
    FrShadowPassNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnDraw(const SvMatrix* m, float dt) override;
};
