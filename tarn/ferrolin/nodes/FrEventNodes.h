#pragma once
// Event nodes: events raised through the effect context's callback on a timed schedule with
// repeats, or when the entity's motion source passes given frames (also handing over the
// matrix of a model node with an offset, a turn and a scale); blend nodes that bind motions to
// the blend slots of the element's model with fixed or faded weights.
#include "tarn/ferrolin/nodes/FrNodeParams.h"

class SvMotionSource;

// Each event fires its delay after the one before (the first after the start); the list runs
// `repeats` more times (-1: for ever). Every event that has come due fires in its update.
class FrTimedEventNode : public FrParamNode {
  public:
    FrTimedEventNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    int32_t OnStart(SvMatrix* m, float dt) override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t repeats = 0;
    uint32_t index = 0;
    uint32_t count = 0;
    float next = 0.0f;
    float current = 0.0f;
    float previous = 0.0f;

  private:
    float delay(uint32_t i) const { return FrRecFloat(events_.Record(i), 4); }
    int32_t timeKind(uint32_t i) const { return FrRecInt(events_.Record(i), 28); }
    FrRecordList events_;
};

// Each event fires once per pass of the entity's motion, when the frame reaches its own
// (negative: counted back from the end); a frame going backwards fires what has not fired and
// rearms them all.
class FrFrameEventNode : public FrParamNode {
  public:
    FrFrameEventNode(FrEffectContext* c, FrEntityBlock* e, FrElementBlock* b, const FrNodeDef* d);
    ~FrFrameEventNode() override;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

    int32_t count = 0;
    float current = 0.0f;
    float previous = 0.0f;
    uint32_t* marks = nullptr;

  protected:
    virtual void fire(SvMotionSource* source, uint32_t i, float length);
    // The frame event i waits for; negative for one that fires on every update.
    virtual float eventFrame(uint32_t i, float length) const;
    virtual void finish(SvMotionSource*) {}
    FrRecordList events_;
};

// As the frame events, each handing the matrix callback the matrix of a model node of the
// motion source at its frame (negative: every update, at the current frame), moved by an
// offset along the node's axes, turned about Z, Y and X and scaled; the source goes back to
// its frame after the update.
class FrFrameAttachNode : public FrFrameEventNode {
  public:
    using FrFrameEventNode::FrFrameEventNode;

  protected:
    void fire(SvMotionSource* source, uint32_t i, float length) override;
    float eventFrame(uint32_t i, float length) const override;
    void finish(SvMotionSource* source) override;
};

// Binds the motions of its list to the element model's blend slots (slot i for entry i) with
// the entries' weights; the fade node moves each weight from its start to its end value over
// the fade time and then finishes.
class FrMotionBlendNode : public FrParamNode {
  public:
    using FrParamNode::FrParamNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;

  protected:
    void bind(const FrRecordList& list, float u, bool fade);
};

class FrMotionBlendFadeNode : public FrMotionBlendNode {
  public:
    using FrMotionBlendNode::FrMotionBlendNode;
    int32_t OnUpdate(SvMatrix* m, float dt) override;
};
